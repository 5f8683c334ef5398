/*
 * Answers the client's trophy-road, daily-task, gift and ad-task requests out of tables read once
 * at construction and the progress kept in each account. install routes the requests to the answer
 * methods, which check the claim, change the account inside one accounts_.update call and return
 * the answer to send. The methods for daily tasks and gifts first run freshen, so they work on the
 * current UTC day's list; the trophy road and the ad tasks have no day. Changes to the task list
 * raise task_version, by which task_list decides whether the client needs the list again.
 * after_battle is the other way in: it advances the tasks and pushes the red point without a
 * request.
 */
#include "server/RoadTaskService.h"

#include <algorithm>

#include "engine/log.h"
#include "server/ServiceTables.h"

namespace server {

using engine::Log;

namespace {

// Scrambles two numbers into one, with unsigned wrap-around. It keeps no state, so the same player
// and salt give the same pick again, also after a restart.
uint64_t mix(uint64_t a, uint64_t b) {
    uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0xD6E8FEB86659FD93ull;
    return x ^ (x >> 29);
}

// The last argument is the tail of the message for a table that cannot be loaded.
template <typename Table>
void load(const std::filesystem::path& dir, std::vector<typename Table::Record>& out) {
    tables::load<Table>(dir, out, " for the road and tasks; nothing of it is answered");
}

// The day's task sid, or the end of the list.
std::vector<RoadTaskState::Task>::iterator listed(RoadTaskState& p, uint32_t sid) {
    return std::find_if(p.tasks.begin(), p.tasks.end(), [sid](const RoadTaskState::Task& t) { return t.sid == sid; });
}

bool has(const std::vector<uint32_t>& rows, uint32_t row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); }

using tables::hero_of;

// The counter an ad-task row of this type watches, or nothing.
const uint32_t* counter_of(const RoadTaskState& p, int32_t type) {
    // Types count from 1 and the counters from 0: type 5 watches ad_counters[4], double_rewards.
    // Type 11 is look_ad, at index 9; type 10 has no counter, so claim_ad_task answers 1 for it.
    // Reordering the Counter enum would change what the rows watch.
    if (type >= 1 && type <= 9) return &p.ad_counters[size_t(type - 1)];
    if (type == 11) return &p.ad_counters[RoadTaskService::look_ad];
    return nullptr;
}

// Whether the prizes of a claim that brings a chest find a free slot.
bool chest_room(const Account& a, const AdtaskSD_Record& row, bool milestone) {
    // A milestone pays only its first pair. This must match the pairs claim_ad_task pays, or a
    // claim could pass here and then bring more chests than fit.
    const size_t pairs = milestone ? 1 : row.rt.size();
    size_t chests = 0;
    for (size_t i = 0; i < pairs; ++i) chests += row.rt[i] == 8 ? 1 : 0;
    // Free slots are those not yet in the vector plus the entries whose sid is 0. With 4 slots and
    // 3 entries, one of them with sid 0, that is 1 + 1 = 2. The comparison keeps the unsigned
    // subtraction from wrapping when the vector is longer than the slots.
    size_t free = Accounts::kChestSlots > a.tboxs.size() ? Accounts::kChestSlots - a.tboxs.size() : 0;
    for (const auto& t : a.tboxs) free += t.sid == 0 ? 1 : 0;
    return chests <= free;
}

}  // namespace

// The records are not changed after this, so the methods may hold pointers into the tables while
// they work.
RoadTaskService::RoadTaskService(Accounts& accounts, const std::filesystem::path& data_dir, std::function<uint64_t()> utc_now)
    : accounts_(accounts), utc_now_(std::move(utc_now)) {
    load<PvplvlRewardsSD>(data_dir, road_);
    load<TaskSD>(data_dir, tasks_);
    load<AdtaskSD>(data_dir, ad_rows_);
    load<Ctt>(data_dir, constants_);
}

uint64_t RoadTaskService::now() const { return tables::utc_seconds(utc_now_); }

