/*
 * Runs two recharge reward pages from one template, with Traits supplying the message ids, title
 * and shop entry that differ. Init builds the rows from the table, registers the answer handlers
 * and sends the first request. Server lists arrive in getList, which recomputes the row states,
 * reorders the rows, moves the bar and updates the entry's red point. A tap on a row or box sends
 * a claim, and its answer shows the reward. Row claims then ask for a fresh list, while box claims
 * mark their box directly.
 */
#include "shop/CumelativePay.h"

#include <algorithm>
#include <string>

#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/app/Util.h"
#include "core/data/HeroSD.h"
#include "core/data/TboxSD.h"
#include "core/net/NetSession.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "heroes/UIheromainpage.h"
#include "shop/PaidKit.h"
#include "shop/PaidLinks.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"

using engine::Log;

namespace {

// Fractions of the bar's width where its segments begin and end. Entry 0 is the empty bar and
// entry k + 1 belongs to box k, so Build and CumulativeSlider must share this array for the fill
// to meet the boxes.
constexpr std::array<float, 5> kBreaks = {0, 0.215f, 0.435f, 0.66f, 0.885f};
constexpr float kRowHeight = 116;
constexpr float kFirstRowY = 230;

// Declared without a body, so a page type that lacks its own specialization fails to compile.
template <typename T>
struct Traits;

template <>
struct Traits<CumelativePay> {
    static constexpr uint32_t list = 257, claim = 258, claimed = 259, box = 324, box_answer = 325;
    static constexpr const char* title = "累计充值";
    static constexpr PaidLinks::Entry entry = PaidLinks::Entry::cumulative;
};

template <>
struct Traits<New_CumelativePay> {
    static constexpr uint32_t list = 327, claim = 328, claimed = 329, box = 330, box_answer = 331;
    static constexpr const char* title = "新累充";
    static constexpr PaidLinks::Entry entry = PaidLinks::Entry::new_cumulative;
};

// Accepts a null label, so callers can pass widgets that have not been built.
void set_label(engine::ui::Text* t, const std::string& s) {
    if (t) t->set_text(s);
}

PaidLinks::Pages* links() { return PaidLinks::get(); }

// Element i of a table array, 0 when the array is shorter.
int32_t at(const std::vector<int32_t>& v, size_t i) { return i < v.size() ? v[i] : 0; }

}  // namespace

// ---- the row ----

void Cp_group::Make() {
    engine::GameObject* o = game_object();
    // The background ignores the pointer so that it does not catch taps on the row.
    widgets::image(o, "bg", {940, 108}, {}, kit::palette::kGold)->set_raycast_target(false);
    mTitle = kit::label(o, "mTitle", "", {250, 60}, {-320, 18}, kit::kSmallSize, false);
    mTitle->set_color(kit::palette::kInk);
    mProcess = kit::label(o, "mProcess", "", {250, 40}, {-320, -28}, kit::kSmallSize, false);
    mProcess->set_color(kit::palette::kSoil);
    mF_img = paid::icon_image(o, "mF_img", "coin", {56, 56}, {-160, 14});
    mF_txt = kit::label(o, "mF_txt", "", {110, 36}, {-160, -32}, kit::kSmallSize, false);
    mS_img = paid::icon_image(o, "mS_img", "gem", {56, 56}, {-40, 14});
    mS_txt = kit::label(o, "mS_txt", "", {110, 36}, {-40, -32}, kit::kSmallSize, false);
    for (engine::ui::Text* t : {mF_txt, mS_txt}) t->set_color(kit::palette::kInk);
    Cards = paid::icon_image(o, "Cards", "cards", {70, 70}, {80, 0})->game_object();
    Tbox = widgets::rect(o, "Tbox", {80, 80}, {80, 0});
    // Cards, chest and hero icon stand in the same place. The row starts with the cards visible
    // and the other two hidden, and SetData switches them by reward type.
    Tbox->set_active(false);
    mT_img = paid::icon_image(o, "mT_img", "hero", {70, 70}, {80, 0});
    mT_img->game_object()->set_active(false);
    rec_btn = kit::labelled_button(o, "rec_btn", "领取", {220, 84}, {340, 0}, kit::Tone::Reward);
    mRedPoint = kit::red_point(rec_btn.button->game_object(), "mRedPoint", 30);
    mRedPoint.show(false);
    // OnTap is looked up at the moment of the tap, which lets Init assign it after Make has run.
    rec_btn.button->on_click().add_listener([this] {
        AudioMgr::Click();
        if (OnTap) OnTap(*this);
    });
}

