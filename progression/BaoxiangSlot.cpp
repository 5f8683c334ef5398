/*
 * Runs one chest slot of the lobby through its states: empty, locked, counting down and ready.
 * Init and GetTbox fill the slot from a chest record, StartTimeCutdown starts the countdown,
 * UpdateTime ends it, and ReceviedRewards or BreakOntime empties it. The state is kept in mView,
 * and Draw derives all the views from it. mStartTime tells OnTap and the chest page when the
 * unlocking began, while startTime and opentTime feed the repeating UpdateTime. The model must be
 * placed before a state is shown, since the level text and the taps depend on it.
 */
#include "progression/BaoxiangSlot.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/app/Util.h"
#include "core/data/AccountLvl.h"
#include "core/data/TboxSD.h"
#include "core/protocol/HeroMsg.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "progression/BaoxiangAlert.h"
#include "progression/baoxiangpage.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/Widgets.h"

namespace {

uint64_t now() { return Util::GetUTCTimeStamp(); }

}  // namespace

// A start at or after now counts as 0 seconds instead of wrapping round as an unsigned difference:
// now 100 with start 160 gives 0.
int64_t BaoxiangSlot::Elapsed(uint64_t now, uint64_t start) {
    return now > start ? int64_t(std::min<uint64_t>(now - start, uint64_t(INT64_MAX))) : 0;
}

// Shows one second less than left, borrowing from minutes and hours: 3600 becomes 00:59:59. left
// must be above 0, which UpdateTime ensures; 0 would borrow from the hours and make them -1.
std::string BaoxiangSlot::TimeText(int left) {
    int h = left / 3600, m = (left % 3600) / 60, s = left % 60;
    const int h0 = h, m0 = m, s0 = s;
    if (s > 0) {
        s -= 1;
    } else if (m > 0) {
        m -= 1;
        s = 59;
    } else {
        h -= 1;
        m = 59;
        s = 59;
    }
    auto part = [](int before, int value) { return (before >= 1 && before <= 9 ? "0" : "") + std::to_string(value); };
    return part(h0, h) + ":" + part(m0, m) + ":" + part(s0, s);
}

// %g drops trailing zeros: 10800 seconds give "3" and 5400 give "1.5".
std::string BaoxiangSlot::Hours(int opent) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(opent) / 3600.0);
    return buf;
}

void BaoxiangSlot::BuildViews() {
    // An object without a RectTransform gets no views. The slot's logic still runs, and Draw
    // returns early when mBg is missing.
    if (!game_object()->get_component<engine::ui::RectTransform>()) return;
    mBg = game_object()->get_component<engine::ui::Image>();
    if (!mBg) mBg = game_object()->add_component<engine::ui::Image>();
    mOpen = widgets::text(game_object(), "mOpen", LocalLanguage::L("打开"), {160, 44}, {0, 40}, 30)->game_object();
    mTimeshow = widgets::rect(game_object(), "mTimeshow", {170, 44}, {0, -40});
    mTimetextView = widgets::text(mTimeshow, "mTimetext", "", {170, 44}, {}, 30);
    // Lies exactly where mTimeshow lies, as BaoxiangName does with mOpen. Draw shows at most one
    // of each pair.
    OnclickOpen = widgets::rect(game_object(), "OnclickOpen", {170, 44}, {0, -40});
    mUnlockView = widgets::text(OnclickOpen, "text", "", {170, 44}, {}, 24);
    BaoxiangName = widgets::rect(game_object(), "BaoxiangName", {170, 40}, {0, 40});
    mNameView = widgets::text(BaoxiangName, "text", "", {170, 40}, {}, 28);
    mDengjiView = widgets::text(game_object(), "mDengjiTboxText", "", {170, 36}, {0, 0}, 24);
    // The texts take no taps: the slot does.
    for (engine::ui::Text* t : {mTimetextView, mUnlockView, mNameView, mDengjiView})
        t->set_raycast_target(false);
    if (auto* t = mOpen->get_component<engine::ui::Text>()) t->set_raycast_target(false);
}

