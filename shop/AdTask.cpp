/*
 * Fills the ad-task page from the table and keeps it in step with the server's answers. The
 * widgets made in awake must exist before Init can fill the milestones and build the rows;
 * enabling the page asks for the counters, and OnCounters turns the answer into texts, marks, row
 * order and red points. A tap only sends a claim. OnClaim shows the reward and asks for the
 * counters again, so claimed marks come from the server's answer, not from the tap. Claims and the
 * rewards_index bits share one numbering: 1 to 4 are milestones, 5 to 31 task rows.
 */
#include "shop/AdTask.h"

#include <algorithm>

#include "core/app/Servers.h"
#include "core/net/NetSession.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/FlyCoinKey.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;

namespace {

constexpr float kSliderWidth = 820;
constexpr float kRowStep = 150;

// The pointer leads into the table's own records, and rows keep it in mSd, so rows must be rebuilt
// when the table is reloaded.
const AdtaskSD::Record* row_by_id(int id) {
    if (!AdtaskSD::inst) return nullptr;
    for (const AdtaskSD::Record& r : AdtaskSD::inst->records)
        if (r.id == id) return &r;
    return nullptr;
}

// Slot 0 sits at y 225, slot 1 at 75, slot 2 at -75. A slot is a place on the page, not an index
// into groupDs.
engine::Vec2 row_position(size_t slot) { return {0, 225 - kRowStep * float(slot)}; }

}  // namespace

// Each piece adds to the value where its range starts: 30 stars give 0.215, 40 give 0.215 + 10 *
// 0.0115 = 0.33, and 70 give 0.66. Init places the milestones with the same function, so the bar's
// fill and the gifts agree.
float AdTask::SliderValue(uint32_t n) {
    if (n <= 30) return float(n) * 0.0071666669f;
    if (n <= 50) return 0.215f + float(n - 30) * 0.0115f;
    if (n <= 70) return 0.44f + float(n - 50) * 0.011f;
    if (n <= 89) return 0.66f + float(n - 70) * 0.01125f;
    return 1;
}

uint32_t AdTask::Counter(const ad_task_datalist& res, int type) {
    switch (type) {
        case 1: return res.re_task;
        case 2: return res.re_shop;
        case 3: return res.pvp_exp_add;
        case 4: return res.pvp_exp_notlose;
        case 5: return res.double_rewards;
        case 6: return res.tbox_jumptime;
        case 7: return res.pve_moretimes;
        case 8: return res.free_tbox;
        case 9: return res.rapvp_re_hero;
        case 11: return res.look_ad;
        default: return 0;
    }
}

// An unknown type gives an empty string, not null, so callers may test the first character
// directly.
const char* AdTask::RewardIcon(int type) {
    switch (type) {
        case 1: return "coin";
        case 2: return "gem";
        case 5: return "cards";
        case 8: return "chest";
        case 9: return "star";
        default: return "";
    }
}

void AdTask::send() { Servers::SendMsg<ad_task_datalist_req>(); }