// Positions count from 0 and record ids from 1, so position 0 shows record 1. The row keeps the
// record pointer for refreshStat, which takes the required amount from it.
void Cp_group::SetData(int index) {
    cur_index = index;
    sd = CumulativePaySD::inst ? CumulativePaySD::inst->find(index + 1) : nullptr;
    if (!sd) {
        Log::info("cumulative pay: no row ", index + 1);
        return;
    }
    set_label(mTitle, LocalLanguage::L(sd->desc));
    set_label(mF_txt, "X" + std::to_string(at(sd->rc, 0)));
    set_label(mS_txt, "X" + std::to_string(at(sd->rc, 1)));
    // The third reward has a type in rt and a value in rc; for types 7 and 8 the value is the id
    // of a hero or a chest. A shorter array yields 0, which ends in the logging branch.
    const int32_t third = at(sd->rt, 2), what = at(sd->rc, 2);
    if (third >= 3 && third <= 6) {
        Cards->set_active(true);
        Tbox->set_active(false);
    } else if (third == 7) {
        Cards->set_active(false);
        const HeroSD::Record* hero = HeroSD::inst ? HeroSD::inst->find(what) : nullptr;
        // With an unknown hero the icon stays hidden, so the third place is empty.
        mT_img->game_object()->set_active(hero != nullptr);
        if (hero) mT_img->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(hero->icon));
    } else if (third == 8) {
        Cards->set_active(false);
        Tbox->set_active(true);
        const TboxSD::Record* chest = TboxSD::inst ? TboxSD::inst->find(what) : nullptr;
        // The child count keeps a repeated call from stacking a second chest picture.
        if (chest && Tbox->child_count() == 0) paid::icon_image(Tbox, "model", "chest", {80, 80});
    } else {
        Log::info("not find rewards id  =", third);
    }
}

// The claimed bit is tested before the amount, so a claimed row does not become claimable again
// however high the total is. With rec = 5 (binary 101) rows 0 and 2 are claimed. The return value
// feeds the page's red point count.
bool Cp_group::refreshStat(uint32_t all_money, uint32_t rec) {
    const uint32_t amount = sd ? uint32_t(std::max(sd->amount, 0)) : 0;
    // The shown progress stops at the goal: with an amount of 3000 and a total of 5000 both halves
    // show the text for 3000.
    set_label(mProcess, paid::money_text(std::min(amount, all_money)) + "/" + paid::money_text(amount));
    // The range test guards the shift, because shifting a 32-bit value by 32 or more is undefined
    // in C++.
    if (cur_index >= 0 && cur_index < 32 && ((rec >> cur_index) & 1u)) {
        paid::say(rec_btn.label, "已领取");
        kit::set_inert(rec_btn, true);
        tStat = lc_stat::Reced;
        mRedPoint.show(false);
        return false;
    }
    // Without its record a row has amount 0, which any total would reach; the test of sd keeps it
    // from becoming claimable.
    if (sd && all_money >= amount) {
        kit::set_inert(rec_btn, false, kit::Tone::Reward);
        paid::say(rec_btn.label, "领取");
        tStat = lc_stat::canRec;
        mRedPoint.show(true);
        return true;
    }
    // The button stays active below the goal because a tap then leads to the shop, as OnRowTap
    // handles it.
    kit::set_inert(rec_btn, false, kit::Tone::Info);
    paid::say(rec_btn.label, "前往");
    tStat = lc_stat::notRec;
    mRedPoint.show(false);
    return false;
}

// Finds the first threshold above money and interpolates inside that segment. With thresholds 100,
// 200, 300, 400 and money 150 the second segment is half full: 0.215 + 0.5 * 0.22 = 0.325.
float CumulativeSlider(uint32_t money, const std::array<int, 4>& t) {
    const float m = float(money);
    // Reaching the last threshold fills the bar at once instead of stopping at 0.885. While the
    // thresholds are all zero, this line returns 1 for any total.
    if (m >= float(t[3])) return 1;
    float lower = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        const float upper = float(t[k]);
        if (m < upper) {
            const float span = upper - lower;
            if (span <= 0) return kBreaks[k];
            return kBreaks[k] + std::clamp((m - lower) / span, 0.0f, 1.0f) * (kBreaks[k + 1] - kBreaks[k]);
        }
        lower = upper;
    }
    return 1;
}

