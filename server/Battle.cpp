#include "server/Battle.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace server {

using engine::Log;
using namespace Protocal;

uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t Rng::below(uint32_t n) { return n == 0 ? 0 : uint32_t(next() % n); }

double Rng::between(double lo, double hi) { return lo + (hi - lo) * double(next() >> 11) / double(1ull << 53); }

namespace {

constexpr uint32_t kMaxStars = 7;

uint32_t idist(float dist) { return dist <= 0 ? 0 : uint32_t(std::lround(double(dist) * 100.0)); }

}  // namespace

Battle::Battle(const BattleData& data, uint32_t mode, std::string map, std::array<SideSetup, 2> sides, uint64_t seed,
               Sink sink)
    : data_(data), mode_(mode), map_(std::move(map)), rng_(seed), sink_(std::move(sink)) {
    const BattleRules& rules = data_.rules();
    for (int s = 0; s < 2; ++s) {
        Side& side = sides_[size_t(s)];
        side.setup = std::move(sides[size_t(s)]);
        side.lifec = rules.hearts;
        side.sp = rules.start_sp;
        side.summon_cost = rules.summon_base;
        side.path_length = std::max(1.0f, data_.path_length(map_, mode_, s));
        side.bot_next = rng_.between(1.0, 3.0);
    }
    boss_ = boss_sid();
}

size_t Battle::heroes_on_board(int side) const { return sides_[size_t(side)].heroes.size(); }

int Battle::deck_index(const Side& s, uint32_t sid) const {
    for (size_t i = 0; i < s.setup.deck.size(); ++i)
        if (s.setup.deck[i].sid == sid) return int(i);
    return -1;
}

uint32_t Battle::hero_level(const Side& s, uint32_t sid) const {
    const int i = deck_index(s, sid);
    return i < 0 ? 1 : std::max<uint32_t>(1, s.setup.deck[size_t(i)].lvl);
}

uint32_t Battle::boss_sid() {
    const auto& bosses = data_.bosses();
    return bosses.empty() ? 0 : uint32_t(bosses[rng_.below(uint32_t(bosses.size()))]);
}

uint32_t Battle::boss_countdown() const {
    if (mode_ == 1) return (round_ / kCoopBossRound + 1) * kCoopBossRound;
    return uint32_t(std::max(0.0, std::ceil(boss_at_ - time_)));
}

void Battle::start_notices() {
    started_ = true;
    if (mode_ == 1) round_ = 1;
    both(battle_start_round_nt::id, [this](int) { return battle_start_round_nt{round_, 0}; });
    if (boss_ != 0) both(82, [this](int) { return battle_boss_warning_nt{boss_, boss_countdown()}; });
    if (mode_ == 3) next_clock_ = 0;
}

void Battle::step() {
    if (over()) return;
    if (!started_) start_notices();
    time_ += kTick;
    ++ticks_;

    if (mode_ == 1 && time_ >= double(round_) * kRoundLength) {
        if (round_ >= data_.rules().coop_rounds) return finish(End::rounds, -1);
        ++round_;
        const uint32_t points = (round_ - 1) * 10;
        both(battle_start_round_nt::id, [this, points](int) { return battle_start_round_nt{round_, points}; });
        if (round_ % kCoopBossRound == 0 && boss_ != 0) spawn(true);
    }
    if (mode_ != 1 && boss_ != 0 && time_ >= boss_at_) {
        boss_at_ += kBossAfter;  // the warning of the next boss counts down to it
        spawn(true);
    }
    if (time_ >= next_spawn_) {
        spawn(false);
        next_spawn_ += kSpawnEvery;
    }
    if (mode_ == 3 && time_ >= next_clock_) {
        const uint32_t left = uint32_t(std::max(0.0, std::ceil(kMasterLength - time_)));
        both(87, [left](int) { return battle_great_pvp_rtime{left}; });
        next_clock_ += 5.0;
    }

    move_monsters();
    if (over()) return;
    for (int s = 0; s < 2; ++s)
        for (HeroOnBoard& h : sides_[size_t(s)].heroes)
            if (time_ >= h.next_attack) attack(s, h);
    for (int s = 0; s < 2; ++s)
        if (sides_[size_t(s)].setup.bot && time_ >= sides_[size_t(s)].bot_next) bot_turn(s);
    if (time_ >= next_sync_) {
        sync_positions();
        next_sync_ += kSyncEvery;
    }
    if (mode_ == 3 && time_ >= kMasterLength) {
        const uint32_t a = sides_[0].score, b = sides_[1].score;
        finish(End::time, a == b ? -1 : (a < b ? 0 : 1));
    }
}