void AdTask::awake() {
    engine::SingleInstance<AdTask>::awake();
    GameObject* root = game_object();
    widgets::ensure_canvas(root, 30);
    // The panel does not hide itself; the listener below plays the click and hides the page.
    mPanel = kit::panel(root, "panel", "广告任务", {1000, 1500}, {0, -40}, {.close_hides = false});
    mPanel.close->on_click().add_listener([] {
        AudioMgr::Click();
        page::hide(inst);
    });
    GameObject* content = mPanel.content;
    kit::Counter stars = kit::counter(content, "startsAllCount", "star", {260, 70}, {-340, 600});
    startsAllCount = stars.value;
    mSlider = kit::progress_bar(content, "mSlider", {kSliderWidth, 40}, {0, 420}, false);
    for (size_t i = 0; i < kMilestones; ++i) {
        Rewards[i] = kit::icon_button(content, "Rewards" + std::to_string(i), "gift", {110, 110}, {0, 520});
        // Claim ids start at 1, so button 0 claims id 1. The listener copies the id, as the loop
        // variable is gone by the time of a tap.
        const int id = int(i) + 1;
        Rewards[i].button->on_click().add_listener([id] {
            AudioMgr::Click();
            ad_task_rec req;
            req.id = uint32_t(id);
            Servers::SendMsg(req);
        });
        mRewardsCount[i] = kit::label(Rewards[i].button->game_object(), "count", "", {110, 36}, {0, -64}, kit::kSmallSize, false);
        mRewardsCount[i]->set_color(kit::palette::kInk);
        mSliderIndex[i] = kit::label(content, "mSliderIndex" + std::to_string(i), "", {110, 36}, {0, 370}, kit::kSmallSize, false);
        mSliderIndex[i]->set_color(kit::palette::kSoil);
        Re_mask[i] = kit::label(Rewards[i].button->game_object(), "Re_mask", "已领取", {130, 40}, {0, 0}, kit::kSmallSize);
        Re_mask[i]->set_color(kit::palette::kLeaf);
        Re_mask[i]->game_object()->set_active(false);
    }
    mRowsParent = widgets::rect(content, "rows", {940, 960}, {0, 0});
}

void AdTask::on_enable() { send(); }

void AdTask::Init() {
    // The handlers look up inst for each message and do not hold a page pointer, so an answer that
    // arrives without a page is dropped.
    NetSession::On<ad_task_datalist>([](NetSession*, const ad_task_datalist& res) {
        if (inst) inst->OnCounters(res);
    });
    NetSession::On<ad_task_rec::res>([](NetSession*, const ad_task_rec::res& res) {
        if (inst) inst->OnClaim(res);
    });
    // The milestones are the table's first four rows; a table with fewer leaves the others empty.
    const auto* records = AdtaskSD::inst ? &AdtaskSD::inst->records : nullptr;
    auto& resources = world().service<engine::Resources>();
    for (size_t i = 0; i < kMilestones; ++i) {
        const AdtaskSD::Record* r = records && i < records->size() ? &(*records)[i] : nullptr;
        // Without a button awake has not built this milestone, and its texts would be null too.
        if (!Rewards[i].button) continue;
        Rewards[i].button->game_object()->set_active(r != nullptr);
        mSliderIndex[i]->game_object()->set_active(r != nullptr);
        if (!r) continue;
        // Maps the slider's 0 to 1 onto -410 to 410 around the centre: a threshold of 30 lands at
        // -410 + 820 * 0.215 = -233.7. One of 90 would land at 410 and is held at 370.
        const float x = -kSliderWidth / 2 + kSliderWidth * SliderValue(uint32_t(std::max(r->count, 0)));
        // The last milestone sits inside the panel's edge.
        const float at = std::min(x, kSliderWidth / 2 - 40);
        Rewards[i].button->game_object()->get_component<engine::ui::RectTransform>()->set_anchored_position({at, 520});
        mSliderIndex[i]->game_object()->get_component<engine::ui::RectTransform>()->set_anchored_position({at, 370});
        mSliderIndex[i]->set_text("X" + std::to_string(r->count));
        const int type = r->rt.empty() ? 0 : r->rt[0];
        const int amount = r->rc.empty() ? 0 : r->rc[0];
        if (*RewardIcon(type)) Rewards[i].icon->set_sprite(resources.load<engine::Sprite>(kit::icon_path(RewardIcon(type))));
        // Only coins and keys show the table's amount; a hero card or a chest reads X1 whatever
        // the amount column holds.
        mRewardsCount[i]->set_text(type == 1 || type == 2 ? "X" + std::to_string(amount) : type == 5 || type == 8 ? "X1" : "");
    }
    BuildRows();
    if (Neighbours* n = neighbours.get()) n->start_countdown();
}

