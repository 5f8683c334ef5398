/*
 * Runs the chests of an account: starting a slot's timer, speeding it up, and opening chests for
 * free, for points, for currency or as a prize. Each request is checked first and answered with an
 * error code and no change to the account if it fails; otherwise the change is made inside
 * accounts_.update. Every way of opening ends in grant, which adds the rewards to the account and
 * reports them. A slot holds a chest id and the UTC second its timer started, where 0 means not
 * started, so the code keeps started timers at 1 or more.
 */
#include "server/ChestService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "core/data/Ctt.h"
#include "core/data/dbtable.h"
#include "core/protocol/Record.h"
#include "engine/log.h"
#include "server/ServiceTables.h"

namespace server {

using engine::Log;

ChestService::ChestService(Accounts& accounts, const std::filesystem::path& data_dir, std::function<uint64_t()> utc_now,
                           std::optional<uint32_t> unlock_within)
    : accounts_(accounts), utc_now_(std::move(utc_now)), unlock_within_(unlock_within) {
    if (!dbdata::LoadRecords<TboxSD>(data_dir / (std::string(TboxSD::kName) + ".json"), chests_))
        Log::info("chests: no ", TboxSD::kName, "; no chest opens");
    if (!dbdata::LoadRecords<AccountLvl>(data_dir / (std::string(AccountLvl::kName) + ".json"), levels_))
        Log::info("chests: no ", AccountLvl::kName, "; level 1 rewards");
    std::vector<Ctt_Record> constants;
    dbdata::LoadRecords<Ctt>(data_dir / (std::string(Ctt::kName) + ".json"), constants);
    // A negative price counts as 0. If the id occurs more than once, the last row wins.
    for (const auto& c : constants)
        if (c.id == kSpeedUpPriceId) speed_up_price_ = uint32_t(std::max(c.v, 0.0f));
    if (speed_up_price_ == 0) Log::info("chests: no speed-up price; the diamond speed-up is free");
}

uint64_t ChestService::now() const {
    return tables::utc_seconds(utc_now_);
}

const TboxSD_Record* ChestService::chest(uint32_t sid) const {
    for (const auto& c : chests_)
        if (uint32_t(c.id) == sid) return &c;
    return nullptr;
}

// Takes the highest level among the rows reached, so the table needs no sorting; without rows the
// level is 1.
int ChestService::level_of(uint32_t exp) const {
    int level = 1;
    for (const auto& r : levels_)
        if (r.id >= 0 && uint32_t(r.id) <= exp) level = std::max(level, r.lvl);
    return level;
}

void ChestService::install(Server& logic) {
    logic.on<Protocal::tbox_unlock_req>([this, &logic](Connection& conn, Protocal::tbox_unlock_req req) {
        logic.send(conn, unlock(accounts_.player_of(conn.id()), req.boxidx));
    });
    logic.on<Protocal::tbox_open_new_req>([this, &logic](Connection& conn, Protocal::tbox_open_new_req req) {
        logic.send(conn, open(accounts_.player_of(conn.id()), req.from, req.boxidx));
    });
    logic.on<Protocal::ad_dec_opentime_req>([this, &logic](Connection& conn, Protocal::ad_dec_opentime_req req) {
        logic.send(conn, speed_up(accounts_.player_of(conn.id()), req.boxidx, false));
    });
    // The same request type is registered a second time under its diamond id, and only the id
    // decides whether the speed-up is paid.
    logic.on<Protocal::ad_dec_opentime_req, Protocal::ad_dec_opentime_req::diamond_id>(
        [this, &logic](Connection& conn, Protocal::ad_dec_opentime_req req) {
            logic.send(conn, speed_up(accounts_.player_of(conn.id()), req.boxidx, true));
        });
}

Protocal::ad_dec_opentime_req::res ChestService::speed_up(uint64_t pid, uint32_t boxidx, bool paid) {
    Protocal::ad_dec_opentime_req::res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    // An unknown player, a slot out of range and a chest id missing from the table all leave kind
    // null, so error 1 covers them too.
    const TboxSD_Record* kind = a && boxidx < a->tboxs.size() ? chest(a->tboxs[boxidx].sid) : nullptr;
    // A slot without a chest, or with one that has no timer.
    if (!kind || kind->openc != 1) res.error = 1;
    else if (paid && a->diamond < speed_up_price_) res.error = 2;
    if (res.error != 0) {
        Log::info("chest speed-up of slot ", boxidx, " refused: error ", res.error);
        return res;
    }
    const uint64_t t = now();
    const uint64_t duration = uint64_t(std::max(kind->opent, 0));
    // The balance was compared with the price above, so the subtraction inside cannot wrap.
    accounts_.update(pid, [&](Account& acc) {
        if (paid) acc.diamond -= speed_up_price_;
        uint64_t start = acc.tboxs[boxidx].opentime;
        if (start == 0) start = t;  // a timer not started yet starts now
        // Never earlier than makes the chest ready now (and never 0, which reads as not started).
        const uint64_t earliest = std::max<uint64_t>(t > duration ? t - duration : 1, 1);
        // Moves the start back by one step but not past the point where the chest is ready. At
        // time 5000 with a duration of 1000, earliest is 4000: a start of 4500 moves back at most
        // to 4000. The inner test keeps the unsigned subtraction from wrapping.
        start = std::max(earliest, start > kSpeedUpSeconds ? start - kSpeedUpSeconds : 1);
        acc.tboxs[boxidx].opentime = start;
        res.unlock_t = start;
        res.diamond = acc.diamond;
    });
    Log::info("chest in slot ", boxidx, " of ", pid, " sped up: unlocks from ", res.unlock_t);
    return res;
}

// Handles from 3 (diamonds) and from 6 (dashicoin). With from 3, a boxidx below the number of
// slots means a slot and any other a chest id; with from 6 it is a chest id throughout. Errors: 3
// empty slot, 5 unknown chest, 9 wrong kind for this way of opening, 6 too few diamonds, 8 too few
// dashicoin.
void ChestService::open_paid(uint64_t pid, const Account& a, uint32_t from, uint32_t boxidx,
                             Protocal::tbox_open_new_req::res& res) {
    const bool slot = from == 3 && boxidx < a.tboxs.size();
    const TboxSD_Record* kind = chest(slot ? a.tboxs[boxidx].sid : boxidx);
    uint32_t price = 0;
    if (slot && a.tboxs[boxidx].sid == 0) res.error = 3;
    else if (!kind) res.error = 5;
    else if (from == 3 && (slot ? kind->openc != 1 : kind->openc != 3)) res.error = 9;
    else if (from == 6 && kind->openc != 6) res.error = 9;
    if (res.error == 0 && slot) {
        // A slot chest opened at once costs the speed-up price for every hour (begun) it still has to run.
        const uint64_t start = a.tboxs[boxidx].opentime, t = now(), duration = uint64_t(std::max(kind->opent, 0));
        // A timer that has not started, or starts in the future, has run for 0 seconds, so the
        // full duration is charged. A start of 1000, a time of 1600 and a duration of 1800 leave
        // 1200 seconds.
        const uint64_t ran = start == 0 || t < start ? 0 : t - start;
        const uint64_t left = ran >= duration ? 0 : duration - ran;
        // Rounds up: one second more than a full step costs two steps, and a chest that is ready
        // costs nothing. The product is computed in 64 bits and capped, so a huge price cannot
        // wrap into a small one.
        price = uint32_t(std::min<uint64_t>((left + kSpeedUpSeconds - 1) / kSpeedUpSeconds * speed_up_price_, UINT32_MAX));
    } else if (res.error == 0) {
        price = uint32_t(std::max(kind->dcount, 0));
    }
    if (res.error == 0 && from == 3 && a.diamond < price) res.error = 6;
    if (res.error == 0 && from == 6 && a.dashicoin < price) res.error = 8;
    if (res.error != 0) {
        Log::info("chest open (from ", from, ", ", boxidx, ") refused: error ", res.error);
        return;
    }
    accounts_.update(pid, [&](Account& acc) {
        // A reference, not a copy: grant may add diamonds to the same balance, and curCount below,
        // read after it, includes them.
        uint32_t& wallet = from == 3 ? acc.diamond : acc.dashicoin;
        wallet -= price;
        res.rewards = grant(acc, *kind);
        if (slot) acc.tboxs[boxidx] = {};
        res.consumeType = from == 3 ? 2 : 3;
        res.consumeCount = price;
        res.curCount = wallet;
        res.rewards.curDiamond = acc.diamond;
    });
}

// Starts a slot's timer. Asking again for a running timer changes nothing and returns the start
// already stored.
Protocal::tbox_unlock_res ChestService::unlock(uint64_t pid, uint32_t boxidx) {
    Protocal::tbox_unlock_res res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!pid) res.error = 1;
    else if (!a) res.error = 2;
    else if (boxidx >= a->tboxs.size() || a->tboxs[boxidx].sid == 0) res.error = 3;
    else if (const TboxSD_Record* kind = chest(a->tboxs[boxidx].sid); !kind) res.error = 4;
    else if (kind->openc != 1) res.error = 5;
    if (res.error != 0) {
        Log::info("chest unlock of slot ", boxidx, " refused: error ", res.error);
        return res;
    }
    uint64_t start = a->tboxs[boxidx].opentime;
    if (start == 0) {
        // With unlock_within_ 60, a duration of 3600 and the time 10000, the start moves back by
        // 3540 to 6460, so a countdown of 3600 from there ends at 10060, which is 60 seconds away.
        start = now();
        // The client counts down the table's time from the start: a shorter timer starts earlier.
        const uint64_t duration = uint64_t(std::max(chest(a->tboxs[boxidx].sid)->opent, 0));
        // A start of 0 would read as not started: the earliest is 1.
        if (unlock_within_ && *unlock_within_ < duration) start -= std::min(start > 0 ? start - 1 : 0, duration - *unlock_within_);
        accounts_.update(pid, [&](Account& acc) { acc.tboxs[boxidx].opentime = start; });
    }
    res.boxidx = boxidx;
    res.opent = start;
    Log::info("chest in slot ", boxidx, " of ", pid, " unlocks from ", start);
    return res;
}

