// The tutorial's second chain (steps 7 to 20): after the first battle, the hero tab with a team change and
// a level-up, then the fight tab, a co-op match, the chest slots and the seed chest.
#include "battle/UIatking.h"
#include "core/app/Servers.h"
#include "core/protocol/HeroMsg.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/world.h"
#include "heroes/HeroLvlupPage.h"
#include "heroes/HeroPageView.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIHeroPopup.h"
#include "heroes/UIHeroPopup2.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UIheromainpage.h"
#include "match/AlertFightType.h"
#include "match/UIfightmainpage.h"
#include "match/UIVictory.h"
#include "match/UIjiesuan.h"
#include "match/UIjiesuanxietong.h"
#include "match/XSYD.h"
#include "match/XSYDParts.h"
#include "progression/baoxiangpage.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;
using engine::Vec2;
using namespace xsyd;

namespace {

using L = LocalLanguage;

// The hero of step 8 is the table's record at this index.
constexpr size_t kChainHeroIndex = 5;
// The seed chest's table id and place, as its lobby button opens it.
constexpr int kSeedChest = 5;
// Where the hero popups open below their step's button (interface units).
constexpr float kPopup2Below = 100;
// Used for the popup that opens from the team card in step 11; the popup of step 8 uses the larger
// distance above.
constexpr float kPopupBelow = 50;
// How far the fingers of the hero steps sit below their step's button: those on a hero card (steps 8 and
// 10), on the popup's use button and the card that joined (9 and 11), on the upgrade button (12).
constexpr float kCardBelow = 166;
constexpr float kUseBelow = 121;
constexpr float kUpgradeBelow = 128;

// A chain step: a panel over the whole screen holding its hint (child 0).
GameObject* step_panel(GameObject* root, const char* name, const char* text, Vec2 hint_at, Vec2 size = {860, 250}) {
    // The hint is created first so that it takes child index 0; the finger and the target of a
    // pointed step come after it, and FollowSecondChain() finds the target by its index.
    GameObject* step = widgets::stretch(root, name);
    hint(step, "hint", text, hint_at, size);
    return step;
}

// Takes a null or destroyed object as not shown. It looks at the whole hierarchy, so an active
// step under an inactive parent does not count as shown either.
bool shown(const GameObject* o) { return o && o->alive() && o->active_in_hierarchy(); }

// Puts the popup below the step button: the button's place lowered by below interface units.
void open_below(engine::Component* popup, const engine::ui::Button* button, float below) {
    GameObject* b = button->game_object();
    const engine::Vec3 at = b->position();
    // The distance is given in interface units while position() is in world space, so it is
    // multiplied by the button's world scale: 100 units at a scale of 0.5 lower the popup by 50.
    const float scale = b->lossy_scale().y;
    page::show(popup);
    popup->game_object()->set_position({at.x, at.y - below * scale, at.z});
}

}  // namespace

// ---- building ----

