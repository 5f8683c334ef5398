/*
 * Runs the paid promotions: first-purchase gifts, two pages of purchasable cells, and two
 * cumulative-spend pages. Every claim works from one PaidState inside the account. install()
 * routes messages to handlers that check the request, change the account through accounts_.update
 * and return the answer to send. Cell purchases also produce an order that goes through paid(),
 * which raises the spend total; that total opens the gift tiers and the cumulative rows. install()
 * has to run before paid() or reply(), because both send through the server pointer it stores.
 */
#include "server/PaidActivityService.h"

#include <algorithm>
#include <bit>
#include <chrono>

#include <nlohmann/json.hpp>

#include "core/data/dbtable.h"
#include "engine/log.h"
#include "server/ServiceTables.h"
#include "server/ShopService.h"

namespace server {

using engine::Log;
using json = nlohmann::json;

// ---- the state file ----

json paid_to_json(const PaidState& s) {
    // Each activity is stored as a bare array in the order index, last day of type 0, last day of
    // type 1, boxes. paid_from_json reads by position, so the two must change together.
    json activities = json::array();
    for (const auto& a : s.activities) activities.push_back({a.index, a.last_day[0], a.last_day[1], a.boxes});
    return {{"paid", s.paid},
            {"first_claimed", s.first_claimed},
            {"tier1_start", s.tier1_start},
            {"tier2_start", s.tier2_start},
            {"activities", activities},
            {"cumulative_claimed", s.cumulative_claimed}};
}

void paid_from_json(const json& j, PaidState& s) {
    // Every key is required: at() throws when one is absent, unlike a lookup with a default.
    s.paid = j.at("paid").get<uint64_t>();
    s.first_claimed = j.at("first_claimed").get<uint32_t>();
    s.tier1_start = j.at("tier1_start").get<uint64_t>();
    s.tier2_start = j.at("tier2_start").get<uint64_t>();
    const json& activities = j.at("activities");
    // Stops at the shorter of the two lists, so a file with fewer activities leaves the remaining
    // ones as they were and surplus entries are ignored. Inside an entry all four positions must
    // exist.
    for (size_t i = 0; i < s.activities.size() && i < activities.size(); ++i) {
        const json& a = activities.at(i);
        s.activities[i] = {a.at(0).get<uint32_t>(), {a.at(1).get<uint64_t>(), a.at(2).get<uint64_t>()}, a.at(3).get<uint32_t>()};
    }
    s.cumulative_claimed = j.at("cumulative_claimed").get<std::array<uint32_t, 2>>();
}

// Sends the raw index words, top-chest bits included, with the last purchase day of each cell
// type. The boxes masks are not part of this answer.
void paid_fill_login(const PaidState& s, Protocal::login::res& res) {
    res.pay_active_index = s.activities[0].index;
    res.pay_active_first_time = s.activities[0].last_day[0];
    res.pay_active_second_time = s.activities[0].last_day[1];
    res.pay_active_index2 = s.activities[1].index;
    res.pay_active_first_time2 = s.activities[1].last_day[0];
    res.pay_active_second_time2 = s.activities[1].last_day[1];
}

// ---- the service ----

namespace {

using tables::hero_of;
using tables::row;

constexpr std::string_view kWhy = " for the paid activities";

// The cells of a row (type 0 bits 0-4, type 1 bits 16-20) and its top chest's bit.
constexpr uint32_t cells_of(uint32_t index, uint32_t type) { return (index >> (type == 0 ? 0 : 16)) & 0x1Fu; }
// Bits 15 and 31 lie outside both five-bit cell masks, so a claimed top chest never counts as a
// bought cell.
constexpr uint32_t top_bit(uint32_t type) { return type == 0 ? 1u << 15 : 1u << 31; }

// The first purchase's gifts, by gift number 1-6: type (1 cards of hero 39, 2 coins, 3 diamonds), count.
constexpr std::array<std::pair<uint32_t, uint32_t>, 6> kGifts = {
    {{2, 2000}, {1, 20}, {3, 100}, {3, 200}, {1, 40}, {2, 5000}}};
// Receives the cards of gifts 2 and 5, whichever heroes the player owns.
constexpr uint32_t kGiftHero = 39;
// Both arrays are indexed by cell type, so a type 1 top chest gives 20 cards and 100 diamonds.
constexpr std::array<uint32_t, 2> kTopCards = {10, 20}, kTopDiamonds = {50, 100};
constexpr uint32_t kBoxCards = 10;

}  // namespace

// Each entry is two type and count pairs, where type 1 is coins, 2 is cards and 3 is a chest. This
// numbering differs from kGifts, where 1 is cards and 2 is coins. Type 0, row 1 therefore gives 10
// cards and 1500 coins. An out-of-range type or row throws from at(), so callers check both first.
PaidActivityService::CellRewards PaidActivityService::RewardsOf(uint32_t type, uint32_t row) {
    static constexpr std::array<std::array<CellRewards, 5>, 2> kCells = {{
        {{{1, 1000, 2, 10}, {2, 10, 1, 1500}, {1, 2000, 3, 1}, {2, 20, 3, 1}, {3, 1, 1, 3000}}},
        {{{3, 1, 2, 20}, {2, 30, 1, 3000}, {3, 1, 1, 4000}, {1, 5000, 2, 40}, {2, 50, 3, 1}}},
    }};
    return kCells.at(type).at(row);
}

PaidActivityService::PaidActivityService(Accounts& accounts, const std::filesystem::path& data_dir,
                                         std::function<uint64_t()> utc_now)
    : accounts_(accounts), utc_now_(std::move(utc_now)) {
    products_.load(data_dir, kWhy);
    tables::load<OrderSD>(data_dir, prices_, kWhy);
    tables::load<PayactiveSD>(data_dir, cells_, kWhy);
    tables::load<CumulativePaySD>(data_dir, rows_, kWhy);
}

uint64_t PaidActivityService::now() const {
    return tables::utc_seconds(utc_now_);
}

// Takes the id as an argument because the two pages share answer types, so the type alone cannot
// tell which message to send.
template <typename Answer>
void PaidActivityService::reply(Connection& conn, uint32_t id, const Answer& answer) {
    logic_->send(conn, id, [&answer](ByteStream& body) { proto::write(body, answer); });
}

void PaidActivityService::install(Server& logic) {
    logic_ = &logic;
    // Looks the player up for each message rather than once at installation, since the
    // connection's player is only known when the message arrives.
    auto player = [this](const Connection& conn) { return accounts_.player_of(conn.id()); };
    logic.on<first_pay_state_req>([this, player](Connection& conn, first_pay_state_req) {
        logic_->send(conn, first_pay_state(player(conn)));
    });
    logic.on<get_FPrewards>([this, player](Connection& conn, get_FPrewards req) {
        logic_->send(conn, claim_gift(player(conn), req.index));
    });
    logic.on<pay_active_time_req>([this](Connection& conn, pay_active_time_req) { reply(conn, 231, window()); });
    logic.on<cumulative_time_req>([this](Connection& conn, cumulative_time_req) { reply(conn, 273, window()); });
    // The two purchase pages, each on its own ids.
    auto buy = [this, player](Connection& conn, int activity, const pay_active_rewards_req& req) {
        const uint64_t pid = player(conn);
        // The sale is already recorded and its rewards granted when buy_cell returns. A refused
        // purchase carries neither order nor chest, so only the answer with its error goes out.
        const Sale sale = buy_cell(pid, activity, req);
        if (sale.order) logic_->send(conn, *sale.order);
        reply(conn, activity == 0 ? 227 : 321, sale.answer);
        if (sale.chest) logic_->send(conn, *sale.chest);
        // Comes last so that the first_pay_nt sent by paid() follows the order, the answer and the
        // chest.
        if (sale.order) paid(conn, pid, *sale.order);
    };
    logic.on<pay_active_rewards_req, 226>([buy](Connection& conn, pay_active_rewards_req req) { buy(conn, 0, req); });
    logic.on<pay_active_rewards_req, 320>([buy](Connection& conn, pay_active_rewards_req req) { buy(conn, 1, req); });
    logic.on<get_top_rewards, 228>([this, player](Connection& conn, get_top_rewards req) {
        reply(conn, 229, claim_top(player(conn), 0, req));
    });
    logic.on<get_top_rewards, 322>([this, player](Connection& conn, get_top_rewards req) {
        reply(conn, 323, claim_top(player(conn), 1, req));
    });
    logic.on<get_zx_rewards, 334>([this, player](Connection& conn, get_zx_rewards req) {
        reply(conn, 335, claim_box(player(conn), 0, req));
    });
    logic.on<get_zx_rewards, 332>([this, player](Connection& conn, get_zx_rewards req) {
        reply(conn, 333, claim_box(player(conn), 1, req));
    });
    logic.on<box_counts_req>([this, player](Connection& conn, box_counts_req) { reply(conn, 337, counts(player(conn), 0)); });
    logic.on<new_box_counts_req>([this, player](Connection& conn, new_box_counts_req) {
        reply(conn, 336, counts(player(conn), 1));
    });
    // The two cumulative pages.
    logic.on<cumulative_state_req>([this, player](Connection& conn, cumulative_state_req) { reply(conn, 257, totals(player(conn), 0)); });
    logic.on<new_cumulative_state_req>([this, player](Connection& conn, new_cumulative_state_req) {
        reply(conn, 327, totals(player(conn), 1));
    });
    logic.on<get_rewards, 258>([this, player](Connection& conn, get_rewards req) {
        reply(conn, 259, claim_row(player(conn), 0, req.index));
    });
    logic.on<get_rewards, 328>([this, player](Connection& conn, get_rewards req) {
        reply(conn, 329, claim_row(player(conn), 1, req.index));
    });
    logic.on<get_top_rewards2>([this, player](Connection& conn, get_top_rewards2 req) {
        reply(conn, 325, claim_cumulative_box(player(conn), 0, req));
    });
    logic.on<get_top_rewards3>([this, player](Connection& conn, get_top_rewards3 req) {
        // The two requests carry the same fields under different types; copying them lets both
        // pages share one claim path.
        get_top_rewards2 same;
        same.cur_idx = req.cur_idx;
        same.sid = req.sid;
        reply(conn, 331, claim_cumulative_box(player(conn), 1, same));
    });
}

// Turns an order into the amount added to the player's total. Diamond packs carry their own price,
// while the other kinds lead to a row of the order price table, directly or through a product's
// priceId. An unknown kind, a missing row or a negative price yields 0.
uint32_t PaidActivityService::price_of(const payment& order) const {
    auto order_row = [this](int64_t id) -> uint32_t {
        const OrderSD_Record* r = row(prices_, id);
        return r ? uint32_t(std::max(r->rmb, 0)) : 0;
    };
    switch (order.itemType) {
        case 1: {
            const ShopDiamondSD_Record* r = row(products_.diamond_packs, order.itemSid);
            return r ? uint32_t(std::max(r->rmb, 0)) : 0;
        }
        case 2: return order_row(1);
        case 3: return order_row(4);
        case 4: {
            const ShopRestrictSD_Record* r = row(products_.offers, order.itemSid);
            return r ? order_row(r->priceId) : 0;
        }
        case 5: return order_row(2);
        // Pools are matched by boxid, which is a field and not the row id, hence the scan instead
        // of row().
        case 6:
            for (const auto& p : products_.pools)
                if (int64_t(p.boxid) == order.itemSid) return order_row(p.priceId);
            return 0;
        case kStandingKind:
        case kNewPlayerKind: {
            // For cell purchases itemSid is the cell type plus one, so all five cells of a type
            // share one price.
            const PayactiveSD_Record* r = row(cells_, order.itemSid);
            return r ? order_row(r->priceId) : 0;
        }
        case 13: return order_row(12);
        default: return 0;
    }
}

void PaidActivityService::paid(Connection& conn, uint64_t pid, const payment& order) {
    if (!pid || !accounts_.find(pid)) return;
    const uint32_t amount = price_of(order);
    bool first = false;
    accounts_.update(pid, [&](Account& a) {
        PaidState& s = a.paid;
        // Must be read before the amount is added, otherwise no order would be seen as the first.
        first = s.paid == 0;
        s.paid += amount;
        // Each tier's start is set once and then kept, because claim_gift counts its days from it.
        // Tier 1 starts with the first order, tier 2 with the order that brings the total to
        // kTier2Total; a single large order can start both.
        if (s.tier1_start == 0) s.tier1_start = now();
        if (s.tier2_start == 0 && s.paid >= kTier2Total) s.tier2_start = now();
    });
    Log::info("paid activities: order ", order.orderId, " paid ", amount, (first ? " (the first)" : ""));
    logic_->send(conn, first_pay_nt{first ? 1u : 0u, amount});
}

FPget_data_list PaidActivityService::first_pay_state(uint64_t pid) const {
    FPget_data_list fp;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a) return fp;
    fp.paymoney_all = a->paid.paid;
    fp.process = a->paid.first_claimed;
    fp.first_time = a->paid.tier1_start;
    fp.second_time = a->paid.tier2_start;
    return fp;
}

