/*
 * Runs two purchase pages from one template, PayActivePage<T>, with Traits<T> supplying the
 * message ids, login fields and title that differ. awake builds the widgets; Login then paints
 * both rows of cells from packed bits and registers the answer handlers, so it has to follow the
 * build. A tap on a cell goes through Purchase and the PayMgr gate to the server, and OnBuyAnswer
 * marks the cell and shows the rewards. The top chests and the boxes share one dialog, and
 * openTboxes_idx decides which request it sends. A purchase with a type 3 reward moves the page
 * out of view and parks the other reward's popup in cb_r until ComeBack runs it.
 */
#include "shop/buy_active.h"

#include <algorithm>
#include <exception>

#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/app/Util.h"
#include "core/data/EconomyTables.h"
#include "core/net/NetSession.h"
#include "core/platform/channel.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "heroes/UIheromainpage.h"
#include "shop/PaidKit.h"
#include "shop/PaidLinks.h"
#include "shop/PayMgr.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"

using engine::Log;

namespace {

constexpr const char* kReached = "已达成";
constexpr const char* kClaimed = "已领取";
// The OrderSD rows of the two rows' price.
constexpr std::array<int, 2> kPriceRows = {10, 11};
// The scene's reward pictures of each row's cells.
constexpr std::array<std::array<const char*, 2>, 2> kCellIcons = {{{"coin", "hero"}, {"chest", "gem"}}};

// What differs between the two pages: their ids, their login fields and their dialog.
template <typename T>
struct Traits;

// The primary template is only declared, so a page type without its own specialization fails to
// compile instead of sending on a wrong id.
template <>
struct Traits<buy_active> {
    // Purchase writes the ids 226 and 320 as literals, so a change of buy in either specialization
    // has to be made there too.
    static constexpr uint32_t buy = 226, bought = 227, top = 228, top_answer = 229, zx = 334, zx_answer = 335,
                              counts = 337;
    static constexpr const char* title = "每日特惠";
    static uint32_t index(const Protocal::login::res& r) { return r.pay_active_index; }
    static uint64_t first(const Protocal::login::res& r) { return r.pay_active_first_time; }
    static uint64_t second(const Protocal::login::res& r) { return r.pay_active_second_time; }
};

template <>
struct Traits<New_buy_active> {
    static constexpr uint32_t buy = 320, bought = 321, top = 322, top_answer = 323, zx = 332, zx_answer = 333,
                              counts = 336;
    static constexpr const char* title = "新手特惠";
    static uint32_t index(const Protocal::login::res& r) { return r.pay_active_index2; }
    static uint64_t first(const Protocal::login::res& r) { return r.pay_active_first_time2; }
    static uint64_t second(const Protocal::login::res& r) { return r.pay_active_second_time2; }
};

// Can be null, so callers test the result, and code that runs after a popup closes asks again
// instead of keeping the old pointer.
PaidLinks::Pages* links() { return PaidLinks::get(); }

void set_label(engine::ui::Text* t, const std::string& s) {
    if (t) t->set_text(s);
}

}  // namespace

// ---- the cell ----

void buyactive_pre::SetData(int type, int row, int sid) {
    mType = type;
    mRow = row;
    mSid = sid;
    set_label(mDaycountText, LocalLanguage::L("第" + std::to_string(row + 1) + "天"));
    // A bought cell keeps its reached text: SetBuy has already written over the price label, and a
    // second SetData must not put the price back.
    if (Isbuy) return;
    const int row_id = kPriceRows[type == 0 ? 0 : 1];
    const OrderSD::Record* price = OrderSD::inst ? OrderSD::inst->find(row_id) : nullptr;
    // The table's amount is clamped at 0 before the cast, because a negative int would turn into a
    // huge uint64_t.
    if (channel::channelId != 2) {
        // The table's price, in the shop's decimal form.
        if (price) set_label(mPricetext, paid::money_text(uint64_t(std::max(price->rmb, 0))) + LocalLanguage::L("元"));
        return;
    }
    // This channel's store names its own price; when it cannot, the label stays as it was.
    if (!price) {
        Log::error("buy_active: no OrderSD row ", row_id, " for the store price of cell ", sid);
        return;
    }
    if (!channel::inst) return;
    // Login calls SetData in a loop over the cells, so an exception let through here would leave
    // the remaining cells unpainted and the answer handlers unregistered.
    try {
        set_label(mPricetext, channel::inst->get_product_amount(price->pid));
    } catch (const std::exception& e) {
        Log::error("buy_active: the store price of cell ", sid, ": ", e.what());
    }
}