void XSYD::BuildSecondChain(GameObject* root) {
    mSeventh_step = step_panel(root, "mSeventh_step", "点击英雄，查看你的植物", {0, -60});
    mBtn_seventh_step = step_button(mSeventh_step, "mBtn_seventh_step", &mSeven_step_finger);

    mEighth_step = step_panel(root, "mEighth_step", "点击你新获得的英雄", {0, 620});
    mBtn_eighth_step = step_button(mEighth_step, "mBtn_eighth_step", &mEight_step_finger, true, kCardBelow);
    mNighth_step = step_panel(root, "mNighth_step", "点击使用，把它放进队伍", {0, 620});
    mBtn_nighth_step = step_button(mNighth_step, "mBtn_nighth_step", &mNighth_step_finger, true, kUseBelow);
    mTenth_step = step_panel(root, "mTenth_step", "点击这个英雄，让新英雄替换它", {0, 230});
    mBtn_tenth_step = step_button(mTenth_step, "mBtn_tenth_step", &mTenth_step_finger, true, kCardBelow);
    mEleven_step = step_panel(root, "mEleven_step", "点击新上阵的英雄", {0, 230});
    mBtn_eleven_step = step_button(mEleven_step, "mBtn_eleven_step", &mElven_step_finger, true, kUseBelow);
    mTwelve_step = step_panel(root, "mTwelve_step", "点击升级，让英雄变得更强", {0, -380});
    mBtn_twelve_step = step_button(mTwelve_step, "mBtn_twelve_step", &mTwelve_step_finger, true, kUpgradeBelow);
    mThirteen_step = step_panel(root, "mThirteen_step", "消耗金币和卡片升级英雄", {0, -250});
    mBtn_thirtween_step = step_button(mThirteen_step, "mBtn_thirtween_step");

    mColletPlantsTeamObj = widgets::stretch(root, "mColletPlantsTeamObj");
    hint(mColletPlantsTeamObj, "hint", "收集更多植物，组建你最强的队伍！", {0, 0}, {860, 250});

    // Steps 14, 16, 19 and 20: child 1 a finger, child 2 what it points at.
    auto pointed = [&](GameObject* step, size_t k, GameObject* target) {
        // Slot k ties the finger to its step: 0 is step 14, 1 is step 16, 2 is step 19 and 3 is
        // step 20.
        chain_fingers_[k] = finger(step, "finger");
        // The target already exists when the finger is added, so the order is hint, target,
        // finger. Moving the target to index 2 pushes the finger down to 1, which gives the order
        // FollowSecondChain() reads.
        target->set_sibling_index(2);
    };
    mFourteen_step = step_panel(root, "mFourteen_step", "英雄升级会提高全局暴击", {0, 300});
    pointed(mFourteen_step, 0, marker(mFourteen_step, "mark"));

    mFiftween_step = step_panel(root, "mFiftween_step", "点击对战，回到大厅", {0, -60});
    mBtn_fiftween_step = step_button(mFiftween_step, "mBtn_fiftween_step");
    mSixtween_step = step_panel(root, "mSixtween_step", "点击协同，和伙伴一起战斗", {0, -60});
    mBtn_sistween_step = step_button(mSixtween_step, "mBtn_sistween_step", nullptr, false);
    pointed(mSixtween_step, 1, mBtn_sistween_step->game_object());
    mSeventween_step = step_panel(root, "mSeventween_step", "点击快速匹配，寻找你的伙伴", {0, -810}, {860, 220});
    mBtn_seventween_step = step_button(mSeventween_step, "mBtn_seventween_step");

    // Step 18: three hints one after the other.
    mEightween_step = widgets::stretch(root, "mEightween_step");
    // These three must stay children 0, 1 and 2 in this order, because CoopRoutine() picks the
    // hint to show by its child index.
    hint(mEightween_step, "first", "协同模式中，你和伙伴一起守护同一条小路。", {0, 560}, {900, 260});
    hint(mEightween_step, "second", "坚持的回合越多，获得的积分越多。", {0, 560}, {900, 260});
    hint(mEightween_step, "third", "积分攒满就能打开种子宝箱！", {0, 560}, {900, 260});

    mNightween_step = step_panel(root, "mNightween_step", "赢得的宝箱放在这里，解锁后就能打开", {0, 560});
    NightweenPoint = marker(mNightween_step, "NightweenPoint");
    pointed(mNightween_step, 2, NightweenPoint);
    mTwenty_step = step_panel(root, "mTwenty_step", "点击种子宝箱，看看里面有什么", {0, -60});
    mBtn_twenty_step = step_button(mTwenty_step, "mBtn_twenty_step", nullptr, false);
    pointed(mTwenty_step, 3, mBtn_twenty_step->game_object());

    // Hides the panels once they are filled; ShowStep() or a routine turns each on when its turn
    // comes. A new step has to be added to this list too, or it is not hidden here.
    for (GameObject* o : {mSeventh_step, mEighth_step, mNighth_step, mTenth_step, mEleven_step, mTwelve_step,
                          mThirteen_step, mColletPlantsTeamObj, mFourteen_step, mFiftween_step, mSixtween_step,
                          mSeventween_step, mEightween_step, mNightween_step, mTwenty_step})
        o->set_active(false);
}

