/*
 * Answers the shop's requests from the account store: a request is checked first, and prices and
 * goods are applied only when the checks pass. Coin and diamond purchases do both in one call,
 * while real-money purchases return a Sale with an order, an answer and a grant, which sell()
 * carries out. Requests about the list or the limited offer go through fresh(), which first rolls
 * both over to the current UTC day. Random choices come from mix() over stored values and
 * counters, so the same state gives the same choice. install() must run before sell(), which sends
 * through the server stored there.
 */
#include "server/ShopService.h"

#include <algorithm>
#include <chrono>

#include "core/data/dbtable.h"
#include "core/protocol/Record.h"
#include "engine/log.h"
#include "server/ServiceTables.h"

namespace server {

using engine::Log;

namespace {

// A well-mixed number of a few inputs, so that lists and offers vary by player and day and stay the same
// within them.
uint64_t mix(uint64_t a, uint64_t b, uint64_t c) {
    // The arithmetic wraps modulo 2^64, which is well defined for unsigned values. Each input has
    // its own multiplier, so swapping two inputs gives a different number in general.
    uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull ^ c * 0x94D049BB133111EBull;
    // After a multiplication the low bits depend only on the low bits of the inputs. The shifts
    // fold high bits down into them, which matters because callers reduce the result with a small
    // modulus.
    x ^= x >> 31;
    x *= 0xD6E8FEB86659FD93ull;
    return x ^ (x >> 29);
}

using tables::hero_of;
using tables::row;

// Starts with the semicolon because load() logs it directly after the table's name.
constexpr std::string_view kWhy = "; the shop sells nothing of it";

}  // namespace

// Keeps references to accounts and faults, so both must outlive the service. A table that cannot
// be read does not stop construction: its rows stay empty, later lookups find nothing, and
// purchases from it are refused.
ShopService::ShopService(Accounts& accounts, const std::filesystem::path& data_dir, std::function<uint64_t()> utc_now,
                         FaultPlan* faults)
    : accounts_(accounts), utc_now_(std::move(utc_now)), faults_(faults) {
    products_.load(data_dir, kWhy);
    tables::load<EmojiSD>(data_dir, emojis_, kWhy);
    tables::load<ShopCoinSD>(data_dir, coin_packs_, kWhy);
}

// The shop's day number and cooldowns both come from this clock, so a supplied utc_now moves the
// daily rollover as well.
uint64_t ShopService::now() const {
    return tables::utc_seconds(utc_now_);
}

// The handlers capture this service and the server by reference, so both must live as long as the
// handlers can run. Each handler looks the player up from the connection when the message arrives,
// so a login made after install() is seen.
void ShopService::install(Server& logic) {
    logic_ = &logic;
    auto player = [this](const Connection& conn) { return accounts_.player_of(conn.id()); };
    logic.on<shoplist_req>([this, &logic, player](Connection& conn, shoplist_req) { logic.send(conn, list(player(conn))); });
    logic.on<shop_buy_item>([this, &logic, player](Connection& conn, shop_buy_item req) {
        logic.send(conn, buy_slot(player(conn), req.version, req.slot));
    });
    logic.on<shop_ad_refresh>([this, &logic, player](Connection& conn, shop_ad_refresh req) {
        logic.send(conn, refresh(player(conn), req.hash));
    });
    logic.on<shop_getkey_counts>(
        [this, &logic, player](Connection& conn, shop_getkey_counts) { logic.send(conn, key_counts(player(conn))); });
    logic.on<shop_lg_getkey>([this, &logic, player](Connection& conn, shop_lg_getkey) { logic.send(conn, take_keys(player(conn))); });
    logic.on<shop_buy_emojis_req>([this, &logic, player](Connection& conn, shop_buy_emojis_req req) {
        logic.send(conn, buy_emoji(player(conn), req.sid, false));
    });
    // The same request body is registered a second time under another message id. The id alone
    // decides the currency, which is why it is passed on as a flag.
    logic.on<shop_buy_emojis_req, shop_buy_emojis_req::diamond_id>([this, &logic, player](Connection& conn, shop_buy_emojis_req req) {
        logic.send(conn, buy_emoji(player(conn), req.sid, true));
    });
    logic.on<on_shop_coin>([this, &logic, player](Connection& conn, on_shop_coin req) {
        logic.send(conn, buy_coins(player(conn), req.sid));
    });
    logic.on<restricted_refresh_req>([this, &logic, player](Connection& conn, restricted_refresh_req) {
        logic.send(conn, refresh_offer(player(conn)));
    });
    logic.on<rec_mc>([this, &logic, player](Connection& conn, rec_mc) { logic.send(conn, claim_month_card(player(conn))); });

    // From here on the handlers build a Sale and hand it to sell(), since an order may have to go
    // out before the answer. Building the Sale gives no goods yet; the grant is only stored in it.
    logic.on<tbox_h_open>([this, player](Connection& conn, tbox_h_open req) {
        sell(conn, player(conn), open_card_pool(player(conn), req.boxid));
    });
    logic.on<restricted_shops_buy>([this, player](Connection& conn, restricted_shops_buy) { sell(conn, player(conn), buy_offer(player(conn))); });
    logic.on<vip_buy>([this, player](Connection& conn, vip_buy) { sell(conn, player(conn), buy_vip(player(conn))); });
    logic.on<buy_mc>([this, player](Connection& conn, buy_mc) { sell(conn, player(conn), buy_month_card(player(conn))); });
    logic.on<on_first_pay>([this, player](Connection& conn, on_first_pay) { sell(conn, player(conn), buy_first_pack(player(conn))); });
    logic.on<on_shop_diamond>([this, player](Connection& conn, on_shop_diamond req) {
        sell(conn, player(conn), buy_diamonds(player(conn), req.sid));
    });
}

// Sends the order, applies the goods, sends the answer and then calls on_paid, in that order. A
// refused sale has no order, so only its answer is sent.
template <typename Answer>
void ShopService::sell(Connection& conn, uint64_t pid, const Sale<Answer>& sale) {
    // Unlike the coin and diamond requests, which answer a missing player with an error, a
    // real-money request before login gets no answer at all.
    if (pid == 0) {
        Log::info("shop: a purchase on connection ", conn.id(), " before a login, ignored");
        return;
    }
    if (sale.order) {
        logic_->send(conn, *sale.order);
        // The fault plan is asked only once an order exists, so a refused purchase does not use up
        // a goods fault.
        if (const auto fault = faults_ ? faults_->take(FaultStep::goods) : std::nullopt) {
            // Returning before complete() is what keeps the goods out of the account; on_paid is
            // skipped too, so the order is not counted.
            if (*fault == FaultKind::drop) {
                Log::info("shop: fault goods:drop: the goods of order ", sale.order->orderId, " are withheld");
                return;
            }
            Log::info("server: fault ", to_string({FaultStep::goods, *fault}), " armed on connection ", conn.id());
            // Other fault kinds are armed for the answer's message id before that answer is sent.
            // The goods are still granted below.
            conn.arm(*fault, Answer::id);
        }
    }
    // complete() runs before the send, so the account already holds the goods when the answer goes
    // out.
    logic_->send(conn, complete(pid, sale));
    // Runs last so that the listener finds the goods in the account and its own messages follow
    // the shop's answer.
    if (sale.order && on_paid) on_paid(conn, pid, *sale.order);
}

// Static and free of counters, so a caller with its own order id can build the same form of order
// without touching orders_.
payment ShopService::make_order(std::string orderId, int32_t kind, int32_t sid) {
    payment p;
    p.orderId = std::move(orderId);
    p.itemType = kind;
    p.itemSid = sid;
    p.site = "standin";
    p.cpsign = "unsigned";
    p.rate = 1;
    p.zonename = "stand-in";
    p.notifyurl = "http://127.0.0.1/notify";
    p.pname = "td";
    return p;
}

// The counter is shared by all players: if player 42 places the first order of a run and player 43
// the second, the ids end in 42-1 and 43-2. Raising it also changes the next draw in
// open_card_pool().
payment ShopService::order(uint64_t pid, int32_t kind, int32_t sid) {
    payment p = make_order("standin-" + std::to_string(pid) + "-" + std::to_string(++orders_), kind, sid);
    Log::info("shop: pay order ", p.orderId, " for kind ", kind, " row ", sid);
    return p;
}

const ShopRestrictSD_Record* ShopService::offer_row(uint32_t id) const { return row(products_.offers, id); }

// ---- the daily list ----

void ShopService::make_list(Account& a, uint64_t day) const {
    // Rebuilds all the slots, so every buy_count returns to 0. Slots 0 and 1 are fixed and the
    // loop fills slots 2 to 5.
    a.shop_slots.clear();
    a.shop_slots.push_back({1, 0, kFreeCoins, 0, 0});
    // The price is per unit: buy_slot() multiplies it by the count, so this slot costs 10 * 50 =
    // 500 coins.
    a.shop_slots.push_back({6, 0, kSlotDiamonds, kDiamondPrice, 0});
    constexpr uint32_t kCounts[] = {5, 10, 20, 40};
    for (size_t i = a.shop_slots.size(); i < kSlots; ++i) {
        // Each refresh and slot gets its own counter value: slots 2 to 5 use 2 to 5 before any
        // refresh and 8 to 11 after the first. Without the refresh count, an ad refresh on the
        // same day would draw the same values again.
        const uint64_t r = mix(a.pid, day, a.shop_refreshes * kSlots + i);
        const uint32_t count = kCounts[r % std::size(kCounts)];
        if (a.heros.empty()) {
            a.shop_slots.push_back({1, 0, count * 100, kCardPrice / 2, 0});
            continue;
        }
        // The shift skips the low bits that chose the count, so count and hero do not move
        // together. With r = 773 and five heroes, 773 % 4 = 1 gives 10 cards, and 773 >> 8 = 3
        // takes the fourth hero; at 20 coins a card the slot costs 200.
        const uint32_t sid = a.heros[(r >> 8) % a.heros.size()].sid;
        a.shop_slots.push_back({sid, sid, count, kCardPrice, 0});
    }
    a.shop_day = day;
    // A new version makes buy_slot() refuse requests that still refer to the replaced list.
    ++a.shop_version;
}

// Weighted draw: r falls somewhere in the summed weights, and the loop subtracts each row's weight
// until r lies inside one. A weight below 1 counts as 1, so such a row can still be drawn. With
// weights 3, 0 and 6 the total is 3 + 1 + 6 = 10; r = 3 passes the first row, becomes 0 and picks
// the second.
uint32_t ShopService::pick_offer(const Account& a, uint64_t day, uint32_t refreshes) const {
    uint64_t total = 0;
    for (const auto& o : products_.offers) total += uint64_t(std::max(o.weight, 1));
    // Happens only when the table has no rows, since each row adds at least 1. It also keeps the
    // modulus below from dividing by zero.
    if (total == 0) return 0;
    uint64_t r = mix(a.pid, day, 1000 + refreshes) % total;
    for (const auto& o : products_.offers) {
        const uint64_t w = uint64_t(std::max(o.weight, 1));
        if (r < w) return uint32_t(std::max(o.id, 0));
        r -= w;
    }
    return uint32_t(std::max(products_.offers.back().id, 0));
}

// Call this before reading the list or the offer, as both may still be from an earlier day.
const Account* ShopService::fresh(uint64_t pid) {
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a) return nullptr;
    const uint64_t day = today();
    // The usual path writes nothing. The slot count is checked as well, so an account whose list
    // is empty or of another length gets a new one even on the same day.
    if (a->shop_day == day && a->shop_slots.size() == kSlots && a->offer_day == day) return a;
    accounts_.update(pid, [&](Account& acc) {
        if (acc.shop_day != day || acc.shop_slots.size() != kSlots) make_list(acc, day);
        if (acc.offer_day != day) {
            // offer_bought_day needs no reset: it is compared with offer_day, so yesterday's
            // purchase stops counting once offer_day moves on.
            acc.offer_day = day;
            acc.offer_refreshes = 0;
            acc.offer_id = pick_offer(acc, day, 0);
        }
    });
    // Looked up again so that the caller gets the account as it stands after the update.
    return accounts_.find(pid);
}