void Battle::spawn(bool boss) {
    uint32_t sid = boss_;
    if (!boss) {
        const auto& kinds = data_.wave_monsters();
        if (kinds.empty()) return;
        sid = uint32_t(kinds[rng_.below(uint32_t(kinds.size()))]);
        ++wave_;
    }
    const MonsterSD_Record* record = data_.monster(int32_t(sid));
    const float speed = record && record->mspeed > 0 ? record->mspeed : 1.0f;
    const uint32_t base = 60 + 15 * wave_;
    const uint32_t hp = boss ? base * 10 : base;
    std::array<uint32_t, 2> eids{};
    for (int s = 0; s < 2; ++s) {
        eids[size_t(s)] = next_eid_++;
        sides_[size_t(s)].monsters.push_back({eids[size_t(s)], sid, 0.0f, hp, speed, boss});
    }
    both(battle_monster_enter::id, [&](int s) {
        battle_monster_enter m;
        m.eid = eids[size_t(s)];
        m.eid_o = eids[size_t(1 - s)];
        m.sid = sid;
        m.hp = hp;
        m.mspeed = speed;
        m.boss_cd = uint8_t(std::min<uint32_t>(255, boss_countdown()));
        return m;
    });
    if (boss) {
        boss_ = boss_sid();
        if (boss_ != 0) both(82, [this](int) { return battle_boss_warning_nt{boss_, boss_countdown()}; });
    }
}

void Battle::move_monsters() {
    for (int s = 0; s < 2 && !over(); ++s) {
        Side& side = sides_[size_t(s)];
        for (size_t i = 0; i < side.monsters.size();) {
            Monster& m = side.monsters[i];
            m.dist += float(double(m.speed) * kTick);
            if (m.dist < side.path_length) {
                ++i;
                continue;
            }
            const uint32_t eid = m.eid;
            side.monsters.erase(side.monsters.begin() + std::ptrdiff_t(i));
            side.lifec = side.lifec > 0 ? side.lifec - 1 : 0;
            const uint32_t lifec = side.lifec;
            both(battle_monster_toend::id, [eid, lifec](int) { return battle_monster_toend{{}, eid, lifec}; });
            if (lifec == 0) return finish(End::hearts, mode_ == 1 ? -1 : s);
        }
    }
}