// Gifts 1-3 belong to tier 1 and 4-6 to tier 2, and within a tier one more opens each day. Error 1
// means already taken, 2 an invalid gift or player or a tier not started, 3 too early.
get_FPrewards::res PaidActivityService::claim_gift(uint64_t pid, uint32_t index) {
    get_FPrewards::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a || index < 1 || index > 6) {
        res.error = 2;
        return res;
    }
    // The bit is the gift number itself, so bits 1-6 are used and bit 0 stays clear.
    if (a->paid.first_claimed & (1u << index)) {
        res.error = 1;
        return res;
    }
    const uint64_t start = index <= 3 ? a->paid.tier1_start : a->paid.tier2_start;
    if (start == 0) {
        res.error = 2;
        return res;
    }
    // Compares calendar days, not elapsed time. For gift 5, (5 - 1) % 3 is 1, so it opens at the
    // first UTC midnight after tier 2 started, even if that is only a minute later.
    if (today() < start / 86400 + (index - 1) % 3) {
        res.error = 3;
        return res;
    }
    const auto [type, count] = kGifts[index - 1];
    accounts_.update(pid, [&, type = type, count = count](Account& acc) {
        acc.paid.first_claimed |= 1u << index;
        if (type == 1) hero_of(acc, kGiftHero).cards += count;
        if (type == 2) acc.coin += count;
        if (type == 3) acc.diamond += count;
    });
    res.type = type;
    res.count = count;
    return res;
}

