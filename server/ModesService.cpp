/*
 * Answers the logic server's side-mode requests: the rankings, the daily master tournament, the
 * random arena and the daily co-op page. install() binds the requests to the methods, which look
 * the account up, test for refusals and make their changes inside accounts_.update(), so their
 * lasting state sits in the account's ModesState and not in the service. Records that belong to a
 * day are rolled to today before record() and the co-op methods use them. The tables read by the
 * constructor supply heroes, rewards, prices and levels, and the two JSON functions carry
 * ModesState to and from the state file.
 */
#include "server/ModesService.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "core/data/AccountLvl.h"
#include "core/data/Ctt.h"
#include "core/data/dbtable.h"
#include "engine/log.h"
#include "server/ShopService.h"

namespace server {

using engine::Log;
using json = nlohmann::json;

namespace {

// A table that can't be loaded is only logged, and the service goes on without it: price() then
// uses its fallback, level_of() gives 1 and draw() offers no candidates.
template <typename Table>
void load(const std::filesystem::path& dir, std::vector<typename Table::Record>& out) {
    if (!dbdata::LoadRecords<Table>(dir / (std::string(Table::kName) + ".json"), out))
        Log::info("modes: no ", Table::kName);
}

// A version of a list's content: the same list, the same version; never 0 (what a client holds first).
class Version {
public:
    // The running hash is part of each step, so order counts: the same rows ranked differently
    // give another version.
    void add(uint64_t v) {
        h_ ^= v + 0x9E3779B97F4A7C15ull + (h_ << 6) + (h_ >> 2);
    }
    // Bytes go in as unsigned char, so text beyond ASCII hashes the same whether plain char is
    // signed or not.
    void add(const std::string& s) {
        for (unsigned char c : s) add(uint64_t(c));
    }
    // Folds the upper half into the lower one, so that all 64 bits have a say in the 32 that are
    // sent.
    uint32_t value() const {
        const uint32_t v = uint32_t(h_ ^ (h_ >> 32));
        return v == 0 ? 1 : v;
    }

private:
    uint64_t h_ = 1469598103934665603ull;
};

// The player's team of five with levels, as the rankings show it.
std::array<rank_hero, 5> team_of(const Account& a) {
    // Places start as zeros. A team number out of range falls back to team 0, and a hero the
    // player doesn't own keeps level 0.
    std::array<rank_hero, 5> out{};
    const auto& kinds = a.teams.at(a.plantTeam_id < a.teams.size() ? a.plantTeam_id : 0);
    for (size_t i = 0; i < out.size() && i < kinds.size(); ++i) {
        out[i].sid = kinds[i];
        for (const auto& h : a.heros)
            if (h.sid == kinds[i]) out[i].lvl = h.lvl;
    }
    return out;
}

// Finds the hero or adds him to the account, so call it only where the hero is really being
// granted. Use the reference at once: adding another hero may move the entries.
Protocal::hero_pd& hero_of(Account& a, uint32_t sid) {
    for (auto& h : a.heros)
        if (h.sid == sid) return h;
    return a.heros.emplace_back(Protocal::hero_pd{sid, 1, 0});
}

// Gives an array of five two-number arrays; coop_ranking() turns each inner one into a hero of the
// pair's team.
json pairs(const std::array<std::array<uint32_t, 2>, 5>& heros) { return heros; }

}  // namespace

// ---- the state file ----

json modes_to_json(const ModesState& m) {
    // These keys are the file format and must match those in modes_from_json(). A field added on
    // one side only is lost over a save and load, and a renamed key leaves the value stored under
    // the old name unread.
    return {{"master_day", m.master_day},       {"master_score", m.master_score},
            {"master_time", m.master_time},     {"master_entries", m.master_entries},
            {"prev_score", m.prev_score},       {"prev_time", m.prev_time},
            {"vip_until", m.vip_until},         {"ra_wins", m.ra_wins},
            {"ra_heros", m.ra_heros},           {"ra_cands", m.ra_cands},
            {"ra_refreshes", m.ra_refreshes},   {"ra_rewards", m.ra_rewards},
            {"ra_fail", m.ra_fail},             {"ra_reset_at", m.ra_reset_at},
            {"ra_draws", m.ra_draws},           {"coop_day", m.coop_day},
            {"coop_ad_tries", m.coop_ad_tries}, {"coop_mc_tries", m.coop_mc_tries},
            {"coop_rounds", m.coop_rounds},     {"coop_points", m.coop_points},
            {"coop_fight_times", m.coop_fight_times}, {"coop_partner_pid", m.coop_partner_pid},
            {"coop_partner_nick", m.coop_partner_nick}, {"coop_partner_exp", m.coop_partner_exp},
            {"coop_partner_heros", pairs(m.coop_partner_heros)}, {"coop_heros", pairs(m.coop_heros)}};
}

void modes_from_json(const json& j, ModesState& m) {
    // A missing key leaves the field as it was, so files written before a field existed still
    // load. A key holding the wrong JSON type makes get_to() throw.
    auto get = [&j](const char* key, auto& field) {
        if (const auto it = j.find(key); it != j.end()) it->get_to(field);
    };
    get("master_day", m.master_day);
    get("master_score", m.master_score);
    get("master_time", m.master_time);
    get("master_entries", m.master_entries);
    get("prev_score", m.prev_score);
    get("prev_time", m.prev_time);
    get("vip_until", m.vip_until);
    get("ra_wins", m.ra_wins);
    get("ra_heros", m.ra_heros);
    get("ra_cands", m.ra_cands);
    get("ra_refreshes", m.ra_refreshes);
    get("ra_rewards", m.ra_rewards);
    get("ra_fail", m.ra_fail);
    get("ra_reset_at", m.ra_reset_at);
    get("ra_draws", m.ra_draws);
    get("coop_day", m.coop_day);
    get("coop_ad_tries", m.coop_ad_tries);
    get("coop_mc_tries", m.coop_mc_tries);
    get("coop_rounds", m.coop_rounds);
    get("coop_points", m.coop_points);
    get("coop_fight_times", m.coop_fight_times);
    get("coop_partner_pid", m.coop_partner_pid);
    get("coop_partner_nick", m.coop_partner_nick);
    get("coop_partner_exp", m.coop_partner_exp);
    get("coop_partner_heros", m.coop_partner_heros);
    get("coop_heros", m.coop_heros);
}

// ---- the service ----

ModesService::ModesService(Accounts& accounts, const std::filesystem::path& data_dir, std::function<uint64_t()> utc_now)
    : accounts_(accounts), utc_now_(std::move(utc_now)) {
    // Row order matters for two of these tables: draw() walks heroes_ by position, and claim()
    // takes a reward index as a position in rewards_.
    load<HeroSD>(data_dir, heroes_);
    load<RandomHeroSD>(data_dir, rewards_);
    load<Ctt>(data_dir, constants_);
    load<AccountLvl>(data_dir, levels_);
}

// A row's id is the experience its level starts at, and the highest id not above exp wins,
// whatever the row order. With ids 0, 100 and 300, an exp of 250 takes the row of 100. The
// comparison is made in 64 bits so that a large exp can't turn negative. Without a fitting row the
// level is 1.
uint32_t ModesService::level_of(uint32_t exp) const {
    int32_t best = -1, lvl = 1;
    for (const auto& r : levels_)
        if (r.id <= int64_t(exp) && r.id > best) {
            best = r.id;
            lvl = r.lvl;
        }
    return uint32_t(std::max(lvl, 1));
}

// Seconds since the Unix epoch, from the injected clock when there is one, so a caller can set the
// time. A system clock before 1970 counts as 0 instead of wrapping.
uint64_t ModesService::now() const {
    if (utc_now_) return utc_now_();
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return uint64_t(std::max<int64_t>(s.count(), 0));
}

// Takes the first row with this id and a positive value. A missing, zero or negative entry gives
// the fallback, so a gap in the table doesn't make a purchase free.
uint32_t ModesService::price(int id, uint32_t fallback) const {
    for (const auto& c : constants_)
        if (c.id == id && c.v > 0) return uint32_t(c.v);
    return fallback;
}

// The handlers keep this service and the server by reference, so both must live as long as
// requests can arrive.
void ModesService::install(Server& logic) {
    logic_ = &logic;
    // Asked anew for each request, since the player on a connection is not known when the handlers
    // are set up. The answer 0 means there is none.
    auto player = [this](const Connection& conn) { return accounts_.player_of(conn.id()); };
    logic.on<pvp_rank_req>([this, &logic](Connection& conn, pvp_rank_req req) { logic.send(conn, versus_ranking(req.version)); });
    logic.on<pve_rank_req>([this, &logic](Connection& conn, pve_rank_req req) { logic.send(conn, coop_ranking(req.version)); });
    // One request brings two answers: today's list as 588 and the previous day's as 589, each
    // checked against its own version from the client.
    logic.on<Protocal::dashi_range>([this, &logic](Connection& conn, Protocal::dashi_range req) {
        logic.send(conn, master_ranking<588>(req.ranklist_v, false));
        logic.send(conn, master_ranking<589>(req.ranklist_pre_v, true));
    });
    logic.on<Protocal::dashi_time>([this, &logic](Connection& conn, Protocal::dashi_time) { logic.send(conn, schedule()); });
    logic.on(Protocal::records_req::id, [this, &logic, player](Connection& conn, ByteStream&, uint32_t) {
        if (const uint64_t pid = player(conn)) logic.send(conn, record(pid));
    });
    // The pay order, if there is one, goes out before the answer. A refused purchase sends the
    // answer alone.
    logic.on(Protocal::dashi_recharge::id, [this, &logic, player](Connection& conn, ByteStream&, uint32_t) {
        const uint64_t pid = player(conn);
        if (pid == 0) return;
        auto [order, answer] = buy_vip(pid);
        if (order) logic.send(conn, *order);
        logic.send(conn, answer);
    });
    // 595 carries two requests: without a body the balance, with one a hero bought with master coins.
    logic.on(dashigethero::id, [this, &logic, player](Connection& conn, ByteStream& body, uint32_t) {
        const uint64_t pid = player(conn);
        if (pid == 0) return;
        if (body.remaining() <= 0) {
            logic.send(conn, master_coins(pid));
            return;
        }
        const auto req = proto::read<dashigethero>(body);
        logic.send(conn, buy_hero(pid, req.sid));
    });
    logic.on<get_rand_arena_datas_req>(
        [this, &logic, player](Connection& conn, get_rand_arena_datas_req) { logic.send(conn, arena(player(conn))); });
    logic.on<rand_arena_select_hero_req>([this, &logic, player](Connection& conn, rand_arena_select_hero_req req) {
        logic.send(conn, pick(player(conn), req.idx_selected));
    });
    logic.on<ra_recv_reward_req>([this, &logic, player](Connection& conn, ra_recv_reward_req req) {
        logic.send(conn, claim(player(conn), req.recv_index));
    });
    logic.on<ad_re_fight_req>([this, &logic, player](Connection& conn, ad_re_fight_req) { logic.send(conn, retry(player(conn), false)); });
    // The same request type under a second id is the variant paid with diamonds; the first id
    // costs nothing. The refresh requests below are split the same way.
    logic.on<ad_re_fight_req, ad_re_fight_req::diamond_id>(
        [this, &logic, player](Connection& conn, ad_re_fight_req) { logic.send(conn, retry(player(conn), true)); });
    logic.on<ad_refresh_select_heros_req>(
        [this, &logic, player](Connection& conn, ad_refresh_select_heros_req) { logic.send(conn, refresh(player(conn), false)); });
    logic.on<ad_refresh_select_heros_req, ad_refresh_select_heros_req::diamond_id>(
        [this, &logic, player](Connection& conn, ad_refresh_select_heros_req) { logic.send(conn, refresh(player(conn), true)); });
    logic.on<ps_get_list_req>([this, &logic, player](Connection& conn, ps_get_list_req) { logic.send(conn, coop_page(player(conn))); });
    logic.on<ad_dec_pve_req>([this, &logic, player](Connection& conn, ad_dec_pve_req) { logic.send(conn, coop_ad_try(player(conn))); });
    logic.on<pve_mc_try_req>([this, &logic, player](Connection& conn, pve_mc_try_req) { logic.send(conn, coop_mc_try(player(conn))); });
    logic.on<ps_get_rewards_req>([this, &logic, player](Connection& conn, ps_get_rewards_req) { logic.send(conn, sweep(player(conn))); });
}

// ---- rankings ----

pvp_rank_req::res ModesService::versus_ranking(uint32_t version) const {
    // Sorts pointers, not accounts, so they are good only while the account list stays untouched
    // during this call. The stable sort keeps equal experience in account order, which keeps the
    // version steady too.
    std::vector<const Account*> ranked;
    for (const Account& a : accounts_.all()) ranked.push_back(&a);
    std::stable_sort(ranked.begin(), ranked.end(), [](const Account* x, const Account* y) { return x->exp > y->exp; });
    // Cut before the rows are hashed, so a change below the last shown place doesn't alter the
    // version.
    if (ranked.size() > kRankRows) ranked.resize(kRankRows);
    pvp_rank_req::res res;
    Version v;
    for (const Account* a : ranked) {
        pvp_rank_req::player p{a->exp, a->nick, team_of(*a)};
        v.add(p.exp);
        v.add(p.nick);
        // Hero and level share one number, the hero in the upper half: sid 3 at level 2 adds
        // 12884901890.
        for (const auto& h : p.heros) v.add(uint64_t(h.sid) << 32 | h.lvl);
        res.players.push_back(std::move(p));
    }
    res.version = v.value();
    // The list has to be built to learn its version, so a match spares the sending and not the
    // work. The short answer has no rows.
    if (version == res.version) return {pvp_rank_req::res::unchanged, 0, 0, {}};
    res.pn = uint32_t(res.players.size());
    return res;
}

pve_rank_req::res ModesService::coop_ranking(uint32_t version) const {
    std::vector<const Account*> ranked;
    for (const Account& a : accounts_.all())
        if (a.modes.coop_rounds > 0) ranked.push_back(&a);
    // The client shows the last pair first: the list goes out from the weakest to the best.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Account* x, const Account* y) {
        return x->modes.coop_rounds != y->modes.coop_rounds ? x->modes.coop_rounds > y->modes.coop_rounds
                                                            : x->modes.coop_points > y->modes.coop_points;
    });
    // Both partners keep the battle they played together: the pair is listed once, by the first of them.
    std::vector<const Account*> pairs;
    // A pair counts as listed only if both name each other with the same round. If A and B share
    // round 12, A's row stays and B's is dropped. If B's record now names C, A's row still stands
    // and B is listed separately with C.
    for (const Account* a : ranked) {
        const bool listed = std::any_of(pairs.begin(), pairs.end(), [a](const Account* b) {
            return b->pid == a->modes.coop_partner_pid && b->modes.coop_partner_pid == a->pid &&
                   b->modes.coop_rounds == a->modes.coop_rounds;
        });
        if (!listed) pairs.push_back(a);
    }
    ranked = std::move(pairs);
    // The cut must come before the reversal: at this point the best are in front, and afterwards
    // it would throw them away.
    if (ranked.size() > kRankRows) ranked.resize(kRankRows);
    std::reverse(ranked.begin(), ranked.end());
    pve_rank_req::res res;
    Version v;
    for (const Account* a : ranked) {
        const ModesState& m = a->modes;
        pve_rank_req::team t;
        // The first player's name and experience are read from his account now, while the
        // partner's come from the copy kept with the battle. The partner's own account is not
        // looked up.
        t.p1 = {a->pid, a->exp, a->nick, {}};
        t.p2 = {m.coop_partner_pid, m.coop_partner_exp, m.coop_partner_nick, {}};
        for (size_t i = 0; i < 5; ++i) {
            t.p1.heros[i] = {m.coop_heros[i][0], m.coop_heros[i][1]};
            t.p2.heros[i] = {m.coop_partner_heros[i][0], m.coop_partner_heros[i][1]};
        }
        t.rounds = m.coop_rounds;
        t.pve_points_add = m.coop_points;
        // The recording is named by the listed player's id together with his own battle number, so
        // the two must come from the same account.
        t.video_pid = a->pid;
        t.video_fight_times = m.coop_fight_times;
        v.add(a->pid);
        v.add(t.rounds);
        v.add(t.pve_points_add);
        v.add(t.video_fight_times);
        v.add(a->exp);
        res.teams.push_back(std::move(t));
    }
    res.version = v.value();
    if (version == res.version) return {pve_rank_req::res::unchanged, 0, {}};
    return res;
}

