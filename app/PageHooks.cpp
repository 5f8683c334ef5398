#include "app/PageHooks.h"

#include "app/LoginFanOut.h"
#include "app/Login_bg.h"
#include "app/UIChangeName.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/platform/channel.h"
#include "engine/single_instance.h"
#include "engine/world.h"
#include "heroes/UIChangeHero.h"
#include "heroes/UIHeroPopup.h"
#include "heroes/UIHeroPopup2.h"
#include "heroes/UIheromainpage.h"
#include "match/AlertFightType.h"
#include "match/BattleReview.h"
#include "match/Manhua.h"
#include "match/UIfightmainpage.h"
#include "match/UIjiesuan.h"
#include "match/UIjiesuandashi.h"
#include "match/UIjiesuanxietong.h"
#include "match/XSYD.h"
#include "progression/BaoxiangAlert.h"
#include "progression/BaoxiangSlot.h"
#include "progression/GrowthplanPage.h"
#include "progression/JueseInfromation.h"
#include "match/Combatlog.h"
#include "match/ZhiwuTVpage.h"
#include "progression/Duihuanma.h"
#include "progression/Mail.h"
#include "progression/RecRewards.h"
#include "progression/TaskPage.h"
#include "progression/flower_page.h"
#include "shop/AdTask.h"
#include "shop/CumelativePay.h"
#include "shop/FirstPayPage.h"
#include "shop/UIshopmainpage.h"
#include "shop/buy_active.h"
#include "social/ConversationPage.h"
#include "social/EmojiPage.h"
#include "social/GuildPage.h"
#include "social/Notice.h"
#include "social/RankListPve.h"
#include "social/Rankinglist.h"
#include "social/UIBattleRandFight.h"
#include "social/UIdashiMain.h"
#include "social/ActivityTabPage.h"
#include "social/UIsuijiCheckHero.h"
#include "ui/common/BgItemMove.h"
#include "ui/common/Menupage.h"
#include "ui/common/SetPage.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/UIselectbtns.h"

