/*
 * Walks the client along a fixed road of pages and saves a PNG of those that open. On each call
 * frame() polls the current row's up test, repeats the row's go step at intervals until the test
 * holds, lets the page settle, takes the picture and runs leave. The table in Pages() is ordered:
 * a row without a leave hands its open page to the next, so moving or dropping one can strand
 * those after it. The steps read the page singletons when they run and act on what is on screen.
 * The sample functions supply content that one account cannot produce alone.
 */
#include "app/Gallery.h"

#include <array>
#include <system_error>

#include "app/Login_bg.h"
#include "app/TourActions.h"
#include "app/UIChangeName.h"
#include "app/showNotice.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/UILogin.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "heroes/HeroLvlupPage.h"
#include "heroes/HeroPageView.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIHeroPopup.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UIheromainpage.h"
#include "match/AlertFightType.h"
#include "match/Combatlog.h"
#include "match/UIVictory.h"
#include "match/UIfightmainpage.h"
#include "match/UIjiesuan.h"
#include "match/UIjiesuandashi.h"
#include "match/UIjiesuanxietong.h"
#include "core/app/Util.h"
#include "match/Manhua.h"
#include "match/XSYD.h"
#include "match/ZhiwuTVpage.h"
#include "progression/AchievementPage.h"
#include "progression/BaoxiangSlot.h"
#include "progression/DengjiBaoxiang.h"
#include "progression/DjrewardsTip.h"
#include "progression/JueseInfromation.h"
#include "progression/GrowthplanPage.h"
#include "progression/Mail.h"
#include "progression/QiandaoPage.h"
#include "progression/Duihuanma.h"
#include "progression/flower_page.h"
#include "shop/AdTask.h"
#include "shop/CumelativePay.h"
#include "shop/FirstPayPage.h"
#include "shop/New_CumelativePay.h"
#include "shop/New_buy_active.h"
#include "shop/UIshopmainpage.h"
#include "shop/buy_active.h"
#include "progression/TaskPage.h"
#include "progression/baoxiangpage.h"
#include "progression/BaoxiangAlert.h"
#include "shop/BuyAlert.h"
#include "match/BuyAlert1.h"
#include "social/ConversationPage.h"
#include "social/GuildChat.h"
#include "social/GuildPage.h"
#include "social/HorseraceLamp.h"
#include "social/Notice.h"
#include "social/RankListPve.h"
#include "social/Rankinglist.h"
#include "social/ActivityTabPage.h"
#include "social/EmojiPage.h"
#include "social/PveSecondPage.h"
#include "social/UIdashiMain.h"
#include "social/UIdashiShop.h"
#include "social/UIsuijiCheckHero.h"
#include "ui/common/Menupage.h"
#include "ui/common/SetPage.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/UIselectbtns.h"

using engine::Log;

