// The lobby's countdowns: each activity button shows the time its window has left, once a second, and
// hides when the window closes; the master schedule counts down; the season's end date. The updates run
// only while the lobby is shown (on_disable cancels them by name).
#include <algorithm>
#include <ctime>

#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/app/Util.h"
#include "core/protocol/ProgressionMsg.h"
#include "core/protocol/ShopMsg.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "match/UIfightmainpage.h"
#include "ui/common/Widgets.h"

namespace {

// These lengths are in seconds, the unit now() is used in, so the ten-day window is 864000.
constexpr int64_t kDay = 86400;
constexpr int64_t kGrowthPlanWindow = 10 * kDay;
constexpr int64_t kFirstWeek = 7 * kDay;
constexpr int64_t kSecondWeek = 14 * kDay;

// Pads values below ten, so 7 gives "07", while 123 keeps its three digits.
std::string two(int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

bool shown(engine::ui::Button* b) { return b && b->game_object()->active_self(); }

void show(engine::ui::Button* b, bool on) {
    if (b) b->game_object()->set_active(on);
}

// The dark band across the foot of a button's icon that carries its countdown.
constexpr const char* kBand = "countdown";

// A countdown's band shows only while its line has a text.
void write(engine::ui::Text* t, const std::string& s) {
    if (!t) return;
    // Updates come every second, but a text in days or hours stays the same for long stretches, so
    // it is set only on a change.
    if (t->text() != s) t->set_text(s);
    // The name test matters for dashiTime, whose parent is the button itself: without it an empty
    // text would hide the whole button.
    if (engine::GameObject* band = t->game_object()->parent(); band && band->name() == kBand && band->active_self() == s.empty())
        band->set_active(!s.empty());
}

// Signed, so that subtracting a later time gives a negative number instead of wrapping round to a
// huge one.
int64_t now() { return int64_t(std::min<uint64_t>(Util::GetUTCTimeStamp(), INT64_MAX)); }

// A countdown on a dark band across the foot of a lobby button's icon (clear of its name and of the
// buttons around it); the band is hidden until the line has a text.
engine::ui::Text* time_line(engine::ui::Button* b, const char* name) {
    // A missing button gives a null line, which write() accepts, so callers need no test of their
    // own.
    if (!b) return nullptr;
    engine::ui::Image* band = widgets::image(b->game_object(), kBand, {124, 32}, {0, -18}, kit::palette::kToast);
    // The band must not catch taps meant for the button beneath it.
    band->set_raycast_target(false);
    engine::ui::Text* t = kit::label(band->game_object(), name, "", {120, 30}, {}, kit::kSmallSize - 4, false);
    t->set_color(kit::palette::kCream);
    band->game_object()->set_active(false);
    return t;
}

}  // namespace

// Whole days from 25 hours up, a padded clock below that: 90000 seconds is 25 hours and gives 1
// day, 86400 is 24 hours and still gives "24:00:00", 3661 gives "01:01:01". Negative input counts
// as zero.
std::string UIfightmainpage::ClockText(int64_t secs) {
    secs = std::max<int64_t>(secs, 0);
    const int64_t h = secs / 3600;
    if (h > 24) return std::to_string(h / 24) + " " + LocalLanguage::L("天");
    return two(h) + ":" + two(secs % 3600 / 60) + ":" + two(secs % 60);
}

// Unlike ClockText, this changes to days at exactly 86400 and adds the hours, so 90000 gives 1 day
// 1 hour. Below a day the numbers are not padded: 3661 gives "1:1:1".
std::string UIfightmainpage::DayText(int64_t secs) {
    secs = std::max<int64_t>(secs, 0);
    if (secs >= kDay)
        return std::to_string(secs / kDay) + " " + LocalLanguage::L("天") + " " + std::to_string(secs % kDay / 3600) + " " +
               LocalLanguage::L("小时");
    return std::to_string(secs / 3600) + ":" + std::to_string(secs % 3600 / 60) + ":" + std::to_string(secs % 60);
}

// The hour is left out when it is zero: 0, 5, 9 gives "05:09" and 1, 5, 9 gives "01:05:09".
std::string UIfightmainpage::MasterText(int h, int m, int s) {
    if (h == 0) return two(m) + ":" + two(s);
    return two(h) + ":" + two(m) + ":" + two(s);
}

std::string UIfightmainpage::SeasonText(uint64_t sEndtime, int64_t utc_offset) {
    // Clamping to half the range leaves room to add the offset without overflow. An end of 72000
    // with an offset of 28800 gives 100800, which falls on the second day of 1970 instead of the
    // first.
    const int64_t local = int64_t(std::min<uint64_t>(sEndtime, INT64_MAX / 2)) + utc_offset;
    const std::time_t t = static_cast<std::time_t>(std::max<int64_t>(local, 0));
    std::tm date{};
    // The offset is already in the value, so it is split as UTC; a local-time conversion would
    // shift it a second time. The year field counts from 1900 and the month from 0, hence the
    // additions below.
    gmtime_r(&t, &date);
    return "赛季结束：" + std::to_string(date.tm_year + 1900) + "/" + std::to_string(date.tm_mon + 1) + "/" +
           std::to_string(date.tm_mday);
}

// Needs the buttons in place first, since a line is made only for a button that exists; the rest
// stay null.
void UIfightmainpage::BuildCountdownTexts() {
    gp_time = time_line(mGrowplan_btn, "gp_time");
    FP_text = time_line(mFirstPayPage_btn, "FP_text");
    lg_time_text = time_line(mNewLeigou_btn, "lg_time_text");
    lc_time_text = time_line(mNewLeichong_btn, "lc_time_text");
    buy_active_time = time_line(btn_buy_active, "buy_active_time");
    leijiPay_btn_text = time_line(leijiPay_btn, "leijiPay_btn_text");
    turntable_text = time_line(turntable_btn, "turntable_text");
    ad_btn_text = time_line(ad_btn, "ad_btn_text");
    engine::GameObject* root = game_object();
    if (dashiBtn) {
        // This label has no band, so it stays visible even while empty. The two objects below it
        // are bare markers that showTime turns on and off.
        dashiTime = kit::label(dashiBtn->game_object(), "dashiTime", "", {280, 36}, {0, -70}, kit::kSmallSize, false);
        dashiTime->set_color(kit::palette::kInk);
        kaiqiobj = widgets::rect(dashiBtn->game_object(), "kaiqiobj", {1, 1});
        jiesuobj = widgets::rect(dashiBtn->game_object(), "jiesuobj", {1, 1});
        kaiqiobj->set_active(false);
        jiesuobj->set_active(false);
    }
    (void)root;
}

namespace {

// Starts (or restarts) an update at once and then every second.
template <typename F>
void restart(UIfightmainpage& lobby, const char* name, F fn) {
    // Cancelling first keeps one timer to a name. Two under "Ontime" would take two seconds off
    // the clock each second.
    lobby.cancel_invoke(name);
    lobby.invoke_repeating(name, 0, 1, fn);
}

}  // namespace

// Brings the timers back from the values kept in the members, for buttons that are showing, and
// asks the server for fresh state. A zero in c_a_t or in an end time means it is not known yet,
// and that timer is left to the method that receives the value. Before login nothing happens.
void UIfightmainpage::StartCountdowns() {
    if (!UILogin::LoginCmpt) return;
    if (shown(mGrowplan_btn)) {
        Servers::SendMsg<growthplan_state_req>();
        Servers::SendMsg<first_pay_state_req>();
        // The window counts from the account's creation, known once the growth plan has said it.
        if (c_a_t > 0) restart(*this, "GrowthPlanTime", [this] { UpdateGrowthPlanTime(); });
    }
    if (shown(ad_btn)) {
        restart(*this, "Ad_Time", [this] { UpdateAdTime(); });
        Servers::SendMsg<ad_task_datalist_req>();
    }
    // An end-time window runs once its page has received the end time.
    if (shown(leijiPay_btn)) {
        Servers::SendMsg<cumulative_state_req>();
        if (cumelative_end > 0) restart(*this, "cumelative_time", [this] { UpdateEndWindow("cumelative_time"); });
    }
    if (shown(btn_buy_active) && buy_active_end > 0)
        restart(*this, "activity_time_reset", [this] { UpdateEndWindow("activity_time_reset"); });
    if (shown(turntable_btn) && turntable_end > 0)
        restart(*this, "turntable_time", [this] { UpdateEndWindow("turntable_time"); });
    if ((shown(mNewLeichong_btn) || shown(mNewLeigou_btn)) && c_a_t > 0)
        restart(*this, "r_activities", [this] { UpdateResidentActivities(); });
    // Replays the last total and status, which showTime keeps even when it was called with the
    // lobby hidden.
    showTime(dashiTimeTotal, dashiTimeStauts);
}

// One creation time drives both the ten-day growth plan and the two new-player weeks, so both
// timers start over.
void UIfightmainpage::Star_GrowthPlanTime(int64_t created) {
    c_a_t = created;
    restart(*this, "GrowthPlanTime", [this] { UpdateGrowthPlanTime(); });
    restart(*this, "r_activities", [this] { UpdateResidentActivities(); });
}

void UIfightmainpage::start_Ad_task() { restart(*this, "Ad_Time", [this] { UpdateAdTime(); }); }

void UIfightmainpage::start_leiji(uint64_t end) {
    // Stored before the restart because the update reads the member, not the parameter;
    // start_turntable follows the same order.
    cumelative_end = end;
    restart(*this, "cumelative_time", [this] { UpdateEndWindow("cumelative_time"); });
}

void UIfightmainpage::start_turntable(uint64_t end) {
    turntable_end = end;
    restart(*this, "turntable_time", [this] { UpdateEndWindow("turntable_time"); });
}

// An end time already past starts no timer and hides both buttons that depend on this window.
void UIfightmainpage::get_activity_time(uint64_t end) {
    buy_active_end = end;
    if (now() < int64_t(std::min<uint64_t>(end, INT64_MAX))) {
        show(btn_buy_active, true);
        restart(*this, "activity_time_reset", [this] { UpdateEndWindow("activity_time_reset"); });
    } else {
        engine::Log::info("累购 关闭 ", end, " ", now());
        show(leijiPay_btn, false);
        show(btn_buy_active, false);
    }
}

void UIfightmainpage::Resident_activities() { restart(*this, "r_activities", [this] { UpdateResidentActivities(); }); }

// The name is both the timer's key and the choice of window, so it must match the string given to
// restart. Any name other than the two compared here is treated as the turntable.
void UIfightmainpage::UpdateEndWindow(const char* name) {
    const std::string_view n = name;
    const uint64_t end = n == "activity_time_reset" ? buy_active_end : n == "cumelative_time" ? cumelative_end : turntable_end;
    engine::ui::Button* button = n == "activity_time_reset" ? btn_buy_active : n == "cumelative_time" ? leijiPay_btn : turntable_btn;
    const int64_t left = int64_t(std::min<uint64_t>(end, INT64_MAX)) - now();
    // The window closes at exactly zero, and the timer cancels itself.
    if (left <= 0) {
        cancel_invoke(name);
        show(button, false);
        if (n == "activity_time_reset") show(leijiPay_btn, false);
        return;
    }
    const std::string text = ClockText(left);
    // This window writes its time on two buttons, just as its closing above hides both.
    if (n == "activity_time_reset") {
        write(buy_active_time, text);
        write(leijiPay_btn_text, text);
    } else {
        write(n == "cumelative_time" ? leijiPay_btn_text : turntable_text, text);
    }
}

void UIfightmainpage::UpdateAdTime() {
    const int64_t t = now();
    // Time left to the next UTC midnight. For t = 100000 the day began at 86400, so 172800 -
    // 100000 = 72800 is left, shown as "20:13:20". The result is never below one second, so this
    // timer has no end of its own.
    write(ad_btn_text, ClockText(t / kDay * kDay + kDay - t));
}

void UIfightmainpage::UpdateGrowthPlanTime() {
    // Signed and clamped: a device clock a little behind the creation time is a new account, not one
    // whose window closed long ago.
    const int64_t elapsed = std::max<int64_t>(now() - c_a_t, 0);
    // At 864000 seconds the window is already closed; one second earlier the text is "0:0:1".
    if (elapsed >= kGrowthPlanWindow) {
        show(mGrowplan_btn, false);
        show(mFirstPayPage_btn, false);
        cancel_invoke("GrowthPlanTime");
        engine::Log::info("大于十天");
        return;
    }
    const std::string text = DayText(kGrowthPlanWindow - elapsed);
    write(gp_time, text);
    write(FP_text, text);
    // Either button being hidden is enough to show both again, so the pair stays together while
    // the window is open.
    if (!(shown(mGrowplan_btn) && shown(mFirstPayPage_btn))) {
        show(mGrowplan_btn, true);
        show(mFirstPayPage_btn, true);
    }
}

void UIfightmainpage::UpdateResidentActivities() {
    const int64_t elapsed = std::max<int64_t>(now() - c_a_t, 0);
    // The boundary belongs to the first week: at 604800 seconds the text is "0:0:0", and one
    // second later the second button takes over with 604799 left, 6 days 23 hours.
    if (elapsed <= kFirstWeek) {
        write(lg_time_text, DayText(kFirstWeek - elapsed));
        show(mNewLeigou_btn, true);
        show(mNewLeichong_btn, false);
    } else if (elapsed <= kSecondWeek) {
        write(lc_time_text, DayText(kSecondWeek - elapsed));
        show(mNewLeichong_btn, true);
        show(mNewLeigou_btn, false);
    } else {
        // Past 1209600 seconds neither button has a window left, so both are hidden and the timer
        // stops.
        show(mNewLeigou_btn, false);
        show(mNewLeichong_btn, false);
        cancel_invoke("r_activities");
        engine::Log::info("r_activities: both new-player windows have closed");
    }
}

void UIfightmainpage::showTime(int64_t total, int status) {
    // Kept before the test for a hidden lobby, so that StartCountdowns can replay them when it is
    // shown.
    dashiTimeTotal = total;
    dashiTimeStauts = status;
    if (!game_object()->active_in_hierarchy()) return;
    total = std::max<int64_t>(total, 0);
    // Split into the fields UpdateOntime counts down: 3725 becomes 1, 2 and 5. The hour is clamped
    // to fit an int.
    mHour = int(std::min<int64_t>(total / 3600, INT32_MAX));
    mMin = int(total % 3600 / 60);
    mS = int(total % 60);
    auto set = [](engine::GameObject* o, bool on) {
        if (o) o->set_active(on);
    };
    // 0 and 1 both run the clock and differ in which marker is on. 2 and 3 turn both markers off
    // and put a fixed sentence in its place. Other values leave the display as it is.
    switch (status) {
        case 0:
            set(kaiqiobj, false);
            set(jiesuobj, true);
            restart(*this, "Ontime", [this] { UpdateOntime(); });
            break;
        case 1:
            set(kaiqiobj, true);
            set(jiesuobj, false);
            restart(*this, "Ontime", [this] { UpdateOntime(); });
            break;
        case 2:
            set(kaiqiobj, false);
            set(jiesuobj, false);
            write(dashiTime, "今天没有比赛");
            break;
        case 3:
            set(kaiqiobj, false);
            set(jiesuobj, false);
            write(dashiTime, "今日比赛已结束");
            break;
        default: break;
    }
}

void UIfightmainpage::UpdateOntime() {
    // Tested before anything is taken off, so the hour can't drop below zero: when the borrow
    // below reaches it, minutes and seconds are both zero and the hour is at least 1.
    if (mHour == 0 && mMin == 0 && mS == 0) {
        cancel_invoke("Ontime");
        return;
    }
    if (mS > 0) {
        --mS;
    } else {
        // Borrows like a clock: 1:00:00 becomes 0:59:59, which MasterText writes as "59:59".
        mS = 59;
        if (mMin > 0) {
            --mMin;
        } else {
            mMin = 59;
            --mHour;
        }
    }
    write(dashiTime, MasterText(mHour, mMin, mS));
}