// Changes the account it is given, so it is called inside accounts_.update with that callback's
// account. It neither takes payment nor clears the slot; the callers do both.
Protocal::tbox_reward ChestService::grant(Account& a, const TboxSD_Record& kind) {
    Protocal::tbox_reward r;
    const int level = level_of(a.exp);
    r.coins = uint32_t(std::max(kind.CoinsAt(level), 0));
    a.coin += r.coins;
    r.curCoins = a.coin;
    r.curDiamond = a.diamond;
    // The counter is shared by all accounts and moves on by one with each chest granted, so
    // successive chests start at different heroes.
    const uint32_t turn = opened_++;
    for (int k = 0; k < 3 && !a.heros.empty(); ++k) {
        const int cards = kind.CardsOfGrade(k, level);
        if (cards <= 0) continue;
        // Grade k takes the hero k places after the turn: turn 5 with four heroes gives indexes 1,
        // 2 and 3. With fewer than three heroes the index comes round again, and the cards are
        // then added to the reward entry that hero already has.
        Protocal::hero_pd& hero = a.heros[(turn + uint32_t(k)) % a.heros.size()];
        hero.cards += uint32_t(cards);
        auto same = std::find_if(r.heros.begin(), r.heros.end(), [&](const auto& h) { return h.sid == hero.sid; });
        if (same != r.heros.end()) same->cards += uint32_t(cards);
        else r.heros.push_back({hero.sid, uint32_t(cards)});
    }
    // A ddr of 0.5 gives 10 diamonds; a negative one gives none.
    r.diamond = uint32_t(std::max<long>(std::lround(double(kind.ddr) * 20), 0));
    a.diamond += r.diamond;
    r.curDiamond = a.diamond;
    return r;
}