// Derived from the current day on each call, so the window moves forward with the clock. It starts
// at midnight of the day before.
get_activity_time PaidActivityService::window() const {
    get_activity_time t;
    t.start_time = (today() - 1) * 86400;
    t.end_time = (today() + kWindowDays) * 86400;
    return t;
}

// Picks who receives cards when the request names no hero: the first in the account's list, or sid
// 1 when the list is empty.
uint32_t PaidActivityService::hero_for(const Account& a) const { return a.heros.empty() ? 1 : a.heros.front().sid; }

// Type 1 checks superSelect and any other type checks select; a sid without a table row is
// refused.
bool PaidActivityService::may_select(uint32_t sid, int type) const {
    const HeroSD_Record* h = row(products_.heroes, sid);
    return h && (type == 1 ? h->superSelect : h->select) == 1;
}

// Checks everything before touching the account, so a refusal leaves no trace. On success the cell
// is marked, its rewards are granted and the order is made in one go; the spend total is left to
// paid().
PaidActivityService::Sale PaidActivityService::buy_cell(uint64_t pid, int activity, const pay_active_rewards_req& req) {
    Sale sale;
    auto& res = sale.answer;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a) {
        res.error = 1;
        return sale;
    }
    // Only page 1 expires, counted in seconds from the account's creation.
    if (activity == 1 && now() >= a->created + kNewPlayerWindow) {
        res.error = 4;
        return sale;
    }
    // Keeps the later shifts and array indexes in range. The sid must agree with the position:
    // type 1, row 2 has to come with 2 + 1 + 5 = 8.
    if (req.type > 1 || req.row > 4 || req.sid != req.row + 1 + req.type * 5) {
        res.error = 6;
        return sale;
    }
    const PaidState::Activity& act = a->paid.activities[size_t(activity)];
    const uint32_t cells = cells_of(act.index, req.type);
    if (cells & (1u << req.row)) {
        res.error = 2;
        return sale;
    }
    // One cell per type and day, with the two types counted apart. The test for cells != 0 keeps
    // the initial last_day value from blocking a first purchase.
    if (cells != 0 && act.last_day[req.type] == today()) {
        res.error = 3;
        return sale;
    }
    // In order: the cell after the highest bought one at most.
    const uint32_t next = cells == 0 ? 0 : uint32_t(std::bit_width(cells));
    // With rows 0 and 1 bought, cells is 0b00011 and its bit width is 2, so row 2 passes and row 3
    // is refused.
    if (req.row > next) {
        res.error = 6;
        return sale;
    }
    // The PayactiveSD row of the cell's row names its price.
    sale.order = ShopService::make_order("paid-" + std::to_string(pid) + "-" + std::to_string(++orders_),
                                         activity == 0 ? kStandingKind : kNewPlayerKind, int32_t(req.type + 1));
    const CellRewards r = RewardsOf(req.type, req.row);
    // Chosen once before the update, so the cards, the chest contents and the answer all name the
    // same hero.
    const uint32_t herosid = hero_for(*a);
    Protocal::tbox_reward chest;
    accounts_.update(pid, [&](Account& acc) {
        PaidState::Activity& act2 = acc.paid.activities[size_t(activity)];
        act2.index |= 1u << (req.row + (req.type == 0 ? 0 : 16));
        act2.last_day[req.type] = today();
        // Both reward slots run through the same steps. A chest has fixed contents, so its count
        // is not used, and its coins and cards are added here while the chest message merely shows
        // them. Type 0, row 4 gives a chest and then 3000 coins on top.
        for (auto [type, count] : {std::pair{r.rt1, r.rc1}, std::pair{r.rt2, r.rc2}}) {
            if (type == 1) acc.coin += count;
            if (type == 2) hero_of(acc, herosid).cards += count;
            if (type != 3) continue;
            acc.coin += kChestCoins;
            hero_of(acc, herosid).cards += kChestCards;
            chest.heros.push_back({herosid, kChestCards});
            chest.coins = kChestCoins;
        }
        // Read after both rewards are in, so the client gets final balances.
        chest.curCoins = acc.coin;
        chest.curDiamond = acc.diamond;
        res.cur_coins = acc.coin;
    });
    res.row = req.row;
    res.type = req.type;
    res.rt1 = r.rt1;
    res.rc1 = r.rc1;
    res.rt2 = r.rt2;
    res.rc2 = r.rc2;
    res.herosid = herosid;
    if (r.rt1 == 3 || r.rt2 == 3) {
        Protocal::tbox_open_new_req::res open;
        open.rewards = chest;
        open.from = kChestFrom;
        open.boxidx = kChestKind;
        sale.chest = open;
    }
    Log::info("paid activities: cell ", req.type, "/", req.row, " of page ", activity, " sold to ", pid);
    return sale;
}