// ---- the master tournament ----

template <uint32_t Id>
Protocal::dashi_range::ranking<Id> ModesService::master_ranking(uint32_t version, bool previous) const {
    // Both lists share this code; `previous` chooses the records and Id only the message number.
    const uint64_t day = today();
    struct Row {
        uint32_t score, time;
        const Account* a;
    };
    std::vector<Row> rows;
    for (const Account& a : accounts_.all()) {
        const ModesState& m = a.modes;
        // Today's record counts on its day; the previous one on the day after it (or from today's, a
        // day later, before the player's next login rolled it over).
        if (!previous && m.master_day == day && m.master_entries > 0) rows.push_back({m.master_score, m.master_time, &a});
        // If today is day 100, an account last rolled on day 100 gives its prev_score, one still
        // on day 99 gives its master_score, and one on day 98 gives nothing. The two tests exclude
        // each other, so no account appears twice.
        if (previous && m.master_day == day && m.prev_score > 0) rows.push_back({m.prev_score, m.prev_time, &a});
        if (previous && m.master_day + 1 == day && m.master_score > 0) rows.push_back({m.master_score, m.master_time, &a});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
        // The higher score leads, and between equal scores the shorter time.
        return x.score != y.score ? x.score > y.score : x.time < y.time;
    });
    if (rows.size() > kRankRows) rows.resize(kRankRows);
    Protocal::dashi_range::ranking<Id> res;
    Version v;
    // The day and the kind of list go in first, so even an unchanged or empty list gets a new
    // version at midnight. Day 100 adds 200 for today's list and 201 for the previous one.
    v.add(day * 2 + (previous ? 1 : 0));
    for (const Row& r : rows) {
        Protocal::dashi_range::rank_info e;
        e.records = r.score;
        e.time_total = r.time;
        e.pvplv = level_of(r.a->exp);
        // One hundredth for each hero owned: 20 heroes give 0.2.
        e.crit = 0.01f * float(r.a->heros.size());
        e.nick = r.a->nick;
        e.pid = r.a->pid;
        v.add(e.records);
        v.add(e.time_total);
        v.add(e.pid);
        v.add(e.pvplv);
        res.ranks.push_back(std::move(e));
    }
    res.g_rank_version = v.value();
    // The version stays in the answer; only the rows are dropped.
    if (version == res.g_rank_version) {
        res.ranks.clear();
        res.unchanged = true;
    }
    return res;
}