namespace {

using namespace tour;

// Tabs count from 1 while mTabPages counts from 0, so tab 1 reads entry 0. A toggle that is on is
// not enough: the page behind it must exist and be shown too. A missing bar or toggle gives false.
bool tab_up(int n) {
    UIselectbtns* bar = UIselectbtns::inst;
    engine::ui::Toggle* t = bar ? bar->TabToggle(n) : nullptr;
    return t && t->is_on() && bar->mTabPages[size_t(n - 1)] && shown(bar->mTabPages[size_t(n - 1)].get());
}

// The shop content moved up by y (its top at the viewport's top at 0).
void shop_scroll(float y) {
    if (UIshopmainpage* shop = UIshopmainpage::inst; shop && shop->mContent) shop->mContent->set_local_position({0, y, 0});
}
// The exact float comparison works because shop_scroll stores the same number, 1450 or 2800, and a
// float holds both exactly. If something else moves the content, the test fails and the row
// scrolls it back at its next step.
bool shop_scrolled(float y) {
    UIshopmainpage* shop = UIshopmainpage::inst;
    return tab_up(UIselectbtns::kShop) && shop && shop->mContent && shop->mContent->local_position().y == y;
}

// A lobby page of the menu: the menu, then its entry.
void from_menu(engine::ui::Button* Menupage::*entry) {
    // Makes one press per call: the first call opens the menu through btnMenu, and a call made
    // once the menu is shown presses the entry. It therefore relies on frame() repeating the row's
    // step.
    if (Menupage* menu = Menupage::inst; page::shown(menu)) {
        press(menu->*entry);
    } else if (UIselectbtns* bar = UIselectbtns::inst) {
        press(bar->btnMenu);
    }
}

// Index 0 is the versus dialog and 1 the co-op one. The result is null while AlertFightType has no
// instance, so quick_match tests it before use.
AlertFight* dialog(size_t i) { return AlertFightType::inst ? AlertFightType::inst->Dialog(i) : nullptr; }

bool battle_up() {
    const GameMain* game = GameMain::inst;
    // A shown HUD alone does not count as a battle: the battle routine must not be running and no
    // tips box may be open, which also keeps the matching box out of the picture.
    return scenesManager::inst && page::shown(UIatking::inst) && game && !game->battle_routine_running() &&
           TipsAlert::shown().empty();
}

// Leaves a battle through the HUD's exit button and its confirmation.
void exit_battle() {
    // The confirmation is tested before the HUD, so the call after the exit press confirms instead
    // of pressing exit again. For settlement_versus the first call already confirms, because
    // battle_exit left the box open; settlement_coop needs both calls.
    if (TipsAlert* tips = TipsAlert::inst; tips && shown(tips->mBtnTips1)) {
        press(tips->mBtnTips1);
    } else if (UIatking* hud = UIatking::inst) {
        press(hud->btnExit.get());
    }
}

// From a settlement back to the lobby: its continue or OK, then the reward panel's OK.
void leave_settlement() {
    // Presses the first shown button in this order and then returns, so going from a settlement
    // through the reward panel takes two calls. With none of them shown it does nothing.
    for (engine::ui::Button* b : {UIjiesuan::inst ? UIjiesuan::inst->btnFirst : nullptr,
                                  UIjiesuanxietong::inst ? UIjiesuanxietong::inst->btnFirst : nullptr,
                                  UIjiesuandashi::inst ? UIjiesuandashi::inst->btnFirst : nullptr,
                                  UIVictory::inst ? UIVictory::inst->btnSure : nullptr})
        if (shown(b)) {
            press(b);
            return;
        }
}

// The match box is the tips box while a quick match waits for its opponent.
bool matching() { return !TipsAlert::shown().empty(); }

// The steps of a quick match of a dialog (0 versus, 1 co-op) from the lobby: its button, then the match.
void quick_match(size_t kind) {
    AlertFight* d = dialog(kind);
    UIfightmainpage* lobby = UIfightmainpage::inst;
    // Nothing is pressed while the match box is open, so a row's repeated steps do not ask for a
    // second match. From the bare lobby one call opens the dialog and the next presses PipeiBtn; a
    // row that follows its dialog row starts with the second press.
    if (!d || !lobby || matching()) return;
    if (!page::shown(d)) press(kind == 0 ? lobby->fightBtn : lobby->xietongBtn);
    else press(d->PipeiBtn);
}

std::string own_name() { return UIselectbtns::inst ? UIselectbtns::inst->mNameShown : std::string(); }

bool popup_up() { return page::shown(UIHeroPopup::inst); }

// Whether the tutorial shows that step of its second chain.
std::function<bool()> tutorial_step(engine::GameObject* XSYD::*step) {
    // The member pointer is fixed when the table is built, but XSYD::inst is read at each call,
    // after running() has been asked. The tutorial therefore need not exist when Pages() first
    // runs.
    return [step] { return XSYD::running() && shown(XSYD::inst->*step); };
}

// Follows the team index selected at the moment of the call, and gives null without the heroes
// page. The hero_popup row asks for the card again at each step, so a card that appears late is
// still found.
UIHeroSlot* first_team_card() {
    UIheromainpage* heroes = UIheromainpage::instance;
    return heroes ? heroes->TeamCard(heroes->mHeroTeamsIndex, 0) : nullptr;
}

// What a wooden chest might give: three heroes' cards, coins and keys.
Protocal::tbox_open_new_req::res gallery_chest() {
    // The chest_reveal row hands this straight to BaoxiangAlert::OnOpenResult, so the contents
    // shown are the same in every run.
    Protocal::tbox_open_new_req::res res;
    res.from = 2;
    res.rewards.heros = {{1, 10}, {2, 2}, {3, 1}};
    res.rewards.coins = 40;
    res.rewards.diamond = 1;
    return res;
}

// A card item of the master shop.
void tap_master_item(int id) {
    // An id that no item carries taps nothing, and the calling row then ends by its time limit.
    // Items sharing an id would each be tapped, since the loop does not stop at the first match.
    if (UIdashiShop* shop = UIdashiShop::inst)
        for (DashiCardShopItem* item : shop->items)
            if (item->itemid == id) tap(item->game_object());
}

template <typename T>
std::function<bool()> up_of() {
    // T::inst is read when the test runs, not when the table is built, so the page may be created
    // after that.
    return [] { return page::shown(T::inst); };
}

template <typename T>
std::function<void()> hide_of() {
    // Hides the page directly, without pressing a close button. Anything else that has to be
    // restored is up to the row, as trophy_road does for the lobby.
    return [] { page::hide(T::inst); };
}

}  // namespace