// The top chest of a type needs at least one bought cell of that type and can be taken once per
// page. The type also decides which selection flag the hero must have and how large the reward is.
get_top_rewards::res PaidActivityService::claim_top(uint64_t pid, int activity, const get_top_rewards& req) {
    get_top_rewards::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a) {
        res.error = 1;
        return res;
    }
    const PaidState::Activity& act = a->paid.activities[size_t(activity)];
    // The type is tested first because the calls after it and the reward arrays below rely on it
    // being 0 or 1.
    if (req.type > 1 || !may_select(req.sid, int(req.type)) || cells_of(act.index, req.type) == 0) {
        res.error = 3;
        return res;
    }
    if (act.index & top_bit(req.type)) {
        res.error = 2;
        return res;
    }
    accounts_.update(pid, [&](Account& acc) {
        acc.paid.activities[size_t(activity)].index |= top_bit(req.type);
        hero_of(acc, req.sid).cards += kTopCards[req.type];
        acc.diamond += kTopDiamonds[req.type];
        res.cur_diamonds = acc.diamond;
    });
    res.type = req.type;
    res.h_sid = req.sid;
    res.h_rc = kTopCards[req.type];
    res.add_count = kTopDiamonds[req.type];
    // Cells of this type still unbought: with two bought it reports 3. Setting the top bit does
    // not alter this count.
    res.atleast_box_count = 5 - uint32_t(std::popcount(cells_of(act.index, req.type)));
    return res;
}