// Isbuy is what refreshBuyCount counts and what Click tests, so the progress labels follow only
// once refreshBuyCount runs after this. The mask goes too, since a bought cell is shown open.
void buyactive_pre::SetBuy() {
    set_label(mPricetext, LocalLanguage::L(kReached));
    Isbuy = true;
    if (mMask) mMask->set_active(false);
}

void buyactive_pre::lost_mask() {
    if (mMask) mMask->set_active(false);
}

void buyactive_pre::Click() {
    if (Isbuy) {
        MessageAlert::Show(LocalLanguage::L(kReached));
        return;
    }
    if (OnBuy) OnBuy(mType, mRow, mSid);
}

// Unpacks one row: bit i set means cell i is bought, and rec_index ends on the highest bought
// cell. Cells up to rec_index + 1 open, including unbought ones below it. With bits 0b00011 and an
// earlier last_day, rec_index is 1 and cells 0 to 2 open.
PayActiveRow PayActiveRow::AtLogin(uint32_t bits, uint64_t last_day, uint64_t today) {
    PayActiveRow r;
    for (int i = 0; i < kCells; ++i) {
        r.bought[size_t(i)] = (bits >> i) & 1u;
        if (r.bought[size_t(i)]) r.rec_index = i;
    }
    // A purchase made today holds the next cell back until tomorrow. With bits 0b00011 bought
    // today, rec_index drops from 1 to 0, so only cells 0 and 1 open and cell 2 keeps its mask.
    // The lowered value is also what the page stores at login.
    if (last_day == today) --r.rec_index;
    // The min keeps the loop inside the row: with the last cell bought on an earlier day,
    // rec_index + 1 would point one past the end.
    for (int i = 0; i <= std::min(r.rec_index + 1, kCells - 1); ++i) r.open[size_t(i)] = true;
    return r;
}

// Looks in both lists, because the hero popup sits in now or in deferred depending on whether the
// other reward was type 3.
bool PayActiveRewards::Names(Popup popup) const {
    auto in = [popup](const std::vector<Shown>& list) {
        return std::any_of(list.begin(), list.end(), [popup](const Shown& s) { return s.popup == popup; });
    };
    return in(now) || in(deferred);
}

// Clears hero_now as well as the popups, so a hero id that is not known reaches neither the popup
// nor the heroes page. Coins and leaves_view stay as they were.
void PayActiveRewards::DropHero() {
    auto drop = [](std::vector<Shown>& list) { std::erase_if(list, [](const Shown& s) { return s.popup == Popup::hero; }); };
    drop(now);
    drop(deferred);
    hero_now.reset();
}

// Sorts the two rewards of a purchase into popups: type 1 is coins, type 2 hero cards, and type 3
// sends the page out of view. A type outside 1 to 3 leaves valid false. Two equal types give a
// valid result with no popups.
PayActiveRewards PayActiveRewards::Of(uint32_t rt1, uint32_t rc1, uint32_t rt2, uint32_t rc2) {
    PayActiveRewards r;
    if (rt1 < 1 || rt1 > 3 || rt2 < 1 || rt2 > 3) return r;
    r.valid = true;
    if (rt1 == rt2) return r;
    auto shown = [](uint32_t type, uint32_t count) { return Shown{type == 1 ? Popup::coins : Popup::hero, count}; };
    // For example Of(2, 10, 1, 500) gives now = coins 500, then hero 10, with hero_now = 10. With
    // the types the other way round the popups are the same but hero_now stays empty, and the hero
    // is refreshed when its popup is shown.
    if (rt1 != 3 && rt2 != 3) {
        // Coins first, then the hero; the hero is updated at once when it came first.
        const uint32_t coins = rt1 == 1 ? rc1 : rc2, cards = rt1 == 2 ? rc1 : rc2;
        if (rt1 == 2) r.hero_now = cards;
        r.now = {shown(1, coins), shown(2, cards)};
        return r;
    }
    // One reward is type 3 here, and the other one waits in deferred. Of(3, 1, 2, 20) gives
    // hero_now = 20 and deferred = hero 20, so the heroes page is updated at once although the
    // popup comes later.
    r.leaves_view = true;
    const uint32_t type = rt1 == 3 ? rt2 : rt1, count = rt1 == 3 ? rc2 : rc1;
    if (type == 2) r.hero_now = count;
    r.deferred = {shown(type, count)};
    return r;
}