// The template's body is in this source file, so these lines provide the two versions for callers
// elsewhere. Another id used from outside needs its own line.
template Protocal::dashi_range::ranking<588> ModesService::master_ranking<588>(uint32_t, bool) const;
template Protocal::dashi_range::ranking<589> ModesService::master_ranking<589>(uint32_t, bool) const;

Protocal::dashi_time::ret ModesService::schedule() const {
    // Open all day; the countdown runs to the UTC midnight that closes it.
    const uint64_t t = now();
    // At t = 90000, one hour into day 1, this gives 2 * 86400 - 90000 = 82800 seconds. Exactly at
    // midnight it gives a full 86400, never 0.
    return {1, uint32_t((t / 86400 + 1) * 86400 - t)};
}

Protocal::records_req ModesService::record(uint64_t pid) {
    Protocal::records_req res;
    const uint64_t day = today(), t = now();
    accounts_.update(pid, [&](Account& a) {
        ModesState& m = a.modes;
        // Must come before the fields are read, or a record from an earlier day would go out as
        // today's.
        m.roll_master_day(day);
        res.score = m.master_score;
        res.time = m.master_time;
        res.has_enter = m.master_entries;
        const bool vip = m.vip_until > t;
        // This is the day's whole allowance, not reduced by entries already used; those go out in
        // has_enter.
        res.remain_enter = kMasterEntries + (vip ? kVipEntries : 0);
        res.vipstatus = vip ? 2 : 0;
        res.viptime = vip ? uint32_t(m.vip_until - t) : 0;
    });
    return res;
}