// Positions 0 to 4 in the states claimed, claimable, below, claimable, claimed come out as 1, 3,
// 2, 4, 0. Walking backwards keeps claimable rows in their incoming order, since each goes in
// front of the later ones, and reverses the claimed ones.
std::vector<int> CumulativeOrder(const std::vector<std::pair<int, lc_stat>>& shown) {
    // The rows visited from the last to the first: a claimed one goes to the end, a claimable one to the front.
    std::vector<std::pair<int, lc_stat>> order = shown;
    for (size_t v = shown.size(); v-- > 0;) {
        // The walk reads the untouched input while order changes, so moving a row cannot make the
        // loop skip or repeat another. Positions must be unique for the find below to hit the
        // right row.
        const auto row = shown[v];
        if (row.second != lc_stat::Reced && row.second != lc_stat::canRec) continue;
        order.erase(std::find(order.begin(), order.end(), row));
        if (row.second == lc_stat::Reced) order.push_back(row);
        else order.insert(order.begin(), row);
    }
    std::vector<int> out;
    for (const auto& r : order) out.push_back(r.first);
    return out;
}

// ---- the page ----

template <typename T>
void CumulativePage<T>::awake() {
    engine::SingleInstance<T>::awake();
    Build(Traits<T>::title);
}

template <typename T>
void CumulativePage<T>::Build(const char* title) {
    engine::GameObject* root = this->game_object();
    kit::make_popup(root, 45);
    panel = kit::panel(root, "panel", title, {1000, 1640}, {}, {.close_hides = false});
    mClose_btn = panel.close;
    mClose_btn->on_click().add_listener([this] {
        AudioMgr::Click();
        page::hide(this);
    });
    engine::GameObject* c = panel.content;
    mAllMoney = kit::label(c, "mAllMoney", "", {900, 56}, {0, 690}, kit::kBodySize, false);
    mAllMoney->set_color(kit::palette::kSoil);
    mSlider = kit::progress_bar(c, "mSlider", {860, 36}, {0, 420}, false);
    for (int k = 0; k < kBoxes; ++k) {
        // The bar is 860 wide and centred on 0, so its left end is -430. Box 0 lands at -430 + 860
        // * 0.215 = -245.1, right at the end of the first segment.
        const float x = -430.0f + 860.0f * kBreaks[size_t(k + 1)];
        kit::IconButton box = kit::icon_button(c, "mBoxes" + std::to_string(k), k < 2 ? "gift" : "chest", {130, 130}, {x, 540});
        mBoxes[size_t(k)] = box.button;
        box.button->on_click().add_listener([this, k] { OnBox(k); });
        Masks[size_t(k)] = widgets::image(box.button->game_object(), "Masks", {130, 130}, {}, kit::palette::kDim)->game_object();
        kit::label(Masks[size_t(k)], "claimed", "已领取", {130, 50}, {}, kit::kSmallSize);
        // The mask lies over the box button and must not take the pointer, so a claimed box can
        // still be tapped.
        Masks[size_t(k)]->get_component<engine::ui::Image>()->set_raycast_target(false);
        Masks[size_t(k)]->set_active(false);
        mMoneyCount[size_t(k)] = kit::label(c, "mMoneyCount" + std::to_string(k), "", {150, 44}, {x, 360}, kit::kSmallSize, false);
        mMoneyCount[size_t(k)]->set_color(kit::palette::kInk);
    }
    const paid::ClipArea clip = paid::clip_area(c, "clip");
    left = clip.left;
    right = clip.right;
    // Eight rows of 116 make the content 928 high.
    mContent = widgets::rect(clip.area, "mContent", {960, kRows * kRowHeight}, {0, 0});
    // The dialog object is made inactive before its component is added, so it starts hidden.
    engine::GameObject* d = this->world().create(std::string(title) + "_alert", root);
    d->set_active(false);
    T* self = static_cast<T*>(this);
    // The alert member belongs to the derived class and has a different type in each; decltype
    // picks the matching component, so this body serves both pages.
    self->alert = d->template add_component<std::remove_pointer_t<decltype(self->alert)>>();
    // The box number is read from the dialog when the callback runs, so one callback serves all
    // four boxes. The second argument is the chosen id.
    self->alert->OnOpen = [self](int, int sid) {
        get_top_rewards2 req;
        req.cur_idx = uint32_t(self->alert->cur_idx);
        req.sid = uint32_t(sid);
        // The two pages send different message types with the same two fields, and the branch is
        // settled at compile time.
        if constexpr (std::is_same_v<T, CumelativePay>) Servers::SendMsg(req);
        else {
            get_top_rewards3 req3;
            req3.cur_idx = req.cur_idx;
            req3.sid = req.sid;
            Servers::SendMsg(req3);
        }
    };
}