// ---- the page ----

template <typename T>
auto* PayActivePage<T>::Dialog() const {
    return static_cast<const T*>(this)->alert;
}

template <typename T>
void PayActivePage<T>::awake() {
    engine::SingleInstance<T>::awake();
    Build(Traits<T>::title);
}

// Creates the whole widget tree: two rows of cells, a top chest for each row, the five boxes and
// the dialog. Row 0 fills the left_ fields and row 1 the right_ fields, and later methods reach
// them by that type number.
template <typename T>
void PayActivePage<T>::Build(const char* title) {
    engine::GameObject* root = this->game_object();
    kit::make_popup(root, 45);
    panel = kit::panel(root, "panel", title, {1000, 1640}, {}, {.close_hides = false});
    btn_close = panel.close;
    btn_close->on_click().add_listener([this] {
        AudioMgr::Click();
        page::hide(this);
    });
    engine::GameObject* c = panel.content;
    time_tip = kit::label(c, "time_tip", "", {900, 56}, {0, 680}, kit::kSmallSize, false);
    time_tip->set_color(kit::palette::kSoil);
    const paid::ClipArea clip = paid::clip_area(c, "clip");
    left = clip.left;
    right = clip.right;
    for (int type = 0; type < 2; ++type) {
        const float top = type == 0 ? 580 : 90;
        const std::string t = std::to_string(type);
        // The row's top chest with its label and count, and the bought count.
        kit::IconButton chest = kit::icon_button(c, type == 0 ? "ZX_tbox_1" : "ZX_tbox_2", "chest", {130, 130}, {-380, top - 40});
        (type == 0 ? ZX_tbox_1 : ZX_tbox_2) = chest.button;
        chest.button->on_click().add_listener([this, type] {
            AudioMgr::Click();
            OpenTopChest(type);
        });
        engine::ui::Text* front = kit::label(c, "progress_front" + t, type == 0 ? "自选宝箱" : "超级自选宝箱", {380, 56},
                                             {-90, top}, kit::kBodySize);
        front->set_alignment(engine::ui::Alignment::MiddleLeft);
        front->set_color(kit::palette::kInk);
        (type == 0 ? left_progress_front : right_progress_front) = front;
        engine::ui::Text* count = kit::label(c, "box_count" + t, "X0", {120, 50}, {-380, top - 125}, kit::kSmallSize, false);
        count->set_color(kit::palette::kSoil);
        (type == 0 ? hm_box_count : sy_box_count) = count;
        engine::ui::Text* progress = kit::label(c, "progress" + t, "0/5", {200, 56}, {330, top}, kit::kBodySize, false);
        progress->set_color(kit::palette::kSoil);
        (type == 0 ? left_progress : right_progress) = progress;
        // The five cells.
        for (int i = 0; i < max_rows; ++i) {
            // The cells stand 150 apart and are 140 wide, which leaves a gap of 10: the centres
            // run -220, -70, 80, 230, 380.
            const engine::Vec2 pos{-300.0f + 150.0f * float(i) + 80.0f, top - 230};
            engine::GameObject* cell = widgets::rect(clip.area, "cell" + t + std::to_string(i), {140, 280}, pos);
            engine::ui::Image* bg = widgets::image(cell, "bg", {140, 280}, {}, kit::palette::kGold);
            auto* pre = cell->add_component<buyactive_pre>();
            pre->button = cell->add_component<engine::ui::Button>();
            pre->button->set_target_graphic(bg);
            pre->mDaycountText = kit::label(cell, "mDaycountText", "", {136, 44}, {0, 110}, kit::kSmallSize, false);
            pre->mDaycountText->set_color(kit::palette::kInk);
            pre->mFir = paid::icon_image(cell, "mFir", kCellIcons[size_t(type)][0], {80, 80}, {0, 40})->game_object();
            pre->mSec = paid::icon_image(cell, "mSec", kCellIcons[size_t(type)][1], {80, 80}, {0, -45})->game_object();
            rewards[size_t(type)][size_t(i)] = pre->mFir;
            pre->mPricetext = kit::label(cell, "mPricetext", "", {136, 44}, {0, -112}, kit::kSmallSize, false);
            pre->mPricetext->set_color(kit::palette::kInk);
            engine::ui::Image* mask = widgets::image(cell, "mMask", {140, 280}, {}, kit::palette::kDim);
            paid::icon_image(mask->game_object(), "lock", "timer", {70, 70});
            pre->mMask = mask->game_object();
            pre->button->on_click().add_listener([pre] {
                AudioMgr::Click();
                pre->Click();
            });
            // The cell knows nothing of the page; it hands back the type, row and sid that SetData
            // stored, so it has no valid request to make before Login has run.
            pre->OnBuy = [this](int type_, int row, int sid) { Purchase(type_, row, sid); };
            Row(type)[size_t(i)] = pre;
        }
    }
    // The five self-select boxes.
    kit::label(c, "boxes_title", "自选宝箱", {600, 56}, {0, -440}, kit::kBodySize)->set_color(kit::palette::kInk);
    for (int a = 0; a < 5; ++a) {
        ZX_boxes[size_t(a)] = kit::icon_button(c, "ZX_boxes" + std::to_string(a), "gift", {150, 150},
                                               {-360.0f + 180.0f * float(a), -570}).button;
        ZX_boxes[size_t(a)]->on_click().add_listener([this, a] { OpenBox(a); });
    }
    // The page's self-select dialog, above it.
    engine::GameObject* d = this->world().create(std::string(title) + "_alert", root);
    d->set_active(false);
    // The dialog's type is read from the alert field of T, which lets each page have its own
    // dialog class while this code stays shared.
    T* self = static_cast<T*>(this);
    self->alert = d->add_component<std::remove_pointer_t<decltype(self->alert)>>();
    self->alert->OnOpen = [this](int boxidx, int sid) {
        // -1 stands for a top chest, any other value is the index of a box. The choice is made
        // when the dialog fires, so OpenTopChest and OpenBox set openTboxes_idx before they call
        // Init. For a box the boxidx argument is not used.
        if (openTboxes_idx == -1) {
            ::get_top_rewards req;
            req.type = uint32_t(boxidx);
            req.sid = uint32_t(sid);
            Servers::SendMsg<::get_top_rewards, Traits<T>::top>(req);
        } else {
            get_zx_rewards req;
            req.idx = uint32_t(openTboxes_idx);
            req.sid = uint32_t(sid);
            Servers::SendMsg<get_zx_rewards, Traits<T>::zx>(req);
        }
    };
}

