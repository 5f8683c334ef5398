/*
 * Walks a fixed series of screens as a state machine that runs at most one case per frame() call.
 * A case that finds its page or button not ready returns without calling next, so it is tried
 * again after kStepGap; next moves on and restarts both clocks. The steps ending in _wait look for
 * the result of the tap made before them. A step that lasts longer than kStepTimeout ends the
 * tour, except login, which waits without limit.
 */
#include "app/ProgressTour.h"

#include "app/TourActions.h"
#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "engine/log.h"
#include "engine/single_instance.h"
#include "match/UIfightmainpage.h"
#include "progression/AchievementPage.h"
#include "progression/Duihuanma.h"
#include "progression/BaoxiangAlert.h"
#include "progression/GrowthplanPage.h"
#include "progression/Mail.h"
#include "progression/QiandaoPage.h"
#include "progression/RecRewards.h"
#include "progression/flower_page.h"
#include "ui/common/Menupage.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/UIselectbtns.h"

using engine::Log;

namespace {

using namespace tour;

// The more-menu, then its entry.
bool from_menu(engine::ui::Button* Menupage::*entry) {
    // With the menu closed this takes two visits: the first taps the bar's menu button and returns
    // false, a later one finds the menu up and taps the entry. The caller moves on only after a
    // true.
    if (Menupage* menu = Menupage::inst; page::shown(menu)) return press(menu->*entry);
    if (UIselectbtns* bar = UIselectbtns::inst) press(bar->btnMenu);
    return false;
}

}  // namespace

void ProgressTour::next(Step s) {
    step_ = s;
    at_ = now();
    // Changes only here, so it measures the whole stay in a step, while frame() renews at_ on each
    // try.
    step_since_ = now();
}

bool ProgressTour::close_popups() {
    if (page::shown(RecRewards::inst)) {
        // Answers false in the very call that taps OK. A caller that tests the result therefore
        // comes back a gap later and goes on only once the popup is seen to be gone.
        RecRewards::inst->OnOk();
        return false;
    }
    return true;
}

