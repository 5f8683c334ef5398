/*
 * Runs a growth plan that lasts a fixed window from the account's creation, with tasks split over
 * day tabs and a points bar with four milestones. Login_Init sorts the task table by day, installs
 * the answer handlers and asks for the state; OnProgress stores the answer in res, and the drawing
 * code reads its counters and claimed bits from there. Claims from rows, milestones and day chests
 * go out as the same message. A successful claim shows its rewards and asks for the state again,
 * which redraws the page. Login_Init needs the widgets that awake builds.
 */
#include "progression/GrowthplanPage.h"

#include <algorithm>

#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/app/Util.h"
#include "core/data/HeroSD.h"
#include "core/data/TboxSD.h"
#include "core/net/NetSession.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "progression/RecRewards.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/FlyCoinKey.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;

namespace {

// The claimed flags are packed one bit per task id: with prosess 0b1010, ids 1 and 3 are claimed.
// The modulo keeps the shift below 64, where a larger one would be undefined, so the ids in use
// have to differ modulo 64.
bool claimed_bit(uint64_t prosess, uint32_t id) { return ((prosess >> (id % 64)) & 1u) != 0; }

// The row icon of a reward type; empty (logged) for another type.
progress::SpriteRef reward_icon(GameObject* any, int rt) {
    switch (rt) {
        case 1: return progress::picture(any, kit::icon_path("coin"));
        case 2: return progress::picture(any, kit::icon_path("gem"));
        // Types 3 to 6 map to card qualities 1 to 4, so type 5 asks for quality 3.
        case 3: case 4: case 5: case 6: return progress::quality_cards(any, rt - 2);
        case 7: return progress::picture(any, kit::icon_path("hero"));
        case 9: return progress::picture(any, "ui/rewards/points");
        default: Log::error("GrowthplanPage: no icon for reward type ", rt); return nullptr;
    }
}

// A missing entry reads as 0, which is no reward type, so a short table row can't cause a read
// past the end.
int at(const std::vector<int32_t>& v, size_t i) { return i < v.size() ? v[i] : 0; }

// Takes null and leaves an object alone when it is already in the wanted state, so the frequent
// redraws don't switch objects needlessly.
void shown(GameObject* o, bool on) {
    if (o && o->active_self() != on) o->set_active(on);
}

}  // namespace

// ---- a row ----

void GrowthPlan_group::Build() {
    kit::ListRow row = kit::list_row(game_object(), "row", {940, 170}, {}, "");
    mTitle = row.title;
    if (auto* r = mTitle->game_object()->get_component<engine::ui::RectTransform>()) {
        r->set_size_delta({560, 70});
        r->set_anchored_position({-170, 35});
    }
    // SetData writes a title that is already translated and carries numbers, so the label's own
    // language component is turned off.
    if (ModifyLanguage* lg = ModifyLanguage::get(mTitle->game_object())) lg->set_enabled(false);
    row.detail->game_object()->set_active(false);
    icon1 = widgets::image(row.root, "icon1", {60, 60}, {-400, -35});
    count1 = kit::label(row.root, "count1", "", {130, 50}, {-300, -35}, kit::kSmallSize, false);
    icon2 = widgets::image(row.root, "icon2", {60, 60}, {-180, -35});
    count2 = kit::label(row.root, "count2", "", {130, 50}, {-80, -35}, kit::kSmallSize, false);
    for (engine::ui::Text* t : {count1, count2}) t->set_color(kit::palette::kInk);
    rec_btn = kit::labelled_button(row.root, "rec_btn", "领取", {190, 96}, {350, 0}, kit::Tone::Reward);
    redPoint = kit::red_point(rec_btn.button->game_object(), "redPoint", 32);
    rec_btn.button->on_click().add_listener([this] {
        // Remembers the row for get_rewards, which starts the flying points from this button.
        // Index is the row's place in groups, not its place on screen, so it stays right after the
        // rows are reordered.
        onclick_near = Index;
        Rec_rewards req;
        req.task_id = task_id;
        Servers::SendMsg(req);
    });
}