// The handlers capture this service and the server by address, and send_red_point uses the stored
// pointer later, so both must outlive the handling of messages. A connection without a player
// gives pid 0, which the answer methods turn into an error or an empty answer.
void RoadTaskService::install(Server& logic) {
    logic_ = &logic;
    auto player = [this](const Connection& conn) { return accounts_.player_of(conn.id()); };
    logic.on<pvp_lvl_reward_req>([this, &logic, player](Connection& conn, pvp_lvl_reward_req req) {
        logic.send(conn, claim_road(player(conn), req.row, req.is_ad));
    });
    logic.on<tasklist_req>([this, &logic, player](Connection& conn, tasklist_req req) {
        logic.send(conn, task_list(player(conn), req.version));
    });
    logic.on<refresh_task_req>([this, &logic, player](Connection& conn, refresh_task_req req) {
        logic.send(conn, replace_task(player(conn), req.sid));
    });
    logic.on<recv_task_reward_req>([this, &logic, player](Connection& conn, recv_task_reward_req req) {
        const uint64_t pid = player(conn);
        logic.send(conn, claim_task(pid, req.sid));
        // Counted after the claim, so the claimed task is no longer in the number. It follows a
        // refused claim too.
        if (pid) logic.send(conn, red_point(pid));
    });
    logic.on<recv_daily_reward_req>([this, &logic, player](Connection& conn, recv_daily_reward_req req) {
        logic.send(conn, take_gift(player(conn), req.idx, req.is_ad == 1));
    });
    logic.on<ad_task_datalist_req>([this, &logic, player](Connection& conn, ad_task_datalist_req) {
        logic.send(conn, ad_tasks(player(conn)));
    });
    logic.on<ad_task_rec>([this, &logic, player](Connection& conn, ad_task_rec req) {
        logic.send(conn, claim_ad_task(player(conn), req.id));
    });
}

// ---- trophy road ----

pvp_lvl_reward_req::res RoadTaskService::claim_road(uint64_t pid, uint32_t row, uint32_t slot) {
    // The checks run from the row itself to the player's standing, and the first that fails sets
    // the error. Nothing is changed unless all of them pass.
    pvp_lvl_reward_req::res res;
    const Account* found = pid ? accounts_.find(pid) : nullptr;
    const PvplvlRewardsSD_Record* r = nullptr;
    for (const auto& rec : road_)
        if (rec.row >= 1 && uint32_t(rec.row) == row) {
            r = &rec;
            break;
        }
    // A row whose first type is 3, or that consists of exactly two 6s, holds no claimable reward
    // and is answered like an unknown row.
    const bool reward_row = r && !r->rt.empty() && r->rt[0] != 3 && !(r->rt.size() == 2 && r->rt[0] == 6 && r->rt[1] == 6);
    // The size checks guard the reads of rt[slot] and rc[slot] below; slot 0 is the free reward
    // and slot 1 the second.
    if (!found || !reward_row || slot > 1 || slot >= r->rt.size() || slot >= r->rc.size()) {
        res.error = 3;
    } else if (has(slot == 0 ? found->road_tasks.road_free : found->road_tasks.road_second, row)) {
        res.error = 2;
    } else if (r->exp < 0 || found->exp < uint32_t(r->exp)) {
        // A negative requirement is refused before the cast, which would turn it into a huge
        // number.
        res.error = 4;
    } else if (slot == 1 && int(constant(kDataVersion, 1)) == 2 && found->is_vip == 0) {
        // The second reward asks for is_vip only while the constant reads 2. Without the constant
        // the fallback 1 lifts that condition.
        res.error = 7;
    } else {
        const int32_t type = r->rt[slot];
        const uint32_t count = uint32_t(std::max(r->rc[slot], 0));
        const uint32_t hero = slot < r->rtid.size() ? uint32_t(std::max(r->rtid[slot], 0)) : 0;
        // The road numbers its prizes differently from the tasks: here 0 is coins and 1 diamonds,
        // while claim_task and claim_ad_task use 1 and 2. Types that cannot be paid are refused
        // before the row is marked.
        if (type != 0 && type != 1 && type != 5) {
            res.error = 6;
        } else if (type == 5 && hero == 0) {
            res.error = 5;
        } else {
            // Prize and claimed mark go into the same update, so a repeated claim finds the row in
            // the list and gets error 2.
            accounts_.update(pid, [&](Account& a) {
                if (type == 0) a.coin += count;
                if (type == 1) a.diamond += count;
                if (type == 5) hero_of(a, hero).cards += count;
                (slot == 0 ? a.road_tasks.road_free : a.road_tasks.road_second).push_back(row);
            });
            res.row = row;
            res.rt = uint32_t(type);
            res.rc = count;
            res.rtid = hero;
            res.is_ad = slot;
        }
    }
    Log::info("road tasks: trophy road row ", row, " slot ", slot, " for ", pid, ": error ", res.error);
    return res;
}