shoplist_req::res ShopService::list(uint64_t pid) {
    shoplist_req::res res;
    const uint64_t t = now();
    // Seconds to the next UTC midnight, from 1 to 86400: exactly at midnight a whole day remains,
    // not 0.
    res.remain_refresh_time = uint32_t(86400 - t % 86400);
    const Account* a = fresh(pid);
    if (!a) {
        res.error = 1;
        return res;
    }
    res.version = a->shop_version;
    res.slots = a->shop_slots;
    // The comparison guards the unsigned subtraction, which would wrap to a huge number once the
    // cooldown has passed.
    res.remain_ad_refres_time = a->shop_refresh_at > t ? uint32_t(a->shop_refresh_at - t) : 0;
    // The stored id is checked against the table, so an offer whose row is not there is not shown.
    if (offer_row(a->offer_id)) {
        res.sr_id_sale = a->offer_id;
        res.sr_buy_today = a->offer_bought_day == a->offer_day ? 1 : 0;
        res.sr_rt_cd = res.remain_refresh_time;
    }
    return res;
}

shop_buy_item::res ShopService::buy_slot(uint64_t pid, uint32_t version, uint32_t slot) {
    shop_buy_item::res res;
    const Account* a = fresh(pid);
    if (!a) res.error = 1;
    else if (version != a->shop_version) res.error = 2;
    else if (slot >= a->shop_slots.size()) res.error = 3;
    // Must return before the slot is read, because the index has only been checked when no error
    // is set.
    if (res.error != 0) return res;
    // A copy, since the update below changes the stored slot.
    const auto item = a->shop_slots[slot];
    const bool hero_item = item.item_type != 1 && item.item_type != 6;
    // Widened to 64 bits before multiplying, so a large price and count cannot wrap to a small
    // cost.
    const uint64_t cost = uint64_t(item.price) * item.item_count;
    // 6 already bought from this list, 4 too few coins, 5 a hero the table does not know. The
    // first match wins, so a sold slot reports 6 even when coins are short.
    if (item.buy_count != 0) res.error = 6;
    else if (a->coin < cost) res.error = 4;
    else if (hero_item && !row(products_.heroes, item.item_sid)) res.error = 5;
    if (res.error != 0) {
        Log::info("shop: slot ", slot, " of ", pid, " refused: error ", res.error);
        return res;
    }
    // The answer is filled inside the update so that it carries the balances after the purchase.
    accounts_.update(pid, [&](Account& acc) {
        acc.coin -= uint32_t(cost);
        if (item.item_type == 1) acc.coin += item.item_count;
        else if (item.item_type == 6) acc.diamond += item.item_count;
        else hero_of(acc, item.item_sid).cards += item.item_count;
        // One purchase per slot: the mark stays until make_list() builds the next list.
        acc.shop_slots[slot].buy_count = 1;
        res.item_type = item.item_type;
        res.item_sid = item.item_sid;
        res.item_count = item.item_count;
        res.cur_coin = acc.coin;
        res.from_slot = slot;
        res.buy_count = 1;
        res.cur_damionds = acc.diamond;
    });
    return res;
}