template <typename T>
void CumulativePage<T>::Init() {
    // Old rows are destroyed first, so running Init again does not leave duplicates under
    // mContent.
    for (Cp_group* g : groups)
        if (g) this->world().destroy(g->game_object());
    groups.clear();
    if (CumulativePaySD* table = CumulativePaySD::inst) {
        for (size_t p = 0; p < table->records.size(); ++p) {
            const auto& r = table->records[p];
            // Records with ids up to 8 are rows; higher ones set the box thresholds by table
            // position, so the record at position 9 belongs to box 1. Positions below 8 are
            // rejected before the subtraction, which would wrap around in size_t.
            if (r.id > kRows) {
                // The box thresholds follow the rows; more than four are left out.
                if (p < size_t(kRows) || p - kRows >= size_t(kBoxes)) continue;
                mProcessCount[p - kRows] = r.amount;
                set_label(mMoneyCount[p - kRows], paid::money_text(uint64_t(std::max(r.amount, 0))) + LocalLanguage::L("元"));
                continue;
            }
            engine::GameObject* o = widgets::rect(mContent, "group" + std::to_string(p), {940, 108});
            auto* row = o->add_component<Cp_group>();
            row->Make();
            row->SetData(int(p));
            row->OnTap = [this](Cp_group& g) { OnRowTap(g); };
            groups.push_back(row);
        }
    }
    LayoutRows();
    // The handlers capture nothing and look up T::inst when a message arrives, so one that comes
    // while there is no page is dropped.
    NetSession::On<get_list, Traits<T>::list>([](NetSession*, const get_list& gl) {
        if (T* p = T::inst) p->getList(gl);
    });
    NetSession::On<get_rewards::res, Traits<T>::claimed>([](NetSession*, const get_rewards::res& res) {
        if (T* p = T::inst) p->OnRowAnswer(res);
    });
    if constexpr (std::is_same_v<T, CumelativePay>) {
        NetSession::On<get_activity_time, 273>([](NetSession*, const get_activity_time& t) {
            if (CumelativePay* p = CumelativePay::inst) p->OnActivityTime(t);
        });
    }
    NetSession::On<get_top_rewards2::res, Traits<T>::box_answer>([](NetSession*, const get_top_rewards2::res& res) {
        if (T* p = T::inst) p->OnBoxAnswer(res);
    });
    // CumelativePay asks for its time window first and requests the state from OnActivityTime once
    // the window proves open. The other page has no such step and asks for the state directly.
    if constexpr (std::is_same_v<T, CumelativePay>) Servers::SendMsg<cumulative_time_req>();
    else SendState();
}

template <typename T>
void CumulativePage<T>::LayoutRows() {
    // Row 0 sits at y = 230 and row 7 at 230 - 7 * 116 = -582. The place depends on the order in
    // groups, not on cur_index.
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i]) paid::place(groups[i]->game_object(), 0, kFirstRowY - kRowHeight * float(i));
}

template <typename T>
void CumulativePage<T>::SendState() {
    if constexpr (std::is_same_v<T, CumelativePay>) Servers::SendMsg<cumulative_state_req>();
    else Servers::SendMsg<new_cumulative_state_req>();
}