// Built once, on the first call, and shared by all galleries, since the rows capture nothing of a
// Gallery. A null go means that the page arrives by itself or is already up from an earlier row; a
// null leave keeps the page open for the next one. For instance, hero_detail has no leave because
// hero_levelup presses a button on that page. The last number, where given, replaces kOpenSeconds
// as the row's time limit.
const std::vector<Gallery::Page>& Gallery::Pages() {
    // In the order of the road: each row starts where the one before it left.
    static const std::vector<Page> pages = {
        // A new account is asked for its name first.
        {"change_name", true, nullptr, up_of<UIChangeName>(),
         [] { press(UIChangeName::inst ? UIChangeName::inst->btn_Sure : nullptr); }},
        {"login", true, nullptr,
         [] { return UILogin::LoginCmpt && page::shown(Login_bg::inst) && !page::shown(UIChangeName::inst); }},
        {"login_notice", true, [] { press(Login_bg::inst ? Login_bg::inst->shownotice : nullptr); },
         up_of<showNotice>(), [] { press(showNotice::inst ? showNotice::inst->mBtn_close : nullptr); }},
        // A new player's first tap plays the intro comic (fast-forwarded to its closing tip), then the
        // tutorial asks whether he is new, shows its first step and, skipped, ends.
        {"intro_comic", true, [] { if (UILogin::inst && page::shown(Login_bg::inst)) UILogin::inst->OnLoginBgClick(); },
         [] { return Manhua::live() && Manhua::live()->showing(); },
         [] {
             // The comic is looked up again and tested, because leave also runs for a row that
             // timed out, when there may be no live comic.
             if (Manhua* comic = Manhua::live()) {
                 // StartTip has to come before the tap, which is meant for the closing tip and not
                 // for a picture of the comic.
                 comic->StartTip();
                 comic->OnTap();
             }
         }},
        {"tutorial_question", true, nullptr, [] { return XSYD::running() && shown(XSYD::inst->FirstTipObj); },
         [] { press(XSYD::inst->btn_new); }},
        {"tutorial_first_step", true, nullptr, [] { return XSYD::running() && shown(XSYD::inst->mFirst_step); }},
        // The tutorial's second chain as it follows the first battle, up to its co-op match.
        {"tutorial_hero_tab", true,
         [] {
             // The road jumps from the first step to the seventh without playing the battle
             // between them, so the first step's panel is taken down by hand before the second
             // chain starts.
             XSYD::inst->mFirst_step->set_active(false);
             XSYD::inst->StartSeventhStep();
         },
         tutorial_step(&XSYD::mSeventh_step)},
        {"tutorial_hero_card", true, [] { press(XSYD::inst->mBtn_seventh_step); }, tutorial_step(&XSYD::mEighth_step)},
        {"tutorial_hero_use", true, [] { press(XSYD::inst->mBtn_eighth_step); }, tutorial_step(&XSYD::mNighth_step)},
        {"tutorial_hero_swap", true, [] { press(XSYD::inst->mBtn_nighth_step); }, tutorial_step(&XSYD::mTenth_step)},
        {"tutorial_hero_joined", true, [] { press(XSYD::inst->mBtn_tenth_step); }, tutorial_step(&XSYD::mEleven_step)},
        {"tutorial_hero_upgrade", true, [] { press(XSYD::inst->mBtn_eleven_step); }, tutorial_step(&XSYD::mTwelve_step)},
        {"tutorial_hero_detail", true, [] { press(XSYD::inst->mBtn_twelve_step); }, tutorial_step(&XSYD::mThirteen_step)},
        // Step 13's level-up shows its result for two seconds.
        {"tutorial_hero_levelup", true, [] { press(XSYD::inst->mBtn_thirtween_step); }, up_of<HeroLvlupPage>()},
        {"tutorial_team_hint", true, nullptr, tutorial_step(&XSYD::mColletPlantsTeamObj)},
        {"tutorial_crit", true, nullptr, tutorial_step(&XSYD::mFourteen_step), nullptr, 8},
        {"tutorial_fight_tab", true, nullptr, tutorial_step(&XSYD::mFiftween_step), nullptr, 8},
        {"tutorial_coop", true, [] { press(XSYD::inst->mBtn_fiftween_step); }, tutorial_step(&XSYD::mSixtween_step)},
        {"tutorial_coop_match", true, [] { press(XSYD::inst->mBtn_sistween_step); }, tutorial_step(&XSYD::mSeventween_step),
         [] { page::hide(dialog(1)); }},
        {"tutorial_skip", true, [] { press(XSYD::inst->btn_Jump); },
         [] { return XSYD::running() && shown(XSYD::inst->SkipSecondPage); }, [] { press(XSYD::inst->btn_s); }},
        // Today's sign-in opens by itself after the login, or at the tutorial's end.
        {"sign_in", true, [] { if (!page::shown(QiandaoPage::inst)) page::show(QiandaoPage::inst); }, up_of<QiandaoPage>(), [] { press(QiandaoPage::inst ? QiandaoPage::inst->Close_btn : nullptr); }},
        // The lobby as the player finds it once today's sign-in is closed.
        {"lobby", true, [] { if (UILogin::inst && page::shown(Login_bg::inst)) UILogin::inst->OnLoginBgClick(); },
         [] { return lobby_up() && !page::shown(QiandaoPage::inst); }},
        {"tab_shop", true, [] { tab(UIselectbtns::kShop); }, [] { return tab_up(UIselectbtns::kShop); }},
        // The purchase dialog of the first daily slot.
        {"buy_alert", true, [] { press(UIshopmainpage::inst->mSlots[0]->mButton); }, up_of<BuyAlert>(),
         hide_of<BuyAlert>()},
        // The shop scrolled to its offers and chests, then to its packs, and back to its top.
        {"shop_offers", true, [] { shop_scroll(1450); }, [] { return shop_scrolled(1450); }},
        // The chest tiles open the dialog of card pool 2 and of the first premium chest.
        {"chest_card_pool", true, [] { press(UIshopmainpage::inst->mFourTbox.button); }, up_of<baoxiangpage>(),
         hide_of<baoxiangpage>()},
        {"chest_shop", true, [] { press(UIshopmainpage::inst->mFirTbox.button); }, up_of<baoxiangpage>(),
         hide_of<baoxiangpage>()},
        {"shop_packs", true, [] { shop_scroll(2800); }, [] { return shop_scrolled(2800); }, [] { shop_scroll(0); }},
        {"tab_events", true, [] { tab(UIselectbtns::kActive); }, [] { return tab_up(UIselectbtns::kActive); }},
        {"arena_pick", true, [] { if (UIspecialMainpage::inst) tap(UIspecialMainpage::inst->RandFightPage); },
         up_of<UIsuijiCheckHero>(), [] { press(UIsuijiCheckHero::inst->close); }},
        {"tab_guild", true, [] { tab(UIselectbtns::kTeam); }, [] { return tab_up(UIselectbtns::kTeam); }},
        // Another guild's page from the list, with its join button (the stand-in's guild peers preside it).
        {"guild_other", true,
         [] { if (gh_list* l = gh_list::inst; page::shown(l) && l->rows.shown() > 0) press(l->rows.items[0]->button); },
         up_of<gh_data_second>(), hide_of<gh_data_second>()},
        {"guild_create", true, [] { if (gh_list* l = gh_list::inst; page::shown(l)) press(l->btn_Create); }, up_of<gh_create>()},
        {"guild_icons", true, [] { press(gh_create::inst ? gh_create::inst->btn_SelectIcon : nullptr); }, up_of<gh_selecticon>(),
         [] {
             // guild_create has no leave, so its page is still open beneath the icon picker and
             // both are hidden here. Otherwise they would stay up over the hero tab that comes
             // next.
             page::hide(gh_selecticon::inst);
             page::hide(gh_create::inst);
         }},
        {"tab_heroes", true, [] { tab(UIselectbtns::kHero); }, [] { return tab_up(UIselectbtns::kHero); }},
        {"hero_popup", true, [] { tap(first_team_card() ? first_team_card()->game_object() : nullptr); }, popup_up},
        {"hero_detail", true,
         // The popup offers the upgrade instead of the information while the hero can level up.
         [] { if (UIHeroPopup* p = UIHeroPopup::inst) press(shown(p->btnInformation) ? p->btnInformation : p->btnShengji); },
         up_of<UIHeroDetail>()},
        // Offered only while the hero has the cards and the coins for it.
        {"hero_levelup", true, [] { press(UIHeroDetail::inst ? UIHeroDetail::inst->btnUpgrade : nullptr); },
         up_of<HeroLvlupPage>(),
         [] {
             // Also closes the detail page, which hero_detail left open. As leave runs after a
             // timeout too, the detail page is closed even when the hero had no level-up to offer.
             press(HeroLvlupPage::inst ? HeroLvlupPage::inst->CloseBtn : nullptr);
             press(UIHeroDetail::inst ? UIHeroDetail::inst->btnClose : nullptr);
         }},
        {"lobby_tasks", true,
         [] { tab(UIselectbtns::kFight); if (tab_up(UIselectbtns::kFight)) press(UIfightmainpage::inst->mTask); },
         [] { return page::shown(TaskPage::inst) && !TaskPage::inst->mAllGroup.empty(); }},
        {"task_gift", true, [] { press(TaskPage::inst->mGiftBtns[0].button); },
         [] { return TaskPage::inst && TaskPage::inst->mGiftTip.root->active_self(); },
         [] { TaskPage::inst->mGiftTip.root->set_active(false); }},
        {"task_replace", true,
         [] {
             // back() is undefined on an empty vector, hence the empty test. Until the tasks have
             // arrived the step does nothing and is tried again.
             if (TaskPage::inst && !TaskPage::inst->mAllGroup.empty()) press(TaskPage::inst->mAllGroup.back().mRefreshBtn.button);
         },
         [] { return TaskPage::inst && TaskPage::inst->mChangeTip.root->active_self(); },
         [] {
             // The tip goes first, then the task page that has been open since lobby_tasks. The
             // rows after this one press buttons of the lobby.
             TaskPage::inst->mChangeTip.root->set_active(false);
             page::hide(TaskPage::inst);
         }},
        {"lobby_achievements", true, [] { press(UIfightmainpage::inst->mAchevement); }, up_of<AchievementPage>(),
         hide_of<AchievementPage>()},
        {"lobby_chat", true, [] { press(UIfightmainpage::inst->mConversationBtn); }, up_of<ConversationPage>()},
        {"chat_room", true, [] { press(ConversationPage::inst->btn_CreateRoom); },
         [] { return page::shown(ConversationPage::inst->mConversationSelectRoom); }},
        {"chat_room_level", true, [] { press(ConversationPage::inst->mConversationSelectRoom->btn_Duizhan); },
         [] {
             // active_in_hierarchy() asks for the parents as well, so the level page does not
             // count while the room page around it is hidden.
             const engine::GameObject* step = ConversationPage::inst->mConversationSelectRoom->SetLvlPage;
             return step && step->active_in_hierarchy();
         },
         [] {
             // Closes two pages: the room selection from chat_room and the chat from lobby_chat,
             // neither of which has a leave in its own row. The inner page is reached through
             // ConversationPage::inst and is hidden before it.
             page::hide(ConversationPage::inst->mConversationSelectRoom);
             page::hide(ConversationPage::inst);
         }},
        {"lobby_seed_chest", true, [] { press(UIfightmainpage::inst->mZhongzibaoxiang); }, up_of<baoxiangpage>(),
         hide_of<baoxiangpage>()},
        {"coop_daily", true, [] { press(UIfightmainpage::inst->mPve_gift); }, up_of<PveSecondPage>(),
         hide_of<PveSecondPage>()},
        {"chest_slot", true,
         [] {
             // Taps the first slot that holds a box model and stops there, so one dialog opens at
             // most per step. With empty slots only, nothing is tapped and the row runs into its
             // time limit.
             for (size_t i = 0; UIfightmainpage::inst && i < UIfightmainpage::inst->mTboxs.size(); ++i)
                 if (BaoxiangSlot* slot = UIfightmainpage::inst->Slot(i); slot && slot->mBoxModel) {
                     slot->OnTap();
                     return;
                 }
         },
         up_of<baoxiangpage>(), hide_of<baoxiangpage>()},
        // A chest opened: its reveal item by item, then the summary.
        {"chest_reveal", true, [] { BaoxiangAlert::inst->OnOpenResult(gallery_chest(), false); },
         up_of<BaoxiangAlert>()},
        {"chest_summary", true, [] { BaoxiangAlert::inst->OpenAll(); },
         [] { return BaoxiangAlert::inst->OnclickEnd; }, hide_of<BaoxiangAlert>()},
        {"trophy_road", true, [] { press(UIfightmainpage::inst->mMiddleIcon); }, up_of<DengjiBaoxiang>(),
         [] {
             // Besides hiding the road, the tab bar and the lobby page are shown again by hand,
             // because the next row starts by pressing the lobby's mMiddleIcon.
             page::hide(DengjiBaoxiang::inst);
             page::show(UIselectbtns::inst);
             page::show(UIfightmainpage::inst);
         }},
        {"road_tip", true,
         [] {
             // The row before closed the road, so it is opened again here; on a repeated step it
             // is already shown and this press is left out.
             if (!page::shown(DengjiBaoxiang::inst)) press(UIfightmainpage::inst->mMiddleIcon);
             // Only a row with a group button and at least two entries in rt will do: one with a
             // single entry is passed over. The first match is pressed and ends the search, so a
             // single tip is asked for per step.
             if (DengjiBaoxiang* road = DengjiBaoxiang::inst)
                 for (const auto& row : road->mAllRows)
                     if (row.mBg_S_groupbtn && row.rt.size() >= 2) {
                         press(row.mBg_S_groupbtn);
                         return;
                     }
         },
         up_of<DjrewardsTip>(),
         [] {
             // The tip is hidden before the road beneath it, then the lobby is put back as in
             // trophy_road, since growth_plan goes on from a lobby button.
             page::hide(DjrewardsTip::inst);
             page::hide(DengjiBaoxiang::inst);
             page::show(UIselectbtns::inst);
             page::show(UIfightmainpage::inst);
         }},
        {"growth_plan", true, [] { press(UIfightmainpage::inst->mGrowplan_btn); }, up_of<GrowthplanPage>(),
         hide_of<GrowthplanPage>()},
        {"first_pay", true, [] { press(UIfightmainpage::inst->mFirstPayPage_btn); }, up_of<FirstPayPage>(),
         hide_of<FirstPayPage>()},
        {"cumulative_pay", true, [] { press(UIfightmainpage::inst->leijiPay_btn); }, up_of<CumelativePay>()},
        {"cumulative_box", true, [] { press(CumelativePay::inst->mBoxes[0]); },
         [] { return page::shown(CumelativePay::inst->alert); }, hide_of<CumelativePay>()},
        // The second week's button, as the lobby shows it from day 7 on (the gallery's account is new).
        {"new_cumulative_pay", true,
         [] {
             // The button is made active by hand before the press, as the lobby would not offer it
             // to this account yet. It stays active afterwards.
             if (engine::ui::Button* b = UIfightmainpage::inst->mNewLeichong_btn) b->game_object()->set_active(true);
             press(UIfightmainpage::inst->mNewLeichong_btn);
         },
         up_of<New_CumelativePay>(), hide_of<New_CumelativePay>()},
        {"buy_active", true, [] { press(UIfightmainpage::inst->btn_buy_active); }, up_of<buy_active>()},
        {"buy_active_chest", true, [] { press(buy_active::inst->ZX_tbox_2); },
         [] { return page::shown(buy_active::inst->alert); }, hide_of<buy_active>()},
        {"new_buy_active", true, [] { press(UIfightmainpage::inst->mNewLeigou_btn); }, up_of<New_buy_active>(),
         hide_of<New_buy_active>()},
        {"turntable", true, [] { press(UIfightmainpage::inst->turntable_btn); }, up_of<flower_page>(),
         hide_of<flower_page>()},
        {"ad_task", true, [] { press(UIfightmainpage::inst->ad_btn); }, up_of<AdTask>(), hide_of<AdTask>()},
        {"profile", true,
         [] { tap(UIselectbtns::inst && UIselectbtns::inst->mName ? UIselectbtns::inst->mName->game_object() : nullptr); },
         up_of<JueseInfromation>(), hide_of<JueseInfromation>()},
        {"more_menu", true, [] { press(UIselectbtns::inst ? UIselectbtns::inst->btnMenu : nullptr); },
         up_of<Menupage>()},
        {"rank_versus", true, [] { from_menu(&Menupage::DuizhanPM_btn); }, up_of<Rankinglist>(),
         hide_of<Rankinglist>()},
        {"rank_coop", true, [] { from_menu(&Menupage::XietongPM_btn); }, up_of<RankListPve>(),
         hide_of<RankListPve>()},
        {"hero_tv", true, [] { from_menu(&Menupage::ZhiwuTV_btn); }, up_of<ZhiwuTVpage>()},
        // The gallery's own stand-in keeps no battle of another player: the rows' look from a page of two.
        {"hero_tv_rows", true, [] { if (ZhiwuTVpage::inst) ZhiwuTVpage::inst->SetPage(Gallery::SampleTvPage()); },
         [] { return ZhiwuTVpage::inst && ZhiwuTVpage::inst->AllGroup.size() == 2; }, hide_of<ZhiwuTVpage>()},
        {"notice", true, [] { from_menu(&Menupage::Qiandao_btn); }, up_of<Notice>(), hide_of<Notice>()},
        {"mail", true, [] { from_menu(&Menupage::mail_btn); }, [] { return page::shown(Mail::inst) && !Mail::inst->all_mails.empty(); }},
        {"mail_detail", true,
         [] { if (Mail* m = Mail::inst; m && !m->all_mails.empty()) tap(m->all_mails[0]->find("row")); },
         up_of<MailDetail>(),
         [] {
             // The detail is closed by its own button, then the mailbox that the mail row left
             // open is hidden, so that the next row can start from the menu.
             press(Mail::inst->mbtn_Detailclose);
             page::hide(Mail::inst);
         }},
        {"redeem_code", true, [] { from_menu(&Menupage::duihuanma_btn); }, up_of<Duihuanma>(), hide_of<Duihuanma>()},
        {"settings", true, [] { from_menu(&Menupage::Set_btn); },
         [] { return page::shown(SetPage::inst) && shown(SetPage::inst->mSetPage); }},
        {"languages", true, [] { press(SetPage::inst->S_btnLanguage); },
         [] { return page::shown(SetPage::inst) && shown(SetPage::inst->mLanguagePage); },
         [] {
             // Closes from the inside out: the language page, then the settings page, then SetPage
             // itself, which has been open since the settings row.
             press(SetPage::inst->L_btnClose);
             press(SetPage::inst->S_btnClose);
             page::hide(SetPage::inst);
         }},
        {"master", true, [] { press(UIfightmainpage::inst->dashiBtn); }, up_of<UIdashiMain>()},
        {"master_vip", true, [] { press(UIdashiMain::inst->dashicardbtn); }, up_of<UIDashiCard>(), hide_of<UIDashiCard>()},
        {"master_rewards", true, [] { press(UIdashiMain::inst->reward); }, up_of<UIdashiReward>(), hide_of<UIdashiReward>()},
        {"master_shop", true, [] { press(UIdashiMain::inst->shopBtn); }, up_of<UIdashiShop>()},
        // The shop's card pack opens its purchase dialog, the master chest the self-select chest.
        {"master_buy", true, [] { tap_master_item(23); }, up_of<BuyAlert1>(), hide_of<BuyAlert1>()},
        {"master_select", true, [] { tap_master_item(27); }, up_of<Buy_active_alert6>(),
         [] {
             // Three pages lie open by now: the select dialog, the shop from master_shop and the
             // main page from master. All are hidden, innermost first, because versus_dialog needs
             // the lobby.
             page::hide(Buy_active_alert6::inst);
             page::hide(UIdashiShop::inst);
             page::hide(UIdashiMain::inst);
         }},
        {"versus_dialog", true, [] { press(UIfightmainpage::inst->fightBtn); },
         [] { return page::shown(dialog(0)); }},
        {"versus_matching", true, [] { quick_match(0); }, matching},
        {"battle", false, nullptr, battle_up},
        {"battle_emotes", true, [] { press(UIatking::inst->btnConversation.get()); },
         [] { return EmojiPage::inst && shown(EmojiPage::inst->mOpenPage); }, [] { EmojiPage::inst->HidePicker(); }},
        {"battle_card_info", true, [] { press(UIatking::inst->HeroMes[0].get()); }, up_of<UIHeroDetail>(),
         [] { press(UIHeroDetail::inst ? UIHeroDetail::inst->btnClose : nullptr); }},
        {"battle_exit", true, [] { press(UIatking::inst->btnExit.get()); },
         [] { return TipsAlert::inst && shown(TipsAlert::inst->mBtnTips1); }},
        {"settlement_versus", true, exit_battle, up_of<UIjiesuan>(), nullptr, 40},
        {"settlement_rewards", true, [] { press(UIjiesuan::inst ? UIjiesuan::inst->btnFirst : nullptr); },
         up_of<UIVictory>()},
        {"history", true, [] { if (lobby_up()) from_menu(&Menupage::ZhandouJL_btn); else leave_settlement(); },
         up_of<Combatlog>(), hide_of<Combatlog>()},
        {"coop_dialog", true, [] { press(UIfightmainpage::inst->xietongBtn); }, [] { return page::shown(dialog(1)); }},
        {"coop_battle", false, [] { quick_match(1); }, battle_up, nullptr, 40},
        {"settlement_coop", true, exit_battle, up_of<UIjiesuanxietong>(), nullptr, 40},
        {"master_battle", false,
         [] {
             // Not again while the matching box is up: a second entry would go to the end of the queue.
             if (page::shown(UIdashiMain::inst)) {
                 // This row makes one move per step, chosen by what is on screen. After the co-op
                 // settlement it first leaves that, then presses dashiBtn in the lobby, then start
                 // on the main page, and afterwards waits. The limit of 40 has to cover the whole
                 // walk, not just the match.
                 if (TipsAlert::shown().empty()) press(UIdashiMain::inst->start);
             }
             else if (!lobby_up()) leave_settlement();
             else press(UIfightmainpage::inst->dashiBtn);
         },
         battle_up, nullptr, 40},
        {"settlement_master", true, nullptr, up_of<UIjiesuandashi>(), leave_settlement, 300},
        // The chats with lines of others (the gallery's account alone cannot draw any), and the marquee.
        {"chat_lines", true,
         [] {
             // Three stages, one per step: leave the settlement, open the chat, add the lines.
             // They are added only while mAllMessages is empty, so a repeated step does not double
             // them, and the up test then waits for exactly four.
             if (!lobby_up()) leave_settlement();
             else if (!page::shown(ConversationPage::inst)) press(UIfightmainpage::inst->mConversationBtn);
             else if (ConversationPage::inst->mAllMessages.empty())
                 for (const auto& line : SampleChatLines(chatmsg::channel_world, UILogin::loginRes.pid, own_name()))
                     ConversationPage::OnLine(nullptr, line);
         },
         [] { return page::shown(ConversationPage::inst) && ConversationPage::inst->mAllMessages.size() == 4; },
         hide_of<ConversationPage>()},
        {"marquee", true, [] { if (!HorseraceLamp::inst->StartMove) HorseraceLamp::OnPush(nullptr, SampleMarquee()); },
         [] { return lobby_up() && HorseraceLamp::inst && HorseraceLamp::inst->StartMove; }},
        // A guild founded by the gallery's account (it spends diamonds: last on the road), then its pages.
        {"guild_home", true,
         [] {
             // The deepest page is tested first. Read from the bottom, the steps run: open the
             // guild tab, press create on the list, then fill in the form and send it. Testing the
             // list first could press create again while the form is already open.
             if (gh_create* c = gh_create::inst; page::shown(c)) {
                 // Name, description and join type are set before btn_Create is pressed, in the
                 // same step, so the form is never sent half filled by this row.
                 c->mName->set_text("绿叶会");
                 c->mDesc->set_text("种花的人");
                 press(c->btn_typeR);  // by approval: the guild peers' applicant waits in its list
                 press(c->btn_Create);
             } else if (gh_list* l = gh_list::inst; page::shown(l)) {
                 press(l->btn_Create);
             } else {
                 tab(UIselectbtns::kTeam);
             }
         },
         up_of<gh_conversation>()},
        {"guild_chat", true,
         [] {
             // As with the world chat, the lines go in only while the list is empty, so the total
             // stays at the four that the up test expects. Here they are given to the page itself
             // instead of to a static handler.
             if (gh_conversation* h = gh_conversation::inst; h && h->mAllMessages.empty())
                 for (const auto& line : SampleChatLines(chatmsg::channel_guild, UILogin::loginRes.pid, own_name())) h->Get_rt_data(line);
         },
         [] { return page::shown(gh_conversation::inst) && gh_conversation::inst->mAllMessages.size() == 4; }},
        {"guild_data", true, [] { press(gh_conversation::inst->mTopBtn); }, up_of<gh_data>()},
        {"guild_settings", true, [] { press(gh_data::inst->btn_set); }, up_of<gh_mgr>(), hide_of<gh_mgr>()},
        {"guild_notice", true, [] { press(gh_data::inst->btn_ModifyDesc); }, up_of<gh_notice>(), hide_of<gh_notice>()},
        {"guild_leave", true, [] { press(gh_data::inst->btn_exit); }, [] { return shown(gh_data::inst->mTip); },
         [] {
             // The question is cancelled, not confirmed: the rows that follow still need the guild
             // and its owner. The data page is hidden as well, and guild_search opens it again.
             press(gh_data::inst->btn_tip_Cancle);
             page::hide(gh_data::inst);
         }},
        // The search of a member, the applicant of the guild peers in the list, then, once he is
        // accepted, the remove-member popup on his row.
        {"guild_search", true,
         [] {
             // Opens the data page, then the search page, then sends the search, one stage per
             // step. The data page was closed at the end of guild_leave, so the first stage is
             // needed.
             if (!page::shown(gh_data::inst)) press(gh_conversation::inst->mTopBtn);
             else if (gh_seek* s = gh_seek::inst; !page::shown(s)) press(gh_data::inst->btn_sousuo);
             else if (s->mSeekGuild->text().empty()) {
                 // The filled text field doubles as the mark that the search was sent: later steps
                 // find it non-empty and only wait. A search that brings no two rows is therefore
                 // not repeated before the time limit.
                 s->mSeekGuild->set_text("会");
                 press(s->btn_Seek);
             }
         },
         [] { return page::shown(gh_seek::inst) && gh_seek::inst->rows.shown() == 2; }, hide_of<gh_seek>()},
        {"guild_applications", true, [] { press(gh_data::inst->btn_joinList); },
         [] { return page::shown(gh_applyfor::inst) && !gh_applyfor::inst->mObjs.empty(); },
         [] {
             // Accepting the first applicant provides the second member that guild_kick waits for.
             // If the row has no such button the press is skipped, and guild_kick finds no one to
             // remove.
             if (engine::GameObject* accept = gh_applyfor::inst->mObjs.front()->find("trailing/btn_right"))
                 press(accept->get_component<engine::ui::Button>());
             // Only the list of applicants is hidden. The data page that guild_search opened stays
             // up, because guild_kick tests and uses it.
             page::hide(gh_applyfor::inst);
         }},
        {"guild_kick", true,
         [] {
             // The page shows the new member once it is asked again (its header).
             gh_data* d = gh_data::inst;
             // Entry 1 is the member to pick, so two entries are needed. With one entry the step
             // asks for the page again through mTopBtn; with two it presses the second row, and
             // the popup opens on a later frame or at once.
             if (d->itemData.size() < 2) press(gh_conversation::inst->mTopBtn);
             else press(d->itemData[1]->game_object()->get_component<engine::ui::Button>());
         },
         [] { return page::shown(gh_data::inst) && shown(gh_data::inst->mTipExit); },
         [] {
             // The popup is switched off without an answer, so the member is not removed by this
             // row.
             gh_data::inst->mTipExit->set_active(false);
             page::hide(gh_data::inst);
         }},
    };
    return pages;
}

