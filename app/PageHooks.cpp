/*
 * Links the lower layers to the pages they must not know about. Each small class here implements a
 * callback interface declared by a lower part, such as Servers, GameMain or the tab bar, and
 * Connect() puts one object of it into that part's slot. A call then runs from the lower part
 * through its slot to the override, which forwards it to a page singleton. The adapters hold no
 * data and look the singleton up on each call, so the slots can be filled before the pages are
 * made, and many calls do nothing while their page is missing.
 */
#include "app/PageHooks.h"

#include "app/ChestHooks.h"
#include "app/LoginFanOut.h"
#include "app/Login_bg.h"
#include "app/ProgressHooks.h"
#include "app/ProgressLobby.h"
#include "app/ShopHooks.h"
#include "app/UIChangeName.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/CoreLinks.h"
#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/platform/channel.h"
#include "engine/single_instance.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "heroes/UIChangeHero.h"
#include "heroes/UIHeroPopup.h"
#include "heroes/UIHeroPopup2.h"
#include "heroes/UIheromainpage.h"
#include "match/AlertFightType.h"
#include "match/BattleEnd.h"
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
#include "progression/QiandaoPage.h"
#include "progression/RecRewards.h"
#include "progression/TaskPage.h"
#include "progression/flower_page.h"
#include "shop/AdTask.h"
#include "app/PaidPages.h"
#include "shop/CumelativePay.h"
#include "shop/FirstPayPage.h"
#include "shop/UIshopmainpage.h"
#include "shop/buy_active.h"
#include "social/ConversationPage.h"
#include "shop/PayMgr.h"
#include "social/EmojiPage.h"
#include "social/PveSecondPage.h"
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

class ServersPages final : public Servers::Pages {
public:
    // Status lines share the one TipsAlert box, so status_done() closes whatever text that box
    // shows at the time, not just a line set from here.
    void status(std::string_view text) override { TipsAlert::TipsText(text, true); }
    void status_done() override { TipsAlert::Close(); }
    void unreachable() override {
        if (Login_bg::inst) Login_bg::inst->OpenLoginbgTip();
    }
    // The replay object is created on login. Until then BattleReview::inst can be null, which is
    // why replay_playing() tests it and answers false.
    void logged_in() override { BattleReview::Create(); }
    bool battle_scene() override { return scenesManager::inst != nullptr; }
    bool replay_playing() override { return BattleReview::inst && BattleReview::inst->bplaying; }
};

class ChannelPages final : public channel::Pages {
public:
    void loading_tip(std::string_view text) override { TipsAlert::LGTipsText(text); }
    void close_tip() override { TipsAlert::Close(); }
    void quit_tip() override { TipsAlert::QuitGame(); }
    void exit_tip() override { TipsAlert::ExitGame(1); }
    void account_exit(engine::GameObject* login_bg) override {
        // Clearing onClick leaves the login background in place but deaf to taps. The comic page
        // is destroyed rather than hidden, and alive() is tested first because inst may still
        // point to an object that has already been destroyed.
        if (login_bg) TouchDownEL::get(login_bg)->onClick = nullptr;
        if (Manhua::inst && Manhua::inst->alive()) Manhua::inst->world().destroy(Manhua::inst->game_object());
    }
};