// Box idx opens after 2 * idx + 1 bought cells of both types together, so box 0 needs one and box
// 4 needs nine of the ten. Claims are kept in the separate boxes mask of each page.
get_zx_rewards::res PaidActivityService::claim_box(uint64_t pid, int activity, const get_zx_rewards& req) {
    get_zx_rewards::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a || req.idx > 4) {
        res.error = 2;
        return res;
    }
    const PaidState::Activity& act = a->paid.activities[size_t(activity)];
    if (act.boxes & (1u << req.idx)) {
        res.error = 1;
        return res;
    }
    const int bought = std::popcount(cells_of(act.index, 0)) + std::popcount(cells_of(act.index, 1));
    if (bought < int(2 * req.idx + 1)) {
        res.error = 2;
        return res;
    }
    if (!may_select(req.sid, 0)) {
        res.error = 3;
        return res;
    }
    accounts_.update(pid, [&](Account& acc) {
        acc.paid.activities[size_t(activity)].boxes |= 1u << req.idx;
        hero_of(acc, req.sid).cards += kBoxCards;
    });
    res.sid = req.sid;
    res.rc = kBoxCards;
    return res;
}

pay_active_box_counts PaidActivityService::counts(uint64_t pid, int activity) const {
    pay_active_box_counts c;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    const uint32_t index = a ? a->paid.activities[size_t(activity)].index : 0;
    // The order is reversed against the type numbers: first holds the unbought cells of type 1,
    // second those of type 0. Without an account both are 5.
    c.first = 5 - uint32_t(std::popcount(cells_of(index, 1)));
    c.second = 5 - uint32_t(std::popcount(cells_of(index, 0)));
    return c;
}