// ---- tasks and gifts ----

const TaskSD_Record* RoadTaskService::task_row(uint32_t sid) const { return tables::row(tasks_, sid); }

// The shared frame of replace_task and claim_task. The change sets its own error codes in res;
// error 1 is taken by the missing player.
template <typename Answer, typename Change>
Answer RoadTaskService::on_task(uint64_t pid, uint32_t sid, Change change) {
    Answer res;
    if (!pid || !accounts_.find(pid)) {
        res.error = 1;
        return res;
    }
    accounts_.update(pid, [&](Account& a) {
        // Must come before listed: freshen may clear and refill the task vector, which would
        // invalidate an iterator taken earlier.
        freshen(a);
        RoadTaskState& p = a.road_tasks;
        change(a, p, listed(p, sid), res);
    });
    return res;
}

// Picks among the table's tasks that are not on the player's list and have a positive goal, or
// returns 0 when none is left. If tasks 2, 4, 5 and 6 are free and the hash leaves remainder 2,
// the pick is 5.
uint32_t RoadTaskService::pick_task(const Account& a, uint64_t salt) const {
    std::vector<uint32_t> free;
    for (const auto& t : tasks_) {
        const bool listed = std::any_of(a.road_tasks.tasks.begin(), a.road_tasks.tasks.end(),
                                        [&t](const RoadTaskState::Task& k) { return int64_t(k.sid) == t.id; });
        if (!listed && t.id > 0 && t.count > 0) free.push_back(uint32_t(t.id));
    }
    return free.empty() ? 0 : free[mix(a.pid, salt) % free.size()];
}

void RoadTaskService::freshen(Account& a) const {
    // Whole days since the epoch, so the day changes at midnight UTC: second 172805 lies in day 2.
    const uint64_t day = now() / 86400;
    RoadTaskState& p = a.road_tasks;
    if (p.task_day == day && !p.tasks.empty()) return;
    p.task_day = day;
    p.tasks.clear();
    p.gifts_taken = 0;
    // The version goes on rising across days instead of starting over, so a client holding
    // yesterday's list does not match by chance.
    ++p.task_version;
    if (task_row(kFirstTask)) p.tasks.push_back({kFirstTask, 0, 0});
    // Each pick is already listed when the next is made, so no task comes twice. At most four
    // salts are used per day and days lie 16 apart, so two days never share one: day 100 starts at
    // 1600, day 101 at 1616.
    for (uint64_t salt = 0; p.tasks.size() < kDailyTasks; ++salt) {
        const uint32_t sid = pick_task(a, day * 16 + salt);
        if (sid == 0) break;
        p.tasks.push_back({sid, 0, 0});
    }
}

tasklist_req::res RoadTaskService::task_list(uint64_t pid, uint32_t version) {
    tasklist_req::res res;
    if (!pid || !accounts_.update(pid, [this](Account& a) { freshen(a); })) {
        res.error = 1;
        return res;
    }
    const RoadTaskState& p = accounts_.find(pid)->road_tasks;
    // The bits of the gifts still to be had: with only the keys taken (2) this is 5. It is set
    // before the version check, so an answer without the list still carries it.
    res.daily_reward_stat = 7u & ~p.gifts_taken;
    // The client already has this list; error 2 tells it so and the tasks stay empty.
    if (version == p.task_version) {
        res.error = 2;
        return res;
    }
    res.version = p.task_version;
    for (const auto& t : p.tasks) {
        const TaskSD_Record* row = task_row(t.sid);
        res.tasks.push_back({t.sid, t.progress, row ? uint32_t(std::max(row->count, 0)) : 0, t.stat});
    }
    return res;
}

