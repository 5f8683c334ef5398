/*
 * Walks the tutorial as a state machine that frame() polls: each call looks at which pages and
 * buttons are shown, then makes at most one tap or one change of step. Nothing waits inside a
 * call, and the result of a tap is noticed only when a later frame finds a different button up.
 * The tap gap held by taps_ paces the whole walk, since frame() returns early until it has passed.
 * The guide object is looked up again each frame and counts as absent once the tutorial no longer
 * runs.
 */
#include "app/TutorialTour.h"

#include "app/Login_bg.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/UILogin.h"
#include "engine/log.h"
#include "engine/single_instance.h"
#include "match/Manhua.h"
#include "match/UIVictory.h"
#include "match/UIfightmainpage.h"
#include "match/UIjiesuan.h"
#include "match/UIjiesuanxietong.h"
#include "match/XSYD.h"
#include "ui/common/TipsAlert.h"

using engine::Log;

void TutorialTour::frame() {
    if (step_ == Step::done || !UILogin::LoginCmpt) return;
    if (!taps_.ready()) return;
    if (step_ == Step::login) {
        const GameMain* game = GameMain::inst;
        if (game && TourTaps::shown(game->Login_bg)) {
            taps_.tap(game->Login_bg, "login background");
            return;
        }
        // Only with the lobby page up does a tutorial that is not running count as "no tutorial";
        // before that the step just waits.
        if (!page::shown(UIfightmainpage::inst)) return;
        if (!XSYD::running()) {
            Log::info("tutorial tour: no tutorial");
            step_ = Step::done;
            return;
        }
        // No return here: the same frame goes on to the comic check and the guide step.
        step_ = Step::guide;
    }
    // The comic takes the taps once its closing tip is up.
    if (Manhua* comic = Manhua::live(); comic && comic->mEnd && comic->showing()) {
        // This stands before the switch, so a comic that is ready to close is dealt with first in
        // any step after login.
        taps_.tap(comic->game_object()->child(0), "the comic's end");
        return;
    }
    // A stale XSYD::inst is not enough: the steps below take null to mean that the tutorial is not
    // running.
    XSYD* guide = XSYD::running() ? XSYD::inst : nullptr;
    switch (step_) {
        case Step::login:
        case Step::done: return;
        case Step::guide:
            if (!guide) return;
            // The tip object decides whether the question is up, but the tap goes to its btn_new
            // button. The third step's button only changes the step; the battle step taps it, so
            // that the tap is counted as a summon.
            if (TourTaps::shown(guide->FirstTipObj)) taps_.tap(guide->btn_new->game_object(), "new player");
            else if (TourTaps::shown(guide->mBtn_first_step)) taps_.tap(guide->mBtn_first_step->game_object(), "step 1");
            else if (TourTaps::shown(guide->mBtn_second_step)) taps_.tap(guide->mBtn_second_step->game_object(), "step 2");
            else if (TourTaps::shown(guide->mBtn_third_step)) step_ = Step::battle;
            return;
        case Step::battle: {
            if (page::shown(UIjiesuan::inst)) {
                step_ = Step::settlement;
                return;
            }
            // Each summon restarts the wait for the exit. With the last one at 100.0 s, the exit
            // is tapped only after 103.0 s.
            if (guide && TourTaps::shown(guide->mBtn_third_step)) {
                taps_.tap(guide->mBtn_third_step->game_object(), "summon " + std::to_string(++summons_));
                summoned_at_ = taps_.now();
                return;
            }
            UIatking* hud = UIatking::inst;
            if (TipsAlert* tips = TipsAlert::inst; tips && TourTaps::shown(tips->mBtnTips1)) {
                taps_.tap(tips->mBtnTips1->game_object(), "the exit confirmation");
                return;
            }
            // A little of the guide after the summons, then the exit.
            if (summoned_at_ >= 0 && taps_.now() - summoned_at_ > 3 && hud && TourTaps::shown(hud->btnExit.get())) {
                taps_.tap(hud->btnExit->game_object(), "exit");
                // Back to -1, so the exit is not tapped again while its confirmation is on the
                // way, unless another summon follows.
                summoned_at_ = -1;
            }
            return;
        }
        case Step::settlement:
            if (UIjiesuan* page = UIjiesuan::inst; page::shown(page) && TourTaps::shown(page->btnFirst)) {
                taps_.tap(page->btnFirst->game_object(), "continue");
                return;
            }
            if (UIVictory* victory = UIVictory::inst; victory && TourTaps::shown(victory->btnSure)) {
                taps_.tap(victory->btnSure->game_object(), "OK");
                return;
            }
            // Asked only when neither settlement button is shown, so continue and OK are tapped
            // before the chain starts.
            if (guide && guide->InSecondChain()) {
                step_ = Step::chain;
                return;
            }
            if (page::shown(UIfightmainpage::inst) && !XSYD::running() && !page::shown(UIjiesuan::inst)) {
                Log::info("tutorial tour: back in the lobby, tutorial over");
                step_ = Step::done;
            }
            return;
        case Step::chain: chain(guide); return;
    }
}

void TutorialTour::chain(XSYD* guide) {
    if (!guide) {
        Log::info("tutorial tour: tutorial over");
        step_ = Step::done;
        return;
    }
    // The step buttons of the chain, one shown at a time.
    const std::pair<engine::ui::Button*, const char*> buttons[] = {
        {guide->mBtn_seventh_step, "step 7"},   {guide->mBtn_eighth_step, "step 8"},
        {guide->mBtn_nighth_step, "step 9"},    {guide->mBtn_tenth_step, "step 10"},
        {guide->mBtn_eleven_step, "step 11"},   {guide->mBtn_twelve_step, "step 12"},
        {guide->mBtn_thirtween_step, "step 13"}, {guide->mBtn_fiftween_step, "step 15"},
        {guide->mBtn_sistween_step, "step 16"}, {guide->mBtn_seventween_step, "step 17"},
        {guide->mBtn_twenty_step, "step 20"},
    };
    // The first shown button in table order wins; with none shown, control falls through to the
    // co-op battle below.
    for (const auto& [button, what] : buttons)
        if (TourTaps::shown(button)) {
            taps_.tap(button->game_object(), what);
            return;
        }
    // The co-op battle: left by its exit once the three hints of step 18 were shown.
    if (TourTaps::shown(guide->mEightween_step) && TourTaps::shown(guide->mEightween_step->child(2))) coop_hints_ = true;
    if (TipsAlert* tips = TipsAlert::inst; tips && TourTaps::shown(tips->mBtnTips1)) {
        taps_.tap(tips->mBtnTips1->game_object(), "the exit confirmation");
        return;
    }
    UIatking* hud = UIatking::inst;
    // coop_hints_ stays set once the third hint (child 2) was seen, so the exit is still tapped if
    // the hints have gone by then; clearing it keeps the tap to one.
    if (coop_hints_ && hud && TourTaps::shown(hud->btnExit.get())) {
        taps_.tap(hud->btnExit->game_object(), "exit");
        coop_hints_ = false;
        return;
    }
    if (UIjiesuanxietong* page = UIjiesuanxietong::inst; page::shown(page) && TourTaps::shown(page->btnFirst))
        taps_.tap(page->btnFirst->game_object(), "co-op OK");
}