void Battle::attack(int s, HeroOnBoard& hero) {
    Side& side = sides_[size_t(s)];
    if (side.monsters.empty()) return;
    const HeroSD_Record* record = data_.hero(int32_t(hero.sid));
    const uint32_t lvl = hero_level(side, hero.sid);
    const int di = deck_index(side, hero.sid);
    const uint32_t blvl = di < 0 ? 1 : side.blvl[size_t(di)];
    const double atk = record ? double(record->atk) + double(record->atk_lf) * double(lvl - 1) : 20.0;
    const double interval = record ? std::max(0.3, double(record->atki) - double(record->atki_lf) * double(lvl - 1)) : 1.0;
    hero.next_attack = time_ + interval;

    auto target = std::max_element(side.monsters.begin(), side.monsters.end(),
                                   [](const Monster& a, const Monster& b) { return a.dist < b.dist; });
    const uint32_t damage =
        std::max<uint32_t>(1, uint32_t(atk * double(hero.stars) * (1.0 + 0.2 * double(blvl - 1))));
    battle_atk::hurt hit;
    hit.eid = target->eid;
    hit.hurts = damage;
    hit.atype = 1;
    hit.hp = target->hp > damage ? target->hp - damage : 0;
    target->hp = hit.hp;
    if (hit.hp == 0) {
        hit.spAdd = target->boss ? kBossKillSp : kKillSp;
        side.sp += hit.spAdd;
        ++side.score;
        side.monsters.erase(target);
    }
    both(battle_atk::id, [&](int r) {
        battle_atk a;
        a.atker = hero.eid;
        a.hits = {hit};
        a.hurtc = 1;
        a.sp = sides_[size_t(r)].sp;  // each side's own SP: the client takes it as its own
        return a;
    });
    if (hit.hp == 0 && mode_ == 3) {
        both(90, [this](int r) { return battle_great_pvp_records_self{sides_[size_t(r)].score}; });
        both(91, [this](int r) { return battle_great_pvp_records_other{sides_[size_t(1 - r)].score}; });
    }
}

void Battle::bot_turn(int s) {
    Side& side = sides_[size_t(s)];
    side.bot_next = time_ + rng_.between(1.0, 3.0);
    if (side.sp >= side.summon_cost && side.heroes.size() < size_t(kRows * kCols)) summon(s);
}

void Battle::sync_positions() {
    battle_monster_sync_pos sync;
    for (const Side& side : sides_)
        for (const Monster& m : side.monsters) sync.monsters.push_back({m.eid, idist(m.dist)});
    if (sync.monsters.empty()) return;
    both(battle_monster_sync_pos::id, [&sync](int) { return sync; });
}

void Battle::summon(int s) {
    Side& side = sides_[size_t(s)];
    battle_rand_hero_req::res res;
    std::vector<std::pair<uint32_t, uint32_t>> free;
    for (uint32_t r = 0; r < kRows; ++r)
        for (uint32_t c = 0; c < kCols; ++c)
            if (std::none_of(side.heroes.begin(), side.heroes.end(),
                             [r, c](const HeroOnBoard& h) { return h.row == r && h.col == c; }))
                free.emplace_back(r, c);
    if (over()) res.error = 3;
    else if (free.empty()) res.error = 2;
    else if (side.sp < side.summon_cost) res.error = 1;
    if (res.error != 0) return send(s, battle_rand_hero_req::res::id, res);

    const auto [row, col] = free[rng_.below(uint32_t(free.size()))];
    HeroOnBoard hero;
    hero.eid = next_eid_++;
    hero.sid = side.setup.deck[rng_.below(uint32_t(side.setup.deck.size()))].sid;
    hero.row = row;
    hero.col = col;
    hero.next_attack = time_ + 0.5;
    side.heroes.push_back(hero);
    side.sp -= side.summon_cost;
    side.summon_cost += data_.rules().summon_add;
    res.pid = side.setup.pid;
    res.sid = hero.sid;
    res.eid = hero.eid;
    res.row = row;
    res.col = col;
    res.sp = side.sp;
    res.rand_hero_spneed = side.summon_cost;
    both(battle_rand_hero_req::res::id, [&res](int) { return res; });
}

void Battle::level_up(int s, uint32_t hero_sid) {
    Side& side = sides_[size_t(s)];
    battle_hero_lvlup_req::res res;
    const int i = deck_index(side, hero_sid);
    uint32_t cost = 0;
    if (over()) res.error = 4;
    else if (i < 0) res.error = 3;
    else if (side.blvl[size_t(i)] >= kMaxBattleLvl) res.error = 2;
    else if (side.sp < (cost = data_.rules().lvlup_cost[side.blvl[size_t(i)] + 1])) res.error = 1;
    if (res.error != 0) return send(s, battle_hero_lvlup_req::res::id, res);

    side.sp -= cost;
    res.hero_sid = hero_sid;
    res.lvl = ++side.blvl[size_t(i)];
    res.sp = side.sp;
    both(battle_hero_lvlup_req::res::id, [&res, s](int r) {
        auto view = res;
        view.who = r == s ? 1 : 0;
        return view;
    });
}