std::pair<std::optional<payment>, Protocal::dashi_recharge> ModesService::buy_vip(uint64_t pid) {
    const Account* a = accounts_.find(pid);
    const uint64_t t = now();
    Protocal::dashi_recharge answer;
    // 2 means no such account, 1 that VIP is still running, 0 that the purchase goes ahead.
    // Nothing is ordered or changed unless it is 0.
    answer.error = !a ? 2 : (a->modes.vip_until > t ? 1 : 0);
    if (answer.error != 0) return {std::nullopt, answer};
    // The player's id and a counter that grows with each order keep the order numbers apart.
    payment p = ShopService::make_order("standin-modes-" + std::to_string(pid) + "-" + std::to_string(++orders_), kVipKind,
                                        kVipProduct);
    Log::info("modes: pay order ", p.orderId, " for kind ", kVipKind, " row ", kVipProduct);
    // VIP starts with the order itself. Setting the end afresh cuts no time off, because a running
    // VIP was refused above.
    accounts_.update(pid, [t](Account& acc) { acc.modes.vip_until = t + kVipSeconds; });
    return {p, answer};
}

dashimyscore::res ModesService::master_coins(uint64_t pid) const {
    const Account* a = accounts_.find(pid);
    return {a ? a->dashicoin : 0};
}

