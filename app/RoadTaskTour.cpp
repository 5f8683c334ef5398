/*
 * Drives the road, task and ad-task pages as a state machine, with at most one case per frame()
 * call. A tap step that picks an entry stores its number, id or index, and the wait step after it
 * looks for that same entry in the changed state. Waits for an answer go through waited_too_long,
 * which ends the tour once kAnswerWait has passed, whereas login, win and countdown wait without
 * limit.
 */
#include "app/RoadTaskTour.h"

#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "engine/log.h"
#include "match/UIfightmainpage.h"
#include "progression/DengjiBaoxiang.h"
#include "progression/JueseInfromation.h"
#include "progression/RecRewards.h"
#include "progression/TaskPage.h"
#include "shop/AdTask.h"

using engine::Log;

namespace {

void press(engine::ui::Button* b) {
    // Runs the button's own click handlers. A null, dead or non-interactable button is passed over
    // without telling the caller, so the steps judge a tap by the state that follows.
    if (b && b->alive() && b->interactable()) b->on_click().invoke();
}

bool lobby_up() {
    return UILogin::LoginCmpt && page::shown(UIfightmainpage::inst);
}

// The reward popup's OK, while it is up.
void dismiss_rewards() {
    // Does nothing when the popup is not up, so the steps call it without checking first.
    if (RecRewards* popup = RecRewards::inst; popup && page::shown(popup)) press(popup->mBtn);
}

}  // namespace

void RoadTaskTour::next(Step s) {
    step_ = s;
    // Serves both the step gap and the answer limit. frame() itself does not touch it, so it marks
    // the last call of next, and a step that calls next on itself starts both counts over.
    at_ = now();
}

bool RoadTaskTour::waited_too_long(const char* what) {
    // False means keep waiting; true means that the tour has already been set to done. The callers
    // return in both cases.
    if (now() - at_ < kAnswerWait) return false;
    Log::info("road-task tour: no ", what);
    next(Step::done);
    return true;
}