shop_ad_refresh::res ShopService::refresh(uint64_t pid, std::string_view hash) {
    shop_ad_refresh::res res;
    const uint64_t t = now();
    const Account* a = fresh(pid);
    if (!a) {
        res.error = 1;
        return res;
    }
    res.diamonds = a->diamond;
    // The cooldown is not tied to the day: a refresh shortly before midnight still blocks the next
    // one after it. After a refresh at second 1000, a request at 2000 is refused with 1000 + 1800
    // - 2000 = 800 seconds left.
    res.ad_fresh_remain_time = a->shop_refresh_at > t ? uint32_t(a->shop_refresh_at - t) : 0;
    // 1 not a request of ours, 2 the cooldown still runs.
    if (hash != shop_ad_refresh::fixed_hash) res.error = 1;
    else if (res.ad_fresh_remain_time != 0) res.error = 2;
    if (res.error != 0) {
        Log::info("shop: list refresh of ", pid, " refused: error ", res.error);
        return res;
    }
    accounts_.update(pid, [&](Account& acc) {
        // Raised before make_list(), which feeds it into the draw.
        ++acc.shop_refreshes;
        make_list(acc, today());
        acc.shop_refresh_at = t + kRefreshCooldown;
    });
    res.ad_fresh_remain_time = kRefreshCooldown;
    return res;
}