get_list PaidActivityService::totals(uint64_t pid, int page) const {
    get_list gl;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a) return gl;
    // The total is kept in 64 bits, so it is capped rather than wrapped for the 32-bit field.
    gl.pay_money_all = uint32_t(std::min<uint64_t>(a->paid.paid, UINT32_MAX));
    gl.pd_rec = a->paid.cumulative_claimed[size_t(page)];
    return gl;
}

// Index 0-7 selects table rows 1-8 and claim bits 0-7. Both pages measure against the same spend
// total but keep their own claim masks, so a row can be claimed once on each. The total is only
// compared, not spent.
get_rewards::res PaidActivityService::claim_row(uint64_t pid, int page, uint32_t index) {
    get_rewards::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    const CumulativePaySD_Record* r = index < 8 ? row(rows_, int64_t(index) + 1) : nullptr;
    if (!a || !r) {
        res.error = 1;
        return res;
    }
    if (a->paid.cumulative_claimed[size_t(page)] & (1u << index)) {
        res.error = 2;
        return res;
    }
    if (a->paid.paid < uint64_t(std::max(r->amount, 0))) {
        res.error = 3;
        return res;
    }
    // Reward lists may be shorter than expected or hold negative numbers; both count as 0.
    auto at = [](const std::vector<int32_t>& v, size_t i) { return i < v.size() ? uint32_t(std::max(v[i], 0)) : 0u; };
    const uint32_t hero = hero_for(*a);
    accounts_.update(pid, [&](Account& acc) {
        acc.paid.cumulative_claimed[size_t(page)] |= 1u << index;
        acc.coin += at(r->rc, 0);
        acc.diamond += at(r->rc, 1);
        // The third reward is one card whatever the table's count says; only its type is read from
        // the table, for the answer.
        hero_of(acc, hero).cards += 1;
    });
    res.rec = index;
    res.add_coins = at(r->rc, 0);
    res.add_diamonds = at(r->rc, 1);
    res.rt = at(r->rt, 2);
    res.rc = hero;  // the third reward: one card of this hero
    return res;
}

// Continues the numbering of claim_row: boxes 0-3 use table rows 9-12 and claim bits 8-11 of the
// same mask. Box 2, for example, reads row 11 and sets bit 10.
get_top_rewards2::res PaidActivityService::claim_cumulative_box(uint64_t pid, int page, const get_top_rewards2& req) {
    get_top_rewards2::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a) {
        res.error = 1;
        return res;
    }
    if (req.cur_idx > 3) {
        res.error = 3;
        return res;
    }
    const CumulativePaySD_Record* r = row(rows_, 9 + int64_t(req.cur_idx));
    // Boxes 0 and 1 accept heroes with the select flag, boxes 2 and 3 those with superSelect.
    if (!r || !may_select(req.sid, req.cur_idx < 2 ? 0 : 1)) {
        res.error = 4;
        return res;
    }
    if (a->paid.paid < uint64_t(std::max(r->amount, 0))) {
        res.error = 5;
        return res;
    }
    const uint32_t bit = 1u << (8 + req.cur_idx);
    if (a->paid.cumulative_claimed[size_t(page)] & bit) {
        res.error = 6;
        return res;
    }
    accounts_.update(pid, [&](Account& acc) {
        acc.paid.cumulative_claimed[size_t(page)] |= bit;
        hero_of(acc, req.sid).cards += kBoxCards;
    });
    res.idx = req.cur_idx;
    res.h_sid = req.sid;
    res.h_rc = kBoxCards;
    return res;
}

}  // namespace server