// Returns the progress and the target as a pair. The counter is cut to the target, so 7 of 5
// becomes 5/5 and equality is enough to tell that a task is done. A negative target becomes 0, and
// an unknown type counts 0, so such a task is complete only when its target is 0.
std::pair<uint32_t, uint32_t> GrowthPlan_group::Progress(const NovicetaskSD_Record& task, const get_data_list& r) {
    const uint32_t target = uint32_t(std::max(task.count, 0));
    uint32_t counter = 0;
    switch (task.type) {
        case 1: counter = uint32_t(UILogin::loginRes.logindays); break;
        case 2: counter = r.hero_lvl_count; break;
        case 3: counter = r.mg_tbox_count; break;
        case 4: counter = r.srh_tbox_count; break;
        case 5: counter = r.hl_tbox_count; break;
        case 6: counter = uint32_t(std::max<int64_t>(Playerdata::Exp, 0)); break;
        case 9: counter = r.crit; break;
        case 11: counter = r.pve_max_round; break;
        case 12: counter = r.c_send_pve_count; break;
        case 13: counter = r.ra_pvp_count; break;
        case 14: counter = r.best_hero_count; break;
        case 15: {
            // For this type, count selects which flag to read and isn't a target; the task is
            // shown as 0/1 or 1/1.
            const uint32_t flag = task.count == 43 ? r.use_ym_hero : task.count == 39 ? r.use_fl_hero : 0;
            return {flag != 0 ? 1u : 0u, 1u};
        }
        case 16: counter = r.had_hero_count; break;
        case 17: counter = r.task_cmpt_count; break;
        case 18: counter = r.gp_jf_count; break;
        default: break;
    }
    return {std::min(counter, target), target};
}

// Tells whether a task's condition is met, whatever its claimed state; CheckRedPoint tests the
// claimed bit separately. Type 15 is read straight from its flag because its count is a selector.
bool GrowthPlan_group::ChecCmpt(const NovicetaskSD_Record& task, const get_data_list& r) {
    if (task.type == 15) return (task.count == 43 ? r.use_ym_hero : task.count == 39 ? r.use_fl_hero : 0) == 1;
    const auto [c, a] = Progress(task, r);
    return c >= a;
}

void GrowthPlan_group::SetData(const NovicetaskSD_Record& task, const get_data_list& r, int index, bool claimed) {
    shown(rec_btn.button->game_object(), !claimed);
    Index = index;
    const auto [c, a] = Progress(task, r);
    // Equality suffices because Progress never returns more than the target. The grey button and
    // the red point both follow this one value, so they can't disagree.
    const bool claimable = !claimed && c == a;
    progress::grey(rec_btn.background, !claimable);
    redPoint.show(claimable);
    mTitle->set_text(LocalLanguage::L(task.desc) + "(" + std::to_string(c) + "/" + std::to_string(a) + ")");
    count1->set_text("X" + std::to_string(at(task.rc, 0)));
    count2->set_text("X" + std::to_string(at(task.rc, 1)));
    icon1->set_sprite(reward_icon(game_object(), at(task.rt, 0)));
    // The size is tested first because asking for the icon of a missing second reward would log an
    // error for type 0.
    icon2->set_sprite(task.rt.size() > 1 ? reward_icon(game_object(), at(task.rt, 1)) : nullptr);
    shown(icon2->game_object(), task.rt.size() > 1);
    shown(count2->game_object(), task.rc.size() > 1);
    task_id = uint32_t(std::max(task.id, 0));
}

// ---- the page ----

bool GrowthplanPage::DayOpen(int day, uint64_t now, uint64_t created) {
    const int64_t passed = std::max<int64_t>(int64_t(now) - int64_t(created), 0);
    return int64_t(day - 1) * 86400 < passed;
}

bool GrowthplanPage::OpenDaysOnclick(int day) const { return DayOpen(day, Util::GetUTCTimeStamp(), c_a_t); }

// Turns points into a bar fraction so that the fill meets the milestone icons, which awake spaces
// 0.22 apart: 90 points give 0.22, 170 give 0.44 and 250 give 0.66. Each factor applies to the
// whole of p, not to the part above the last limit. From 330 on the bar is full, past the fourth
// icon at 0.88. The factors and the 0.22 in awake have to change together.
float GrowthplanPage::BarValue(uint32_t p) {
    if (p <= 90) return float(p) * 0.0024444445f;
    if (p <= 170) return float(p) * 0.0025882353f;
    if (p <= 250) return float(p) * 0.00264f;
    if (p < 330) return float(p) * 0.0026666666f;
    return 1;
}