void ProgressTour::frame() {
    // at_ starts at -1, so the first call is not held back. After a try at 10.0 the calls up to
    // 10.4 return here.
    if (at_ >= 0 && now() - at_ < kStepGap) return;
    // Has to use step_since_: at_ moves with each retry, so a limit measured from it would not be
    // reached by a step that keeps retrying.
    if (step_ != Step::login && step_ != Step::done && now() - step_since_ > kStepTimeout) {
        Log::error("progress tour: stuck at step ", int(step_));
        next(Step::done);
        return;
    }
    at_ = now();
    UIfightmainpage* lobby = UIfightmainpage::inst;
    switch (step_) {
        case Step::login:
            if (!UILogin::LoginCmpt || !lobby || !lobby->game_object()->active_in_hierarchy()) return;
            // Only the low byte of daysign_datas is logged as the day count: 0x0203 gives 3.
            Log::info("progress tour: signed ", UILogin::loginRes.daysign_datas & 0xFFu, " days, coins ", Playerdata::Coins,
                      ", diamonds ", Playerdata::Keys);
            next(Step::sign_in);
            return;
        case Step::sign_in: {
            // Today's cell opens the page by itself.
            QiandaoPage* sign = QiandaoPage::inst;
            if (!page::shown(sign)) return;
            sign_day_ = sign->mRewardsIndex;
            // The index counts from 1 and the cells from 0, so day 3 is cell 2. An index outside
            // the cells keeps the step waiting instead of reading past the end. sign_day_ is a
            // field because the next step must look at the same cell.
            if (sign_day_ < 1 || size_t(sign_day_) > sign->mAllGroupDate.size()) return;
            press(sign->mAllGroupDate[size_t(sign_day_ - 1)]->mBtnRec.button);
            next(Step::sign_in_wait);
            return;
        }
        case Step::sign_in_wait: {
            QiandaoPage* sign = QiandaoPage::inst;
            if (sign->mAllGroupDate[size_t(sign_day_ - 1)]->mLook != QiandaoGroup::Look::Claimed) return;
            Log::info("progress tour: signed day ", sign_day_);
            if (!close_popups()) return;
            next(Step::sign_in_close);
            return;
        }
        case Step::sign_in_close:
            if (!close_popups()) return;
            press(QiandaoPage::inst->Close_btn);
            next(Step::rate_us);
            return;
        case Step::rate_us:
            // The prompt gets a single look, one step gap after the tap on the close button. With
            // none up, the tour moves on without it.
            if (TipsAlert* tips = TipsAlert::inst; tips && shown(tips->mFiveStarsPage)) {
                Log::info("progress tour: rate-us prompt");
                press(tips->mFiveStar_canclebtn);
            }
            next(Step::achievement);
            return;
        case Step::achievement:
            // Holds back the tap on the lobby until TipsAlert lists nothing as shown.
            if (!TipsAlert::shown().empty()) return;
            press(lobby->mAchevement);
            next(Step::achievement_claim);
            return;
        case Step::achievement_claim: {
            AchievementPage* page = AchievementPage::inst;
            if (!page::shown(page)) return;
            // Claims the first row with mBtnStata 0 and a visible button, then leaves. Without
            // such a row the step repeats until the timeout.
            for (AchievementGroup* row : page->mAllRedata)
                if (row->mBtnStata == 0 && shown(row->btn_Reward.button)) {
                    Log::info("progress tour: achievement ", row->cur_td->type, " stage ", row->cur_td->order);
                    press(row->btn_Reward.button);
                    next(Step::achievement_wait);
                    return;
                }
            return;
        }
        case Step::achievement_wait:
            if (!page::shown(RecRewards::inst)) return;
            // The result is not needed: the popup is known to be up, so this taps OK and returns
            // false. The mail step asks again before it opens the menu.
            close_popups();
            page::hide(AchievementPage::inst);
            next(Step::mail);
            return;
        case Step::mail:
            if (!close_popups()) return;
            if (from_menu(&Menupage::mail_btn)) next(Step::mail_open);
            return;
        case Step::mail_open: {
            Mail* mail = Mail::inst;
            if (!page::shown(mail)) return;
            // A row without a Mailgroup, or with its mAffix hidden, is passed over; the first one
            // left is opened.
            for (engine::GameObject* row : mail->all_mails)
                if (Mailgroup* g = row->get_component<Mailgroup>(); g && shown(g->mAffix)) {
                    g->Open();
                    next(Step::mail_claim);
                    return;
                }
            return;
        }
        case Step::mail_claim:
            if (!page::shown(MailDetail::inst)) return;
            press(MailDetail::inst->cur_btn.button);
            next(Step::mail_wait);
            return;
        case Step::mail_wait: {
            Mail* mail = Mail::inst;
            if (!shown(mail->rec_page)) return;
            size_t items = 0;
            // Counts the slots that are shown, so three visible ones log as 3 items. This has to
            // come before the taps below, which close the pages.
            for (size_t a = 0; a < Mail::kShownItems; ++a) items += mail->SlotAt(a)->shown() ? 1 : 0;
            Log::info("progress tour: mail: ", items, " items");
            press(mail->btn_rec_sure);
            press(mail->mbtn_close);
            next(Step::code);
            return;
        }
        case Step::code:
            if (from_menu(&Menupage::duihuanma_btn)) next(Step::code_send);
            return;
        case Step::code_send: {
            Duihuanma* page = Duihuanma::inst;
            if (!page::shown(page)) return;
            // Set before the tap, so that the field already holds the code when the button's
            // handler runs.
            page->mInputText->set_text(kCode);
            press(page->btn_Sure);
            next(Step::code_wait);
            return;
        }
        case Step::code_wait: {
            Duihuanma* page = Duihuanma::inst;
            if (!shown(page->rec_page)) return;
            size_t rewards = 0;
            for (size_t a = 0; a < Duihuanma::kShownItems; ++a) rewards += page->SlotAt(a)->shown() ? 1 : 0;
            Log::info("progress tour: code ", kCode, ": ", rewards, " rewards");
            press(page->btn_rec_sure);
            press(page->btn_Close);
            next(Step::wheel);
            return;
        }
        case Step::wheel:
            if (!press(lobby->turntable_btn)) return;
            next(Step::wheel_draw);
            return;
        case Step::wheel_draw: {
            flower_page* wheel = flower_page::inst;
            // Version 0 is treated as not ready. Version 1 draws with the ad button, any other
            // value with the diamond button.
            if (!page::shown(wheel) || wheel->Version == 0) return;
            press(wheel->Version == 1 ? wheel->btn_ad.button : wheel->btn_diam.button);
            next(Step::wheel_wait);
            return;
        }
        case Step::wheel_wait: {
            flower_page* wheel = flower_page::inst;
            if (wheel->mDrawPending || wheel->isMoving) return;
            // Holds the index plus one, so that 0 can mean that no item is lit: items[4] gives 5
            // and is read back as items[4]. With none lit, prize is null and the log shows 0 for
            // id and type.
            size_t lit = 0;
            for (size_t i = 0; i < flower_page::kItems; ++i)
                if (wheel->items[i]->mLoop) lit = i + 1;
            const TurntableSD_Record* prize = lit ? wheel->items[lit - 1]->mRecord : nullptr;
            // A chest prize is opened by the chest system: its answer comes right after the draw's.
            if (prize && prize->item_type == 8 && !lobby->tres) return;
            Log::info("progress tour: wheel prize ", prize ? prize->id : 0, " (type ", prize ? prize->item_type : 0, ")");
            // lobby->tres is set by now, because the check above keeps a type 8 prize waiting
            // until it is.
            if (prize && prize->item_type == 8) Log::info("progress tour: wheel chest: +", lobby->tres->rewards.coins, " coins");
            close_popups();
            press(wheel->btn_close);
            next(Step::plan);
            return;
        }
        case Step::plan:
            if (!close_popups()) return;
            // The wheel's chest is revealed over the lobby a moment later: the reveal is taken away first.
            if (page::shown(BaoxiangAlert::inst)) {
                page::hide(BaoxiangAlert::inst);
                // Hiding the reveal uses up this visit; the growth-plan button is tapped on a
                // later one, after the popups have been checked again.
                return;
            }
            if (!press(lobby->mGrowplan_btn)) return;
            next(Step::plan_claim);
            return;
        case Step::plan_claim: {
            GrowthplanPage* plan = GrowthplanPage::inst;
            if (!page::shown(plan) || !plan->mHasRes) return;
            // Takes the first visible row whose red point is shown. Its id goes into task_ because
            // plan_wait logs it in a later frame.
            for (GrowthPlan_group* row : plan->groups)
                if (shown(row->game_object()) && row->redPoint.shown()) {
                    task_ = row->task_id;
                    press(row->rec_btn.button);
                    next(Step::plan_wait);
                    return;
                }
            return;
        }
        case Step::plan_wait:
            if (!page::shown(RecRewards::inst)) return;
            Log::info("progress tour: growth-plan task ", task_);
            close_popups();
            Log::info("progress tour: done");
            next(Step::done);
            return;
        // The timeout check leaves this step out, so the tour stays here and later frames do
        // nothing more.
        case Step::done: return;
    }
}