// The world and the screen are kept by reference and must outlive the gallery. The directory is
// moved into dir_ before the body runs, which is why the body uses dir_ and not the parameter.
Gallery::Gallery(engine::World& world, engine::render::Surface& screen, std::filesystem::path dir, int language)
    : world_(world), screen_(screen), dir_(std::move(dir)), language_(language) {
    // The proposed name and everything else drawn at random come out the same in every run.
    world_.service<engine::Platform>().random().seed(1);
    // With an error_code the call reports failure without throwing, and a directory that already
    // exists is no error. After a failure the road is still walked; pictures that cannot be
    // written are then counted as missing.
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) Log::error("gallery: cannot make ", dir_.string(), ": ", ec.message());
}

// For the page "mail", language 0 gives "mail.png" and 2 gives "mail_tw.png". A number outside 1
// to 4 adds no suffix, so 7 would write to the same file as 0. New languages have to be appended,
// because the position in the array is the language number.
std::string Gallery::FileName(std::string_view page, int language) {
    static constexpr std::array<const char*, 5> kCodes = {"", "en", "tw", "ja", "ko"};
    std::string name(page);
    if (language > 0 && language < int(kCodes.size())) name += std::string("_") + kCodes[size_t(language)];
    return name + ".png";
}

// Clears the state of the old row: -1 stands for "not yet" in both times, and a false started_
// makes frame() take a new start time. The summary is logged once, since frame() returns early
// when row_ has reached the end and does not come here again.
void Gallery::next_row() {
    ++row_;
    started_ = false;
    up_since_ = -1;
    last_step_ = -1;
    if (row_ == Pages().size()) Log::info("gallery: done: ", written_, " pages, ", missing_, " missing");
}