// Shows days and hours while at least a day is left, otherwise hours, minutes and seconds. 93600
// seconds read as 1 day 2 hours, and 3725 as 1 hour 2 minutes 5 seconds. Negative time is shown as
// 0.
std::string GrowthplanPage::TimeText(int64_t left) {
    left = std::max<int64_t>(left, 0);
    const int64_t days = left / 86400, hours = (left % 86400) / 3600;
    if (days >= 1)
        return LocalLanguage::L("活动剩余时间：") + " " + std::to_string(days) + " " + LocalLanguage::L("天") + " " +
               std::to_string(hours) + " " + LocalLanguage::L("小时");
    // No day is left here, so hours holds all the full hours and taking them off leaves less than
    // 3600 seconds.
    const int64_t minutes = (left - hours * 3600) / 60, seconds = left % 60;
    // Each word translated on its own: the numbers keep the whole text out of the translation table.
    return LocalLanguage::L("活动剩余时间：") + " " + std::to_string(hours) + " " + LocalLanguage::L("小时") + " " +
           std::to_string(minutes) + " " + LocalLanguage::L("分钟") + " " + std::to_string(seconds) + " " +
           LocalLanguage::L("秒");
}

void GrowthplanPage::awake() {
    engine::SingleInstance<GrowthplanPage>::awake();
    GameObject* root = game_object();
    kit::make_popup(root, 32);
    mPanel = kit::panel(root, "panel", "成长基金", {1020, 1600}, {0, -20}, {.close_hides = false});
    mClose_btn = mPanel.close;
    mClose_btn->on_click().add_listener([this] {
        AudioMgr::Click();
        page::hide(this);
    });
    GameObject* c = mPanel.content;
    mAcitveTime = kit::label(c, "mAcitveTime", "", {900, 50}, {0, 680}, kit::kSmallSize, false);
    mAcitveTime->set_color(kit::palette::kSoil);
    // The points and the four milestones along the bar.
    widgets::image(c, "jifen", {70, 70}, {-440, 480})->set_sprite(progress::picture(root, "ui/rewards/points"));
    mJF_count = kit::label(c, "mJF_count", "0", {120, 50}, {-440, 420}, kit::kSmallSize, false);
    mJF_count->set_color(kit::palette::kInk);
    mSlider = kit::progress_bar(c, "mSlider", {780, 36}, {50, 480}, false);
    for (size_t i = 0; i < kMilestones; ++i) {
        // The bar is 780 wide and centred on 50, so its left edge is at 50 - 390 = -340. The first
        // icon sits 0.22 of the width along, at -168.4, and the fourth 0.88 along, at 346.4.
        const float x = 50 - 390 + 780.0f * float(i + 1) * 0.22f;
        engine::ui::Image* tap = widgets::image(c, "Rewards" + std::to_string(i), {150, 150}, {x, 580});
        tap->set_sprite(progress::picture(root, "ui/common/frame"));
        Rewards[i] = tap->game_object()->add_component<engine::ui::Button>();
        Rewards[i]->set_target_graphic(tap);
        Rewards[i]->on_click().add_listener([i] {
            Rec_rewards req;
            // The milestones' task ids are taken to be 1 to 4 in table order; Set_List_data reads
            // their claimed bits by the same rule.
            req.task_id = uint32_t(i + 1);
            Servers::SendMsg(req);
        });
        four_re[i] = widgets::image(tap->game_object(), "four_re", {80, 80}, {0, 15});
        re_count[i] = kit::label(tap->game_object(), "re_count", "", {140, 40}, {0, -50}, kit::kLeastSize + 4, false);
        re_count[i]->set_color(kit::palette::kInk);
        tBoxPoint[i] = widgets::image(tap->game_object(), "tBoxPoint", {100, 100}, {0, 10})->game_object();
        tBoxPoint[i]->get_component<engine::ui::Image>()->set_sprite(progress::picture(root, kit::icon_path("chest")));
        tHeroPoint[i] = widgets::image(tap->game_object(), "tHeroPoint", {100, 100}, {0, 10})->game_object();
        tAllright_rec[i] = widgets::image(tap->game_object(), "tAllright_rec", {70, 70}, {45, 45})->game_object();
        tAllright_rec[i]->get_component<engine::ui::Image>()->set_sprite(progress::picture(root, kit::icon_path("done")));
        for (GameObject* o : {tBoxPoint[i], tHeroPoint[i], tAllright_rec[i]}) o->set_active(false);
    }
    // The day tabs.
    std::vector<std::string> labels;
    for (int d = 1; d <= kDays; ++d) labels.push_back("第" + std::to_string(d) + "天");
    btns = kit::tab_strip(c, "btns", labels, {980, 100}, {0, 340});
    for (int i = 0; i < kDays; ++i) {
        btns_redPoint[size_t(i)] = kit::red_point(btns.tabs[size_t(i)]->game_object(), "redPoint", 30);
        btns.tabs[size_t(i)]->on_value_changed().add_listener([this, i](bool on) {
            // Selecting a tab from code fires this listener again. The flag marks those calls so
            // that they don't start another page change.
            if (drawing_) return;
            if (OpenDaysOnclick(i + 1)) {
                // The tab being switched off arrives here too, with on false, and ToggleOnclick
                // ignores it.
                ToggleOnclick(on, i, true);
            } else if (on) {
                progress::grey(btns.tabs[size_t(i)]->game_object()->get_component<engine::ui::Image>(), true);
                progress::toast("暂未开启");
                drawing_ = true;
                // A closed day is refused by selecting the former tab again; cur_page_index still
                // holds it, because ToggleOnclick hasn't run for the new one.
                btns.select(cur_page_index);
                drawing_ = false;
                ToggleOnclick(true, cur_page_index, true);
            }
        });
    }
    // The day chest with the day's claimed tasks.
    engine::ui::Image* top = widgets::image(c, "mTopProcessPage", {940, 170}, {0, 190});
    top->set_sprite(progress::picture(root, kit::pictures::kRow));
    mTopProcessPage = top->game_object()->add_component<engine::ui::Button>();
    mTopProcessPage->set_target_graphic(top);
    mTopProcessPage->on_click().add_listener([this] {
        // Index 0 of day_data belongs to the milestones, so the tab index is shifted by one. The
        // first record of a day is its chest, and the rows use the records after it.
        const auto& list = day_data[size_t(cur_page_index + 1)];
        if (list.empty()) return;
        Rec_rewards req;
        req.task_id = uint32_t(std::max(list[0]->id, 0));
        Servers::SendMsg(req);
    });
    pTbox_point = widgets::image(top->game_object(), "pTbox_point", {120, 120}, {-380, 0})->game_object();
    pTbox_point->get_component<engine::ui::Image>()->set_sprite(progress::picture(root, kit::icon_path("chest")));
    kit::label(top->game_object(), "chest_label", "完成当日任务领取宝箱", {560, 50}, {60, 35}, kit::kSmallSize)
        ->set_color(kit::palette::kInk);
    pSlider = kit::progress_bar(top->game_object(), "pSlider", {560, 40}, {60, -30});
    for (size_t k = 0; k < kRows; ++k) {
        GameObject* row = widgets::rect(c, "group" + std::to_string(k), {940, 170}, {0, 0.0f - 185.0f * float(k)});
        groups[k] = row->add_component<GrowthPlan_group>();
        groups[k]->Build();
        row->set_active(false);
        row_order_.push_back(k);
    }
}