// Needs the buttons that BuildSecondChain() creates, so it has to run after it.
void XSYD::HookSecondChain() {
    Hook(mBtn_seventh_step, &XSYD::OnSeventhStep);
    Hook(mBtn_eighth_step, &XSYD::OnEighthStep);
    Hook(mBtn_nighth_step, &XSYD::OnNinthStep);
    Hook(mBtn_tenth_step, &XSYD::OnTenthStep);
    Hook(mBtn_eleven_step, &XSYD::OnElevenStep);
    Hook(mBtn_twelve_step, &XSYD::OnTwelveStep);
    Hook(mBtn_thirtween_step, &XSYD::OnThirteenStep);
    Hook(mBtn_fiftween_step, &XSYD::OnFifteenStep);
    Hook(mBtn_sistween_step, &XSYD::OnSixteenStep);
    Hook(mBtn_seventween_step, &XSYD::OnSeventeenStep);
    Hook(mBtn_twenty_step, &XSYD::OnTwentyStep);
}

// The controls are looked up again on each call, so a page that does not exist yet is simply
// skipped and a moved control is followed. The step methods call this right after ShowStep(), not
// before, because a button whose step is hidden is left where it is.
void XSYD::FollowSecondChain() {
    if (!chain_) return;
    auto follow = [](GameObject* step, const engine::ui::Button* button, const GameObject* target) {
        // A hidden step's button keeps its last place. InvokeEleven_step() relies on this when it
        // copies the place of the step-10 button.
        if (shown(step) && button && target) put_over(button->game_object(), target);
    };
    UIselectbtns* bar = UIselectbtns::inst;
    UIfightmainpage* lobby = UIfightmainpage::inst;
    if (bar && bar->UIheroToggle) follow(mSeventh_step, mBtn_seventh_step, bar->UIheroToggle->game_object());
    // The card is whichever stands first in the obtained list at this moment, so the button moves
    // along if the front of that list changes.
    if (StartEighth_Step || shown(mEighth_step))
        if (UIHeroSlot* card = FirstObtainedCard()) follow(mEighth_step, mBtn_eighth_step, card->game_object());
    if (UIHeroPopup2* popup = UIHeroPopup2::inst; popup && popup->btnUse)
        follow(mNighth_step, mBtn_nighth_step, popup->btnUse->game_object());
    // Step 11 points at the same team place but is not followed here; InvokeEleven_step() gives
    // its button a place once.
    if (UIHeroSlot* card = FifthTeamCard()) follow(mTenth_step, mBtn_tenth_step, card->game_object());
    if (UIHeroPopup* popup = UIHeroPopup::inst) {
        // The popup offers one of two buttons: btnShengji when it is switched on itself, otherwise
        // btnInformation. OnTwelveStep() does the same thing in both cases, so only the place of
        // the step button depends on this choice.
        engine::ui::Button* up = popup->btnShengji && popup->btnShengji->game_object()->active_self() ? popup->btnShengji
                                                                                                     : popup->btnInformation;
        if (up) follow(mTwelve_step, mBtn_twelve_step, up->game_object());
    }
    if (UIHeroDetail* detail = UIHeroDetail::inst; detail && detail->btnUpgrade)
        follow(mThirteen_step, mBtn_thirtween_step, detail->btnUpgrade->game_object());
    // Step 14 has no button, so its marker, child 2, is placed directly. It covers the parent of
    // the crit control, not just the control itself.
    if (UIheromainpage* heroes = UIheromainpage::instance; heroes && heroes->GlobalCrits && shown(mFourteen_step))
        put_over(mFourteen_step->child(2), heroes->GlobalCrits->game_object()->parent());
    if (bar && bar->UIfightToggle) follow(mFiftween_step, mBtn_fiftween_step, bar->UIfightToggle->game_object());
    if (lobby && lobby->xietongBtn) follow(mSixtween_step, mBtn_sistween_step, lobby->xietongBtn->game_object());
    // Dialog(1) is the same dialog whose match OnSeventeenStep() starts, so the two indexes must
    // stay equal.
    if (AlertFight* dialog = AlertFightType::inst ? AlertFightType::inst->Dialog(1) : nullptr; dialog && dialog->PipeiBtn)
        follow(mSeventween_step, mBtn_seventween_step, dialog->PipeiBtn->game_object());
    if (lobby && !lobby->mTboxs.empty() && lobby->mTboxs[0] && shown(mNightween_step))
        put_over(NightweenPoint, lobby->mTboxs[0]->parent());
    if (lobby && lobby->mZhongzibaoxiang) follow(mTwenty_step, mBtn_twenty_step, lobby->mZhongzibaoxiang->game_object());
    // The lone fingers stay above what their step points at.
    for (size_t k = 0; k < chain_fingers_.size(); ++k) {
        // This loop comes after the placing above, so the fingers are set from the targets'
        // positions of this same call and do not lag behind.
        GameObject* f = chain_fingers_[k];
        if (!f || !shown(f)) continue;
        const engine::ui::RectTransform* target = rect_of(f->parent()->child(2));
        // The finger goes 50 units above the target's upper edge, taking the anchored position as
        // the target's middle: a target at y 100 that is 200 high puts the finger at 100 + 100 +
        // 50 = 250.
        if (engine::ui::RectTransform* rt = rect_of(f); rt && target)
            rt->set_anchored_position({target->anchored_position().x,
                                       target->anchored_position().y + target->size_delta().y / 2 + 50});
    }
}