template <typename T>
void CumulativePage<T>::getList(const get_list& gl) {
    // Counted afresh from each list: claimable rows first, then boxes. The entry's red point shows
    // while the count is above 0.
    rp_count = 0;
    set_label(mAllMoney, LocalLanguage::L("已充值") + " " + paid::money_text(gl.pay_money_all) + LocalLanguage::L("元"));
    mAll_money = gl.pay_money_all;
    SetSlider(gl.pay_money_all);
    std::vector<std::pair<int, lc_stat>> shown;
    for (Cp_group* g : groups) {
        if (g->refreshStat(gl.pay_money_all, gl.pd_rec)) ++rp_count;
        shown.emplace_back(g->cur_index, g->tStat);
    }
    // The row objects are kept and just their pointers rearranged. Matching goes by cur_index,
    // which stays with a row wherever it is drawn, so the claimed bits keep pointing at the right
    // record.
    std::vector<Cp_group*> ordered;
    for (int index : CumulativeOrder(shown))
        for (Cp_group* g : groups)
            if (g->cur_index == index) ordered.push_back(g);
    groups = ordered;
    LayoutRows();
    for (int k = 0; k < kBoxes; ++k) {
        // Bits 0 to 7 of pd_rec belong to the rows and bits 8 to 11 to the boxes: 0x101 means row
        // 0 and box 0 are claimed.
        const bool claimed = (gl.pd_rec >> (8 + k)) & 1u;
        if (Masks[size_t(k)]) Masks[size_t(k)]->set_active(claimed);
        if (!claimed && int64_t(mProcessCount[size_t(k)]) < int64_t(gl.pay_money_all)) ++rp_count;
    }
    if (PaidLinks::Pages* l = links()) l->EntryRedPoint(Traits<T>::entry, rp_count > 0);
}

template <typename T>
void CumulativePage<T>::SetSlider(uint32_t money) {
    mSlider.set_fraction(CumulativeSlider(money, mProcessCount));
}

template <typename T>
void CumulativePage<T>::OnRowTap(Cp_group& row) {
    if (row.tStat == lc_stat::Reced) {
        MessageAlert::Show(LocalLanguage::L("已领取"));
        return;
    }
    if (row.tStat == lc_stat::notRec) {
        // A row below its goal sends the player to the shop tab and closes both recharge pages.
        if (UIselectbtns* tabs = UIselectbtns::inst; tabs && tabs->UIshopToggle) tabs->UIshopToggle->set_is_on(true);
        page::hide(CumelativePay::inst);
        page::hide(New_CumelativePay::inst);
        return;
    }
    get_rewards req;
    req.index = uint32_t(row.cur_index);
    // Both pages use the same request struct, so the message id tells the server which one is
    // meant. It is chosen by whether CumelativePay is on screen, not by T.
    if (page::shown(CumelativePay::inst)) Servers::SendMsg<get_rewards, 258>(req);
    else Servers::SendMsg<get_rewards, 328>(req);
}

template <typename T>
void CumulativePage<T>::OnRowAnswer(const get_rewards::res& res) {
    // Errors leave before any reward is shown or any balance changed; unknown codes do so
    // silently.
    switch (res.error) {
        case 0: break;
        case 1: MessageAlert::Show(LocalLanguage::L("数据错误不存在")); return;
        case 2: MessageAlert::Show(LocalLanguage::L("奖励已领取")); return;
        case 3: MessageAlert::Show(LocalLanguage::L("条件未达成")); return;
        default: return;
    }
    if (UIselectbtns* bar = UIselectbtns::inst) {
        bar->RefreshDiamonds(wallet::Add{res.add_diamonds});
        bar->RefreshCoins(wallet::Add{res.add_coins});
    }
    const int coins = paid::count_of(res.add_coins), diamonds = paid::count_of(res.add_diamonds);
    const uint32_t hero_sid = res.rc;
    const bool hero = paid::known_hero(hero_sid, "cumulative pay: row answer");
    // Rewards appear one after another: coins, then diamonds, then the hero, each started by the
    // callback of the one before. The amounts are captured by value because res is a reference
    // that the later steps must not depend on. Every step fetches the links again, as they may be
    // gone by then, and an unknown hero ends the chain after the diamonds.
    CB = [coins, diamonds, hero_sid, hero] {
        PaidLinks::Pages* l = links();
        if (!l) return;
        l->ShowCoins(coins, [diamonds, hero_sid, hero] {
            PaidLinks::Pages* l2 = links();
            if (!l2) return;
            l2->ShowDiamonds(diamonds, [hero_sid, hero] {
                if (!hero) return;
                const Protocal::hero_pd h = paid::hero_gained(hero_sid, 1);
                if (PaidLinks::Pages* l3 = links()) l3->ShowHero(h, 1, {});
                if (UIheromainpage* heroes = UIheromainpage::instance) heroes->RefreshUIHeros({h});
            });
        });
    };
    // Shown once, now: a later chest reveal does not show the same claim again.
    if (RecPage cb = std::exchange(CB, nullptr)) cb();
    // The answer does not mark the row here; the list that comes back does, through getList.
    SendState();
    Log::info("cumulative pay: row claimed: +", res.add_coins, " coins, +", res.add_diamonds, " diamonds");
}