void BaoxiangSlot::Draw() {
    if (!mBg) return;
    // Stand-ins for the pictures of the empty, counting and ready slot (an empty one is clear).
    switch (mView) {
        case View::empty: mBg->set_color({1, 1, 1, 0}); break;
        case View::locked: mBg->set_color({0.55f, 0.55f, 0.6f, 1}); break;
        case View::counting: mBg->set_color({0.35f, 0.6f, 0.85f, 1}); break;
        case View::ready: mBg->set_color({1, 0.8f, 0.25f, 1}); break;
    }
    mOpen->set_active(mView == View::ready);
    mTimeshow->set_active(mView == View::counting);
    OnclickOpen->set_active(mView == View::locked);
    BaoxiangName->set_active(mView == View::locked);
    mTimetextView->set_text(mTimetext);
    mUnlockView->set_text(mUnlockText);
    mNameView->set_text(mNameText);
    mDengjiView->set_text(mDengjiTboxText);
}

void BaoxiangSlot::awake() {
    BuildViews();
    // The callback holds a handle, not a bare pointer, so a tap that arrives after the slot is
    // gone does nothing.
    if (TouchDownEL* touch = TouchDownEL::get(game_object()))
        touch->onClick = [handle = engine::Handle<BaoxiangSlot>(this)] {
            if (BaoxiangSlot* slot = handle.get()) slot->OnTap();
        };
    CleanSlot();
}

// Started whether or not a countdown is running; UpdateTime stops the repeat itself when startTime
// is 0.
void BaoxiangSlot::on_enable() { StartRepeat(); }

void BaoxiangSlot::on_disable() { cancel_invoke(kRepeat); }

// The cancel keeps it to one repeat per slot. The first tick comes with no delay, then one each
// second.
void BaoxiangSlot::StartRepeat() {
    cancel_invoke(kRepeat);
    invoke_repeating(kRepeat, 0, 1, [this] { UpdateTime(); });
}

void BaoxiangSlot::RefreshTboxText() {
    // The model stands for "there is a chest here", so PlaceModel has to run before any of the
    // show methods, or the text stays empty.
    if (!mBoxModel) {
        mDengjiTboxText.clear();
    } else {
        const AccountLvl::Record* level = AccountLvl::GetRecordByExp(Playerdata::Exp);
        mDengjiTboxText = std::to_string(level ? level->lvl : 1) + LocalLanguage::L("阶宝箱");
    }
    if (mDengjiView) mDengjiView->set_text(mDengjiTboxText);
}

// Empties the look but keeps mRt, sid and the times. The reveal relies on this: it reads mRt for
// the chest's model after the slot was emptied.
void BaoxiangSlot::CleanSlot() {
    mView = View::empty;
    mDengjiTboxText.clear();
    if (engine::GameObject* model = mBoxModel.get()) world().destroy(model);
    mBoxModel.reset();
    Draw();
}

void BaoxiangSlot::ShowSlot() {
    RefreshTboxText();
    mView = View::locked;
    // Uses opent and mRt, so both must be set before this is called.
    mUnlockText = LocalLanguage::L("点击解锁") + Hours(opent) + LocalLanguage::L("小时");
    mNameText = mRt ? LocalLanguage::L(mRt->name) : std::string();
    Draw();
}

// mTimetext may still hold an earlier text here; callers follow with StartRepeat, whose first tick
// writes the current one.
void BaoxiangSlot::ShowTiming() {
    RefreshTboxText();
    mView = View::counting;
    Draw();
}

void BaoxiangSlot::FnishShow() {
    RefreshTboxText();
    mView = View::ready;
    Draw();
}

void BaoxiangSlot::PlaceModel() {
    if (engine::GameObject* old = mBoxModel.get()) world().destroy(old);
    engine::GameObject* parent = mBoxPoint ? mBoxPoint : game_object();
    engine::GameObject* model = nullptr;
    if (mRt && !mRt->model.empty()) model = world().service<engine::Resources>().instantiate(mRt->model, parent);
    // A chest without a model of its own still shows (and taps) as a chest.
    if (!model) model = world().create("chest", parent);
    mBoxModel = model;
}

// The start time decides the state: 0 is locked, a full wait behind it is ready, anything else
// counts down. With opent 3600 and start 1000, a clock of 4600 shows ready and 2800 shows 1800
// seconds left. Without a record opent is 0, so a started chest is ready at once.
void BaoxiangSlot::Init(const TboxSD_Record* rt, uint64_t start, int kind) {
    mRt = rt;
    sid = kind < 0 ? 0 : uint32_t(kind);
    StartType = rt ? rt->openc : 0;
    opent = rt ? rt->opent : 0;
    PlaceModel();
    if (start == 0) {
        mStartTime = 0;
        ShowSlot();
        return;
    }
    mStartTime = start;
    if (Elapsed(now(), start) >= opent) {
        // Nothing is left of any earlier countdown: the chest opens at the next tap.
        CurrentTime = 0;
        FnishShow();
        return;
    }
    ShowTiming();
    // Set before StartRepeat, because a tick that finds startTime at 0 cancels the repeat.
    startTime = start;
    opentTime = uint64_t(std::max(opent, 0));
    StartRepeat();
}