dashigethero::res ModesService::buy_hero(uint64_t pid, uint32_t sid) {
    dashigethero::res res;
    // Negative ids are skipped first, as the cast would turn them into large numbers that a
    // request could match.
    const bool known = std::any_of(heroes_.begin(), heroes_.end(), [sid](const auto& h) { return h.id >= 0 && uint32_t(h.id) == sid; });
    const Account* a = accounts_.find(pid);
    // The account test comes first, so the coin test below never meets a null account. That coin
    // test in turn keeps the unsigned subtraction from wrapping.
    if (!a || !known) res.error = 1;
    else if (a->dashicoin < kHeroPrice) res.error = 2;
    if (res.error != 0) return res;
    accounts_.update(pid, [&](Account& acc) {
        acc.dashicoin -= kHeroPrice;
        hero_of(acc, sid).cards += kHeroCards;
        res.heroid = sid;
        res.addCount = kHeroCards;
        res.coin = acc.dashicoin;
    });
    return res;
}

// ---- the random arena ----

void ModesService::draw(Account& a) const {
    ModesState& m = a.modes;
    // Cleared before the early return, so a full line-up is left with no candidates on offer.
    m.ra_cands = {};
    if (std::all_of(m.ra_heros.begin(), m.ra_heros.end(), [](uint32_t h) { return h != 0; }) || heroes_.empty()) return;
    // Three different heroes not yet picked, from a walk through the table that moves with every draw.
    const size_t n = heroes_.size();
    // The start depends only on the player and his draw count, so draws can be repeated in tests.
    // With pid 10, 2 draws and 20 heroes it is (70 + 10) % 20 = 0, and the walk looks at rows 0,
    // 3, 6 and so on; the next draw starts at row 5.
    size_t at = size_t(a.pid * 7 + m.ra_draws * 5) % n;
    ++m.ra_draws;
    // Stops after n looks even if places are still open. Those stay 0, which pick() refuses.
    for (size_t filled = 0, tries = 0; filled < m.ra_cands.size() && tries < n; ++tries, at = (at + 3) % n) {
        const uint32_t sid = uint32_t(heroes_[at].id);
        if (std::find(m.ra_heros.begin(), m.ra_heros.end(), sid) != m.ra_heros.end()) continue;
        if (std::find(m.ra_cands.begin(), m.ra_cands.end(), sid) != m.ra_cands.end()) continue;
        m.ra_cands[filled++] = sid;
    }
}