// Returns true once the road is done and on every call after that, so the caller can stop when it
// sees true. One row at most is finished per call.
bool Gallery::frame() {
    const auto& pages = Pages();
    if (row_ >= pages.size()) return true;
    const Page& p = pages[row_];
    if (!started_) {
        started_ = true;
        // The clock of a row starts at its first frame() call and not in next_row(), so time spent
        // between the two calls does not count against its limit.
        row_since_ = now();
    }
    // Tested before go, so a page that is already open is never asked for again: a sign-in that
    // opened by itself goes straight on to settling.
    const bool up = p.up && p.up();
    if (!up) {
        // Losing the page restarts the settling time, so it has to stay up for kSettle without a
        // break before its picture is taken.
        up_since_ = -1;
        // settlement_master gives 300 here and so waits that long, while a row that leaves the
        // number out falls back to kOpenSeconds.
        const double limit = p.open_seconds > 0 ? p.open_seconds : kOpenSeconds;
        if (now() - row_since_ > limit) {
            Log::error("gallery: ", p.name, " did not open");
            ++missing_;
            // leave runs although the page did not open, because it may also close pages that
            // earlier rows left up. Without it one missing page could block the rest of the road.
            if (p.leave) p.leave();
            next_row();
            return false;
        }
        // The first step is made at once, then again whenever kStepGap has passed. Steps that need
        // several presses, such as those using from_menu, depend on this repetition, and each go
        // must therefore bear being called more than once.
        if (p.go && (last_step_ < 0 || now() - last_step_ >= kStepGap)) {
            last_step_ = now();
            p.go();
        }
        return false;
    }
    // Settling is measured on the world's clock, whereas the limit and the step gap use now(). The
    // two values must not be compared with each other.
    if (up_since_ < 0) up_since_ = world_.clock().time();
    if (world_.clock().time() - up_since_ < kSettle) return false;
    // Language 0 takes a picture of each row that opens; other languages skip those with text set
    // to false, such as battle. A skipped row is still opened and left, since later rows depend on
    // it.
    if (language_ == 0 || p.text) {
        const std::filesystem::path file = dir_ / FileName(p.name, language_);
        // The frame is presented before it is saved, so that the picture is of the page as it
        // stands now.
        screen_.present();
        if (screen_.save_png(file)) {
            ++written_;
            Log::info("gallery: ", p.name, " written to ", file.string());
        } else {
            // A failed write counts as missing like a page that did not open, and the road goes
            // on.
            ++missing_;
            Log::error("gallery: ", p.name, " could not be written to ", file.string());
        }
    }
    // Runs after the picture, so that closing the page cannot show in it.
    if (p.leave) p.leave();
    next_row();
    // After the last row this gives true in the same call. If the last row timed out instead, that
    // branch returned false and the next call reports the end.
    return row_ >= pages.size();
}