// ---- the steps ----

const HeroSD::Record* XSYD::ChainHero() {
    // The table needs at least six records for index 5 to exist. The returned pointer leads into
    // the table's own vector, so it must not be kept across a change of the records.
    if (!HeroSD::inst || HeroSD::inst->records.size() <= kChainHeroIndex) return nullptr;
    return &HeroSD::inst->records[kChainHeroIndex];
}

UIHeroSlot* XSYD::FirstObtainedCard() {
    const HeroPageView* view = HeroPageView::inst;
    // Gives null while the hero page does not exist or no card is listed; callers take that as a
    // reason to pass over the hero steps.
    if (!view || view->mAllGethero.empty()) return nullptr;
    GameObject* card = view->mAllGethero.front().get();
    return card ? card->get_component<UIHeroSlot>() : nullptr;
}

UIHeroSlot* XSYD::FifthTeamCard() {
    const UIheromainpage* heroes = UIheromainpage::instance;
    // Row and card count from 0, so (0, 4) is the fifth card of the first row.
    return heroes ? heroes->TeamCard(0, 4) : nullptr;
}

// Does not hide the step before it; the caller has to do that, or two panels lie over each other.
void XSYD::ShowStep(GameObject* step, int number) {
    step->set_active(true);
    Log::info("XSYD: step ", number);
}

void XSYD::StartSeventhStep() {
    // Set before the wait, so InSecondChain() already answers true while the settlement is still
    // open, and FollowSecondChain(), which does nothing without it, works as soon as step 7 shows.
    chain_ = true;
    start_routine(SeventhStepInLobby());
}

engine::Routine XSYD::SeventhStepInLobby() {
    // Once the settlement and its reward view are gone, over the lobby.
    co_await engine::wait_until([] {
        return page::shown(UIfightmainpage::inst) && !page::shown(UIjiesuan::inst) && !page::shown(UIVictory::inst);
    });
    co_await engine::next_frame();
    ShowStep(mSeventh_step, 7);
    FollowSecondChain();
}

void XSYD::OnSeventhStep() {
    AudioMgr::Click();
    // The hero tab is switched on first, since StartEighthStep() looks for a hero card straight
    // away.
    if (UIselectbtns* bar = UIselectbtns::inst; bar && bar->UIheroToggle) bar->UIheroToggle->set_is_on(true);
    mSeventh_step->set_active(false);
    // The chain's reports carry on with ids 6 to 9: the hero tab (step 7), the replacement (step
    // 10), the level-up (step 13) and the co-op match (step 17).
    Datareport(6, L::L("完成切换英雄页面"));
    StartEighthStep();
}

void XSYD::StartEighthStep() {
    // Without the step's hero or an obtained card, the hero steps are passed over.
    if (!ChainHero() || !FirstObtainedCard()) {
        Log::info("XSYD: no obtained hero for steps 8 to 13; passed over");
        // With false the routine leaves out the two-second wait and goes straight to the team
        // hint, then to steps 14 and 15.
        start_routine(UpgradeRoutine(false));
        return;
    }
    ShowStep(mEighth_step, 8);
    FollowSecondChain();
}