shop_getkey_counts::res ShopService::key_counts(uint64_t pid) {
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a) return {};
    // Tries count only for the day they were made on, so an older key_day means a full allowance.
    // The min keeps the subtraction from wrapping; two tries today leave 5 - 2 = 3.
    return {a->key_day == today() ? kKeyTriesPerDay - std::min(a->key_tries, kKeyTriesPerDay) : kKeyTriesPerDay};
}

shop_lg_getkey::res ShopService::take_keys(uint64_t pid) {
    shop_lg_getkey::res res;
    const uint32_t left = key_counts(pid).remain_times;
    if (left == 0) {
        res.error = 1;
        return res;
    }
    const uint64_t day = today();
    accounts_.update(pid, [&](Account& a) {
        // The old day's tries are dropped before this one is counted, and key_day must still hold
        // the old day for the comparison.
        if (a.key_day != day) a.key_tries = 0;
        a.key_day = day;
        ++a.key_tries;
        a.diamond += kKeyDiamonds;
    });
    res.add = kKeyDiamonds;
    // Cannot wrap, because a left of 0 has already returned.
    res.remain_times = left - 1;
    return res;
}

shop_buy_emojis_req::res ShopService::buy_emoji(uint64_t pid, uint32_t sid, bool in_diamonds) {
    shop_buy_emojis_req::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    const EmojiSD_Record* e = row(emojis_, sid);
    // 1 no player, 2 already owned, 3 not for sale, 4 too few coins, 5 too few diamonds. The price
    // is known to be positive before it is cast to unsigned.
    if (!a) res.error = 1;
    else if (std::find(a->emojis.begin(), a->emojis.end(), sid) != a->emojis.end()) res.error = 2;
    else if (!e || e->price <= 0) res.error = 3;
    else if (!in_diamonds && a->coin < uint32_t(e->price)) res.error = 4;
    else if (in_diamonds && a->diamond < uint32_t(e->price)) res.error = 5;
    if (res.error != 0) return res;
    accounts_.update(pid, [&](Account& acc) {
        (in_diamonds ? acc.diamond : acc.coin) -= uint32_t(e->price);
        acc.emojis.push_back(sid);
        res.cur_coin = acc.coin;
        res.emoji_sid = sid;
        res.cur_diamond = acc.diamond;
    });
    return res;
}