// Paints the cells, then registers the handlers, counts the bought cells and shows claimed top
// chests. SetData comes before SetBuy because both write the price label and the reached text has
// to win.
template <typename T>
void PayActivePage<T>::Login(const Protocal::login::res& answer) {
    // The number of whole UTC days since the epoch. AtLogin compares it for equality with the
    // login's times, so those are read as day numbers, not as seconds.
    const uint64_t today = Util::GetUTCTimeStamp() / 86400;
    const uint32_t index = Traits<T>::index(answer);
    // One 32-bit word carries both rows: bits 0 to 4 are row 0's cells and bits 16 to 20 are row
    // 1's. An index of 0x00010003 means cells 0 and 1 of row 0 and cell 0 of row 1 are bought.
    const PayActiveRow rows[2] = {PayActiveRow::AtLogin(index & 0x1Fu, Traits<T>::first(answer), today),
                                  PayActiveRow::AtLogin((index >> 16) & 0x1Fu, Traits<T>::second(answer), today)};
    for (int type = 0; type < 2; ++type) {
        for (int i = 0; i < max_rows; ++i) {
            buyactive_pre* cell = Row(type)[size_t(i)];
            if (!cell) continue;
            // The sid runs on across the rows: with five cells in a row, row 0 has 1 to 5 and row
            // 1 has 6 to 10.
            cell->SetData(type, i, i + 1 + (type == 1 ? max_rows : 0));
            if (rows[type].bought[size_t(i)]) cell->SetBuy();
            if (rows[type].open[size_t(i)]) cell->lost_mask();
        }
    }
    first_rec_index = rows[0].rec_index;
    second_rec_index = rows[1].rec_index;
    Init();
    refreshBuyCount();
    setLogin_top_tbox(index);
}