// Sorts the task table into day_data: day 0 holds the milestones, 1 to kDays the tabs. The lists
// are cleared first, so a repeated call doesn't double them. They keep pointers into the table's
// records, so that table must stay loaded and its records must not move while the page uses them.
void GrowthplanPage::Login_Init() {
    for (auto& d : day_data) d.clear();
    if (NovicetaskSD* table = NovicetaskSD::inst)
        for (const auto& r : table->records) {
            if (r.day < 0 || r.day > kDays) {
                Log::error("GrowthplanPage: task ", r.id, " of day ", r.day, " left out");
                continue;
            }
            day_data[size_t(r.day)].push_back(&r);
        }
    Slider_Init();
    NetSession::On<get_data_list>([](NetSession*, const get_data_list& answer) {
        if (inst) inst->OnProgress(answer);
    });
    NetSession::On<Rec_rewards::res>([](NetSession*, const Rec_rewards::res& answer) {
        if (inst) inst->OnClaim(answer);
    });
    // Sent last, when the lists are filled and the handlers for the answer are in place.
    Servers::SendMsg<growthplan_state_req>();
}

// Draws the four milestone rewards from the day 0 records. Types 1 and 2 show an icon with a
// count, 7 a hero and 8 a chest; for these two rc is an id and not an amount. A missing record
// reads as type 0 and hides all four widgets.
void GrowthplanPage::Slider_Init() {
    for (size_t i = 0; i < kMilestones; ++i) {
        const NovicetaskSD_Record* r = i < day_data[0].size() ? day_data[0][i] : nullptr;
        const int rt = r ? at(r->rt, 0) : 0, rc = r ? at(r->rc, 0) : 0;
        const bool resource = rt == 1 || rt == 2;
        shown(four_re[i]->game_object(), resource);
        shown(re_count[i]->game_object(), resource);
        shown(tBoxPoint[i], rt == 8);
        shown(tHeroPoint[i], rt == 7);
        if (resource) {
            four_re[i]->set_sprite(reward_icon(game_object(), rt));
            re_count[i]->set_text("X" + std::to_string(rc));
        } else if (rt == 7) {
            const HeroSD_Record* hero = HeroSD::inst ? HeroSD::inst->find(rc) : nullptr;
            if (!hero) Log::error("GrowthplanPage: no hero ", rc, " for a milestone");
            // An unknown hero is logged and gets the general hero icon, so the milestone doesn't
            // stay blank.
            tHeroPoint[i]->get_component<engine::ui::Image>()->set_sprite(
                hero ? progress::picture(game_object(), hero->icon) : progress::picture(game_object(), kit::icon_path("hero")));
        } else if (rt == 8 && !(TboxSD::inst && TboxSD::inst->find(rc))) {
            Log::error("GrowthplanPage: no chest ", rc, " for a milestone");
        }
    }
}

