/*
 * Runs a scripted visit as a state machine that frame() advances. A step waits until the page or
 * button it needs is on screen, taps it through the UI driver and moves on when the tap was
 * accepted; otherwise it looks again on a later frame. Taps and step changes both stamp at_, which
 * spaces the actions at least kStepGap apart. Both reveals run through the same code, with
 * revealing_, shown_items_ and summary_logged_ tracking the one in progress.
 */
#include "app/ChestTour.h"

#include <cmath>

#include "app/Login_bg.h"
#include "app/TourActions.h"
#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/app/Util.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "match/UIfightmainpage.h"
#include "progression/BaoxiangAlert.h"
#include "progression/BaoxiangSlot.h"
#include "progression/QiandaoPage.h"
#include "progression/baoxiangpage.h"
#include "ui/common/TipsAlert.h"

using engine::Log;

namespace {

using tour::shown;
// Adds button support next to tour::shown: a button counts as shown when its background object is,
// and one without a background does not.
bool shown(const kit::LabelButton& b) { return b.background && shown(b.background->game_object()); }

// The reveal's chest effect plays where the chest is.
bool effect_over_chest(const BaoxiangAlert& reveal) {
    const engine::ParticleSystem* fx = reveal.mEffect_box;
    const engine::GameObject* chest = reveal.Model.get();
    if (!fx || !chest || !fx->is_playing() || !fx->game_object()->active_in_hierarchy()) return false;
    const engine::Vec3 a = fx->game_object()->position(), b = chest->position();
    // Only x and y are compared, with a tolerance of under 1 unit each, so a difference in depth
    // does not matter.
    return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1;
}

// Indexed with the integer value of a slot's mView, so the order must follow that enum and a fifth
// view needs a fifth name.
constexpr const char* kViews[] = {"empty", "locked", "counting", "ready"};

}  // namespace

void ChestTour::next(Step s) {
    step_ = s;
    // Restarts the gap, so the new step is first looked at kStepGap seconds from now.
    at_ = now();
}

bool ChestTour::tap(const engine::GameObject* object, const char* what) {
    // Stamped before the attempt, so a failed tap is also retried only after the gap and not on
    // the next frame.
    at_ = now();
    if (auto at = engine::ui::Driver::center_of(object); at && engine::ui::EventSystem::current()) {
        // The raycast serves the log only: it names the frontmost object at the tap point, which
        // shows when something else covers the target. Whether the tap worked is decided by the
        // driver below.
        const auto hits = engine::ui::EventSystem::current()->raycast_all(*at);
        if (!hits.empty() && hits.front().game_object.get())
            Log::info("chest tour: tap ", what, " hits ", hits.front().game_object->name());
    }
    if (ui_.tap(object)) return true;
    Log::error("chest tour: cannot tap ", what);
    return false;
}

bool ChestTour::reveal_step() {
    BaoxiangAlert* reveal = BaoxiangAlert::inst;
    // A hidden page is read as a closed reveal, so frame() calls this only after it has seen the
    // page shown.
    if (!page::shown(reveal)) {
        const bool playing = reveal->mEffect_box && reveal->mEffect_box->is_playing();
        Log::info("chest tour: reveal closed, effect ", playing ? "still playing" : "stopped");
        return true;
    }
    // The flag keeps the summary to one log line, although this runs again until the page closes.
    if (reveal->OnclickEnd && !summary_logged_) {
        summary_logged_ = true;
        Log::info("chest tour: summary of ", reveal->mSummary.size(), " items");
    }
    // touchcounts is compared with the last count logged, so an item is logged once even when
    // several calls pass before the next tap.
    if (reveal->touchcounts > shown_items_) {
        shown_items_ = reveal->touchcounts;
        Log::info("chest tour: item ", shown_items_, ": ", reveal->mCardsText, " (", reveal->mCountShown, " to come)");
    }
    // The reveal's own timer must pass kTapGap first, in addition to the gap between this tour's
    // taps.
    if (reveal->t <= BaoxiangAlert::kTapGap) return false;
    // The item on show has had its effect since the reveal showed or 0.8 s after the tap that brought it.
    if (!reveal->OnclickEnd && reveal->touchcounts <= reveal->ItemCount())
        Log::info("chest tour: ", effect_over_chest(*reveal) ? "" : "no ", "effect over item ", reveal->touchcounts);
    tap(reveal->mBg, "the reveal");
    return false;
}