// The handlers capture nothing and look up T::inst when an answer arrives, so an answer that comes
// when there is no page is dropped. The activity time is asked for last, after its handler is in
// place.
template <typename T>
void PayActivePage<T>::Init() {
    NetSession::On<pay_active_rewards_req::res, Traits<T>::bought>([](NetSession*, const pay_active_rewards_req::res& res) {
        // Closes the gate that Purchase opened. It comes before the test for the page and before
        // the error codes are looked at, since otherwise a refused purchase would block later
        // ones.
        PayMgr::Done();
        if (T* p = T::inst) p->OnBuyAnswer(res);
    });
    NetSession::On<::get_top_rewards::res, Traits<T>::top_answer>([](NetSession*, const ::get_top_rewards::res& res) {
        if (T* p = T::inst) p->get_top_rewards(res);
    });
    if constexpr (std::is_same_v<T, buy_active>) {
        NetSession::On<get_activity_time, 231>([](NetSession*, const get_activity_time& t) {
            if (buy_active* p = buy_active::inst) p->OnActivityTime(t);
        });
    }
    NetSession::On<get_zx_rewards::res, Traits<T>::zx_answer>([](NetSession*, const get_zx_rewards::res& res) {
        if (T* p = T::inst) p->OnZxAnswer(res);
    });
    NetSession::On<pay_active_box_counts, Traits<T>::counts>([](NetSession*, const pay_active_box_counts& c) {
        if (T* p = T::inst) p->OnBoxCounts(c);
    });
    if constexpr (std::is_same_v<T, buy_active>) Servers::SendMsg<pay_active_time_req>();
}

template <typename T>
void PayActivePage<T>::refreshBuyCount() {
    auto count = [](const std::array<buyactive_pre*, max_rows>& row) {
        return int(std::count_if(row.begin(), row.end(), [](const buyactive_pre* c) { return c && c->Isbuy; }));
    };
    buy_left_count = count(left_group);
    buy_right_count = count(right_group);
    set_label(left_progress, std::to_string(buy_left_count) + "/" + std::to_string(max_rows));
    set_label(right_progress, std::to_string(buy_right_count) + "/" + std::to_string(max_rows));
}

// Bits 15 and 31 of the login word are the claimed flags of the two top chests, each the top bit
// of its row's 16-bit half. OpenTopChest passes the flags set here on to the dialog.
template <typename T>
void PayActivePage<T>::setLogin_top_tbox(uint32_t num) {
    if (num & (1u << 15)) {
        paid::say(left_progress_front, kClaimed);
        left_top_re = true;
        Log::info("left");
    }
    if (num & (1u << 31)) {
        paid::say(right_progress_front, kClaimed);
        right_top_re = true;
        Log::info("right");
    }
}