// A refused answer leaves the stored state and the page as they were. Otherwise res is stored
// first, since the drawing steps read it, and SetTime has to run before the tabs and red points,
// because it sets the creation time from which they work out the open days.
void GrowthplanPage::OnProgress(const get_data_list& answer) {
    if (answer.error == 1) MessageAlert::Show("时间已过期");
    if (answer.error != 0) return;
    res = answer;
    mHasRes = true;
    Set_List_data();
    SetTime();
    Set_btns_stat();
    CheckRedPoint();
    if (progress::Lobby* lobby = progress::lobby.get()) lobby->growth_countdown(c_a_t);
}

void GrowthplanPage::Set_List_data() {
    const uint32_t p = res.gp_jf_count;
    mJF_count->set_text(std::to_string(p));
    mSlider.set_fraction(BarValue(p));
    for (size_t i = 0; i < kMilestones; ++i) shown(tAllright_rec[i], ((res.prosess >> (i + 1)) & 1u) != 0);
    // Redraws the current day without reordering, so a refresh after a claim doesn't move the rows
    // while the player is looking at them.
    ToggleOnclick(true, cur_page_index, false);
}

void GrowthplanPage::SetTime() {
    c_a_t = res.create_account_t;
    const uint64_t now = Util::GetUTCTimeStamp();
    progress::Lobby* lobby = progress::lobby.get();
    // The times are unsigned: if the clock is behind the creation time, the subtraction would wrap
    // to a huge number and end the plan. The first test catches that case and treats the plan as
    // running.
    if (now < c_a_t || now - c_a_t < kWindow) {
        if (lobby) lobby->growth_buttons(true);
        invoke_repeating("cutdown_time", 0, 1, [this] { cutdown_time(); });
    } else {
        if (lobby) lobby->growth_buttons(false);
        page::hide(this);
        cancel_invoke("cutdown_time");
        Log::info("GrowthplanPage: the plan ended ", now - c_a_t, " s after the account was made");
    }
}

// Runs once a second. When the window is over it stops its own timer, takes the lobby buttons away
// and hides the page, so an open page closes without a new answer from the server.
void GrowthplanPage::cutdown_time() {
    const uint64_t now = Util::GetUTCTimeStamp();
    // Here too the comparison comes before the unsigned subtraction, to keep it from wrapping.
    if (now > c_a_t && now - c_a_t >= kWindow) {
        cancel_invoke("cutdown_time");
        if (progress::Lobby* lobby = progress::lobby.get()) lobby->growth_buttons(false);
        page::hide(this);
        return;
    }
    mAcitveTime->set_text(TimeText(int64_t(c_a_t + kWindow) - int64_t(now)));
}