void XSYD::OnEighthStep() {
    AudioMgr::Click();
    // Looked up again although StartEighthStep() has checked the card and the hero, because the
    // hero page may have changed before the player tapped.
    UIHeroSlot* card = FirstObtainedCard();
    UIHeroPopup2* popup = UIHeroPopup2::inst;
    const HeroSD::Record* hero = ChainHero();
    // Hidden before the check, so that the step is gone on the passed-over path as well.
    mEighth_step->set_active(false);
    if (!card || !popup || !hero) {
        Log::info("XSYD: the obtained hero is gone; steps 8 to 13 passed over");
        start_routine(UpgradeRoutine(false));
        return;
    }
    popup->GetOnclickData(*hero, UIHeroSlot::kOwned, card);
    open_below(popup, mBtn_eighth_step, kPopup2Below);
    ShowStep(mNighth_step, 9);
    FollowSecondChain();
}

void XSYD::OnNinthStep() {
    AudioMgr::Click();
    mNighth_step->set_active(false);
    // The use action comes before the tap on the team card: OnTenthStep() then completes the
    // change on the fifth card.
    if (UIHeroPopup2* popup = UIHeroPopup2::inst) popup->ChangeHeroBtn();
    ShowStep(mTenth_step, 10);
    FollowSecondChain();
}

void XSYD::OnTenthStep() {
    AudioMgr::Click();
    mTenth_step->set_active(false);
    if (UIHeroSlot* card = FifthTeamCard()) card->XSYD_changehero();
    Datareport(7, L::L("完成英雄替换"));
    // Step 11 shows half a second after the change; no step of the chain is on screen in between.
    invoke("InvokeEleven_step", 0.5, [this] { InvokeEleven_step(); });
}

void XSYD::InvokeEleven_step() {
    // The new hero stands where the replaced one stood, so the step-11 button takes over the place
    // and size the step-10 button had when its step was hidden. No FollowSecondChain() call is
    // needed after this.
    if (auto* at = rect_of(mBtn_tenth_step->game_object()))
        if (auto* to = rect_of(mBtn_eleven_step->game_object())) {
            to->set_anchored_position(at->anchored_position());
            to->set_size_delta(at->size_delta());
        }
    ShowStep(mEleven_step, 11);
}

void XSYD::OnElevenStep() {
    AudioMgr::Click();
    mEleven_step->set_active(false);
    UIHeroPopup* popup = UIHeroPopup::inst;
    UIHeroSlot* card = FifthTeamCard();
    // A team place without hero data counts as empty, since the popup would have no hero to show.
    if (!popup || !card || !card->heroStaticDatas) {
        Log::info("XSYD: no fifth team card; steps 12 and 13 passed over");
        start_routine(UpgradeRoutine(false));
        return;
    }
    open_below(popup, mBtn_eleven_step, kPopupBelow);
    popup->GetOnclickData(UIHeroSlot::kTeam, card);
    ShowStep(mTwelve_step, 12);
    FollowSecondChain();
}

void XSYD::OnTwelveStep() {
    AudioMgr::Click();
    mTwelve_step->set_active(false);
    // Called before step 13 shows, because the button of that step is placed on the upgrade button
    // of UIHeroDetail.
    if (UIHeroPopup* popup = UIHeroPopup::inst) popup->SetDetail();
    ShowStep(mThirteen_step, 13);
    FollowSecondChain();
}

void XSYD::OnThirteenStep() {
    AudioMgr::Click();
    mThirteen_step->set_active(false);
    const UIHeroDetail* detail = UIHeroDetail::inst;
    const GameObject* slot = detail ? detail->mtSlot.get() : nullptr;
    const UIHeroSlot* card = slot ? slot->get_component<UIHeroSlot>() : nullptr;
    // True means that a request goes out, not that the server has accepted it. An id of 0 or below
    // sends nothing, which also keeps a negative id out of the unsigned cast.
    const bool levelled = card && card->HeroId() > 0;
    if (levelled) {
        Protocal::game_hero_lvlup_req req;
        req.h_sid = uint32_t(card->HeroId());
        Servers::SendMsg(req);
    }
    // Reported whether or not a request was sent, so this report alone does not prove a level-up.
    Datareport(8, L::L("完成英雄升级"));
    start_routine(UpgradeRoutine(levelled));
}