void Battle::merge(int s, uint32_t from, uint32_t to) {
    Side& side = sides_[size_t(s)];
    battle_hero_merge_req::res res;
    auto find = [&side](uint32_t eid) {
        return std::find_if(side.heroes.begin(), side.heroes.end(), [eid](const HeroOnBoard& h) { return h.eid == eid; });
    };
    auto a = find(from), b = find(to);
    if (over()) res.error = 3;
    else if (from == to || a == side.heroes.end() || b == side.heroes.end() || a->sid != b->sid || a->stars != b->stars)
        res.error = 1;
    else if (b->stars >= kMaxStars) res.error = 2;
    if (res.error != 0) return send(s, battle_hero_merge_req::res::id, res);

    HeroOnBoard merged;
    merged.eid = next_eid_++;
    merged.sid = side.setup.deck[rng_.below(uint32_t(side.setup.deck.size()))].sid;
    merged.stars = b->stars + 1;
    merged.row = b->row;
    merged.col = b->col;
    merged.next_attack = time_ + 0.5;
    const uint32_t kind = b->sid;
    const int di = deck_index(side, kind);
    if (di >= 0) ++side.mcount[size_t(di)];
    std::erase_if(side.heroes, [from, to](const HeroOnBoard& h) { return h.eid == from || h.eid == to; });
    side.heroes.push_back(merged);
    res.pid = side.setup.pid;
    res.sid = merged.sid;
    res.eid = merged.eid;
    res.row = merged.row;
    res.col = merged.col;
    res.stars = merged.stars;
    res.from = from;
    res.to = to;
    res.mcount = di >= 0 ? side.mcount[size_t(di)] : 0;
    res.mcount_hero_sid = kind;
    both(battle_hero_merge_req::res::id, [&res](int) { return res; });
}

void Battle::exit(int side) {
    if (!over()) finish(End::exit, side);
}

void Battle::finish(End how, int loser) {
    outcome_.how = how;
    outcome_.loser = loser;
    outcome_.duration = time_;
    outcome_.rounds = mode_ == 1 ? (how == End::rounds ? round_ : (round_ > 0 ? round_ - 1 : 0)) : 0;
    for (Side& side : sides_) side.monsters.clear();
    Log::info("battle: over after ", uint64_t(time_), " s (", how == End::hearts ? "hearts" : how == End::exit ? "exit"
                                                                  : how == End::time ? "time" : "rounds",
              "), loser ", loser);
}

battle_restore_req::res Battle::restore_view(int side) const {
    battle_restore_req::res res;
    res.result = 2;
    res.type = mode_;
    auto fill = [this](const Side& s, battle_restore_req::res::player& p) {
        p.pid = s.setup.pid;
        p.lifec = s.lifec;
        p.sp = s.sp;
        p.exp = s.setup.exp;
        for (size_t i = 0; i < s.setup.deck.size(); ++i) p.heros.push_back({s.setup.deck[i].sid, s.blvl[i], s.setup.deck[i].lvl});
        for (const HeroOnBoard& h : s.heroes) p.hero_entities.push_back({h.eid, h.sid, h.stars, h.row, h.col});
        for (const Monster& m : s.monsters) p.monsters.push_back({m.sid, m.eid, m.dist, m.hp, m.speed});
        p.rand_hero_need_sp = s.summon_cost;
        p.nick = s.setup.nick;
    };
    const Side& own = sides_[size_t(side)];
    const Side& other = sides_[size_t(1 - side)];
    fill(own, res.player1);
    fill(other, res.player2);
    res.warning_boss_sid = boss_;
    res.boss_cd = boss_ == 0 ? 0 : boss_countdown();
    res.player1_hero_mcount = own.mcount;
    res.player2_hero_mcount = other.mcount;
    return res;
}

}  // namespace server