template <typename T>
void PayActivePage<T>::Purchase(int type, int row, int sid) {
    // The message id follows the page that is on screen, not T. With neither page shown the method
    // leaves before Begin, so the gate is not taken for a request that is never sent.
    const bool standing = page::shown(buy_active::inst);
    if (!standing && !page::shown(New_buy_active::inst)) return;
    // One purchase at a time: repeat taps send no second order.
    if (!PayMgr::Begin()) return;
    pay_active_rewards_req req;
    req.row = uint32_t(row);
    req.type = uint32_t(type);
    req.sid = uint32_t(sid);
    if (standing) Servers::SendMsg<pay_active_rewards_req, 226>(req);
    else Servers::SendMsg<pay_active_rewards_req, 320>(req);
}

// Any error code other than 0 ends here with at most a message, and the cell stays as it was. On
// success the cell is marked before refreshBuyCount, which counts the marks.
template <typename T>
void PayActivePage<T>::OnBuyAnswer(const pay_active_rewards_req::res& res) {
    switch (res.error) {
        case 0: break;
        case 1: MessageAlert::Show(LocalLanguage::L("未登录")); return;
        case 2: MessageAlert::Show(LocalLanguage::L("已领取")); return;
        case 3: MessageAlert::Show(LocalLanguage::L("今日已购买")); return;
        case 4: MessageAlert::Show(LocalLanguage::L("活动已结束")); return;
        case 6: MessageAlert::Show(LocalLanguage::L("没有这种配置奖励")); return;
        default: return;
    }
    // Both values come from the answer and are used as array indices below, so they are checked
    // first.
    if (res.type > 1 || res.row >= uint32_t(max_rows)) {
        Log::info("err: buy_active_error,res.row index outside");
        return;
    }
    int& index = res.type == 1 ? second_rec_index : first_rec_index;
    index = std::max(index, int(res.row));
    if (buyactive_pre* cell = Row(int(res.type))[res.row]) cell->SetBuy();
    get_rewards(res);
    if (UIselectbtns* bar = UIselectbtns::inst) bar->RefreshCoins(wallet::Set{res.cur_coins});
    refreshBuyCount();
    Log::info("buy_active: cell ", res.type, "/", res.row, " bought: ", res.rt1, "x", res.rc1, ", ", res.rt2, "x", res.rc2);
}

// Turns the answer's two rewards into popups shown one after the other. An unknown hero is dropped
// before anything is shown; coins that came with it still appear.
template <typename T>
void PayActivePage<T>::get_rewards(const pay_active_rewards_req::res& res) {
    PayActiveRewards r = PayActiveRewards::Of(res.rt1, res.rc1, res.rt2, res.rc2);
    if (!r.valid) {
        Log::info("err, buy_active res_type mistake");
        return;
    }
    const uint32_t herosid = res.herosid;
    if (r.Names(PayActiveRewards::Popup::hero) && !paid::known_hero(herosid, "buy_active: purchase answer")) r.DropHero();
    if (r.hero_now) refreshhero(paid::hero_gained(herosid, *r.hero_now));
    // Shows the popups from position i on, each after the one before closes.
    auto chain = std::make_shared<std::function<void(std::vector<PayActiveRewards::Shown>, size_t)>>();
    *chain = [this, herosid, weak = std::weak_ptr(chain)](std::vector<PayActiveRewards::Shown> list, size_t i) {
        PaidLinks::Pages* l = links();
        if (!l || i >= list.size()) return;
        const PayActiveRewards::Shown s = list[i];
        PaidLinks::Next next;
        if (i + 1 < list.size())
            if (auto self = weak.lock()) next = [self, list, i] { (*self)(list, i + 1); };
        if (s.popup == PayActiveRewards::Popup::coins) {
            l->ShowCoins(paid::count_of(s.count), std::move(next));
            return;
        }
        const Protocal::hero_pd hero = paid::hero_gained(herosid, s.count);
        l->ShowHero(hero, paid::count_of(s.count), std::move(next));
        refreshhero(hero);
    };
    if (!r.now.empty()) (*chain)(r.now, 0);
    if (!r.leaves_view) return;
    LeaveView();
    // The stored callback owns the chain, so it outlives this call. If DropHero emptied the list,
    // the callback still runs but shows nothing.
    cb_r = [chain, list = r.deferred] { (*chain)(list, 0); };
}