// Runs on timers, without a tap: step 15 appears about 12 seconds after a level-up request (2 + 5
// + 5) and about 10 seconds after steps were passed over.
engine::Routine XSYD::UpgradeRoutine(bool levelled) {
    if (levelled) {
        // Leaves the level-up page two seconds on screen before it and the detail page are closed;
        // otherwise they would stay open under the following hints.
        co_await engine::wait_seconds(2);
        page::hide(HeroLvlupPage::inst);
        page::hide(UIHeroDetail::inst);
    }
    page::hide(UIHeroPopup::inst);
    page::hide(UIHeroPopup2::inst);
    mColletPlantsTeamObj->set_active(true);
    Log::info("XSYD: the team hint");
    co_await engine::wait_seconds(5);
    mColletPlantsTeamObj->set_active(false);
    co_await engine::next_frame();
    ShowStep(mFourteen_step, 14);
    FollowSecondChain();
    co_await engine::wait_seconds(5);
    mFourteen_step->set_active(false);
    co_await engine::next_frame();
    ShowStep(mFiftween_step, 15);
    FollowSecondChain();
}

void XSYD::OnFifteenStep() {
    mFiftween_step->set_active(false);
    // The fight tab has to be on before step 16 shows, because that step points at the lobby's
    // co-op button.
    if (UIselectbtns* bar = UIselectbtns::inst; bar && bar->UIfightToggle) bar->UIfightToggle->set_is_on(true);
    ShowStep(mSixtween_step, 16);
    FollowSecondChain();
}

void XSYD::OnSixteenStep() {
    mSixtween_step->set_active(false);
    // The co-op button's own action: its dialog and the click.
    if (UIfightmainpage* lobby = UIfightmainpage::inst; lobby && lobby->xietongBtn) lobby->xietongBtn->on_click().invoke();
    ShowStep(mSeventween_step, 17);
    FollowSecondChain();
}

void XSYD::OnSeventeenStep() {
    mSeventween_step->set_active(false);
    // Without the dialog no match is started here, yet the report is made and CoopRoutine() begins
    // to wait for a battle.
    if (AlertFight* dialog = AlertFightType::inst ? AlertFightType::inst->Dialog(1) : nullptr) dialog->StartPipei();
    Datareport(9, L::L("进入协作模式"));
    start_routine(CoopRoutine());
}

engine::Routine XSYD::CoopRoutine() {
    // There is no time limit: until a battle page shows, the chain stays here with no step on
    // screen.
    co_await engine::wait_until([] { return page::shown(UIatking::inst); });
    co_await engine::wait_seconds(1);
    ShowStep(mEightween_step, 18);
    for (size_t shown_child = 0; shown_child < 3; ++shown_child) {
        // Exactly one hint is active in each round. The three stay for 5, 5 and 3 seconds, 13 in
        // all.
        for (size_t c = 0; c < 3; ++c) mEightween_step->child(c)->set_active(c == shown_child);
        co_await engine::wait_seconds(shown_child < 2 ? 5 : 3);
    }
    mEightween_step->set_active(false);
    // Waits for the way back to the lobby: the battle and the co-op settlement must both be
    // closed, as step 19 points at the lobby's chest slots.
    co_await engine::wait_until([] {
        return page::shown(UIfightmainpage::inst) && !page::shown(UIatking::inst) && !page::shown(UIjiesuanxietong::inst);
    });
    co_await engine::next_frame();
    ShowStep(mNightween_step, 19);
    FollowSecondChain();
    co_await engine::wait_seconds(3);
    mNightween_step->set_active(false);
    ShowStep(mTwenty_step, 20);
    FollowSecondChain();
    // The player has these three seconds to tap the chest. A tap runs OnTwentyStep(), which stops
    // this routine, so the lines below run only without one.
    co_await engine::wait_seconds(3);
    Log::info("XSYD: the second chain is over; tutorial ends");
    // Called on this ending only; OnTwentyStep() opens the chest page instead.
    ShowSignInWhenDue();
    // Must stay the last statement, since the routine belongs to the object being destroyed.
    world().destroy(game_object());
}

void XSYD::OnTwentyStep() {
    // Stops CoopRoutine(), which is still counting down its last three seconds; otherwise it could
    // end the tutorial a second time and call up the sign-in over the chest page.
    stop_all_routines();
    cancel_invoke();
    if (baoxiangpage* chest = baoxiangpage::inst) chest->InitPage(kSeedChest, 0, kSeedChest, false);
    Log::info("XSYD: the seed chest; tutorial ends");
    world().destroy(game_object());
}