// from selects the way of opening: 1 a slot whose timer has run out, 2 the seed chest for points,
// 3 and 6 a purchase through open_paid; other values get error 9.
Protocal::tbox_open_new_req::res ChestService::open(uint64_t pid, uint32_t from, uint32_t boxidx) {
    Protocal::tbox_open_new_req::res res;
    res.from = from;
    res.boxidx = boxidx;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!pid) res.error = 1;
    else if (!a) res.error = 2;
    if (res.error != 0) return res;

    if (from == 1) {
        const TboxSD_Record* kind = boxidx < a->tboxs.size() ? chest(a->tboxs[boxidx].sid) : nullptr;
        const uint64_t start = boxidx < a->tboxs.size() ? a->tboxs[boxidx].opentime : 0;
        // Error 4 means not started or not ready. The test against start comes before the
        // subtraction, which would wrap if the clock were behind. A start of 1000 with opent 600
        // opens from 1600 on.
        if (boxidx >= a->tboxs.size() || a->tboxs[boxidx].sid == 0) res.error = 3;
        else if (!kind) res.error = 5;
        else if (start == 0 || now() < start || now() - start < uint64_t(std::max(kind->opent, 0))) res.error = 4;
        if (res.error != 0) {
            Log::info("chest open of slot ", boxidx, " refused: error ", res.error);
            return res;
        }
        // Copied before the update empties the slot, because on_opened still needs the id.
        const uint32_t sid = a->tboxs[boxidx].sid;
        accounts_.update(pid, [&](Account& acc) {
            res.rewards = grant(acc, *kind);
            acc.tboxs[boxidx] = {};
        });
        // Called once the account is updated, and only for this way of opening.
        if (on_opened) on_opened(pid, sid, res.rewards);
    } else if (from == 2) {
        const TboxSD_Record* kind = chest(kSeedChest);
        if (!kind) res.error = 5;
        else if (a->pve_points < kSeedPoints) res.error = 7;
        if (res.error != 0) return res;
        // The points were checked above, so the subtraction cannot go below 0; curCount reports
        // what is left.
        accounts_.update(pid, [&](Account& acc) {
            acc.pve_points -= kSeedPoints;
            res.rewards = grant(acc, *kind);
            res.curCount = acc.pve_points;
        });
    } else if (from == 3 || from == 6) {
        open_paid(pid, *a, from, boxidx, res);
        if (res.error != 0) return res;
    } else {
        res.error = 9;
        return res;
    }
    Log::info("chest opened for ", pid, " (from ", from, ", slot ", boxidx, "): ", res.rewards.coins, " coins");
    return res;
}

// Opens a chest by its id with no price, slot or openc check, so the caller must have settled that
// the player won it.
Protocal::tbox_open_new_req::res ChestService::prize(uint64_t pid, uint32_t chest_id) {
    Protocal::tbox_open_new_req::res res;
    res.from = 5;
    res.boxidx = chest_id;
    const TboxSD_Record* kind = chest(chest_id);
    if (!pid || !accounts_.find(pid)) res.error = 2;
    else if (!kind) res.error = 5;
    if (res.error != 0) return res;
    accounts_.update(pid, [&](Account& acc) { res.rewards = grant(acc, *kind); });
    Log::info("chest ", chest_id, " won by ", pid);
    return res;
}

}  // namespace server