// Swaps an unfinished task for another in the same place of the list, with progress back at 0. A
// finished or claimed one is refused with error 3, so a prize cannot be lost or earned twice this
// way.
refresh_task_req::res RoadTaskService::replace_task(uint64_t pid, uint32_t sid) {
    const auto answer = on_task<refresh_task_req::res>(pid, sid, [&](Account& a, RoadTaskState& p, TaskAt it, refresh_task_req::res& res) {
        if (it == p.tasks.end() || !task_row(sid)) {
            res.error = 2;
            return;
        }
        if (it->stat != 0) {
            res.error = 3;
            return;
        }
        // The old task is still listed here, so it cannot be picked as its own replacement. The
        // rising replaced count changes the salt from one replacement to the next.
        const uint32_t next = pick_task(a, 0x5EED0000ull + p.replaced);
        const TaskSD_Record* row = task_row(next);
        if (!row) {
            res.error = 2;
            return;
        }
        *it = {next, 0, 0};
        ++p.replaced;
        ++p.task_version;
        // A replacement counts as one watched ad, under its own counter and in the total.
        ++p.ad_counters[re_task];
        ++p.ad_counters[look_ad];
        res.pre_sid = sid;
        res.new_sid = next;
        res.count = uint32_t(std::max(row->count, 0));
    });
    Log::info("road tasks: task ", sid, " of ", pid, " replaced by ", answer.new_sid, ": error ", answer.error);
    return answer;
}

// The hero who gets cards when the prize names none: one the player owns, or hero 1 for a player
// without heroes. The same salt gives the same hero as long as the hero list is unchanged.
uint32_t RoadTaskService::some_hero(const Account& a, uint64_t salt) const {
    if (a.heros.empty()) return 1;
    return a.heros[mix(a.pid, salt) % a.heros.size()].sid;
}

// Pays a finished task once, by moving stat from 1 to 2. The task stays on the list, which also
// keeps pick_task from offering it again that day.
recv_task_reward_req::res RoadTaskService::claim_task(uint64_t pid, uint32_t sid) {
    const auto answer = on_task<recv_task_reward_req::res>(pid, sid, [&](Account& a, RoadTaskState& p, TaskAt it, recv_task_reward_req::res& res) {
        const TaskSD_Record* row = task_row(sid);
        if (it == p.tasks.end()) {
            res.error = 4;
        } else if (!row || row->rt.empty() || row->rc.empty()) {
            res.error = 2;
        } else if (it->stat != 1) {
            res.error = 3;
        } else {
            const uint32_t type = uint32_t(std::max(row->rt[0], 0));
            const uint32_t count = uint32_t(std::max(row->rc[0], 0));
            // Stays 0 for coins and diamonds. Any type other than 1 and 2 pays cards, and the hero
            // chosen for them is stored here for the answer.
            uint32_t hero = 0;
            if (type == 1) a.coin += count;
            else if (type == 2) a.diamond += count;
            else hero_of(a, hero = some_hero(a, sid)).cards += count;
            it->stat = 2;
            ++p.task_version;
            res.sid = sid;
            res.rewards.push_back({type, count, hero});
        }
    });
    Log::info("road tasks: task ", sid, " claimed by ", pid, ": error ", answer.error);
    return answer;
}

// The first row with the id counts.
float RoadTaskService::constant(int id, float fallback) const {
    for (const auto& c : constants_)
        if (c.id == id) return c.v;
    return fallback;
}

// idx must be 0 to 2, which take_gift checks before calling. A negative constant gives 0 and a
// fraction is cut off, so 12.7 gives 12.
uint32_t RoadTaskService::gift_amount(uint32_t idx) const {
    static constexpr int kIds[3] = {11, 12, 14};
    return uint32_t(std::max(constant(kIds[idx], float(kGiftFallback[idx])), 0.0f));
}