void ChestTour::frame() {
    // at_ starts at -1, which lets the first frame through without a wait.
    if (at_ >= 0 && now() - at_ < kStepGap) return;
    UIfightmainpage* lobby = UIfightmainpage::inst;
    baoxiangpage* dialog = baoxiangpage::inst;
    BaoxiangAlert* reveal = BaoxiangAlert::inst;
    // Null while there is no lobby, so the steps that use the slot test it first.
    BaoxiangSlot* slot = lobby ? lobby->Slot(0) : nullptr;
    switch (step_) {
        case Step::login: {
            // The tips box stands in front of the lobby until it closes, the login screen until a tap.
            if (!UILogin::LoginCmpt || !page::shown(lobby) || !slot || !TipsAlert::shown().empty()) return;
            // Today's sign-in opens by itself after the login, over the login screen when that is still up
            // (a slow machine): its close first, as a player would.
            if (page::shown(QiandaoPage::inst)) {
                // The step stays at login after this tap and the one on the login screen: the next
                // look checks whether the page really went away before going on.
                tap(QiandaoPage::inst->Close_btn->game_object(), "the sign-in page's close");
                return;
            }
            if (page::shown(Login_bg::inst)) {
                tap(Login_bg::inst->game_object(), "the login screen");
                login_at_ = now();
                return;
            }
            // Leaves time for a late sign-in page. With the login screen tapped at 10.0 s, slot 0
            // is tapped from 12.0 s on, unless the sign-in page shows up first and is closed
            // above.
            if (now() - login_at_ < kSignInWait) return;
            Log::info("chest tour: slot 0 holds chest ", slot->sid, " (", kViews[int(slot->mView)], "), diamonds ",
                      Playerdata::Keys, ", points ", lobby->mCurrentpve_jifen);
            if (tap(slot->game_object(), "slot 0")) next(Step::slot_dialog);
            return;
        }
        case Step::slot_dialog:
            if (!page::shown(dialog) || !shown(dialog->mStartOnclickBtn)) return;
            Log::info("chest tour: dialog of chest ", dialog->curTboxId, ": start ", dialog->mStartHours->text());
            if (tap(dialog->mStartOnclickBtn.background->game_object(), "the start button")) next(Step::unlocking);
            return;
        case Step::unlocking:
            if (!shown(dialog->mDaojishiPage)) return;
            Log::info("chest tour: unlocking: ", dialog->mTimeDaojishi->text(), " left");
            next(Step::speed_up);
            return;
        // speed_up, buy and sped_up form a loop that ends when the dialog closes by itself. One
        // purchase may not cover the remaining time, so the loop repeats as often as needed.
        case Step::speed_up:
            if (!page::shown(dialog)) {
                next(Step::ready);
                return;
            }
            // Remembered before the purchase, so that sped_up can tell from a changed balance that
            // the answer has arrived.
            keys_ = Playerdata::Keys;
            if (tap(dialog->mEndOnclickBtn.background->game_object(), "the diamond speed-up")) next(Step::buy);
            return;
        case Step::buy:
            // The last seconds may run out between the speed-up's tap and its question: the dialog closes
            // with the chest ready, and there is nothing left to buy.
            if (!page::shown(dialog)) {
                next(Step::ready);
                return;
            }
            if (!shown(dialog->mBuytippage)) return;
            if (tap(dialog->btn_Buy->game_object(), "the speed-up's buy")) next(Step::sped_up);
            return;
        case Step::sped_up:
            // An unchanged balance means the purchase has not been answered yet.
            if (Playerdata::Keys == keys_) return;
            Log::info("chest tour: sped up: diamonds ", Playerdata::Keys, ", ", dialog->mTimeDaojishi->text(), " left");
            next(Step::speed_up);
            return;
        case Step::ready: {
            // The slot's own test: a tap before it passes opens the chest dialog instead.
            const bool ready = slot && slot->mStartTime != 0 &&
                               BaoxiangSlot::Elapsed(Util::GetUTCTimeStamp(), slot->mStartTime) > slot->opent &&
                               slot->CurrentTime <= 0;
            // The elapsed time must be strictly above opent: with opent 100, an elapsed 100 is not
            // ready yet. The dialog must also be gone before the slot is tapped.
            if (!ready || page::shown(dialog)) return;
            Log::info("chest tour: the chest is ready");
            if (tap(slot->game_object(), "the ready chest")) next(Step::reveal);
            return;
        }
        case Step::reveal:
        case Step::seed_reveal:
            // Waits for the page to appear once before reveal_step() is used. Without this, a
            // reveal that has not opened yet would look like one that has closed.
            if (!revealing_) {
                if (!page::shown(reveal)) return;
                revealing_ = true;
                shown_items_ = 0;
                summary_logged_ = false;
                Log::info("chest tour: reveal of ", reveal->ItemCount(), " items");
            }
            // Only the seed chest takes this shortcut. Once the button is gone or the summary is
            // up, the ordinary taps below take over and close the page.
            if (step_ == Step::seed_reveal && !reveal->OnclickEnd && shown(reveal->Btn_)) {
                Log::info("chest tour: open all");
                tap(reveal->Btn_.background->game_object(), "open all");
                return;
            }
            if (!reveal_step()) return;
            revealing_ = false;
            if (step_ == Step::reveal) {
                next(Step::seed_dialog);
            } else {
                Log::info("chest tour: done");
                next(Step::done);
            }
            return;
        case Step::seed_dialog:
            // The seed button belongs to the lobby, which has to be back on screen after the first
            // reveal.
            if (!page::shown(lobby)) return;
            if (tap(lobby->mZhongzibaoxiang->game_object(), "the seed chest")) next(Step::seed);
            return;
        case Step::seed:
            if (!page::shown(dialog) || !shown(dialog->mZhongziBtn)) return;
            Log::info("chest tour: dialog of chest ", dialog->curTboxId, ": open");
            if (tap(dialog->mZhongziBtn, "the seed button")) next(Step::seed_reveal);
            return;
        case Step::done: return;
    }
}