namespace PageHooks {
namespace {

void connect_servers() {
    Servers::hooks.status = [](std::string_view text) { TipsAlert::TipsText(text, true); };
    Servers::hooks.status_done = [] { TipsAlert::Close(); };
    Servers::hooks.unreachable = [] {
        if (Login_bg::inst) Login_bg::inst->OpenLoginbgTip();
    };
    Servers::hooks.logged_in = [] { BattleReview::Create(); };
    Servers::hooks.battle_scene = [] { return scenesManager::inst != nullptr; };
    Servers::hooks.replay_playing = [] { return BattleReview::inst && BattleReview::inst->bplaying; };
}

void connect_channel() {
    channel::hooks.loading_tip = [](std::string_view text) { TipsAlert::LGTipsText(text); };
    channel::hooks.close_tip = [] { TipsAlert::Close(); };
    channel::hooks.quit_tip = [] { TipsAlert::QuitGame(); };
    channel::hooks.exit_tip = [] { TipsAlert::ExitGame(1); };
    channel::hooks.account_exit = [](engine::GameObject* login_bg) {
        if (login_bg) TouchDownEL::get(login_bg)->onClick = nullptr;
        if (Manhua::inst && Manhua::inst->alive()) Manhua::inst->world().destroy(Manhua::inst->game_object());
    };
}

void connect_game_main() {
    GameMain::Hooks& h = GameMain::hooks;
    h.starting = [] {
        if (TaskPage::inst) TaskPage::inst->RegisterMsgListeners();
    };
    h.started = [] {
        if (SetPage::inst) SetPage::inst->SetMusic_Sound();
        if (Mail::inst) Mail::inst->Init();
    };
    h.menu_shown = [] { return page::shown(Menupage::inst); };
    h.random_arena_shown = [] { return page::shown(UIBattleRandFight::inst); };
    h.exit_game = [](int id) { TipsAlert::ExitGame(id); };
    h.show_page = [](int to) {
        switch (to) {
            case 1: page::show(UIshopmainpage::inst); break;
            case 2: page::show(UIheromainpage::instance); break;
            case 3: page::show(UIfightmainpage::inst); break;
            case 4: page::show(UIspecialMainpage::inst); break;
            case 5: page::show(GuildPage::inst); break;
            default: break;
        }
    };
    h.close_pages = [] {
        page::hide(UIdashiMain::inst);
        page::hide(UIfightmainpage::inst);
        page::hide(UIselectbtns::inst);
        page::hide(UIshopmainpage::inst);
        page::hide(UIHeroPopup::inst);
        page::hide(UIHeroPopup2::inst);
        page::hide(BgItemMove::inst);
        page::hide(UIheromainpage::instance);
        page::hide(UIspecialMainpage::inst);
    };
    h.clean_pages = [] {
        if (UIfightmainpage* lobby = UIfightmainpage::inst) {
            for (size_t i = 0; i < 4 && i < lobby->mTboxs.size(); ++i) {
                engine::GameObject* box = lobby->mTboxs[i];
                if (box == nullptr || !box->alive()) continue;
                if (auto* slot = box->get_component<BaoxiangSlot>()) slot->ReceviedRewards();
            }
        }
        page::show(BgItemMove::inst);
        page::show(UIselectbtns::inst);
        page::show(UIfightmainpage::inst);
        if (BaoxiangAlert::inst) page::hide(BaoxiangAlert::inst);
        page::hide(UIshopmainpage::inst);
        page::hide(RecRewards::inst);
        if (RecRewards::inst) RecRewards::inst->Reset();
        page::hide(UIjiesuan::inst);
        page::hide(buy_active::inst);
        page::hide(UIBattleRandFight::inst);
        page::hide(UIsuijiCheckHero::inst);
        page::hide(GrowthplanPage::inst);
        page::hide(FirstPayPage::inst);
        page::hide(AdTask::inst);
        page::hide(CumelativePay::inst);
        page::hide(flower_page::inst);
        if (UIheromainpage::instance) UIheromainpage::instance->ReConnect();
        if (UIselectbtns* tabs = UIselectbtns::inst) {
            if (tabs->UIActiveToggle) tabs->UIActiveToggle->set_is_on(false);
            if (tabs->UIfightToggle) tabs->UIfightToggle->set_is_on(true);
        }
    };
    h.clear_login_pages = [] {
        page::hide(UIatking::inst);
        if (UIshopmainpage::inst) UIshopmainpage::inst->version = 0;
    };
}

void connect_tips_alert() {
    TipsAlert::Hooks& h = TipsAlert::hooks;
    h.refresh_entry_dialogs = [] {
        AlertFightType* dialogs = AlertFightType::inst;
        if (!dialogs || !dialogs->alive()) return;
        for (size_t i = 0; i < 2 && i < dialogs->Alerts.size(); ++i) {
            engine::GameObject* dialog = dialogs->Alerts[i];
            if (!dialog || !dialog->alive()) continue;
            if (AlertFight* fight = dialog->get_component<AlertFight>()) fight->RefreshMiddleBgIcon();
        }
    };
    h.tutorial_running = [] { return XSYD::running(); };
    h.stop_review = [] {
        if (BattleReview::inst && BattleReview::inst->alive()) BattleReview::inst->StopReview();
    };
    h.close_battle_pages = [] {
        page::hide(UIatking::inst);
        page::hide(UIjiesuan::inst);
        page::hide(UIjiesuanxietong::inst);
        page::hide(UIjiesuandashi::inst);
        if (EmojiPage* emoji = EmojiPage::inst; emoji && emoji->alive() && emoji->mOpenPage && emoji->mOpenPage->alive())
            emoji->mOpenPage->set_active(false);
    };
    h.cancel_wait_page = [] {
        if (ConversationPage* chat = ConversationPage::inst; chat && chat->alive()) chat->CancleWaitPage();
    };
}

void connect_tab_bar() {
    UIselectbtns::Hooks& h = UIselectbtns::hooks;
    h.prepare_shop = [] {
        if (UIshopmainpage* shop = UIshopmainpage::inst) {
            page::show(shop);
            page::hide(shop);
        }
    };
    h.shop_version = [] { return UIshopmainpage::inst ? UIshopmainpage::inst->version : 0u; };
    h.hero_red_points = [] {
        if (UIheromainpage::instance) UIheromainpage::instance->RefreshRedPoint();
    };
    h.hide_tab_overlays = [] {
        page::hide(UIChangeHero::inst);
        page::hide(UIBattleRandFight::inst);
        page::hide(UIsuijiCheckHero::inst);
        page::hide(GuildPage::inst);
    };
    h.show_profile = [] { page::show(JueseInfromation::inst); };
    h.refresh_lobby_team = [] {
        if (UIfightmainpage::inst && UIheromainpage::instance) {
            UIfightmainpage::inst->mTeamShown = UIheromainpage::instance->ReturnCurrentHeros();
            UIfightmainpage::inst->ShowTeamCards();
        }
    };
}

void connect_menu() {
    Menupage::Hooks& h = Menupage::hooks;
    h.show_page = [](Menupage::Entry entry) {
        switch (entry) {
            case Menupage::Entry::PvpRank: page::show(Rankinglist::inst); break;
            case Menupage::Entry::PveRank: page::show(RankListPve::inst); break;
            case Menupage::Entry::ZhiwuTV: page::show(ZhiwuTVpage::inst); break;
            case Menupage::Entry::Combatlog: page::show(Combatlog::inst); break;
            case Menupage::Entry::Notice: page::show(Notice::inst); break;
            case Menupage::Entry::Mail: page::show(Mail::inst); break;
            case Menupage::Entry::Duihuanma: page::show(Duihuanma::inst); break;
        }
    };
    h.tv_page_index = [](int index) {
        if (ZhiwuTVpage::inst) ZhiwuTVpage::inst->mPageIndex = index;
    };
    h.hide_hero_overlays = [] {
        page::hide(UIChangeHero::inst);
        page::hide(UIHeroPopup::inst);
        page::hide(UIHeroPopup2::inst);
    };
}

void connect_pages() {
    Notice::hooks.show_login_button = [] {
        if (Login_bg::inst && Login_bg::inst->btn_gg && Login_bg::inst->btn_gg->alive())
            Login_bg::inst->btn_gg->game_object()->set_active(true);
    };
    JueseInfromation::hooks.open_rename = [] {
        if (UIChangeName::inst) UIChangeName::inst->ChangeNameSet();
    };
    JueseInfromation::hooks.close_rename = [] {
        if (UIChangeName::inst) page::hide(UIChangeName::inst);
    };
}

}  // namespace

void Connect() {
    connect_servers();
    connect_channel();
    connect_game_main();
    connect_tips_alert();
    connect_tab_bar();
    connect_pages();
    connect_menu();
    LoginFanOut::Connect();
}

}  // namespace PageHooks