recv_daily_reward_req::res RoadTaskService::take_gift(uint64_t pid, uint32_t idx, bool after_ad) {
    recv_daily_reward_req::res res;
    if (!pid || !accounts_.find(pid) || idx > 2) {
        res.error = 2;
        res.idx = idx;
        return res;
    }
    accounts_.update(pid, [&](Account& a) {
        freshen(a);
        RoadTaskState& p = a.road_tasks;
        // Gift 0 is bit 1, gift 1 bit 2 and gift 2 bit 4, the layout task_list reports from.
        const uint32_t bit = 1u << idx;
        if (p.gifts_taken & bit) {
            res.error = 1;
            return;
        }
        const uint32_t amount = gift_amount(idx) * (after_ad ? 2 : 1);
        res.idx = idx;
        res.rc = amount;
        if (idx == 0) a.coin += amount;
        if (idx == 1) a.diamond += amount;
        // The day serves as the salt, so the choice depends on the player and the day and not on
        // the moment of the request.
        if (idx == 2) hero_of(a, res.rsid = some_hero(a, p.task_day)).cards += amount;
        p.gifts_taken |= bit;
        if (after_ad) {
            ++p.ad_counters[double_rewards];
            ++p.ad_counters[look_ad];
        }
    });
    Log::info("road tasks: gift ", idx, (after_ad ? " doubled" : ""), " for ", pid, ": error ", res.error);
    return res;
}

// Reads the list as it is stored, without freshen; claim_task and after_battle have freshened it
// before this is called.
task_readpoints_nt RoadTaskService::red_point(uint64_t pid) {
    task_readpoints_nt nt;
    if (const Account* a = accounts_.find(pid))
        for (const auto& t : a->road_tasks.tasks) nt.points += t.stat == 1 ? 1 : 0;
    return nt;
}

// The win must already be in fight_win_times when this is called, otherwise it is only noticed
// after the next battle. With wins_seen 7 and a record of 9, one win is counted and wins_seen
// becomes 9.
void RoadTaskService::after_battle(uint64_t pid, uint32_t mode) {
    const bool known = accounts_.update(pid, [&](Account& a) {
        freshen(a);
        RoadTaskState& p = a.road_tasks;
        // One battle is won once, whatever record an older state file left behind.
        const uint32_t wins = a.fight_win_times > p.wins_seen ? 1 : 0;
        p.wins_seen = a.fight_win_times;
        bool changed = false;
        for (auto& t : p.tasks) {
            const TaskSD_Record* row = task_row(t.sid);
            if (!row || t.stat != 0) continue;
            uint32_t add = 0;
            // Versus and master battles count only when won; the co-op and arena kinds below count
            // the battle itself.
            if (row->type == kVersusWins && (mode == 0 || mode == 3)) add = wins;
            if (row->type == kCoopBattles && mode == 1) add = 1;
            if (row->type == kArenaBattles && mode == 2) add = 1;
            if (add == 0) continue;
            // Progress stops at the goal: 2 of 3 plus one win is 3, which makes the task
            // claimable.
            t.progress = std::min<uint32_t>(t.progress + add, uint32_t(std::max(row->count, 0)));
            if (row->count > 0 && t.progress >= uint32_t(row->count)) t.stat = 1;
            changed = true;
        }
        // One step is enough however many tasks moved, since the client only compares for
        // equality.
        if (changed) ++p.task_version;
    });
    if (known) send_red_point(pid);
}

// Does nothing before install or when the player has no open logic connection; the points stay in
// the account and can be counted again later.
void RoadTaskService::send_red_point(uint64_t pid) {
    if (!logic_) return;
    if (Connection* conn = logic_->connection(accounts_.connection_of(pid))) logic_->send(*conn, red_point(pid));
}

// ---- ad tasks ----