on_shop_coin::res ShopService::buy_coins(uint64_t pid, uint32_t sid) {
    on_shop_coin::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    const ShopCoinSD_Record* pack = row(coin_packs_, sid);
    // 2: no such pack (or no player).
    if (!a || !pack || pack->coin <= 0 || pack->diamond < 0) res.error = 2;
    else if (a->diamond < uint32_t(pack->diamond)) res.error = 1;
    if (res.error != 0) return res;
    accounts_.update(pid, [&](Account& acc) {
        acc.diamond -= uint32_t(pack->diamond);
        acc.coin += uint32_t(pack->coin);
        res.add_coin = uint32_t(pack->coin);
        res.cur_diamond = acc.diamond;
    });
    return res;
}

restricted_refresh_res ShopService::refresh_offer(uint64_t pid) {
    // fresh() resets the refresh count on a new day, so it has to run before the limit is checked.
    const Account* a = fresh(pid);
    // 2: no player (shows nothing).
    if (!a) return {2};
    if (a->offer_refreshes >= kOfferRefreshesPerDay) return {1};
    accounts_.update(pid, [&](Account& acc) {
        ++acc.offer_refreshes;
        const uint32_t before = acc.offer_id;
        // Tries up to 8 draws until the offer differs from the one before; with a single row in
        // the table it stays the same. Refresh 1 uses draws 8 to 15 and refresh 2 uses 16 to 23,
        // so no draw number repeats within the day.
        for (uint32_t n = 0; n < 8 && (acc.offer_id == before || n == 0); ++n)
            acc.offer_id = pick_offer(acc, acc.offer_day, acc.offer_refreshes * 8 + n);
        // Lets the new offer be bought even if the previous one was bought today.
        acc.offer_bought_day = 0;
        // The client raises its list version by 2 and asks for the list again.
        acc.shop_version += 2;
    });
    return {0};
}