void GrowthplanPage::Set_btns_stat() {
    for (int i = 0; i < kDays; ++i)
        progress::grey(btns.tabs[size_t(i)]->game_object()->get_component<engine::ui::Image>(), !OpenDaysOnclick(i + 1));
}

// Makes day tab i, counted from 0, the current one and draws its tasks. It serves both taps and
// calls from code, so it moves the tab strip itself when that shows another day. With reorder
// false the rows keep their present order.
void GrowthplanPage::ToggleOnclick(bool isOn, int i, bool reorder) {
    if (i < 0 || i >= kDays) return;
    if (!isOn) return;
    cur_page_index = i;
    if (btns.selected() != i) {
        // The listener has to be silenced during the select, or it would call back into this
        // method.
        drawing_ = true;
        btns.select(i);
        drawing_ = false;
    }
    ChangePaper(day_data[size_t(i + 1)], reorder);
}

// Fills the rows from the day's records, counts the claimed ones for the chest bar and places the
// rows. Nothing is drawn until the login is complete.
void GrowthplanPage::ChangePaper(const std::vector<const NovicetaskSD_Record*>& list, bool reorder) {
    if (!UILogin::LoginCmpt) return;
    // A short list leaves the rows it has no task for hidden.
    size_t claimed = 0, tasks = 0;
    for (size_t k = 0; k < kRows; ++k) {
        // Record 0 is the day's chest, so row k shows record k + 1. With four records, rows 0 to 2
        // are filled and the others hidden.
        const NovicetaskSD_Record* task = k + 1 < list.size() ? list[k + 1] : nullptr;
        shown(groups[k]->game_object(), task != nullptr);
        if (!task) continue;
        ++tasks;
        const bool done = claimed_bit(res.prosess, uint32_t(std::max(task->id, 0)));
        if (done) ++claimed;
        groups[k]->SetData(*task, res, int(k), done);
    }
    // A day without records counts as claimed, which hides the chest icon and keeps list[0] from
    // being read.
    const bool chest_claimed = list.empty() || claimed_bit(res.prosess, uint32_t(std::max(list[0]->id, 0)));
    shown(pTbox_point, !chest_claimed);
    pSlider.set(int64_t(claimed), int64_t(tasks));
    // Rows in position order; a player's choice of day puts the claimed ones last.
    std::vector<size_t> order(kRows);
    for (size_t k = 0; k < kRows; ++k) order[k] = k;
    // The partition is stable, so both groups keep their table order: with rows 0 and 2 of five
    // claimed, the order becomes 1, 3, 4, 0, 2. Rows without a task are tested first, as they have
    // no id to look up.
    if (reorder)
        std::stable_partition(order.begin(), order.end(), [&](size_t k) {
            const NovicetaskSD_Record* task = k + 1 < list.size() ? list[k + 1] : nullptr;
            return !task || !claimed_bit(res.prosess, uint32_t(std::max(task->id, 0)));
        });
    // The order is kept for later refreshes, which place the rows by it even when a claim has
    // changed since.
    if (reorder) row_order_ = order;
    // The row at position pos goes to y -185 * pos, so the third one lands at -370. The groups
    // array itself isn't sorted, which keeps a row's Index valid.
    for (size_t pos = 0; pos < row_order_.size(); ++pos)
        if (auto* r = groups[row_order_[pos]]->game_object()->get_component<engine::ui::RectTransform>())
            r->set_anchored_position({0, 0.0f - 185.0f * float(pos)});
}

// Marks the open days that have a task ready to claim. The first such task lights the day's point
// and ends the search. The lobby's point is only switched on here; OnClaim switches it off.
void GrowthplanPage::CheckRedPoint() {
    progress::Lobby* lobby = progress::lobby.get();
    for (int d = 1; d <= kDays; ++d) {
        kit::RedPoint& point = btns_redPoint[size_t(d - 1)];
        if (!OpenDaysOnclick(d)) {
            point.show(false);
            continue;
        }
        const auto& list = day_data[size_t(d)];
        // Starts at 1 because record 0 is the chest and not a task.
        for (size_t k = 1; k < list.size(); ++k) {
            const NovicetaskSD_Record* task = list[k];
            if (!claimed_bit(res.prosess, uint32_t(std::max(task->id, 0))) && GrowthPlan_group::ChecCmpt(*task, res)) {
                point.show(true);
                if (lobby) lobby->growth_red_point(true);
                break;
            }
            point.show(false);
        }
    }
}