template <typename T>
void PayActivePage<T>::LeaveView() {
    paid::place(this->game_object(), paid::kOutOfView, paid::kOutOfView);
}

// The exchange empties cb_r before the call, so the deferred popup appears once even if ComeBack
// is called again.
template <typename T>
void PayActivePage<T>::ComeBack() {
    paid::place(this->game_object(), 0, 0);
    if (rec_Rewards cb = std::exchange(cb_r, nullptr)) cb();
}

// The member has the same name as the message type, so the type is written with a leading ::
// throughout. Diamonds are shown first and the hero's cards when that popup closes; an unknown
// hero leaves only the diamonds. On an error the dialog stays open.
template <typename T>
void PayActivePage<T>::get_top_rewards(const ::get_top_rewards::res& res) {
    switch (res.error) {
        case 0: break;
        case 1: MessageAlert::Show(LocalLanguage::L("玩家未登陆")); return;
        case 2: MessageAlert::Show(LocalLanguage::L("请勿重复领取")); return;
        case 3: MessageAlert::Show(LocalLanguage::L("活动目标尚未达成")); return;
        default: return;
    }
    const Protocal::hero_pd hero = paid::hero_gained(res.h_sid, res.h_rc);
    const bool known = paid::known_hero(res.h_sid, "buy_active: top chest answer");
    if (known) refreshhero(hero);
    if (PaidLinks::Pages* l = links()) {
        const int cards = paid::count_of(res.h_rc);
        PaidLinks::Next then;
        if (known)
            then = [hero, cards] {
                if (PaidLinks::Pages* again = links()) again->ShowHero(hero, cards, {});
            };
        l->ShowDiamonds(paid::count_of(res.add_count), std::move(then));
    }
    if (UIselectbtns* bar = UIselectbtns::inst) bar->RefreshDiamonds(wallet::Set{res.cur_diamonds});
    page::hide(Dialog());
    if (res.type == 0) {
        paid::say(left_progress_front, kClaimed);
        set_label(hm_box_count, "X" + std::to_string(res.atleast_box_count));
    } else if (res.type == 1) {
        paid::say(right_progress_front, kClaimed);
        set_label(sy_box_count, "X" + std::to_string(res.atleast_box_count));
    }
    Log::info("buy_active: top chest ", res.type, ": hero ", res.h_sid, " x", res.h_rc, ", +", res.add_count, " diamonds");
}

template <typename T>
void PayActivePage<T>::OnZxAnswer(const get_zx_rewards::res& res) {
    switch (res.error) {
        case 0: break;
        case 1: MessageAlert::Show(LocalLanguage::L("奖励已领取")); return;
        case 2: MessageAlert::Show(LocalLanguage::L("目标未达成")); return;
        case 3: MessageAlert::Show(LocalLanguage::L("找不到英雄数据")); return;
        default: return;
    }
    // An unknown hero skips the popup and the refresh, but the dialog is still closed below.
    if (paid::known_hero(res.sid, "buy_active: box answer")) {
        const Protocal::hero_pd hero = paid::hero_gained(res.sid, res.rc);
        if (PaidLinks::Pages* l = links()) l->ShowHero(hero, paid::count_of(res.rc), {});
        refreshhero(hero);
    }
    page::hide(Dialog());
    Log::info("buy_active: box ", openTboxes_idx, ": hero ", res.sid, " x", res.rc);
}

template <typename T>
void PayActivePage<T>::OnBoxCounts(const pay_active_box_counts& c) {
    set_label(hm_box_count, "X" + std::to_string(c.second));
    set_label(sy_box_count, "X" + std::to_string(c.first));
}