void RoadTaskTour::frame() {
    // Only a call of next starts the gap, so once it is over a waiting step is checked on each
    // frame: entered at 20.0, it is looked at from 20.5 on.
    if (at_ >= 0 && now() - at_ < kStepGap) return;
    DengjiBaoxiang* road = DengjiBaoxiang::inst;
    TaskPage* tasks = TaskPage::inst;
    AdTask* ads = AdTask::inst;
    switch (step_) {
        case Step::login: {
            if (!lobby_up() || !road || !road->isOk) return;
            int claimed = 0;
            // Counts by GetDown[0], the same flag that the road step tests and road_wait waits
            // for.
            for (const auto& row : road->mAllRows) claimed += row.GetDown[0] ? 1 : 0;
            Log::info("road-task tour: login: trophies ", Playerdata::Exp, ", road rows claimed ", claimed);
            next(Step::win);
            return;
        }
        case Step::win:
            if (!lobby_up() || !JueseInfromation::inst || JueseInfromation::inst->wintimes == 0) return;
            dismiss_rewards();
            Log::info("road-task tour: after the win: trophies ", Playerdata::Exp, ", road rewards waiting ",
                      road->mCanOpenRewards.size());
            next(Step::road);
            return;
        case Step::road: {
            if (!page::shown(road)) {
                press(UIfightmainpage::inst->mMiddleIcon);
                return;
            }
            for (size_t i = 0; i < road->mAllRows.size(); ++i) {
                DengjijiangliGroup& row = road->mAllRows[i];
                // Passes over rows without rewards, rows already claimed and rows out of reach:
                // with 120 trophies, a row that needs 100 qualifies and one that needs 150 does
                // not.
                if (!row.has_rewards() || row.GetDown[0] || Playerdata::Exp < row.mThisRewardNeedExp) continue;
                // Keeps the row's own number rather than i, because road_wait finds the row again
                // by number.
                row_ = row.mRow;
                press(row.mS_group_slots[0].button);
                next(Step::road_wait);
                return;
            }
            Log::info("road-task tour: no trophy-road reward to claim");
            next(Step::done);
            return;
        }
        case Step::road_wait: {
            const DengjijiangliGroup* row = road->FindRowByNumber(row_);
            // A row that cannot be found counts as not answered yet, so it runs into the same time
            // limit.
            if (!row || !row->GetDown[0]) {
                waited_too_long("trophy-road answer");
                return;
            }
            Log::info("road-task tour: trophy road row ", row_, " claimed");
            dismiss_rewards();
            press(road->mPanel.close);
            next(Step::tasks);
            return;
        }
        case Step::tasks: {
            dismiss_rewards();
            if (!lobby_up()) return;
            if (!page::shown(tasks)) {
                press(UIfightmainpage::inst->mTask);
                // Entering the step again restarts the clock. The button is thus tapped at most
                // once per step gap until the page is up, and the limit for the task list counts
                // from the last tap.
                next(Step::tasks);
                return;
            }
            if (tasks->mAllGroup.empty()) {
                waited_too_long("task list");
                return;
            }
            // Takes the first row with stat 1 and remembers its sid, since the wait step matches
            // the task and not its place in the list.
            for (TaskGroup& row : tasks->mAllGroup)
                if (row.shown.stat == 1) {
                    sid_ = row.sid;
                    press(row.mJiangliBtn.button);
                    next(Step::task_claim_wait);
                    return;
                }
            Log::info("road-task tour: no task to claim");
            // Having nothing to claim does not end the tour here; it goes on to replace a task.
            next(Step::replace);
            return;
        }
        case Step::task_claim_wait:
            for (const TaskGroup& row : tasks->mAllGroup)
                if (row.sid == sid_ && row.claimed) {
                    Log::info("road-task tour: task ", sid_, " claimed");
                    dismiss_rewards();
                    next(Step::replace);
                    return;
                }
            waited_too_long("task claim answer");
            return;
        case Step::replace:
            dismiss_rewards();
            for (size_t i = 0; i < tasks->mAllGroup.size(); ++i) {
                TaskGroup& row = tasks->mAllGroup[i];
                if (row.shown.stat != 0 || !row.replaceable) continue;
                sid_ = row.sid;
                // Both values are needed: the index finds the row again and the old sid shows
                // whether it has changed. If row 2 held sid 14, the wait ends when row 2 holds any
                // other sid.
                index_ = i;
                press(row.mRefreshBtn.button);
                // Both taps are made in the same frame, the row's button first and the tip's
                // second. If either has no effect, that shows up as a timeout in replace_wait.
                press(tasks->mChangeTip.ChangeTaskBtn.button);
                next(Step::replace_wait);
                return;
            }
            Log::info("road-task tour: no task to replace");
            next(Step::done);
            return;
        case Step::replace_wait:
            // The size test must come first, as it guards the index behind it. A list that has
            // become too short counts as no answer yet.
            if (index_ >= tasks->mAllGroup.size() || tasks->mAllGroup[index_].sid == sid_) {
                waited_too_long("task replace answer");
                return;
            }
            Log::info("road-task tour: task ", sid_, " replaced by ", tasks->mAllGroup[index_].sid);
            next(Step::gift);
            return;
        case Step::gift:
            // The same flag is the condition here and the answer in gift_wait, which waits for it
            // to drop.
            if (!tasks->mGiftOpen[0]) {
                Log::info("road-task tour: no gift to take");
                next(Step::done);
                return;
            }
            press(tasks->mGiftBtns[0].button);
            press(tasks->mGiftTip.mReciveDouble.button);
            next(Step::gift_wait);
            return;
        case Step::gift_wait:
            if (tasks->mGiftOpen[0]) {
                waited_too_long("gift answer");
                return;
            }
            Log::info("road-task tour: gift 0 taken doubled");
            dismiss_rewards();
            press(tasks->mPanel.close);
            next(Step::ad_page);
            return;
        case Step::ad_page: {
            if (!page::shown(ads)) {
                if (!lobby_up()) return;
                press(UIfightmainpage::inst->ad_btn);
                next(Step::ad_page);
                return;
            }
            for (Ad_group& g : ads->groupDs)
                if (g.claimable) {
                    id_ = g.id;
                    press(g.btn_rec.button);
                    next(Step::ad_claim_wait);
                    return;
                }
            // Finding no claimable row counts as waiting, not as the end: the groups are searched
            // again on each frame until the limit.
            waited_too_long("ad task to claim");
            return;
        }
        case Step::ad_claim_wait:
            for (const Ad_group& g : ads->groupDs)
                if (g.id == id_ && g.claimed) {
                    Log::info("road-task tour: ad task ", id_, " claimed");
                    dismiss_rewards();
                    press(ads->mPanel.close);
                    next(Step::countdown);
                    return;
                }
            waited_too_long("ad task answer");
            return;
        case Step::countdown: {
            dismiss_rewards();
            if (!lobby_up()) return;
            const engine::ui::Text* text = UIfightmainpage::inst->ad_btn_text;
            // An empty text keeps the step waiting; the first text that is not empty is logged as
            // it stands and ends the tour.
            if (!text || text->text().empty()) return;
            Log::info("road-task tour: ad countdown ", text->text());
            Log::info("road-task tour: done");
            next(Step::done);
            return;
        }
        case Step::done: return;
    }
}