// The heroes must be cleared before draw(), which offers nothing to a full line-up. ra_draws is
// left running on purpose of the walk: a new run goes on from the next starting row and doesn't
// repeat the first offer.
void ModesService::new_run(Account& a) const {
    ModesState& m = a.modes;
    m.ra_wins = m.ra_refreshes = m.ra_rewards = m.ra_fail = 0;
    m.ra_heros = {};
    m.ra_reset_at = now() + kArenaRunSeconds;
    draw(a);
}

get_rand_arena_datas_req::res ModesService::arena(uint64_t pid) {
    get_rand_arena_datas_req::res res;
    const uint64_t t = now();
    accounts_.update(pid, [&](Account& a) {
        // A run is renewed when its page is opened, not by a timer. Afterwards the reset time lies
        // ahead of t, which the subtraction for the countdown relies on.
        if (a.modes.ra_reset_at <= t) new_run(a);
        const ModesState& m = a.modes;
        res.wt = m.ra_wins;
        res.heros = m.ra_heros;
        res.heros_for_rand = m.ra_cands;
        res.ad_times = m.ra_refreshes;
        // Whole minutes, rounded down: 7250 seconds left give 120.
        res.reset_cd_h = uint32_t((m.ra_reset_at - t) / 60);
        res.ra_rewards = m.ra_rewards;
        res.fail = m.ra_fail;
    });
    return res;
}