ad_task_datalist RoadTaskService::ad_tasks(uint64_t pid) {
    ad_task_datalist res;
    const Account* a = pid ? accounts_.find(pid) : nullptr;
    if (!a) return res;
    const RoadTaskState& p = a->road_tasks;
    res.rewards_index = p.ad_claimed;
    res.ad_starts = p.ad_stars;
    // The pointers must stand in the order of the Counter enum, one for each element of
    // ad_counters, because the loop pairs them by index.
    uint32_t* fields[] = {&res.re_task, &res.re_shop, &res.pvp_exp_add, &res.pvp_exp_notlose, &res.double_rewards,
                          &res.tbox_jumptime, &res.pve_moretimes, &res.free_tbox, &res.rapvp_re_hero, &res.look_ad};
    for (size_t i = 0; i < p.ad_counters.size(); ++i) *fields[i] = p.ad_counters[i];
    return res;
}

ad_task_rec::res RoadTaskService::claim_ad_task(uint64_t pid, uint32_t id) {
    ad_task_rec::res res;
    const Account* found = pid ? accounts_.find(pid) : nullptr;
    // Milestones 1 to 4 are the first four rows; task rows go by their id. The claimed marks are the bits of
    // one u32, so no row past id 31 can be claimed.
    const AdtaskSD_Record* row = nullptr;
    // Milestones go by position, so the table's first four rows must stay in place; their id field
    // is not looked at.
    if (id >= 1 && id <= 4 && ad_rows_.size() >= id) row = &ad_rows_[id - 1];
    if (id >= 5 && id < 32)
        for (const auto& r : ad_rows_)
            if (r.id >= 0 && uint32_t(r.id) == id) row = &r;
    // Prizes are read in pairs, so types and amounts must be equally many and at least one.
    if (!found || !row || row->rt.empty() || row->rt.size() != row->rc.size()) {
        res.error = 3;
        return res;
    }
    const RoadTaskState& p = found->road_tasks;
    const bool milestone = id <= 4;
    // Milestones are measured in stars, task rows in the ad counter of their type.
    const uint32_t* counter = milestone ? &p.ad_stars : counter_of(p, row->type);
    // Id 7 is bit 128. The id is below 32 here, so the shift is valid.
    if (p.ad_claimed & (1u << id)) {
        res.error = 2;
    } else if (!counter || row->count < 0 || *counter < uint32_t(row->count) || !chest_room(*found, *row, milestone)) {
        // A chest prize waits for a free chest slot.
        res.error = 1;
    } else {
        const size_t pairs = milestone ? 1 : row->rt.size();
        accounts_.update(pid, [&](Account& a) {
            for (size_t i = 0; i < pairs; ++i) {
                const uint32_t type = uint32_t(std::max(row->rt[i], 0));
                uint32_t amount = uint32_t(std::max(row->rc[i], 0));
                if (type == 1) a.coin += amount;
                if (type == 2) a.diamond += amount;
                // Stars are not spent by a milestone; they only add up towards the next ones.
                if (type == 9) a.road_tasks.ad_stars += amount;
                // One card is given, whatever the table's amount. The hero's sid takes the place
                // of amount, so the answer reports which hero got it.
                if (type == 5) hero_of(a, amount = some_hero(a, id)).cards += 1;
                if (type == 8) {
                    // For a chest the amount is the sid to store. An emptied slot is reused before
                    // the vector grows, and chest_room has already made sure that one of the two
                    // is possible.
                    auto slot = std::find_if(a.tboxs.begin(), a.tboxs.end(), [](const Protocal::tbox& t) { return t.sid == 0; });
                    if (slot != a.tboxs.end()) *slot = {amount, 0};
                    else a.tboxs.push_back({amount, 0});
                }
                res.rt.push_back(type);
                res.rc.push_back(amount);
            }
            a.road_tasks.ad_claimed |= 1u << id;
        });
        // Looked up after the update, so the answer carries the balances with the prize included.
        const Account* a = accounts_.find(pid);
        res.id = id;
        res.cur_coin = a->coin;
        res.cur_diamond = a->diamond;
    }
    Log::info("road tasks: ad task ", id, " claimed by ", pid, ": error ", res.error);
    return res;
}

}  // namespace server