rec_mc::res ShopService::claim_month_card(uint64_t pid) {
    rec_mc::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    const uint64_t day = today();
    // 1 no active card, 2 already claimed today.
    if (!a || !a->mc_active) res.error = 1;
    else if (a->mc_claim_day == day) res.error = 2;
    if (res.error != 0) return res;
    accounts_.update(pid, [&](Account& acc) {
        acc.diamond += kMonthCardDiamonds;
        acc.mc_claim_day = day;
        // Counts claims, not calendar days, so a day without a claim does not shorten the card.
        ++acc.mc_days;
        res.diamonds = kMonthCardDiamonds;
        res.days = acc.mc_days;
        // The last day claimed ends the card.
        if (acc.mc_days >= Accounts::kMonthCardDays) acc.mc_active = 0;
    });
    return res;
}

// ---- real money ----

ShopService::Sale<tbox_h_result> ShopService::open_card_pool(uint64_t pid, uint32_t boxid) {
    Sale<tbox_h_result> sale;
    sale.answer.boxid = boxid;
    std::vector<const tbox_h_Record*> pool;
    // Several rows may share a boxid; together they are the possible prizes of that chest, each
    // equally weighted.
    for (const auto& r : products_.pools)
        if (r.boxid == boxid) pool.push_back(&r);
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    // 221 has no result code: a chest that cannot be sold is answered with no cards and no order.
    if (!a || pool.empty()) {
        Log::info("shop: card pool ", boxid, " not sold to ", pid);
        return sale;
    }
    // orders_ is read before order() raises it, so the next sale of the same chest draws from a
    // different number.
    const tbox_h_Record& pick = *pool[mix(pid, boxid, orders_) % pool.size()];
    const uint32_t cards = std::max(pick.cards, 1u);
    sale.answer.heros.push_back({pick.hero_id, cards});
    sale.order = order(pid, card_pool, int32_t(boxid));
    // Hero and count are captured by value because the grant runs after this method has returned.
    // The answer uses the same values, so what is shown is what is given.
    sale.grant = [hero = pick.hero_id, cards](Account& acc) { hero_of(acc, hero).cards += cards; };
    return sale;
}