class GameMainPages final : public GameMain::Pages {
public:
    void starting() override {
        if (TaskPage::inst) TaskPage::inst->RegisterMsgListeners();
    }
    void started() override {
        if (SetPage::inst) SetPage::inst->SetMusic_Sound();
        if (Mail::inst) Mail::inst->Init();
    }
    bool menu_shown() override { return page::shown(Menupage::inst); }
    bool random_arena_shown() override { return page::shown(UIBattleRandFight::inst); }
    void exit_game(int id) override { TipsAlert::ExitGame(id); }
    void show_page(int to) override {
        // The numbers are the caller's page codes, 1 to 5 from shop to guild. Showing one page
        // does not hide another here, and any other number is ignored.
        switch (to) {
            case 1: page::show(UIshopmainpage::inst); break;
            case 2: page::show(UIheromainpage::instance); break;
            case 3: page::show(UIfightmainpage::inst); break;
            case 4: page::show(UIspecialMainpage::inst); break;
            case 5: page::show(GuildPage::inst); break;
            default: break;
        }
    }
    void close_pages() override {
        page::hide(UIdashiMain::inst);
        page::hide(UIfightmainpage::inst);
        page::hide(UIselectbtns::inst);
        page::hide(UIshopmainpage::inst);
        page::hide(UIHeroPopup::inst);
        page::hide(UIHeroPopup2::inst);
        page::hide(BgItemMove::inst);
        page::hide(UIheromainpage::instance);
        page::hide(UIspecialMainpage::inst);
    }
    // Brings the interface back to the lobby from whatever was open: chest slots are settled, the
    // background, tab bar and lobby are shown, and the pages that may lie over them are hidden. A
    // new page that can cover the lobby needs its own hide here, or it would stay on top.
    void clean_pages() override {
        if (UIfightmainpage* lobby = UIfightmainpage::inst) {
            // Handles at most the first four boxes and copes with fewer: with three in the list it
            // stops after index 2. An empty or destroyed entry is skipped without ending the loop.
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
        // The tabs are set to match the lobby shown above. The activity tab is switched off before
        // the fight tab is switched on, so the two are not both on in between.
        if (UIselectbtns* tabs = UIselectbtns::inst) {
            if (tabs->UIActiveToggle) tabs->UIActiveToggle->set_is_on(false);
            if (tabs->UIfightToggle) tabs->UIfightToggle->set_is_on(true);
        }
    }
    void clear_login_pages() override {
        page::hide(UIatking::inst);
        // With version 0, shop_version() gives the same answer as when there is no shop page at
        // all, so nothing known before the login carries over to the next one.
        if (UIshopmainpage::inst) UIshopmainpage::inst->version = 0;
    }
};

class TipsAlertPages final : public TipsAlert::Pages {
public:
    void refresh_entry_dialogs() override {
        AlertFightType* dialogs = AlertFightType::inst;
        if (!dialogs || !dialogs->alive()) return;
        // Covers dialogs 0 and 1, the versus and the co-op entry. The size is tested too, since
        // the list may hold fewer, and a missing dialog does not keep the other from being
        // refreshed.
        for (size_t i = 0; i < 2 && i < dialogs->Alerts.size(); ++i) {
            engine::GameObject* dialog = dialogs->Alerts[i];
            if (!dialog || !dialog->alive()) continue;
            if (AlertFight* fight = dialog->get_component<AlertFight>()) fight->RefreshMiddleBgIcon();
        }
    }
    bool tutorial_running() override { return XSYD::running(); }
    void stop_review() override {
        if (BattleReview::inst && BattleReview::inst->alive()) BattleReview::inst->StopReview();
    }
    void close_battle_pages() override {
        page::hide(UIatking::inst);
        page::hide(UIjiesuan::inst);
        page::hide(UIjiesuanxietong::inst);
        page::hide(UIjiesuandashi::inst);
        // The emote page itself is left as it is; just its picker is closed, through its own
        // method and not through page::hide().
        if (EmojiPage* emoji = EmojiPage::inst; emoji && emoji->alive()) emoji->HidePicker();
    }
    void cancel_wait_page() override {
        if (ConversationPage* chat = ConversationPage::inst; chat && chat->alive()) chat->CancleWaitPage();
    }
};

class TabBarPages final : public UIselectbtns::Pages {
public:
    void prepare_shop() override {
        // Shown and hidden again at once, so that the page's work on being shown is done ahead of
        // time without leaving it open.
        if (UIshopmainpage* shop = UIshopmainpage::inst) {
            page::show(shop);
            page::hide(shop);
        }
    }
    uint32_t shop_version() override { return UIshopmainpage::inst ? UIshopmainpage::inst->version : 0u; }
    // The team is stored before ShowTeamCards() is called, as the cards would otherwise be drawn
    // from the old one. Both pages must exist: one supplies the heroes and the other shows them.
    void refresh_lobby_team() override {
        if (UIfightmainpage::inst && UIheromainpage::instance) {
            UIfightmainpage::inst->mTeamShown = UIheromainpage::instance->ReturnCurrentHeros();
            UIfightmainpage::inst->ShowTeamCards();
        }
    }
    void hero_red_points() override {
        if (UIheromainpage::instance) UIheromainpage::instance->RefreshRedPoint();
    }
    void hide_tab_overlays() override {
        page::hide(UIChangeHero::inst);
        page::hide(UIBattleRandFight::inst);
        page::hide(UIsuijiCheckHero::inst);
        page::hide(GuildPage::inst);
    }
    // The shop page keeps no scrolled content and no ad-key count yet: its content stays where it is and
    // the shop badge adds nothing.
    engine::Vec3 shop_content_position() override {
        UIshopmainpage* shop = UIshopmainpage::inst;
        return shop && shop->mContent ? shop->mContent->local_position() : engine::Vec3{};
    }
    void place_shop_content(engine::Vec3 at) override {
        if (UIshopmainpage* shop = UIshopmainpage::inst; shop && shop->mContent) shop->mContent->set_local_position(at);
    }
    // The bar scrolls to |coin section| - half the screen's height.
    float shop_coin_section_y() override {
        // Adds the half screen that the bar will take off again, so that the bar ends at
        // CoinSectionScroll(). With a scroll of 600 and a screen 1280 high this returns 600 + 640
        // = 1240, and 1240 - 640 is 600. Without a shop it returns 0.
        UIshopmainpage* shop = UIshopmainpage::inst;
        if (!shop) return 0;
        return shop->CoinSectionScroll() + shop->world().service<engine::ui::Screen>().size().y / 2;
    }
    float shop_content_height() override { return UIshopmainpage::inst ? UIshopmainpage::inst->BottomScroll() : 0.0f; }
    // Follows the page's own red point: KeyCounts is passed on while that point is shown, and 0
    // when it is not or when there is no shop.
    int shop_key_points() override {
        UIshopmainpage* shop = UIshopmainpage::inst;
        return shop && shop->mSmallRedPoint.shown() ? int(shop->KeyCounts) : 0;
    }
    void show_profile() override { page::show(JueseInfromation::inst); }
};

class MenuPages final : public Menupage::Pages {
public:
    void show_page(Menupage::Entry entry) override {
        // There is no default case, so an entry added to the enum opens nothing until it gets a
        // line here.
        switch (entry) {
            case Menupage::Entry::PvpRank: page::show(Rankinglist::inst); break;
            case Menupage::Entry::PveRank: page::show(RankListPve::inst); break;
            case Menupage::Entry::ZhiwuTV: page::show(ZhiwuTVpage::inst); break;
            case Menupage::Entry::Combatlog: page::show(Combatlog::inst); break;
            case Menupage::Entry::Notice: page::show(Notice::inst); break;
            case Menupage::Entry::Mail: page::show(Mail::inst); break;
            case Menupage::Entry::Duihuanma: page::show(Duihuanma::inst); break;
        }
    }
    void tv_page_index(int index) override {
        if (ZhiwuTVpage::inst) ZhiwuTVpage::inst->mPageIndex = index;
    }
    void hide_hero_overlays() override {
        page::hide(UIChangeHero::inst);
        page::hide(UIHeroPopup::inst);
        page::hide(UIHeroPopup2::inst);
    }
};

class NoticePages final : public Notice::Pages {
public:
    void show_login_button() override {
        // The button is tested apart from the page because the page's pointer can be null or
        // outlive the button. Its whole object is made active, not just the component.
        if (Login_bg::inst && Login_bg::inst->btn_gg && Login_bg::inst->btn_gg->alive())
            Login_bg::inst->btn_gg->game_object()->set_active(true);
    }
};

// The nickname page in rename mode.
class ProfilePages final : public JueseInfromation::Pages {
public:
    void open_rename() override {
        if (UIChangeName::inst) UIChangeName::inst->ChangeNameSet();
    }
    void close_rename() override {
        if (UIChangeName::inst) page::hide(UIChangeName::inst);
    }
};

// The co-op ranking's replays.
class RankingPages final : public RankListPve::Pages {
public:
    // The callback is moved on to the replay object. When there is no live one it is dropped
    // without being called, so a caller must not wait for an answer before letting the player go
    // on.
    void play_remote(uint64_t pid, uint32_t fight_times, std::function<void(uint32_t)> result) override {
        if (BattleReview::inst && BattleReview::inst->alive()) BattleReview::inst->PlayRemote(pid, fight_times, std::move(result));
    }
};

// The master tournament page's lobby, battle and purchase flow.
class MasterPages final : public UIdashiMain::Pages {
public:
    void show_lobby(bool shown) override { page::set_shown(UIfightmainpage::inst, shown); }
    // The lobby shows no schedule of its own yet.
    void lobby_schedule() override {}
    // Master battles go through the versus dialog, Dialog(0), with kMaster as the type and 0 as
    // the room. The random arena's start_battle() takes the same path with type 0.
    void start_master_battle() override {
        if (AlertFightType* dialogs = AlertFightType::inst; dialogs && dialogs->alive())
            if (AlertFight* versus = dialogs->Dialog(0)) versus->EnterBattle(AlertFight::kMaster, 0);
    }
    bool pay_begin() override { return PayMgr::Begin(); }
    void pay_done() override { PayMgr::Done(); }
};

// The co-op daily page's lobby, reward popup and ad tasks.
class CoopDailyPages final : public PveSecondPage::Pages {
public:
    void lobby_count(const std::string& text) override {
        if (UIfightmainpage* lobby = UIfightmainpage::inst) lobby->mPveCountText = text;
    }
    void lobby_beans(int total) override {
        if (UIfightmainpage* lobby = UIfightmainpage::inst) lobby->OnJifenUpdate(total, false);
    }
    void reward_try(int tries) override {
        if (RecRewards* popup = RecRewards::inst) popup->get_pveCount(tries);
    }
    void reward_beans(int beans) override {
        if (RecRewards* popup = RecRewards::inst) popup->get_points(beans);
    }
    // The ad-task page asks for its list when it opens; nothing to ask here yet.
    void ad_tasks() override {}
};

// The random arena's battle, reward popup and sign-in tile.
class ArenaPages final : public UIBattleRandFight::Pages {
public:
    void start_battle() override {
        if (AlertFightType* dialogs = AlertFightType::inst; dialogs && dialogs->alive())
            if (AlertFight* versus = dialogs->Dialog(0)) versus->EnterBattle(0, 0);
    }
    // rt 1 gives the coin picture and name; every other value is shown as keys. The picture and
    // the name are chosen by the same test and have to stay in step, so a third resource needs a
    // change to both.
    void reward_resource(int rt, int count) override {
        if (RecRewards* popup = RecRewards::inst)
            popup->Set(rt == 1 ? popup->mCoinSprite : popup->mKeySprite, rt == 1 ? "金币" : "钥匙", count);
    }
    void reward_hero(const Protocal::hero_pd& hero, int count) override {
        if (RecRewards* popup = RecRewards::inst) popup->Set(hero, count);
    }
    void show_signin() override { page::show(QiandaoPage::inst); }
};

// The adapters are static because the slots are used long after this function has returned; as
// plain locals they would be gone by the first call. An interface added above takes two lines
// here, the object and its fill, and until it is filled its calls do not reach the pages.
void connect_lower_layers() {
    static ServersPages servers;
    static ChannelPages bridge;
    static GameMainPages main;
    static TipsAlertPages tips;
    static TabBarPages tabs;
    static MenuPages menu;
    static NoticePages notice;
    static ProfilePages profile;
    static RankingPages rankings;
    static MasterPages master;
    static CoopDailyPages coop_daily;
    static ArenaPages arena;
    Servers::pages.fill(servers);
    channel::pages.fill(bridge);
    GameMain::pages.fill(main);
    TipsAlert::pages.fill(tips);
    UIselectbtns::pages.fill(tabs);
    Menupage::pages.fill(menu);
    Notice::pages.fill(notice);
    JueseInfromation::pages.fill(profile);
    RankListPve::pages.fill(rankings);
    UIdashiMain::pages.fill(master);
    PveSecondPage::pages.fill(coop_daily);
    UIBattleRandFight::pages.fill(arena);
    PaidPages::Connect();
}

// The HUD's emote button and the lobby it hides.
class HudPages final : public UIatking::Pages {
public:
    void OpenEmotes() override {
        if (EmojiPage* page = EmojiPage::inst) page->OpenSelectPage();
    }
    void HideLobby() override {
        if (UIfightmainpage* lobby = UIfightmainpage::inst) page::hide(lobby);
    }
};

class HeroPages final : public UIheromainpage::Pages {
public:
    void HideSettlement() override { page::hide(UIjiesuan::inst); }
};

// The battle's outcome is handled by a BattleEnd object directly, while the HUD and the hero page
// get adapters like the ones above. They are static for the same reason.
void connect_battle() {
    static BattleEnd outcome;
    static HudPages hud;
    static HeroPages heroes;
    scenesManager::outcome.fill(outcome);
    UIatking::pages.fill(hud);
    UIheromainpage::pages.fill(heroes);
}

// The chats' lobby: its ticker and team cards, and room entry through the versus or co-op dialog.
class ChatLobby final : public ConversationPage::Lobby {
public:
    void ShowDownTips(const std::string& line) override {
        if (UIfightmainpage* lobby = UIfightmainpage::inst) lobby->ShowDownTips(line);
    }
    // Returns copies and leaves out empty slots, so an index in the result is not a slot number:
    // five slots with the second and fourth empty give three heroes at 0, 1 and 2. Without a lobby
    // the list is empty.
    std::vector<Protocal::hero_pd> Team() override {
        std::vector<Protocal::hero_pd> team;
        if (UIfightmainpage* lobby = UIfightmainpage::inst)
            for (const auto& hero : lobby->mTeamShown)
                if (hero) team.push_back(*hero);
        return team;
    }
    void CreatRoom(int type) override {
        if (AlertFight* dialog = entry(type)) dialog->CreatRoom();
    }
    void JoinRoom(int type, uint32_t room) override {
        if (AlertFight* dialog = entry(type)) dialog->EnterBattle(AlertFight::kJoinRoom, room);
    }
    // Asks for active_in_hierarchy(), so the answer is false when the button itself is on but the
    // lobby above it is hidden.
    bool GrowplanShown() override {
        const UIfightmainpage* lobby = UIfightmainpage::inst;
        return lobby && lobby->mGrowplan_btn && lobby->mGrowplan_btn->game_object()->active_in_hierarchy();
    }

private:
    // Type 0 picks the versus dialog and every other type the co-op one. The result can be null,
    // so both room calls test it before use.
    static AlertFight* entry(int type) {
        return AlertFightType::inst ? AlertFightType::inst->Dialog(type == 0 ? 0 : 1) : nullptr;
    }
};

void connect_social() {
    static ChatLobby chat;
    ConversationPage::lobby.fill(chat);
}

}  // namespace

// Call this before the lower layers start to use their slots, since a call made earlier would not
// reach the pages. The core links come first, then the slots filled here, then the hooks kept in
// other modules. Filling again is harmless for the adapters of this module, because the same
// static objects are put back.
void Connect() {
    CoreLinks::Connect();
    connect_lower_layers();
    connect_battle();
    connect_social();
    ProgressHooks::Connect();
    ProgressLobby::Connect();
    ShopHooks::Connect();
    LoginFanOut::Connect();
    ChestHooks::Connect();
}

}  // namespace PageHooks