// The result has four lines, and the up tests of chat_lines and guild_chat compare with that
// number. Adding or dropping a line here means changing both.
std::vector<chatmsg::rec> Gallery::SampleChatLines(uint32_t channel, uint64_t own_pid, const std::string& own_name) {
    std::vector<chatmsg::rec> lines(4);
    // Gives all lines the same sender first; the team share below then replaces the name, and the
    // last line both pid and name.
    for (auto& l : lines) {
        l.channel = channel;
        l.pid = 3000;
        l.name = "豌豆射手";
        l.exp = 820;
    }
    lines[0].type = chatmsg::line_text;
    lines[0].talk_text = "有人一起打协同吗？";
    lines[1].type = chatmsg::line_team_share;
    lines[1].name = "向日葵队长";
    lines[1].wintext = "12%";
    // herocount is a field of its own and is not derived from heros, so the two have to be kept in
    // step by hand. The same holds for the invitation below.
    lines[1].herocount = chatmsg::team_heroes;
    lines[1].heros = {{1, 3}, {2, 2}, {3, 4}, {4, 1}, {7, 2}};
    lines[2].type = chatmsg::line_versus_invite;
    lines[2].talk_text = "来一局";
    lines[2].wintext = "8%";
    lines[2].herocount = chatmsg::team_heroes;
    lines[2].heros = {{5, 2}, {6, 3}, {8, 1}, {9, 2}, {10, 2}};
    lines[2].roomNum = 1234;
    lines[2].setlvl = 1;
    lines[3].type = chatmsg::line_text;
    // The one line that carries the caller's own pid, so the set has both the player's own message
    // and those of others.
    lines[3].pid = own_pid;
    lines[3].name = own_name;
    lines[3].talk_text = "我来了";
    return lines;
}