rand_arena_select_hero_req::res ModesService::pick(uint64_t pid, uint32_t idx) {
    rand_arena_select_hero_req::res res;
    const Account* a = accounts_.find(pid);
    if (!a) return {1, {}, 0, {}};
    const ModesState& m = a->modes;
    // A 0 marks a free place, and picks fill the places from the front. With none free the answer
    // is 2, before the index is even looked at.
    const auto place = std::find(m.ra_heros.begin(), m.ra_heros.end(), 0u);
    if (place == m.ra_heros.end()) return {2, {}, 0, {}};
    // The range test must precede the array access. A candidate of 0 is an empty offer, and
    // picking it would leave the place free.
    if (idx >= m.ra_cands.size() || m.ra_cands[idx] == 0) return {1, {}, 0, {}};
    accounts_.update(pid, [&](Account& acc) {
        ModesState& s = acc.modes;
        *std::find(s.ra_heros.begin(), s.ra_heros.end(), 0u) = s.ra_cands[idx];
        // Drawn after the pick is stored, so the hero just taken isn't offered again. Once the
        // last place is filled, the new offer is empty.
        draw(acc);
        res.heros_for_rand = s.ra_cands;
        res.ad_times = s.ra_refreshes;
        res.herosid = s.ra_heros;
    });
    return res;
}

ra_recv_reward_req::res ModesService::claim(uint64_t pid, uint32_t index) {
    ra_recv_reward_req::res res;
    const Account* a = accounts_.find(pid);
    // Reward 0 needs one win, reward 1 two, and so on. The limits on index are tested first, so
    // index + 1 can't overflow and the table is read within its bounds.
    if (!a || index >= kArenaRewards || index >= rewards_.size() || a->modes.ra_wins < index + 1) return {1, 0, 0, 0};
    // Each reward has one bit: a mask of 5 means that rewards 0 and 2 were taken. Claiming index 2
    // again meets bit 4 and is answered 2.
    if (a->modes.ra_rewards & (1u << index)) return {2, 0, 0, 0};
    const RandomHeroSD_Record& r = rewards_[index];
    // Negative table values become 0, as a plain cast would make huge rewards of them.
    res.rt = uint32_t(std::max(r.rt, 0));
    res.rc = uint32_t(std::max(r.rc, 0));
    accounts_.update(pid, [&](Account& acc) {
        acc.modes.ra_rewards |= 1u << index;
        // Kind 1 pays coins, kind 2 diamonds, and 3 to 6 cards. Any other kind credits nothing,
        // though the claim is still marked.
        if (res.rt == 1) acc.coin += res.rc;
        if (res.rt == 2) acc.diamond += res.rc;
        if (res.rt >= 3 && res.rt <= 6) {
            // Cards of one of the run's heroes.
            res.sid = acc.modes.ra_heros[index % acc.modes.ra_heros.size()];
            if (res.sid != 0) hero_of(acc, res.sid).cards += res.rc;
        }
    });
    return res;
}

ad_re_fight_req::res ModesService::retry(uint64_t pid, bool diamonds) {
    ad_re_fight_req::res res;
    const Account* a = accounts_.find(pid);
    if (!a) return {2, 0};
    // Filled in before the tests, so a refusal for lack of diamonds or for a run that hasn't
    // failed also reports the balance.
    res.diamond = a->diamond;
    const uint32_t cost = diamonds ? price(24, kRetryDiamonds) : 0;
    if (a->modes.ra_fail == 0) res.err = 2;
    else if (a->diamond < cost) res.err = 1;
    if (res.err != 0) return res;
    accounts_.update(pid, [&](Account& acc) {
        acc.diamond -= cost;
        // Clearing the mark also guards against paying twice: a repeated request finds no failed
        // run and is answered 2 without a charge.
        acc.modes.ra_fail = 0;
        res.diamond = acc.diamond;
    });
    return res;
}

ad_refresh_select_heros_req::res ModesService::refresh(uint64_t pid, bool diamonds) {
    ad_refresh_select_heros_req::res res;
    const Account* a = accounts_.find(pid);
    if (!a) return {2, {}, 0};
    const uint32_t cost = diamonds ? price(25, kRefreshDiamonds) : 0;
    // Refreshing makes sense only while a place is free, since draw() offers nothing to a full
    // line-up and the diamonds would be spent for no candidates.
    const bool picking = std::find(a->modes.ra_heros.begin(), a->modes.ra_heros.end(), 0u) != a->modes.ra_heros.end();
    // Free and paid refreshes count against the same limit, which new_run() sets back to 0.
    if (!picking || a->modes.ra_refreshes >= kArenaRefreshes) return {2, {}, 0};
    if (a->diamond < cost) return {1, {}, 0};
    accounts_.update(pid, [&](Account& acc) {
        acc.diamond -= cost;
        ++acc.modes.ra_refreshes;
        draw(acc);
        res.heros_for_rand = acc.modes.ra_cands;
        res.diamond = acc.diamond;
    });
    return res;
}