ShopService::Sale<restricted_shops_buy::res> ShopService::buy_offer(uint64_t pid) {
    Sale<restricted_shops_buy::res> sale;
    const Account* a = fresh(pid);
    const ShopRestrictSD_Record* offer = a ? offer_row(a->offer_id) : nullptr;
    // 2: no offer to sell (shows nothing).
    if (!offer) sale.answer.error = 2;
    else if (a->offer_bought_day == a->offer_day) sale.answer.error = 1;
    if (sale.answer.error != 0) return sale;
    auto& res = sale.answer;
    res.hero_id = uint32_t(std::max(offer->hero_id, 0));
    res.hero_cards = uint32_t(std::max(offer->hero_cards, 0));
    res.coins = uint32_t(std::max(offer->gold, 0));
    // A value of 2 pays the amount in diamonds and anything else pays it in coins; the answer's
    // coins field holds the amount in both cases.
    res.rt = offer->rt == 2 ? 2 : 1;
    sale.order = order(pid, limited_offer, int32_t(a->offer_id));
    // res is a reference, but capturing it by value copies the answer itself, so the grant does
    // not depend on this local sale.
    sale.grant = [res](Account& acc) {
        hero_of(acc, res.hero_id).cards += res.hero_cards;
        (res.rt == 2 ? acc.diamond : acc.coin) += res.coins;
        acc.offer_bought_day = acc.offer_day;
    };
    return sale;
}

ShopService::Sale<vip_buy::res> ShopService::buy_vip(uint64_t pid) {
    Sale<vip_buy::res> sale;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    // A missing player and an existing VIP share error 1.
    if (!a || a->is_vip) {
        sale.answer.error = 1;
        return sale;
    }
    sale.order = order(pid, vip, 0);
    sale.grant = [](Account& acc) { acc.is_vip = 1; };
    return sale;
}

ShopService::Sale<buy_mc::res> ShopService::buy_month_card(uint64_t pid) {
    Sale<buy_mc::res> sale;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    // 2: no player (shows nothing).
    if (!a) sale.answer.error = 2;
    else if (a->mc_active) sale.answer.error = 1;
    if (sale.answer.error != 0) return sale;
    sale.answer.cur_times = accounts_.pve_times_today(*a);
    // The card's extra runs are added here because the answer is built before the grant activates
    // the card.
    sale.answer.max_times = Accounts::kCoopPerDay + Accounts::kMonthCardCoop;
    sale.order = order(pid, month_card, 0);
    sale.grant = [](Account& acc) {
        acc.mc_active = 1;
        acc.mc_days = 0;
        // Clears the claim day of an earlier card, so the new card can be claimed today even if
        // the old one was too.
        acc.mc_claim_day = 0;
    };
    return sale;
}

ShopService::Sale<on_first_pay::res> ShopService::buy_first_pack(uint64_t pid) {
    Sale<on_first_pay::res> sale;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    // first_pay is set only by the grant, so an order whose goods were withheld leaves the pack
    // available.
    if (!a || a->first_pay) {
        sale.answer.error = 1;
        return sale;
    }
    sale.answer.add_diamonds = kFirstPayDiamonds;
    sale.answer.add_sid = kFirstPayHero;
    sale.answer.add_herocards = kFirstPayCards;
    sale.order = order(pid, first_pack, 0);
    sale.grant = [](Account& acc) {
        acc.first_pay = 1;
        // The grant uses the same constants as the answer above; change both together or the
        // client shows something other than what it gets.
        acc.diamond += kFirstPayDiamonds;
        hero_of(acc, kFirstPayHero).cards += kFirstPayCards;
    };
    return sale;
}

ShopService::Sale<on_shop_diamond::res> ShopService::buy_diamonds(uint64_t pid, uint32_t sid) {
    Sale<on_shop_diamond::res> sale;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    const ShopDiamondSD_Record* pack = row(products_.diamond_packs, sid);
    // 1: no such pack (or no player).
    if (!a || !pack || pack->count <= 0) {
        sale.answer.error = 1;
        return sale;
    }
    // The count was checked to be positive, so the cast keeps its value.
    const uint32_t count = uint32_t(pack->count);
    sale.answer.add_diamond = count;
    sale.order = order(pid, diamond_pack, int32_t(sid));
    sale.grant = [count](Account& acc) { acc.diamond += count; };
    return sale;
}

}  // namespace server