void AdTask::BuildRows() {
    // The old row objects go before the list that holds their pointers is cleared; otherwise a
    // second Init would leave them under the new rows.
    for (Ad_group& g : groupDs)
        if (g.view.root) world().destroy(g.view.root);
    groupDs.clear();
    if (!mRowsParent) return;
    auto& resources = world().service<engine::Resources>();
    // Row k shows table id k + 5, up to the last id the claimed marks can hold.
    for (int id = kFirstRowId; id < kRowIdLimit; ++id) {
        const AdtaskSD::Record* sd = row_by_id(id);
        // Stops at the first gap in the ids instead of skipping it, which keeps groupDs[k] equal
        // to id k + 5. OnClaim finds rows by that rule.
        if (!sd) break;
        Ad_group& g = groupDs.emplace_back();
        g.mSd = sd;
        g.id = id;
        const size_t k = groupDs.size() - 1;
        g.view = kit::list_row(mRowsParent, "row" + std::to_string(id), {920, 140}, row_position(k), sd->desc, "ad");
        g.mJindu = g.view.detail;
        // The text column ends before the rewards.
        for (engine::ui::Text* t : {g.view.title, g.view.detail}) {
            auto* rt = t->game_object()->get_component<engine::ui::RectTransform>();
            const engine::Vec2 at = rt->anchored_position();
            rt->set_size_delta({330, rt->size_delta().y});
            rt->set_anchored_position({-300 + 165, at.y});
        }
        // A reward needs both a type and an amount, and at most two are drawn, at x 90 and 190. A
        // type without an icon leaves its place empty.
        for (size_t j = 0; j < sd->rt.size() && j < sd->rc.size() && j < 2; ++j) {
            const char* icon = RewardIcon(sd->rt[j]);
            if (!*icon) continue;
            const float x = 90 + 100 * float(j);
            widgets::image(g.view.root, "icon" + std::to_string(j), {56, 56}, {x, 22})
                ->set_sprite(resources.load<engine::Sprite>(kit::icon_path(icon)));
            const int shown = sd->rt[j] == 8 ? 1 : sd->rc[j];
            kit::label(g.view.root, "count" + std::to_string(j), "X" + std::to_string(shown), {120, 40}, {x, -32}, kit::kSmallSize, false)
                ->set_color(kit::palette::kInk);
        }
        g.btn_rec = kit::labelled_button(g.view.root, "btn_rec", "领取", {170, 90}, {355, 0}, kit::Tone::Info);
        g.red = kit::red_point(g.btn_rec.button->game_object(), "redpoint", 32);
        g.red.show(false);
        // Captures the id and not g, because later emplace_back calls can move the rows in memory.
        g.btn_rec.button->on_click().add_listener([id] {
            AudioMgr::Click();
            ad_task_rec req;
            req.id = uint32_t(id);
            Servers::SendMsg(req);
        });
    }
}