// Puts a new chest in the slot as locked and then reports the slot position to the server; a
// negative position is sent as 0.
void BaoxiangSlot::GetTbox(const TboxSD_Record* rt, int kind, int boxpos) {
    CleanSlot();
    mRt = rt;
    sid = kind < 0 ? 0 : uint32_t(kind);
    StartType = rt ? rt->openc : 0;
    opent = rt ? rt->opent : 0;
    mStartTime = 0;
    PlaceModel();
    ShowSlot();
    engine::Log::info("BaoxiangSlot ", boxpos, ": chest ", kind, rt ? "" : " (no record)");
    Protocal::tbox_unlock_req req;
    req.boxidx = boxpos < 0 ? 0 : uint32_t(boxpos);
    Servers::SendMsg(req);
}

void BaoxiangSlot::StartTimeCutdown(uint64_t start) {
    mStartTime = start;
    ShowTiming();
    const TboxSD_Record* rt = TboxSD::inst ? TboxSD::inst->find(int(sid)) : nullptr;
    startTime = start;
    // The record is looked up again by sid; if there is none, the duration stored when the slot
    // was filled is used.
    opentTime = uint64_t(std::max(rt ? rt->opent : opent, 0));
    StartRepeat();
}

// Changes only the countdown's inputs; a repeat that was already cancelled isn't started again.
void BaoxiangSlot::SetTime(uint64_t start, uint64_t duration) {
    startTime = start;
    opentTime = duration;
}

void BaoxiangSlot::UpdateTime() {
    if (startTime == 0) {
        cancel_invoke(kRepeat);
        return;
    }
    // Worked out from the clock at each tick instead of counted down, so late or missed ticks, or
    // a time spent hidden, cause no drift.
    const int64_t left64 = int64_t(opentTime) - Elapsed(now(), startTime);
    const int left = int(std::clamp<int64_t>(left64, INT32_MIN, INT32_MAX));
    CurrentTime = left;
    if (left <= 0) {
        cancel_invoke(kRepeat);
        FnishShow();
        return;
    }
    mTimetext = TimeText(left);
    Draw();
}

void BaoxiangSlot::ReceviedRewards() {
    CleanSlot();
    sid = 0;
    mStartTime = 0;
    // With startTime at 0 a repeat that is still running cancels itself at its next tick.
    startTime = 0;
    CurrentTime = 0;
    if (mBoxPoint != nullptr && mBoxPoint->alive()) {
        // Collected first, so destroying a child can't shift the indexes of those still to be
        // read.
        std::vector<engine::GameObject*> children;
        for (size_t i = 0; i < mBoxPoint->child_count(); ++i) children.push_back(mBoxPoint->child(i));
        for (engine::GameObject* c : children) world().destroy(c);
    }
}

void BaoxiangSlot::BreakOntime() {
    // Without this, the tick that reaches zero would turn the emptied slot into a ready one.
    cancel_invoke(kRepeat);
    CleanSlot();
}

void BaoxiangSlot::OnTap() {
    if (!mBoxModel) return;
    // num counts from 1 and TboxIndex from 0. It is set before the request goes out, because the
    // reveal uses it to find this slot when an answer with from 1 arrives.
    if (BaoxiangAlert* alert = BaoxiangAlert::inst) alert->TboxIndex = num - 1;
    // The chest is opened directly only if its type is 1, it was started, its wait has passed and
    // the countdown shows nothing left. In every other case the tap opens the chest page.
    if (StartType == 1 && mStartTime != 0 && Elapsed(now(), mStartTime) > opent && CurrentTime <= 0) {
        Protocal::tbox_open_new_req req;
        req.from = 1;
        req.boxidx = uint32_t(std::max(num - 1, 0));
        Servers::SendMsg(req);
        return;
    }
    if (baoxiangpage* page = baoxiangpage::inst) page->InitPage(int(sid), mStartTime, num - 1, false);
}

// The text carries the level taken from Playerdata::Exp, so filled slots need this after the
// experience changes; empty ones stay blank.
void Tboxes::RefreshBoxText() {
    for (BaoxiangSlot* slot : mTboxes)
        if (slot && slot->alive()) slot->RefreshTboxText();
}