// Rounds down to whole hours: 200000 seconds is 55 hours, shown as 2 days and 7 hours. Less than
// an hour left reads as 0 days and 0 hours, so the end needs its own flag.
template <typename T>
std::string PayActivePage<T>::TimeText(bool ended, uint64_t seconds_left) {
    if (ended) return LocalLanguage::L("活动结束");
    const uint64_t h = seconds_left / 3600;
    return LocalLanguage::L("活动剩余时间：") + " " + std::to_string(h / 24) + " " + LocalLanguage::L("天") + " " +
           std::to_string(h % 24) + " " + LocalLanguage::L("小时");
}

template <typename T>
void PayActivePage<T>::activity_time_reset() {
    const uint64_t now = Util::GetUTCTimeStamp();
    if constexpr (std::is_same_v<T, buy_active>) {
        const uint64_t end = static_cast<T*>(this)->mEndTime;
        // The values are unsigned, so end - now is taken only while now is before end; past it the
        // subtraction would wrap to a huge time left.
        set_label(time_tip, TimeText(now >= end, now >= end ? 0 : end - now));
    } else {
        // Signed and clamped: a device clock behind the server leaves a new account its whole week.
        const uint64_t created = links() ? links()->AccountCreated() : 0;
        const int64_t elapsed = std::max<int64_t>(int64_t(now) - int64_t(created), 0);
        set_label(time_tip, TimeText(elapsed > T::kWindow, uint64_t(std::max<int64_t>(T::kWindow - elapsed, 0))));
    }
}

template <typename T>
void PayActivePage<T>::refreshhero(const Protocal::hero_pd& hero) {
    if (UIheromainpage* heroes = UIheromainpage::instance) heroes->RefreshUIHeros({hero});
}

// Shared by both chests: which is the row number, and the dialog also gets that row's claimed
// flag.
template <typename T>
void PayActivePage<T>::OpenTopChest(int which) {
    openTboxes_idx = -1;
    if (auto* d = Dialog()) d->Init(which, which + 1, which == 0 ? left_top_re : right_top_re);
}

template <typename T>
void PayActivePage<T>::OpenBox(int a) {
    openTboxes_idx = a;
    if (auto* d = Dialog()) d->Init(0, 1, false);
}

template <typename T>
void PayActivePage<T>::on_enable() {
    activity_time_reset();
    // The page can be enabled before the login is complete, and then no request is sent. The
    // counts request differs by page, and OnBoxCounts fills the labels from the answer.
    if (UILogin::LoginCmpt) {
        if constexpr (std::is_same_v<T, buy_active>) Servers::SendMsg<box_counts_req>();
        else Servers::SendMsg<new_box_counts_req>();
    }
    // A chest reward whose reveal never ended while the page was shown left it out of view.
    if (paid::out_of_view(this->game_object())) ComeBack();
}

template <typename T>
void PayActivePage<T>::on_disable() {
    // The cumulative page's totals follow the purchases.
    if (UILogin::LoginCmpt) Servers::SendMsg<cumulative_state_req>();
}

// Decides whether the entry to this page is shown. Error 1 or an end time already past hides it,
// other errors change nothing. A valid end time is stored even without links, and the page's label
// picks it up the next time activity_time_reset runs.
void buy_active::OnActivityTime(const get_activity_time& t) {
    PaidLinks::Pages* l = links();
    if (t.error == 1) {
        Log::info("累购  活动未开放");
        if (l) l->ShowEntry(PaidLinks::Entry::buy_active, false);
        return;
    }
    if (t.error != 0) return;
    Log::info("buy_active: end_time ", t.end_time);
    if (t.end_time < Util::GetUTCTimeStamp()) {
        if (l) l->ShowEntry(PaidLinks::Entry::buy_active, false);
        Log::info("累购时间 倒计时 时间过期");
        return;
    }
    mEndTime = t.end_time;
    if (l) {
        l->ShowEntry(PaidLinks::Entry::buy_active, true);
        l->EntryWindow(PaidLinks::Entry::buy_active, mEndTime);
    }
    Log::info("累购时间 ： 倒计时");
}

// The template's members are defined in this file, so these two lines generate the code that other
// units link to. A further page type needs its own Traits and a line here.
template class PayActivePage<buy_active>;
template class PayActivePage<New_buy_active>;