// Handles the answer to a claim. Coins and keys are set to the totals the server sent, not raised
// by the reward, so the display can't drift from the server's count.
void GrowthplanPage::OnClaim(const Rec_rewards::res& answer) {
    static constexpr const char* kRefusals[] = {"条件未达成", "奖励已领取", "找不到奖励列表"};
    if (answer.error >= 1 && answer.error <= 3) progress::toast(kRefusals[answer.error - 1]);
    if (answer.error != 0) return;
    get_rewards(answer);
    progress::set_coins(answer.coin);
    progress::set_keys(answer.diamond);
    // Cleared before the new state is requested; if another task is still claimable, CheckRedPoint
    // lights it again when that answer comes.
    if (progress::Lobby* lobby = progress::lobby.get()) lobby->growth_red_point(false);
    Servers::SendMsg<growthplan_state_req>();
}

// Shows up to two granted rewards. The second is wrapped in a function first, because when it runs
// depends on the first: coins and keys hand it to the popup, while points and heroes run it at
// once.
void GrowthplanPage::get_rewards(const Rec_rewards::res& answer) {
    const size_t n = std::min(answer.rt.size(), answer.rc.size());
    if (n == 0) return;  // nothing granted to show
    // The index is clamped so that a value outside the rows still gives a valid button.
    GameObject* from = groups[size_t(std::clamp(GrowthPlan_group::onclick_near, 0, int(kRows) - 1))]->rec_btn.button->game_object();
    RecRewards* popup = RecRewards::inst;
    auto hero = [popup](uint32_t sid) {
        // The owned level when owned, one card more.
        const Protocal::hero_pd h = progress::owned_plus(sid, 1);
        // The popup may be absent, yet the hero is still merged into the player's data.
        if (popup) popup->Set(h, 1);
        progress::merge_hero(h);
    };
    std::function<void()> second = [] {};
    if (n == 2) {
        const uint32_t rt = answer.rt[1], rc = answer.rc[1];
        if (rt == 1) second = [popup, rc] { if (popup) popup->Set(popup->mCoinSprite, "金币", int(rc)); };
        else if (rt == 2) second = [popup, rc] { if (popup) popup->Set(popup->mKeySprite, "钻石", int(rc)); };
        else if (rt == 9) second = [from, rc] { FlyCoinKey::OpenFly(7, from, int(rc)); };
        else if (rt >= 3 && rt <= 7) second = [hero, rc] { hero(rc); };
    }
    const uint32_t rt = answer.rt[0], rc = answer.rc[0];
    if (rt == 1 || rt == 2) {
        if (popup) popup->Set(rt == 1 ? popup->mCoinSprite : popup->mKeySprite, rt == 1 ? "金币" : "钻石", int(rc), second);
    } else if (rt == 9) {
        second();
        FlyCoinKey::OpenFly(7, from, int(rc));
    } else if (rt >= 3 && rt <= 7) {
        second();
        hero(rc);
    }
}

void GrowthplanPage::SetPos(bool move) {
    // Does nothing on a hidden page, so no request is sent for one.
    if (!page::shown(this)) return;
    // Moving the page doesn't disable it, so on_enable won't run to refresh it; the state is asked
    // for here.
    if (move) Servers::SendMsg<growthplan_state_req>();
    game_object()->set_local_position({0, 0, move ? -4000.0f : -991.0f});
}

void GrowthplanPage::on_enable() {
    cur_page_index = 0;
    // Opening starts on the first day and draws it from the state already held; the request below
    // brings the fresh one, which redraws it.
    ToggleOnclick(true, 0, true);
    invoke_repeating("cutdown_time", 0, 1, [this] { cutdown_time(); });
    Servers::SendMsg<growthplan_state_req>();
}

// The timer is tied to the page being enabled; on_enable starts it again with an immediate first
// run.
void GrowthplanPage::on_disable() { cancel_invoke("cutdown_time"); }