// The marquee row passes this to HorseraceLamp::OnPush and sends it again only while StartMove is
// still false, so a running marquee is not fed twice.
rec_horseracelamp Gallery::SampleMarquee() {
    rec_horseracelamp push;
    push.type = 1;
    push.sid = 19;
    push.pname = "<color=red>阿叶";
    push.boxid = 1;
    return push;
}

on_plant_tv_req::res Gallery::SampleTvPage() {
    on_plant_tv_req::res res;
    // Read once before the loop, so both fight times are measured from the same moment.
    const uint64_t now = Util::GetUTCTimeStamp();
    // Two teams, because the hero_tv_rows test waits for exactly two entries in AllGroup.
    for (int k = 0; k < 2; ++k) {
        on_plant_tv_req::team t;
        t.p1.nick = k == 0 ? "向日葵队长" : "Sunny";
        // Gives 420 for the first team and 720 for the second, so the rows differ in more than
        // their names.
        t.p1.exp = 420 + 300 * uint32_t(k);
        t.p1.heros = {{{1, 3}, {2, 2}, {3, 4}, {4, 1}, {7, 2}}};
        t.p2.nick = k == 0 ? "豌豆射手" : "Pea Shooter Pro";
        t.p2.exp = 380;
        t.p2.heros = {{{5, 2}, {6, 3}, {8, 1}, {9, 2}, {10, 2}}};
        t.video_pid = 2000 + uint64_t(k);
        t.video_fight_times = 3;
        // The first fight lies 25 * 60 = 1500 before now and the second 26 * 3600 = 93600; in
        // seconds that is 25 minutes and 26 hours, so one row is under an hour old and the other
        // over a day.
        t.fight_time = now - (k == 0 ? 25 * 60 : 26 * 3600);
        res.mpage.teams.push_back(t);
    }
    return res;
}