void AdTask::OnCounters(const ad_task_datalist& res) {
    // Counted afresh from every answer, so repeated answers do not add up.
    RedPointsCount = 0;
    for (size_t i = 0; i < kMilestones; ++i)
        if (Re_mask[i]) Re_mask[i]->game_object()->set_active((res.rewards_index >> (i + 1)) & 1u);
    if (startsAllCount) startsAllCount->set_text(std::to_string(res.ad_starts));
    // Pointers into groupDs are fine here since the vector does not change during this call. Only
    // the row objects move on the page; groupDs keeps its id order.
    std::vector<Ad_group*> front, middle, back;
    for (Ad_group& g : groupDs) {
        // A negative target becomes 0 before the cast, which would otherwise wrap it to a huge
        // number.
        const uint32_t count = g.mSd ? uint32_t(std::max(g.mSd->count, 0)) : 0;
        // Capped at the target: a counter of 7 against a target of 5 shows (5/5).
        g.progress = std::min(Counter(res, g.mSd ? g.mSd->type : 0), count);
        g.claimed = g.id < kRowIdLimit && ((res.rewards_index >> g.id) & 1u);
        // With the cap above, this holds exactly when the target is reached. A row whose type has
        // no counter stays at 0 and cannot be claimed while its target is above 0.
        g.claimable = !g.claimed && g.progress >= count;
        if (g.mJindu) g.mJindu->set_text("(" + std::to_string(g.progress) + "/" + std::to_string(count) + ")");
        if (g.btn_rec.button) {
            kit::set_inert(g.btn_rec, g.claimed, g.claimable ? kit::Tone::Reward : kit::Tone::Info);
            // An inert button takes no tap; a claimed row's tap would only be refused.
            g.btn_rec.label->set_text(LocalLanguage::L(g.claimed ? "已领取" : "领取"));
        }
        g.red.show(g.claimable);
        if (g.claimable) ++RedPointsCount;
        (g.claimed ? back : g.claimable ? front : middle).push_back(&g);
    }
    // Claimable rows first, claimed rows last.
    size_t slot = 0;
    // One slot counter runs through all three lists, so the rows close up without gaps and keep id
    // order within each list.
    for (auto* list : {&front, &middle, &back})
        for (Ad_group* g : *list)
            if (g->view.root) g->view.root->get_component<engine::ui::RectTransform>()->set_anchored_position(row_position(slot++));
    if (Neighbours* n = neighbours.get()) n->set_red_point(RedPointsCount != 0);
    mSlider.set_fraction(SliderValue(res.ad_starts));
}

// For type 5 the amount is the hero's sid, not a number of cards, so it is passed on unclamped.
// Types other than 1, 2 and 5 show no popup.
void AdTask::ShowPair(uint32_t type, uint32_t amount) {
    Neighbours* n = neighbours.get();
    if (!n) return;
    const int count = int(std::min<uint32_t>(amount, INT32_MAX));
    if (type == 1 || type == 2) n->show_resource(int(type), count);
    else if (type == 5) n->show_hero_card(amount);
}

void AdTask::OnClaim(const ad_task_rec::res& res) {
    // Any error returns before the wallet and the popups, and without asking for the counters
    // again.
    switch (res.error) {
        case 0: break;
        case 1: MessageAlert::Show(LocalLanguage::L("条件未达成")); return;
        case 2: MessageAlert::Show(LocalLanguage::L("已领取")); return;
        case 3: MessageAlert::Show(LocalLanguage::L("数据不存在")); return;
        default: return;
    }
    if (UIselectbtns* bar = UIselectbtns::inst) {
        // The answer carries the new totals, so they are set and not added.
        bar->RefreshCoins(wallet::Set{res.cur_coin});
        bar->RefreshDiamonds(wallet::Set{res.cur_diamond});
    }
    // Lists of unequal length are cut to the shorter one, so each index used below is valid in
    // both.
    const size_t pairs = std::min(res.rt.size(), res.rc.size());
    if (pairs == 2) {
        // A task row: its stars fly from the row's first reward icon, then its reward shows.
        GameObject* from = nullptr;
        // Checked before the subtraction, which is unsigned and would wrap for ids 1 to 4. Those
        // have no row to fly from, so only the second reward's popup can show.
        if (res.id >= uint32_t(kFirstRowId)) {
            const size_t k = res.id - uint32_t(kFirstRowId);
            if (k < groupDs.size() && groupDs[k].view.root) from = groupDs[k].view.root;
        }
        if (from) FlyCoinKey::OpenFly(8, from, int(std::min<uint32_t>(res.rc[0], INT32_MAX)));
        ShowPair(res.rt[1], res.rc[1]);
    } else if (pairs >= 1) {
        ShowPair(res.rt[0], res.rc[0]);
    }
    Log::info("ad task ", res.id, " claimed");
    // The fresh counters mark the claimed row, move it to the end and update the red point.
    send();
}