// ---- the co-op daily page ----

template <typename Edit>
void ModesService::coop_day(uint64_t pid, Edit edit) {
    // The frame shared by the co-op requests: roll the day, count today's battles, then run the
    // edit in the same update. The day is read once and handed on, so a midnight in between can't
    // split the roll from what set_played() stores.
    const uint64_t day = today();
    accounts_.update(pid, [&](Account& a) {
        a.modes.roll_coop_day(day);
        edit(a, accounts_.pve_times_today(a), day);
    });
}

// The count and its day are written together, because a count means something only for the day
// beside it.
void ModesService::set_played(Account& a, uint32_t played, uint64_t day) {
    a.pve_day_times = played;
    a.pve_day = day;
}

ps_get_list ModesService::coop_page(uint64_t pid) {
    ps_get_list res;
    coop_day(pid, [&res](Account& a, uint32_t played, uint64_t) {
        const ModesState& m = a.modes;
        res.round = a.pvp_rounds_max;
        res.beans = a.pvp_rounds_max * kBeansPerRound;
        res.pve_times = played;
        // Capping the stored count keeps the unsigned difference from wrapping: with a limit of 3
        // and a stored 5 it gives 0.
        res.ad_times = kAdCoopTries - std::min(m.coop_ad_tries, kAdCoopTries);
        res.mc_times = a.mc_active ? kMcCoopTries - std::min(m.coop_mc_tries, kMcCoopTries) : 0;
    });
    return res;
}

// An extra try gives back one of today's battles.
Protocal::ad_dec_pve_res ModesService::coop_ad_try(uint64_t pid) {
    Protocal::ad_dec_pve_res res;
    res.maxcount = kFreeCoop;
    coop_day(pid, [&](Account& a, uint32_t played, uint64_t day) {
        ModesState& m = a.modes;
        // With no battle played there is none to give back, and played - 1 would wrap. curtime
        // carries either one of these two markers or, on success, the new count: 3 battles played
        // become 2.
        if (played == 0) res.curtime = Protocal::ad_dec_pve_res::tries_full;
        else if (m.coop_ad_tries >= kAdCoopTries) res.curtime = Protocal::ad_dec_pve_res::extra_used;
        else {
            ++m.coop_ad_tries;
            set_played(a, played - 1, day);
            res.curtime = a.pve_day_times;
        }
    });
    return res;
}

pve_mc_try_res ModesService::coop_mc_try(uint64_t pid) {
    pve_mc_try_res res;
    coop_day(pid, [&](Account& a, uint32_t played, uint64_t day) {
        ModesState& m = a.modes;
        // Here the entitlement is tested before the battle count, so a player without it gets 1
        // even when he hasn't played today.
        if (!a.mc_active || m.coop_mc_tries >= kMcCoopTries) res.result = 1;
        else if (played == 0) res.result = 2;
        else {
            ++m.coop_mc_tries;
            set_played(a, played - 1, day);
        }
    });
    return res;
}

ps_get_rewards ModesService::sweep(uint64_t pid) {
    ps_get_rewards res;
    coop_day(pid, [&](Account& a, uint32_t played, uint64_t day) {
        // Set ahead of the tests so that a refusal also shows the current total; it is set again
        // once the points are added.
        res.pointsAll = a.pve_points;
        if (a.pvp_rounds_max < kSweepRounds) res.error = 1;
        else if (coop_left(played) == 0) res.error = 2;
        if (res.error != 0) return;
        // A sweep is a co-op battle of the best round, played at once.
        res.add_points = a.pvp_rounds_max * kBeansPerRound;
        // The same figure that coop_page() announces as beans: a best round of 12 earns 12 *
        // kBeansPerRound.
        a.pve_points += res.add_points;
        // The sweep uses up one of today's battles, so coop_ad_try() and coop_mc_try() can give it
        // back like any other.
        set_played(a, played + 1, day);
        res.pointsAll = a.pve_points;
    });
    return res;
}

}  // namespace server