template <typename T>
void CumulativePage<T>::OnBox(int k) {
    T* self = static_cast<T*>(this);
    // Boxes 0 and 1 open the dialog with one pair of arguments and boxes 2 and 3 with another, the
    // same split as their pictures. Neither the total nor the claimed bit is tested here; a
    // refused claim comes back as an error in OnBoxAnswer.
    if (self->alert) self->alert->Init(k < 2 ? 0 : 1, k < 2 ? 1 : 2, false, k);
}

template <typename T>
void CumulativePage<T>::OnBoxAnswer(const get_top_rewards2::res& res) {
    static constexpr const char* kErrors[] = {"玩家未登陆", "请勿重复领取", "表格数据超出", "找不到表内数据", "活动目标尚未达成", "奖励已领取"};
    if (res.error != 0) {
        // Error codes start at 1 and the texts at index 0, so error 5 shows the fifth text. Codes
        // above 6 show nothing.
        if (res.error <= std::size(kErrors)) MessageAlert::Show(LocalLanguage::L(kErrors[res.error - 1]));
        return;
    }
    if (paid::known_hero(res.h_sid, "cumulative pay: box answer")) {
        const Protocal::hero_pd hero = paid::hero_gained(res.h_sid, res.h_rc);
        if (PaidLinks::Pages* l = links()) l->ShowHero(hero, paid::count_of(res.h_rc), {});
        if (UIheromainpage* heroes = UIheromainpage::instance) heroes->RefreshUIHeros({hero});
    }
    // Reached on success alone, so after an error the dialog stays open for another choice.
    page::hide(static_cast<T*>(this)->alert);
    // The index comes from the server and is checked before it is used on the four-element array.
    if (res.idx < uint32_t(kBoxes)) {
        if (Masks[res.idx]) Masks[res.idx]->set_active(true);
    } else {
        Log::error("cumulative pay: box answer for box ", res.idx, ", which the page has not");
    }
    Log::info("cumulative pay: box ", res.idx, ": hero ", res.h_sid, " x", res.h_rc);
}

template <typename T>
void CumulativePage<T>::SetPos(bool move) {
    if constexpr (std::is_same_v<T, New_CumelativePay>) {
        if (UILogin::LoginCmpt) SendState();
    }
    if (!page::shown(this)) return;
    if (move) {
        if (UILogin::LoginCmpt) Servers::SendMsg<cumulative_state_req>();
        // The page is moved away rather than hidden, so it stays active and page::shown can still
        // find it on the way back.
        paid::place(this->game_object(), paid::kOutOfView, paid::kOutOfView);
        return;
    }
    paid::place(this->game_object(), 0, 0);
    if (RecPage cb = std::exchange(CB, nullptr)) cb();
}

template <typename T>
void CumulativePage<T>::on_enable() {
    if (UILogin::LoginCmpt) SendState();
    // Puts the page back in the centre if it was last left out of view by SetPos.
    if (paid::out_of_view(this->game_object())) paid::place(this->game_object(), 0, 0);
}

void CumelativePay::OnActivityTime(const get_activity_time& t) {
    PaidLinks::Pages* l = links();
    if (t.error != 0) {
        if (l) l->ShowEntry(PaidLinks::Entry::cumulative, false);
        Log::info("累积充值 ： 活动暂未开放");
        return;
    }
    // An end time equal to the current second still counts as open.
    if (t.end_time < Util::GetUTCTimeStamp()) {
        if (l) l->ShowEntry(PaidLinks::Entry::cumulative, false);
        Log::info("累积充值 ： 时间过期");
        return;
    }
    // Stored before the entry is updated, because EntryWindow is given this field. The state
    // request below goes out even when there are no links to update.
    mEndTime = t.end_time;
    if (l) {
        l->ShowEntry(PaidLinks::Entry::cumulative, true);
        l->EntryWindow(PaidLinks::Entry::cumulative, mEndTime);
    }
    SendState();
    Log::info("累积充值 ： 倒计时");
}

// The template's bodies live in this source file, so both pages are instantiated here for other
// sources to link against. A further page type would need its own line as well as its own Traits.
template class CumulativePage<CumelativePay>;
template class CumulativePage<New_CumelativePay>;
