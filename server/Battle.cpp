/*
 * Runs a battle between two sides in fixed time steps. step() advances the clock, starts rounds,
 * sends the same monsters to both sides, runs delayed actions, moves monsters, then resolves
 * poison, traps, hero attacks, timed skills and boss actions one side after the other. Requests
 * such as summon(), level_up() and merge() change the same side state between steps, and the bot
 * plays through those very methods. Random choices draw from one seeded generator, so the order of
 * draws is part of the behaviour. Monsters with 0 HP and heroes with 0 stars count as gone but
 * stay in their lists until a clean-up pass. finish() stores the outcome, after which step() and
 * the requests check over() and do no more.
 */
#include "server/Battle.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/protocol/BattleNoticeMsg.h"
#include "engine/log.h"
#include "engine/utf8.h"

namespace server {

using engine::Log;
using namespace Protocal;

// The state moves by a fixed odd step that wraps modulo 2^64, so it visits each 64-bit value
// before it repeats. The lines after it mix a copy, and the state itself stays a plain counter.
uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// An empty range gives 0 without a draw, while below(1) also gives 0 but uses one up. That
// difference shifts later results of a seeded battle.
uint32_t Rng::below(uint32_t n) { return n == 0 ? 0 : uint32_t(next() % n); }

// The top 53 bits of a draw over 2^53 give a fraction from 0 up to but not including 1, which a
// double holds exactly.
double Rng::between(double lo, double hi) { return lo + (hi - lo) * double(next() >> 11) / double(1ull << 53); }

namespace {

// Distances go out as whole hundredths of a path unit, so 1.5 becomes 150. Negative distances
// become 0 before the cast, which could not represent them.
uint32_t idist(float dist) { return dist <= 0 ? 0 : uint32_t(std::lround(double(dist) * 100.0)); }

// Attack types of hits (the client picks the hit effect by them).
enum Atype : uint32_t {
    kPlain = 1,
    kLightning = 2,
    kPoisoned = 4,
    kFrozen = 5,
    kCrit = 6,
    kPierce = 9,
    kInstantKill = 10,
    kKnockback = 11,
    kBroken = 13,
    kBlast = 14,
};

constexpr uint32_t kHurtNormal = 0, kHurtCrit = 1;
constexpr double kSplashReach = 2.0;   // path units around a splash target
constexpr double kPierceReach = 3.0;   // path units behind a pierced target
constexpr double kBlastReach = 2.0;
// With three ticks one second apart, a monster poisoned at 10 s is hurt at 11, 12 and 13 s.
constexpr double kFreezeFor = 1.5, kBrokenFor = 4.0, kPoisonEvery = 1.0;
constexpr uint32_t kPoisonTicks = 3;
// Factor on damage to a monster whose armour is broken: 100 becomes 120.
constexpr double kBrokenBonus = 1.2;
constexpr double kTrapLife = 10.0;
// Counts the passes in which a trap hit somebody, not the monsters it hit.
constexpr uint32_t kTrapHits = 3;
constexpr double kSlowFor = 3.0;
constexpr double kRoundHpGrowth = 1.12;  // per round past the end of the table
constexpr size_t kBotBoard = 6;          // heroes the bot summons before it levels up

// Skills that act by themselves every few seconds, with their period.
double timed_period(int type) {
    using namespace SkillType;
    // The 0 for other types doubles as the test for a timed skill: timed_skill() skips skills
    // whose period is not above 0.
    switch (type) {
        case Trap: return 6;
        case SpGrow: return 5;
        case GlobalSlow: return 8;
        case StarUp: return 10;
        case Replace: return 12;
        case Morph: return 10;
        case Sacrifice: return 15;
        default: return 0;
    }
}

}  // namespace

// Prepares both sides from the rules and schedules the first round. No notice goes out here: the
// first boss warning waits for the first step().
Battle::Battle(const BattleData& data, uint32_t mode, std::string map, std::array<SideSetup, 2> sides, uint64_t seed,
               Sink sink, BattlePace pace)
    : data_(data), mode_(mode), map_(std::move(map)), rng_(seed), sink_(std::move(sink)), pace_(pace) {
    const BattleRules& rules = data_.rules();
    // A pace with 0 co-op rounds means that the number from the rules applies.
    if (pace_.coop_rounds == 0) pace_.coop_rounds = rules.coop_rounds;
    for (int s = 0; s < 2; ++s) {
        Side& side = sides_[size_t(s)];
        side.setup = std::move(sides[size_t(s)]);
        side.lifec = rules.hearts;
        side.sp = rules.start_sp;
        side.summon_cost = rules.summon_base;
        // At least 1, because piece_of() divides by this length.
        side.path_length = std::max(1.0f, data_.path_length(map_, mode_, s));
        // Drawn for both sides, bot or not, so the two draws happen in any battle and the later
        // course of a seed does not depend on who is a bot.
        side.bot_next = rng_.between(1.0, 2.5);
    }
    next_round_at_ = pace_.first_round;
}

size_t Battle::heroes_on_board(int side) const { return sides_[size_t(side)].heroes.size(); }

// Stores the action with its absolute due time for step() to run, and finish() drops what is still
// waiting. Actions should keep entity ids, not pointers, because the hero and monster lists change
// in the meantime.
void Battle::after(double seconds, std::function<void()> run) { later_.push_back({time_ + seconds, std::move(run)}); }

// ---- look-ups ----

int Battle::deck_index(const Side& s, uint32_t sid) const {
    // A kind listed twice in the deck resolves to its first entry. The -1 for a kind outside the
    // deck makes the level look-ups below fall back to 1.
    for (size_t i = 0; i < s.setup.deck.size(); ++i)
        if (s.setup.deck[i].sid == sid) return int(i);
    return -1;
}

// Card level, brought into the battle with the deck. A stored 0 counts as 1, since callers
// subtract 1 from this unsigned number and it would wrap.
uint32_t Battle::hero_level(const Side& s, uint32_t sid) const {
    const int i = deck_index(s, sid);
    return i < 0 ? 1 : std::max<uint32_t>(1, s.setup.deck[size_t(i)].lvl);
}

// Level gained during this battle through level_up(), kept in deck order beside the card level.
uint32_t Battle::battle_level(const Side& s, uint32_t sid) const {
    const int i = deck_index(s, sid);
    return i < 0 ? 1 : s.blvl[size_t(i)];
}

// Finds the first skill of the wanted type in the kind's list. Null covers an unknown hero, an
// unknown skill and a missing type alike, so callers use the result as a plain "has this skill"
// test.
const SkillsSD_Record* Battle::skill_of(uint32_t hero_sid, int type) const {
    const HeroSD_Record* h = data_.hero(int32_t(hero_sid));
    if (!h) return nullptr;
    for (int32_t id : h->skills)
        if (const SkillsSD_Record* k = data_.skill(id); k && k->type == type) return k;
    return nullptr;
}

// Works out a skill's strength for a kind at its present levels. With "0|0.2|0.05|0.1", card level
// 3 and battle level 2 the result is 0.2 + 0.05 * 2 + 0.1 * 1 = 0.4. The first field is read but
// takes no part in the sum.
double Battle::skill_value(const SkillsSD_Record& k, const Side& s, uint32_t hero_sid) const {
    // "mode|base|per card level|per battle level"; anything unreadable counts as 0.
    std::array<double, 4> v{};
    size_t field = 0, start = 0;
    const std::string& text = k.ashow;
    while (field < v.size() && start <= text.size()) {
        // Without a further bar the part runs to the end of the text, and start then lands one
        // past it, which ends the loop. Fields that are absent keep their 0.
        const size_t bar = std::min(text.find('|', start), text.size());
        const std::string part = text.substr(start, bar - start);
        char* end = nullptr;
        const double x = std::strtod(part.c_str(), &end);
        // strtod reads a leading number, so "5s" gives 5. A part without a number, or one that
        // reads as infinity or NaN, gives 0.
        v[field++] = end && end != part.c_str() && std::isfinite(x) ? x : 0;
        start = bar + 1;
    }
    return v[1] + v[2] * double(hero_level(s, hero_sid) - 1) + v[3] * double(battle_level(s, hero_sid) - 1);
}

bool Battle::merges_any(uint32_t sid, uint32_t stars) const {
    using namespace SkillType;
    // These two types match another kind at any star count, the two below just under kMaxStars.
    // For an unlike pair at kMaxStars, merge() therefore answers error 2 with the first two and
    // error 1 with the others.
    if (skill_of(sid, MergeWild) || skill_of(sid, SameStarCurse)) return true;
    return stars < kMaxStars && (skill_of(sid, MergeAnyLow) || skill_of(sid, CopyMerge));
}

// Looks up a living monster of one side. The pointer goes into the side's list, so it holds only
// until a monster is added or removed.
Battle::Monster* Battle::monster(int side, uint32_t eid) {
    for (Monster& m : sides_[size_t(side)].monsters)
        if (m.eid == eid && m.hp > 0) return &m;
    return nullptr;
}

// Like monster(), for heroes: one with 0 stars is treated as absent even while it is still in the
// list.
Battle::HeroOnBoard* Battle::hero(int side, uint32_t eid) {
    for (HeroOnBoard& h : sides_[size_t(side)].heroes)
        if (h.eid == eid && h.stars > 0) return &h;
    return nullptr;
}

// Neighbours share an edge: (1,1) touches (0,1) but not (0,0). The casts to int matter because the
// unsigned difference 0 - 1 would wrap.
std::vector<Battle::HeroOnBoard*> Battle::neighbours(int side, const HeroOnBoard& h) {
    std::vector<HeroOnBoard*> out;
    for (HeroOnBoard& o : sides_[size_t(side)].heroes)
        if (o.eid != h.eid && o.stars > 0 && std::abs(int(o.row) - int(h.row)) + std::abs(int(o.col) - int(h.col)) == 1)
            out.push_back(&o);
    return out;
}

// Picks one of the free stand positions at random, or nothing on a full board. A call that finds
// room costs one draw, even if the caller just wants to know whether there is room.
std::optional<std::pair<uint32_t, uint32_t>> Battle::free_position(int side) {
    const Side& s = sides_[size_t(side)];
    std::vector<std::pair<uint32_t, uint32_t>> free;
    for (uint32_t r = 0; r < kRows; ++r)
        for (uint32_t c = 0; c < kCols; ++c)
            if (std::none_of(s.heroes.begin(), s.heroes.end(),
                             [r, c](const HeroOnBoard& h) { return h.stars > 0 && h.row == r && h.col == c; }))
                free.emplace_back(r, c);
    if (free.empty()) return std::nullopt;
    return free[rng_.below(uint32_t(free.size()))];
}

// Draws a kind from the deck other than the one given. From a deck of 3, 7 and 9 without 7, it
// picks 3 or 9. If nothing else is left it returns other_than without a draw, and callers compare
// the two to notice that nothing changed.
uint32_t Battle::random_kind(const Side& s, uint32_t other_than) {
    std::vector<uint32_t> kinds;
    for (const hero_s& h : s.setup.deck)
        if (h.sid != other_than) kinds.push_back(h.sid);
    if (kinds.empty()) return other_than;
    return kinds[rng_.below(uint32_t(kinds.size()))];
}

// Works out the current speed from the unchanged base speed, so effects end by themselves when
// their time passes. Slows multiply: base 1.0 under a global scale of 0.7 on a piece with one
// slowing trap gives 0.35, and a second trap there halves it again.
float Battle::speed_of(int side, const Monster& m) const {
    const Side& s = sides_[size_t(side)];
    if (m.frozen_until > time_) return 0;
    float v = m.speed;
    if (s.slow.until > time_) v *= s.slow.scale;
    const uint32_t piece = piece_of(side, m.dist);
    for (const Trap& t : s.traps)
        if (t.kind == "2" && t.piece == piece) v *= 0.5f;
    return v;
}

// Cuts the path into kPathPieces equal pieces numbered from 0. The limit keeps a distance at or
// past the end in the last piece.
uint32_t Battle::piece_of(int side, float dist) const {
    const float len = sides_[size_t(side)].path_length;
    const auto p = uint32_t(std::max(0.0f, dist) / len * float(kPathPieces));
    return std::min(p, kPathPieces - 1);
}

// ---- rounds and bosses ----

std::optional<RoundSD_Record> Battle::round_record(uint32_t round) const {
    // Gives the data of a round, counted from 1, from one of three sources: a made-up round
    // without a table, the table itself, or the table's tail made stronger.
    const auto& table = data_.rounds(mode_);
    if (round == 0) return std::nullopt;
    if (table.empty()) {
        // Without a round table: the wave kinds in turn, HP growing by round, a boss every third round.
        const auto& kinds = data_.wave_monsters();
        if (kinds.empty()) return std::nullopt;
        RoundSD_Record r;
        r.round = int32_t(round);
        // Example with two wave kinds and two bosses: round 6 takes the second kind with 60 + 15 *
        // 6 = 150 HP, and as a third round also the second boss with 9000 HP.
        r.monsters = {kinds[(round - 1) % kinds.size()]};
        r.counts = {8};
        r.hp = {int32_t(60 + 15 * round)};
        const MonsterSD_Record* m = data_.monster(r.monsters[0]);
        r.speed = {m && m->mspeed > 0 ? m->mspeed : 1.0f};
        r.spawni = 1.0f;
        r.spadd = 10;
        if (round % 3 == 0 && !data_.bosses().empty()) {
            r.boss = data_.bosses()[(round / 3 - 1) % data_.bosses().size()];
            r.boss_hp = int32_t(1500 * round);
            r.boss_cd = 30;
        }
        return r;
    }
    // Extra HP by round from the pace: a growth of 0.05 gives 1.2 at round 5. It applies to the
    // monsters' HP and leaves the boss's HP alone.
    const double paced = 1.0 + pace_.hp_growth * double(round - 1);
    if (round <= table.size()) {
        RoundSD_Record r = table[round - 1];
        // The cap of 1e9 keeps the product within int32_t before the cast.
        for (int32_t& hp : r.hp) hp = int32_t(std::min(1e9, double(hp) * paced));
        return r;
    }
    // Past the table: its last three rounds again, stronger each round.
    const size_t tail = std::min<size_t>(3, table.size());
    // With a table of 10 rounds, round 12 is 2 past the end: index 10 - 3 + 1 = 8, the ninth round
    // again, with HP times 1.12 squared, about 1.25.
    const size_t past = round - table.size();
    RoundSD_Record r = table[table.size() - tail + (past - 1) % tail];
    const double grow = std::pow(kRoundHpGrowth, double(past));
    for (int32_t& hp : r.hp) hp = int32_t(std::min(1e9, double(hp) * grow * paced));
    r.boss_hp = int32_t(std::min(1e9, double(r.boss_hp) * grow));
    r.round = int32_t(round);
    return r;
}

// Time from the start of a round to the next: spawns times their interval, plus the pause. Counts
// 8 and 4 every 0.5 s with a pause of 5 s and scales of 1 give 11 s. Counts and interval must be
// worked out as in start_round(), or the rounds would not fit their spawns.
double Battle::round_duration(const RoundSD_Record& r) const {
    double n = 0;
    // A kind counts at least once, so a count of 0 in the table still brings one monster.
    for (int32_t c : r.counts) n += std::max(1.0, std::round(double(std::max(0, c)) * pace_.count_scale));
    return n * std::max(0.05, double(r.spawni) * pace_.spawn_scale) + pace_.round_pause;
}

// In mode 1 this is the number of the boss's round, in other modes the seconds left, rounded up.
// The small subtraction keeps a remainder just above 5 from showing as 6.
uint32_t Battle::boss_countdown() const {
    if (boss_ == 0) return 0;
    if (mode_ == 1) return boss_round_;
    return uint32_t(std::max(0.0, std::ceil(boss_at_ - time_ - 1e-9)));
}

// Looks up to 30 rounds ahead for the next boss and announces it. It relies on next_round_at_
// being the start of round round_ + 1.
void Battle::warn_next_boss() {
    boss_ = 0;
    boss_warned_ = false;
    // The next boss round within reach, and when its boss comes: the rounds' lengths are known ahead.
    double start = next_round_at_;
    for (uint32_t r = round_ + 1; r <= round_ + 30; ++r) {
        const auto rec = round_record(r);
        // boss_ is still 0 here, so step() spawns no boss and no warning goes out.
        if (!rec) return;
        if (rec->boss > 0) {
            boss_ = uint32_t(rec->boss);
            boss_hp_ = uint32_t(std::max(1, rec->boss_hp));
            boss_round_ = r;
            const double cd = pace_.boss_cd > 0 ? pace_.boss_cd : double(std::max(0, rec->boss_cd));
            // An estimate made of the lengths of the rounds between. If the next round starts at 5
            // s, rounds last 20 s and the third has a boss with a countdown of 30, it comes at 5 +
            // 20 + 20 + 30 = 75 s. start_round() sets the time again when that round begins.
            boss_at_ = start + (mode_ == 1 ? 0.0 : cd);
            break;
        }
        start += round_duration(*rec);
    }
    if (boss_ == 0) return;
    boss_warned_ = true;
    both([this](int) { return battle_boss_warning_nt{boss_, boss_countdown()}; });
}

void Battle::start_round() {
    // Tested before the counter goes up: with 20 co-op rounds, the 21st call ends the battle with
    // round_ still at 20 and nobody as loser.
    if (mode_ == 1 && round_ >= pace_.coop_rounds) return finish(End::rounds, -1);
    ++round_;
    const auto rec = round_record(round_);
    // Monsters of the last round that have not come out yet are dropped.
    queue_.clear();
    if (rec) {
        // Needed to take the kinds in turns: counts of 3 and 1 for kinds A and B give the queue A,
        // B, A, A.
        size_t most = 0;
        std::vector<size_t> counts;
        for (int32_t c : rec->counts) {
            counts.push_back(size_t(std::max(1.0, std::round(double(std::max(0, c)) * pace_.count_scale))));
            most = std::max(most, counts.back());
        }
        // The kinds take turns.
        for (size_t i = 0; i < most; ++i)
            for (size_t k = 0; k < counts.size(); ++k)
                if (i < counts[k])
                    queue_.push_back({uint32_t(rec->monsters[k]), uint32_t(std::max(1, rec->hp[k])),
                                      rec->speed[k] > 0 ? rec->speed[k] : 1.0f, uint32_t(std::max(0, rec->spadd))});
        spawn_every_ = std::max(0.05, double(rec->spawni) * pace_.spawn_scale);
        next_round_at_ = time_ + round_duration(*rec);
    } else {
        // A round without data spawns nothing and passes after 10 s.
        next_round_at_ = time_ + 10;
    }
    // Due at once, so the first monster comes out in the same step that starts the round.
    next_spawn_ = time_;
    // Ten points for each round already behind the players: round 4 starts at 30.
    if (mode_ == 1) pve_points_ = (round_ - 1) * 10;
    both([this](int) { return battle_start_round_nt{round_, pve_points_}; });
    if (boss_ != 0 && boss_round_ == round_) {
        // The countdown of the announced boss runs from the start of its round.
        const double cd = pace_.boss_cd > 0 ? pace_.boss_cd : double(rec ? std::max(0, rec->boss_cd) : 0);
        boss_at_ = time_ + (mode_ == 1 ? 0.0 : cd);
    }
}

// Puts the same monster on both sides as two separate entities, so each side fights its own copy
// and a kill on one side leaves the other's alive.
void Battle::spawn(const Spawn& what, bool boss) {
    std::array<uint32_t, 2> eids{};
    for (int s = 0; s < 2; ++s) {
        eids[size_t(s)] = next_eid_++;
        Monster m;
        m.eid = eids[size_t(s)];
        m.sid = what.sid;
        m.hp = what.hp;
        m.speed = what.speed;
        m.boss = boss;
        m.sp_add = what.sp_add;
        m.next_action = time_ + pace_.boss_action_every;
        sides_[size_t(s)].monsters.push_back(m);
    }
    both([&](int s) {
        battle_monster_enter m;
        // The recipient's own copy comes first. If the copies are 41 and 42, side 1 hears eid 42
        // and eid_o 41.
        m.eid = eids[size_t(s)];
        m.eid_o = eids[size_t(1 - s)];
        m.sid = what.sid;
        m.hp = what.hp;
        m.mspeed = what.speed;
        // The field has one byte, so longer countdowns are held at 255.
        m.boss_cd = uint8_t(std::min<uint32_t>(255, boss_countdown()));
        return m;
    });
}

// ---- the tick ----

void Battle::step() {
    // One step of the battle. The order counts: monsters due now enter and move before heroes
    // strike, so one that reaches the end in this step costs hearts before it can be hit.
    if (over()) return;
    if (!started_) {
        started_ = true;
        warn_next_boss();
        if (mode_ == 3) next_clock_ = 0;
    }
    time_ += kTick;

    // time_ is a sum of many small steps and may end up a hair below a due time. The 1e-9 in these
    // comparisons keeps an event from slipping to the next step.
    if (time_ + 1e-9 >= next_round_at_) {
        start_round();
        if (over()) return;
    }
    // A boss waits until its round has begun, since boss_at_ is an estimate before that. With <=,
    // a boss whose countdown outlasts its round still comes during a later one.
    if (boss_ != 0 && boss_round_ <= round_ && time_ + 1e-9 >= boss_at_) {
        const MonsterSD_Record* r = data_.monster(int32_t(boss_));
        spawn({boss_, boss_hp_, r && r->mspeed > 0 ? r->mspeed : 0.5f, kBossKillSp}, true);
        // Looks for the next boss after the spawn, whose notice still needs the countdown of the
        // present one.
        warn_next_boss();
    }
    if (!queue_.empty() && time_ + 1e-9 >= next_spawn_) {
        spawn(queue_.front(), false);
        queue_.erase(queue_.begin());
        // Adds to the planned time, not to time_, so the rounding to whole steps does not pile up
        // over a round. One monster at most leaves the queue in a step.
        next_spawn_ += spawn_every_;
    }
    if (mode_ == 3 && time_ + 1e-9 >= next_clock_) {
        const uint32_t left = uint32_t(std::max(0.0, std::ceil(pace_.master_length - time_)));
        both([left](int) { return battle_great_pvp_rtime{left}; });
        next_clock_ += 5.0;
    }

    // Delayed actions due now (boss skills after their warning, the ends of freezes); they may add more.
    for (size_t i = 0; i < later_.size() && !over();) {
        if (later_[i].at > time_ + 1e-9) {
            ++i;
            continue;
        }
        // The action leaves the list before it runs, because it may add to later_ and move its
        // elements. The index stays, as the next entry has slid into its place.
        auto run = std::move(later_[i].run);
        later_.erase(later_.begin() + std::ptrdiff_t(i));
        run();
    }

    move_monsters();
    if (over()) return;
    for (int s = 0; s < 2; ++s) {
        apply_poison(s);
        traps_tick(s);
        remove_dead(s);
        Side& side = sides_[size_t(s)];
        // Indexes, not references: skills may add heroes (replacements keep the count, morphs too).
        for (size_t i = 0; i < side.heroes.size(); ++i) {
            // A hero can lose its stars earlier in this pass, through a neighbour's skill. It
            // stays in the list until the pass is over, so the indexes of the rest hold.
            if (side.heroes[i].stars == 0) continue;
            if (time_ + 1e-9 >= side.heroes[i].next_attack) attack(s, side.heroes[i]);
            // A next_skill of 0 marks a hero without a timed skill, set by timed_skill() itself.
            if (i < side.heroes.size() && side.heroes[i].stars > 0 && side.heroes[i].next_skill > 0 &&
                time_ + 1e-9 >= side.heroes[i].next_skill)
                timed_skill(s, side.heroes[i]);
        }
        std::erase_if(side.heroes, [](const HeroOnBoard& h) { return h.stars == 0; });
        remove_dead(s);
        for (size_t i = 0; i < side.monsters.size(); ++i)
            if (side.monsters[i].boss && side.monsters[i].hp > 0 && time_ + 1e-9 >= side.monsters[i].next_action)
                boss_action(s, side.monsters[i]);
        // A boss action can leave heroes with 0 stars, so they are cleared again after the bosses
        // have acted.
        std::erase_if(side.heroes, [](const HeroOnBoard& h) { return h.stars == 0; });
    }
    for (int s = 0; s < 2; ++s)
        if (sides_[size_t(s)].setup.bot && time_ >= sides_[size_t(s)].bot_next) bot_turn(s);
    if (time_ + 1e-9 >= next_sync_) {
        sync_positions();
        next_sync_ += kSyncEvery;
    }
    if (mode_ == 3 && time_ + 1e-9 >= pace_.master_length) {
        // The lower score loses and a tie has no loser: 12 against 9 makes side 1 the loser, 9
        // against 9 gives -1.
        const uint32_t a = sides_[0].score, b = sides_[1].score;
        finish(End::time, a == b ? -1 : (a < b ? 0 : 1));
    }
}

// Moves the monsters along their paths and takes hearts for those that reach the end.
void Battle::move_monsters() {
    for (int s = 0; s < 2 && !over(); ++s) {
        Side& side = sides_[size_t(s)];
        for (size_t i = 0; i < side.monsters.size();) {
            Monster& m = side.monsters[i];
            m.dist += float(double(speed_of(s, m)) * kTick);
            if (m.dist < side.path_length || m.hp == 0) {
                ++i;
                continue;
            }
            // Copied first, because the erase below makes the reference m invalid.
            const uint32_t eid = m.eid;
            const uint32_t cost = m.boss ? kBossHearts : 1;
            side.monsters.erase(side.monsters.begin() + std::ptrdiff_t(i));
            // Stops at 0 when a boss costs more hearts than the side has left, where a plain
            // subtraction would wrap.
            side.lifec = side.lifec > cost ? side.lifec - cost : 0;
            const uint32_t lifec = side.lifec;
            both([eid, lifec](int) { return battle_monster_toend{{}, eid, lifec}; });
            // Returns at once, as finish() has emptied the list this loop walks. In mode 1 the
            // players lose together, so no side is named.
            if (lifec == 0) return finish(End::hearts, mode_ == 1 ? -1 : s);
        }
    }
}

// Deals damage and returns the HP left. A kill pays the side its SP and one point of score. The
// monster must be alive: a call on one with 0 HP would take the kill branch and pay again. sp_add
// is written on a kill alone, so callers set it to 0 first.
uint32_t Battle::hurt(int s, Monster& m, uint32_t damage, uint32_t* sp_add) {
    Side& side = sides_[size_t(s)];
    if (m.broken_until > time_) damage = uint32_t(double(damage) * kBrokenBonus);
    if (damage < m.hp) {
        m.hp -= damage;
        return m.hp;
    }
    // Left in the list at 0 HP until remove_dead(), so pointers held by a running attack stay
    // good.
    m.hp = 0;
    side.sp += m.sp_add;
    ++side.score;
    if (sp_add) *sp_add = m.sp_add;
    return 0;
}

void Battle::remove_dead(int s) {
    std::erase_if(sides_[size_t(s)].monsters, [](const Monster& m) { return m.hp == 0; });
}

// One attack being resolved: the hero, its target, its attack skill and the hits made so far. Every
// attack skill type has its handler in the table of handler(); a hero without such a skill strikes
// plainly. The handlers draw from the battle's generator in a fixed order, so a seeded battle runs
// the same course every time.
struct Battle::Strike {
    using Handler = void (Strike::*)();

    Battle& b;
    int s;
    HeroOnBoard& h;
    // Pointers into the side's monster list. They hold during the strike because handlers change
    // monsters but add and remove none.
    const std::vector<Monster*>& alive;
    Monster* target;
    double atk;
    const SkillsSD_Record* skill;  // the first attack skill of the hero's kind, null for none
    double value;                  // that skill's value for this hero
    battle_atk notice;
    std::vector<uint32_t> killed;
    std::vector<battle_multi_hurt::hit> multi;  // hits sent apart from the attack (battle_multi_hurt)

    // The handler of an attack skill type; null for a type that does not shape an attack.
    static Handler handler(int type);

    // Scales the attack, with a bonus against bosses for kinds with that skill: 100 with a value
    // of 0.5 becomes 150. The result is cut to a whole number between 1 and 1e9, so a hit takes
    // off at least 1 HP.
    uint32_t damage_to(const Monster& m, double scale) const {
        double d = atk * scale;
        if (m.boss)
            if (const auto* k = b.skill_of(h.sid, SkillType::BossBane))
                d *= 1.0 + std::clamp(b.skill_value(*k, b.sides_[size_t(s)], h.sid), 0.0, 2.0);
        return std::max<uint32_t>(1, uint32_t(std::min(1e9, d)));
    }
    // A hit of the attack's notice; its index there.
    size_t hit(Monster& m, uint32_t damage, uint32_t atype) {
        // The index is returned because notice.hits may move its elements as it grows. knockback()
        // uses it to complete its hit afterwards.
        battle_atk::hurt x;
        x.eid = m.eid;
        x.atype = atype;
        x.hurts = damage;
        uint32_t sp_add = 0;
        x.hp = b.hurt(s, m, damage, &sp_add);
        x.spAdd = sp_add;
        if (x.hp == 0) killed.push_back(m.eid);
        notice.hits.push_back(x);
        return notice.hits.size() - 1;
    }
    // A hit sent apart from the attack.
    void hit_apart(Monster& m, uint32_t damage) {
        // Kills made here do not enter killed, so attack() looks through multi for them as well.
        battle_multi_hurt::hit x;
        x.eid = m.eid;
        x.hurts = damage;
        x.hp = b.hurt(s, m, damage, &x.spAdd);
        multi.push_back(x);
    }
    // The other monsters within `reach` of the target, nearest first (`behind`: only those behind it).
    std::vector<Monster*> around(const Monster& t, double reach, bool behind) const {
        std::vector<Monster*> out;
        for (Monster* m : alive)
            if (m != &t && m->hp > 0 && std::abs(m->dist - t.dist) <= reach && (!behind || m->dist <= t.dist)) out.push_back(m);
        // Equal distances are settled by entity id. Otherwise the order of ties would be left to
        // the sort, and a seeded battle could differ between libraries.
        std::sort(out.begin(), out.end(), [&t](const Monster* a, const Monster* b) {
            return std::abs(a->dist - t.dist) < std::abs(b->dist - t.dist) || (std::abs(a->dist - t.dist) == std::abs(b->dist - t.dist) && a->eid < b->eid);
        });
        return out;
    }

    // A full hit without effect, also what the chance skills fall back on when they do not
    // trigger.
    void plain() { hit(*target, damage_to(*target, 1.0), kPlain); }

    void crit() {
        // The chance stops at 90 percent whatever the levels add.
        if (b.rng_.chance(std::clamp(value, 0.0, 0.9))) {
            notice.hurtType = kHurtCrit;
            hit(*target, damage_to(*target, 2.0), kCrit);
        } else {
            plain();
        }
    }

    void splash() {
        // The others are chosen around the target and take half the attack: 100 on the target
        // means 50 on those near it.
        const auto others = around(*target, kSplashReach, false);
        plain();
        for (Monster* m : others) hit(*m, damage_to(*m, 0.5), kPlain);
    }

    void pierce() {
        const auto others = around(*target, kPierceReach, true);
        for (Monster* m : others) hit(*m, damage_to(*m, 0.7), kPlain);
        hit(*target, damage_to(*target, 1.0), kPierce);  // the last hit's type picks the projectile
    }

    void chain() {
        // The reach of 1e9 stands for any distance. With a value of 3 the target takes the full
        // attack and the next three nearest take 70, 49 and about 34 percent of it.
        const auto others = around(*target, 1e9, false);
        hit(*target, damage_to(*target, 1.0), kLightning);
        double scale = 0.7;
        const size_t jumps = size_t(std::clamp(value, 1.0, 5.0));
        for (size_t i = 0; i < others.size() && i < jumps; ++i, scale *= 0.7) hit(*others[i], damage_to(*others[i], scale), kLightning);
    }

    void poison() {
        hit(*target, damage_to(*target, 1.0), kPoisoned);
        // A poisoned monster stays poisoned for its ticks: further hits do not prolong it.
        if (target->hp > 0 && target->poison_ticks == 0) {
            target->poison_ticks = kPoisonTicks;
            // Poison is fixed when it is applied and comes from the skill's value and the stars,
            // not from the attack: value 12 at 2 stars gives 24 a tick.
            target->poison_damage = std::max<uint32_t>(1, uint32_t(value * double(h.stars)));
            target->poisoner = h.eid;
            target->next_poison = b.time_ + kPoisonEvery;
            b.both([&](int) { return battle_buff_add{{}, h.eid, uint32_t(skill->id), target->eid}; });
        }
    }

    void freeze() {
        // Bosses and monsters that are already frozen fall through to a plain hit before the
        // chance is drawn.
        if (!target->boss && target->frozen_until <= b.time_ && b.rng_.chance(std::clamp(value, 0.0, 0.9))) {
            hit(*target, damage_to(*target, 1.0), kFrozen);
            if (target->hp > 0) {
                target->frozen_until = b.time_ + kFreezeFor;
                const uint32_t eid = target->eid;
                b.both([eid](int) { return battle_monster_movespeed_chg_nt{{}, eid, 0.0f}; });
                // Runs long after this Strike is gone, so it keeps the battle, the side and the id
                // by value and looks the monster up again; it may have died. The speed is worked
                // out anew, as slows and traps may have come or gone.
                b.after(kFreezeFor, [battle = &b, s = s, eid] {
                    if (Monster* m = battle->monster(s, eid)) {
                        const float v = battle->speed_of(s, *m);
                        battle->both([eid, v](int) { return battle_monster_movespeed_chg_nt{{}, eid, v}; });
                    }
                });
            }
        } else {
            plain();
        }
    }

    void knockback() {
        if (!target->boss && b.rng_.chance(std::clamp(value, 0.0, 0.9))) {
            const size_t i = hit(*target, damage_to(*target, 1.0), kKnockback);
            // Thrown back 1.5 path units, but not past the start: from 6.0 to 4.5, from 1.0 to 0.
            if (target->hp > 0) target->dist = std::max(0.0f, target->dist - 1.5f);
            // Filled in after the push, so the notice carries the new place: 4.5 goes out as 450.
            notice.hits[i].et_arg1 = idist(target->dist);
        } else {
            plain();
        }
    }

    void instant_kill() {
        // Damage equal to the HP left is sure to kill. The chance stops at one half, and bosses
        // take a plain hit.
        if (!target->boss && b.rng_.chance(std::clamp(value, 0.0, 0.5))) hit(*target, target->hp, kInstantKill);
        else plain();
    }

    void armor_break() {
        hit(*target, damage_to(*target, 1.0), kBroken);
        // Set after the hit, so the hit that breaks the armour gets no bonus itself. Hits while it
        // lasts do not prolong it.
        if (target->hp > 0 && target->broken_until <= b.time_) {
            target->broken_until = b.time_ + kBrokenFor;
            target->broken_by = h.eid;
            const uint32_t eid = target->eid, caster = h.eid;
            b.both([&](int) { return battle_buff_add{{}, caster, uint32_t(skill->id), eid}; });
            b.after(kBrokenFor, [battle = &b, s = s, eid, caster] {
                // A monster that died in the meantime needs no notice that its effect ended.
                if (battle->monster(s, eid))
                    battle->both([eid, caster](int) { return battle_atype_rmv{{}, caster, kBroken, eid}; });
            });
        }
    }

    void death_blast() {
        hit(*target, damage_to(*target, 1.0), kBlast);
        if (target->hp == 0) {
            // The blast depends on value and stars: 30 at 3 stars deals 90 to those near the dead
            // target. Its own kills set off no further blast.
            const uint32_t blast = std::max<uint32_t>(1, uint32_t(value * double(h.stars)));
            for (Monster* m : around(*target, kBlastReach, false)) hit_apart(*m, blast);
        }
    }

    void multi_hit() {
        plain();
        const auto others = around(*target, 1e9, false);
        // The value counts the targets in total: 3 means the main target and two others at 60
        // percent. A value of 1 or less leaves the main target alone.
        const size_t extra = size_t(std::clamp(value, 1.0, 6.0)) - 1;
        for (size_t i = 0; i < others.size() && i < extra; ++i) hit_apart(*others[i], damage_to(*others[i], 0.6));
    }
};

Battle::Strike::Handler Battle::Strike::handler(int type) {
    using namespace SkillType;
    // A null result also tells attack() to pass over auras and timed skills in its search for the
    // skill that shapes the strike.
    static constexpr std::pair<int, Handler> table[] = {
        {Splash, &Strike::splash},
        {Chain, &Strike::chain},
        {Poison, &Strike::poison},
        {Freeze, &Strike::freeze},
        {Crit, &Strike::crit},
        {Pierce, &Strike::pierce},
        {InstantKill, &Strike::instant_kill},
        {Knockback, &Strike::knockback},
        {ArmorBreak, &Strike::armor_break},
        {DeathBlast, &Strike::death_blast},
        {MultiHit, &Strike::multi_hit},
    };
    for (const auto& [t, run] : table)
        if (t == type) return run;
    return nullptr;
}

void Battle::attack(int s, HeroOnBoard& h) {
    Side& side = sides_[size_t(s)];
    // Leaves next_attack as it is, here and when there is no monster, so the hero strikes in the
    // first step in which it can again.
    if (h.silenced_until > time_) return;
    std::vector<Monster*> alive;
    for (Monster& m : side.monsters)
        if (m.hp > 0) alive.push_back(&m);
    if (alive.empty()) return;

    using namespace SkillType;
    const HeroSD_Record* record = data_.hero(int32_t(h.sid));
    const uint32_t lvl = hero_level(side, h.sid);
    const uint32_t blvl = battle_level(side, h.sid);
    // Example: attack 20 with 5 per card level at level 3 is 30; two stars and battle level 3 make
    // it 30 * 2 * 1.5 = 90. The interval shrinks with the card level down to 0.3 s, and the speed
    // auras below may take it further.
    double atk = record ? double(record->atk) + double(record->atk_lf) * double(lvl - 1) : 20.0;
    double interval = record ? std::max(0.3, double(record->atki) - double(record->atki_lf) * double(lvl - 1)) : 1.0;
    atk *= double(h.stars) * (1.0 + 0.25 * double(blvl - 1));
    // The stand grid: auras of the neighbours, stronger beside its own kind.
    for (HeroOnBoard* n : neighbours(s, h)) {
        // Auras multiply rather than add: two neighbours with 0.5 each give 1.5 * 1.5 = 2.25 times
        // the attack.
        if (const auto* k = skill_of(n->sid, AuraPower)) atk *= 1.0 + std::clamp(skill_value(*k, side, n->sid), 0.0, 1.0);
        if (const auto* k = skill_of(n->sid, AuraSpeed)) interval *= 1.0 - std::clamp(skill_value(*k, side, n->sid), 0.0, 0.6);
        if (n->sid == h.sid)
            if (const auto* k = skill_of(h.sid, NeighbourHelp)) atk *= 1.0 + std::clamp(skill_value(*k, side, h.sid), 0.0, 1.0);
    }
    if (const auto* k = skill_of(h.sid, Summoner)) {
        const auto same = std::count_if(side.heroes.begin(), side.heroes.end(), [&h](const HeroOnBoard& o) { return o.sid == h.sid && o.stars > 0; });
        // The count includes the hero itself, hence the minus 1: three of the kind with a value of
        // 0.1 give 1.2.
        atk *= 1.0 + std::clamp(skill_value(*k, side, h.sid), 0.0, 1.0) * double(same - 1);
    }
    h.next_attack = time_ + interval;

    // The target by the kind's choice: the front one, a random one, the strongest.
    Monster* target = alive.front();
    // 2 picks at random, 3 the one with most HP, anything else the one furthest along. Ties go to
    // the first in the list. The random choice is the one that costs a draw.
    const int choice = record ? record->targetType : 1;
    if (choice == 2) target = alive[rng_.below(uint32_t(alive.size()))];
    else if (choice == 3) target = *std::max_element(alive.begin(), alive.end(), [](const Monster* a, const Monster* b) { return a->hp < b->hp; });
    else target = *std::max_element(alive.begin(), alive.end(), [](const Monster* a, const Monster* b) { return a->dist < b->dist; });

    // The first skill of the kind that has a strike handler shapes the attack.
    Strike strike{*this, s, h, alive, target, atk, nullptr, 0, {}, {}, {}};
    if (record)
        for (int32_t id : record->skills)
            if (const SkillsSD_Record* k = data_.skill(id); k && Strike::handler(k->type)) {
                strike.skill = k;
                break;
            }
    // Without a shaping skill the value is 0 and the plain strike below does not read it.
    strike.value = strike.skill ? skill_value(*strike.skill, side, h.sid) : 0;
    strike.notice.atker = h.eid;
    strike.notice.hurtType = kHurtNormal;
    const Strike::Handler run = strike.skill ? Strike::handler(strike.skill->type) : &Strike::plain;
    (strike.*run)();
    battle_atk& notice = strike.notice;
    const std::vector<uint32_t>& killed = strike.killed;
    const std::vector<battle_multi_hurt::hit>& multi = strike.multi;

    notice.hurtc = uint32_t(notice.hits.size());
    both([&](int r) {
        battle_atk a = notice;
        a.sp = sides_[size_t(r)].sp;  // each side's own SP: the client takes it as its own
        return a;
    });
    if (!multi.empty()) {
        battle_multi_hurt m;
        m.hits = multi;
        m.count = uint32_t(multi.size());
        both([&m](int) { return m; });
    }
    // The reward below is paid once per attack, however many monsters it killed.
    const bool any_kill = !killed.empty() || std::any_of(multi.begin(), multi.end(), [](const auto& x) { return x.hp == 0; });
    if (any_kill) {
        if (const auto* k = skill_of(h.sid, SpOnKill)) {
            const uint32_t extra = std::max<uint32_t>(1, uint32_t(skill_value(*k, side, h.sid)));
            side.sp += extra;
            // Just the hero's own side hears of the extra SP, together with its new total.
            send(s, battle_sp_add_nt{{}, h.eid, extra, side.sp});
        }
        if (mode_ == 3) {
            both([this](int r) { return battle_great_pvp_records_self{sides_[size_t(r)].score}; });
            both([this](int r) { return battle_great_pvp_records_other{sides_[size_t(1 - r)].score}; });
        }
    }
}

void Battle::apply_poison(int s) {
    Side& side = sides_[size_t(s)];
    for (Monster& m : side.monsters) {
        // Waits for the tick's time and skips monsters that an earlier effect has already killed.
        if (m.hp == 0 || m.poison_ticks == 0 || time_ + 1e-9 < m.next_poison) continue;
        --m.poison_ticks;
        m.next_poison = time_ + kPoisonEvery;
        battle_buff_hp tick;
        tick.eid = m.eid;
        tick.type = kPoisoned;
        tick.hurts = m.poison_damage;
        // A tick can kill, which pays SP as any kill does. The end of the poison is announced for
        // survivors alone.
        tick.hp = hurt(s, m, m.poison_damage, &tick.spAdd);
        both([&](int r) {
            battle_buff_hp t = tick;
            t.sp = sides_[size_t(r)].sp;
            return t;
        });
        if (m.hp > 0 && m.poison_ticks == 0)
            both([&m](int) { return battle_atype_rmv{{}, m.poisoner, kPoisoned, m.eid}; });
    }
}

void Battle::traps_tick(int s) {
    Side& side = sides_[size_t(s)];
    for (Trap& t : side.traps) {
        // Used up or expired traps do nothing more and leave the list at the end of this method.
        if (t.hits >= kTrapHits || t.until <= time_) continue;
        if (t.kind == "2" || t.damage == 0) continue;  // a slowing trap hurts nobody
        battle_trap_atk atk;
        atk.eid = t.eid;
        atk.hurts = t.damage;
        for (Monster& m : side.monsters) {
            // A trap hits a monster once, remembered in t.hit, even if the monster stands on its
            // piece for many steps.
            if (m.hp == 0 || piece_of(s, m.dist) != t.piece || std::count(t.hit.begin(), t.hit.end(), m.eid)) continue;
            battle_trap_atk::behit b;
            b.eid = m.eid;
            b.hp = hurt(s, m, t.damage, &b.spAdd);
            t.hit.push_back(m.eid);
            atk.behits.push_back(b);
        }
        // A pass that reaches nobody uses up none of the trap's hits.
        if (atk.behits.empty()) continue;
        atk.bnum = uint32_t(atk.behits.size());
        both([&](int r) {
            battle_trap_atk a = atk;
            a.sp = sides_[size_t(r)].sp;
            return a;
        });
        ++t.hits;
        if (t.kind == "1") t.hits = kTrapHits;  // an exploding trap is gone with its first hits
    }
    // Traps that are used up or too old leave; the exploding kind already left the board.
    for (const Trap& t : side.traps) {
        // The notices go out before the erase below drops the records they read. An exploding trap
        // is announced as removed only if it ran out of time unused.
        if (t.hits < kTrapHits && t.until > time_) continue;
        if (t.kind != "1" || t.hits < kTrapHits) both([&t](int) { return battle_trap_rmv{t.eid}; });
        if (t.kind == "2")
            both([&](int r) { return battle_segment_speed{r == s ? 1u : 2u, t.piece, 1.0f}; });
    }
    std::erase_if(side.traps, [this](const Trap& t) { return t.hits >= kTrapHits || t.until <= time_; });
}

// Runs the first skill of the kind that has a period.
void Battle::timed_skill(int s, HeroOnBoard& h) {
    using namespace SkillType;
    Side& side = sides_[size_t(s)];
    const HeroSD_Record* record = data_.hero(int32_t(h.sid));
    const SkillsSD_Record* skill = nullptr;
    if (record)
        for (int32_t id : record->skills)
            if (const SkillsSD_Record* k = data_.skill(id); k && timed_period(k->type) > 0) {
                skill = k;
                break;
            }
    if (!skill) {
        h.next_skill = 0;
        return;
    }
    // Set before the checks that follow. A silenced hero thus misses its turn and waits a whole
    // period, unlike an attack, which is merely held back.
    h.next_skill = time_ + timed_period(skill->type);
    if (h.silenced_until > time_) return;
    const double value = skill_value(*skill, side, h.sid);
    switch (skill->type) {
        case SkillType::Trap: {
            const auto mine = std::count_if(side.traps.begin(), side.traps.end(), [&h](const struct Trap& t) { return t.hero == h.eid; });
            // A hero keeps at most two of its traps on the path.
            if (mine >= 2) return;
            float lead = 0;
            for (const Monster& m : side.monsters) lead = std::max(lead, m.dist);
            struct Trap t;
            t.eid = next_eid_++;
            t.hero = h.eid;
            t.skill = uint32_t(skill->id);
            t.kind = skill->arg3.str;
            // Placed two pieces ahead of the leading monster, from piece 5 to piece 7, and no
            // further than the last one. If none has left the start, a piece is drawn from the
            // first half and moved on by two.
            t.piece = std::min(kPathPieces - 1, (lead > 0 ? piece_of(s, lead) : rng_.below(kPathPieces / 2)) + 2);
            t.dist = (float(t.piece) + 0.5f) * side.path_length / float(kPathPieces);
            // A value below 1 gives no damage, and traps_tick() then lets the trap hit nobody.
            t.damage = value >= 1 ? uint32_t(value * double(h.stars)) : 0;
            t.until = time_ + kTrapLife;
            both([&t](int) { return battle_trap_placement{t.eid, t.hero, t.skill, t.piece}; });
            if (t.kind == "2")
                both([&](int r) { return battle_segment_speed{r == s ? 1u : 2u, t.piece, 0.5f}; });
            side.traps.push_back(std::move(t));
            return;
        }
        case SpGrow: {
            // The value is cut to a whole number before the stars multiply it: 3.7 at 2 stars
            // gives 6 SP.
            const uint32_t n = std::max<uint32_t>(1, uint32_t(value)) * h.stars;
            side.sp += n;
            send(s, battle_sp_add_nt{{}, h.eid, n, side.sp});
            return;
        }
        case GlobalSlow: {
            // The value is the share of speed taken away: 0.3 leaves 0.7. A newer slow replaces
            // the running one instead of adding to it.
            const float scale = float(1.0 - std::clamp(value, 0.05, 0.7));
            side.slow = {time_ + kSlowFor, scale};
            // The slowed side hears it under the record's id, the other side under the alternate.
            const battle_global_movespeed slow{scale, uint32_t(kSlowFor * 1000)};
            for (int r = 0; r < 2; ++r) {
                if (r == s) send(r, slow);
                else send<battle_global_movespeed, battle_global_movespeed::alt_ids[0]>(r, slow);
            }
            return;
        }
        case StarUp: {
            auto near = neighbours(s, h);
            // Heroes at the star limit are left out first, so without a neighbour to raise nothing
            // is drawn.
            std::erase_if(near, [](const HeroOnBoard* n) { return n->stars >= kMaxStars; });
            if (near.empty() || !rng_.chance(0.5)) return;
            HeroOnBoard& n = *near[rng_.below(uint32_t(near.size()))];
            ++n.stars;
            both([&](int) { return battle_hero_star_chg{n.eid, n.stars, h.eid}; });
            return;
        }
        case Sacrifice: {
            auto near = neighbours(s, h);
            std::erase_if(near, [](const HeroOnBoard* n) { return n->stars >= kMaxStars; });
            if (near.empty() || !rng_.chance(0.3)) return;
            HeroOnBoard& n = *near[rng_.below(uint32_t(near.size()))];
            // Gives its own stars to the neighbour up to the limit, then leaves, which the notice
            // with 0 stars tells the players.
            n.stars = std::min(kMaxStars, n.stars + h.stars);
            both([&](int) { return battle_hero_star_chg{n.eid, n.stars, h.eid}; });
            both([&](int) { return battle_hero_star_chg{h.eid, 0, n.eid}; });
            h.stars = 0;  // leaves the board at the end of the pass
            return;
        }
        case Replace: {
            std::vector<HeroOnBoard*> others;
            for (HeroOnBoard& o : side.heroes)
                if (o.eid != h.eid && o.stars > 0) others.push_back(&o);
            if (others.empty() || !rng_.chance(0.5)) return;
            HeroOnBoard& o = *others[rng_.below(uint32_t(others.size()))];
            const uint32_t old = o.eid;
            // A new entity id on the same stand position; stars and timers carry over to the new
            // kind.
            o.eid = next_eid_++;
            o.sid = random_kind(side, o.sid);
            both([&](int r) { return battle_hero_replace{old, o.eid, o.sid, o.stars, r == s ? 0u : 1u}; });
            return;
        }
        case Morph: {
            const uint32_t old = h.eid;
            const uint32_t kind = random_kind(side, h.sid);
            // A deck with no other kind returns the same one, and then nothing changes and nothing
            // is sent.
            if (kind == h.sid) return;
            h.eid = next_eid_++;
            h.sid = kind;
            both([&](int) { return battle_hero_morph{old, h.eid, h.sid, h.stars}; });
            return;
        }
        default:
            return;
    }
}

void Battle::boss_action(int s, Monster& boss) {
    Side& side = sides_[size_t(s)];
    boss.next_action = time_ + pace_.boss_action_every;
    std::vector<HeroOnBoard*> heroes;
    for (HeroOnBoard& h : side.heroes)
        if (h.stars > 0) heroes.push_back(&h);
    // Each boss kind goes through the actions in its own order; without heroes it summons.
    uint32_t action = (boss.sid + boss.actions++) % 5;
    if (heroes.empty()) action = 2;
    const uint32_t boss_eid = boss.eid;
    const float boss_dist = boss.dist;
    switch (action) {
        case 0:    // fireball: the hero is gone when it lands
        case 1: {  // silence: the hero stands idle for a while
            HeroOnBoard& target = *heroes[rng_.below(uint32_t(heroes.size()))];
            battle_boss_doskill skill;
            skill.monster_eid = boss_eid;
            skill.skillid = boss.sid * 10 + action;
            skill.target_eid = target.eid;
            skill.type = action;
            skill.sufu_time_m = action == 1 ? kSilenceMs : 0;
            both<battle_boss_doskill_prepare_id>([&skill](int) { return skill; });
            // The target is chosen now and the effect comes after the warning, so the data is
            // captured by value and both entities are looked up again.
            after(kBossSkillDelay, [this, s, skill] {
                HeroOnBoard* t = hero(s, skill.target_eid);
                if (!monster(s, skill.monster_eid) || !t) return;  // the boss died first, or the hero left
                both([&skill](int) { return skill; });
                if (skill.type == 0) {
                    t->stars = 0;
                    // Delayed actions run before step() goes through the heroes, so the list may
                    // be shortened here.
                    std::erase_if(sides_[size_t(s)].heroes, [](const HeroOnBoard& h) { return h.stars == 0; });
                } else {
                    t->silenced_until = time_ + double(skill.sufu_time_m) / 1000.0;
                }
            });
            return;
        }
        case 2: {  // summon: two monsters of the round come out of the boss
            both([boss_eid](int) { return battle_boss_summon{boss_eid}; });
            // Round 0 has no record, so the look-up starts at round 1.
            const auto rec = round_record(std::max<uint32_t>(1, round_));
            for (int i = 0; i < 2; ++i) {
                Monster m;
                m.eid = next_eid_++;
                const size_t k = rec ? rng_.below(uint32_t(rec->monsters.size())) : 0;
                m.sid = rec ? uint32_t(rec->monsters[k]) : 1001;
                m.hp = rec ? uint32_t(std::max(1, rec->hp[k])) : 100;
                m.speed = rec && rec->speed[k] > 0 ? rec->speed[k] : 1.0f;
                m.sp_add = rec ? uint32_t(std::max(0, rec->spadd)) : 10;
                // Placed behind the boss and not before the start: with the boss at 6.0 they
                // appear at 5.5 and 5.0. They join this side alone, unlike monsters from spawn().
                m.dist = std::max(0.0f, boss_dist - 0.5f * float(i + 1));
                both([&](int r) {
                    return battle_monster_summon{0, r == s ? 0u : 1u, m.eid, m.sid, m.hp, m.speed, m.dist, boss_eid};
                });
                side.monsters.push_back(m);  // may move `boss`: only its copies are used from here
            }
            return;
        }
        case 3: {  // lowers the stars of up to two heroes; one star heroes leave
            battle_boss_atk atk;
            atk.boss_eid = boss_eid;
            battle_boss_chg_star chg;
            chg.boss_eid = boss_eid;
            for (size_t i = 0; i < heroes.size() && i < 2; ++i) {
                HeroOnBoard& h = *heroes[rng_.below(uint32_t(heroes.size()))];
                // A hero drawn twice loses one star, not two. This also keeps the unsigned star
                // count from going below 0.
                if (std::count(atk.targets.begin(), atk.targets.end(), h.eid)) continue;
                atk.targets.push_back(h.eid);
                h.stars -= 1;
                chg.heros.push_back({h.eid, h.stars});
            }
            both([&atk](int) { return atk; });
            both([&chg](int) { return chg; });
            return;
        }
        default: {  // replaces a hero by another kind on another stand position
            HeroOnBoard& h = *heroes[rng_.below(uint32_t(heroes.size()))];
            battle_boss_atk atk;
            atk.boss_eid = boss_eid;
            atk.targets = {h.eid};
            const uint32_t old = h.eid, stars = h.stars;
            h.stars = 0;  // frees its position for the search
            // With its own place counted as free, the search finds at least that one, so on a full
            // board the hero stays where it is.
            const auto pos = free_position(s);
            h.eid = next_eid_++;
            h.sid = random_kind(side, h.sid);
            h.stars = stars;
            if (pos) {
                h.row = pos->first;
                h.col = pos->second;
            }
            battle_boss_chg_hero_and_pos chg;
            chg.boss_eid = boss_eid;
            chg.heros.push_back({old, h.eid, h.stars, h.sid, h.row, h.col});
            both([&atk](int) { return atk; });
            both([&chg](int) { return chg; });
            return;
        }
    }
}

// Makes one move at most, through the same methods as a player, then waits 1 to 2.5 s.
void Battle::bot_turn(int s) {
    Side& side = sides_[size_t(s)];
    side.bot_next = time_ + rng_.between(1.0, 2.5);
    // An equal pair first, then a summon, then a level-up of the kind it has most of.
    for (size_t i = 0; i < side.heroes.size(); ++i)
        for (size_t j = i + 1; j < side.heroes.size(); ++j) {
            const HeroOnBoard& a = side.heroes[i];
            const HeroOnBoard& b = side.heroes[j];
            if (a.sid == b.sid && a.stars == b.stars && a.stars < kMaxStars && a.stars > 0)
                return merge(s, a.eid, b.eid);
        }
    // A board of its first heroes, then level-ups when it can pay them, summons otherwise.
    const bool can_summon = side.sp >= side.summon_cost && free_position(s);
    if (can_summon && side.heroes.size() < kBotBoard) return summon(s);
    // Weighed by stars, so one hero of 3 stars counts as much as three of 1 star.
    std::array<uint32_t, Protocal::enter_war_max_num> count{};
    for (const HeroOnBoard& h : side.heroes)
        if (const int i = deck_index(side, h.sid); i >= 0) count[size_t(i)] += h.stars;
    const size_t best = size_t(std::max_element(count.begin(), count.end()) - count.begin());
    // The cost table is indexed by the level to be reached. Without any hero of the deck on the
    // board best is 0, and the test of its count then prevents a level-up.
    const uint32_t next = side.blvl[best] + 1;
    if (count[best] > 0 && next <= kMaxBattleLvl && side.sp >= data_.rules().lvlup_cost[next])
        return level_up(s, side.setup.deck[best].sid);
    if (can_summon) summon(s);
}

// Sends the monsters of both sides in one list. Ids come from a common counter, so they do not
// clash.
void Battle::sync_positions() {
    battle_monster_sync_pos sync;
    for (const Side& side : sides_)
        for (const Monster& m : side.monsters) sync.monsters.push_back({m.eid, idist(m.dist)});
    if (sync.monsters.empty()) return;
    both([&sync](int) { return sync; });
}

// ---- requests ----

void Battle::summon(int s) {
    // Errors: 3 the battle is over, 2 no free position, 1 too little SP. A refusal goes to the
    // asking side alone and changes nothing.
    Side& side = sides_[size_t(s)];
    battle_rand_hero_req::res res;
    const auto pos = over() ? std::nullopt : free_position(s);
    if (over()) res.error = 3;
    else if (!pos) res.error = 2;
    else if (side.sp < side.summon_cost) res.error = 1;
    if (res.error != 0) return send(s, res);

    HeroOnBoard hero;
    hero.eid = next_eid_++;
    hero.sid = side.setup.deck[rng_.below(uint32_t(side.setup.deck.size()))].sid;
    hero.row = pos->first;
    hero.col = pos->second;
    hero.next_attack = time_ + 0.5;
    hero.next_skill = time_ + 2.0;
    side.heroes.push_back(hero);
    // Pays the present price before raising it: with a base of 10 and a step of 10, summons cost
    // 10, 20, 30.
    side.sp -= side.summon_cost;
    side.summon_cost += data_.rules().summon_add;
    res.pid = side.setup.pid;
    res.sid = hero.sid;
    res.eid = hero.eid;
    res.row = hero.row;
    res.col = hero.col;
    res.sp = side.sp;
    res.rand_hero_spneed = side.summon_cost;
    both([&res](int) { return res; });
}

void Battle::level_up(int s, uint32_t hero_sid) {
    Side& side = sides_[size_t(s)];
    battle_hero_lvlup_req::res res;
    const int i = deck_index(side, hero_sid);
    // Filled inside the last test of the chain, which is reached only for a kind in the deck below
    // the top level, so the indexes there are in range. Errors: 4 over, 3 not in the deck, 2 top
    // level, 1 too little SP.
    uint32_t cost = 0;
    if (over()) res.error = 4;
    else if (i < 0) res.error = 3;
    else if (side.blvl[size_t(i)] >= kMaxBattleLvl) res.error = 2;
    else if (side.sp < (cost = data_.rules().lvlup_cost[side.blvl[size_t(i)] + 1])) res.error = 1;
    if (res.error != 0) return send(s, res);

    side.sp -= cost;
    res.hero_sid = hero_sid;
    res.lvl = ++side.blvl[size_t(i)];
    res.sp = side.sp;
    both([&res, s](int r) {
        auto view = res;
        view.who = r == s ? 1 : 0;
        // The other side learns the level, not this side's SP.
        if (r != s) view.sp = 0;
        return view;
    });
}

void Battle::merge(int s, uint32_t from, uint32_t to) {
    Side& side = sides_[size_t(s)];
    battle_hero_merge_req::res res;
    HeroOnBoard* a = over() ? nullptr : hero(s, from);
    HeroOnBoard* b = over() ? nullptr : hero(s, to);
    // Errors: 3 over, 1 not a matching pair, 2 already at the star limit. Unlike kinds need equal
    // stars too, and one of them must have a skill that allows the merge.
    if (over()) res.error = 3;
    else if (from == to || !a || !b || a->stars != b->stars ||
             (a->sid != b->sid && !merges_any(a->sid, a->stars) && !merges_any(b->sid, b->stars)))
        res.error = 1;
    else if (b->stars >= kMaxStars) res.error = 2;
    if (res.error != 0) return send(s, res);

    HeroOnBoard merged;
    merged.eid = next_eid_++;
    // The new hero stands where `to` stood with one star more, but its kind is drawn from the deck
    // and need not be that of the pair.
    merged.sid = random_kind(side);
    merged.stars = b->stars + 1;
    merged.row = b->row;
    merged.col = b->col;
    merged.next_attack = time_ + 0.5;
    merged.next_skill = time_ + 2.0;
    // Everything needed from a and b is read before the erase below, which makes both pointers
    // invalid.
    const uint32_t kind = b->sid;
    const bool transforms = skill_of(kind, SkillType::Transform) != nullptr;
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
    both([&res](int) { return res; });
    // A kind that transforms on merging turns the new hero into another kind at once.
    if (transforms) {
        // The merged hero was just added, so it is the last one. The change is sent after the
        // merge answer, which first makes its id known.
        HeroOnBoard& h = side.heroes.back();
        const uint32_t into = random_kind(side, h.sid);
        if (into != h.sid) {
            h.sid = into;
            both([&h](int) { return battle_hero_transform{h.eid, h.sid}; });
        }
    }
}

void Battle::emote(int s, uint32_t emoji_sid) {
    battle_emoji_req::res res;
    res.error = over() ? 1 : 0;
    res.emoji_sid = emoji_sid;
    send(s, res);
    if (res.error != 0) return;
    // The other side hears of it after the sender's answer, and a refused emote does not reach it.
    send(1 - s, battle_emoji_req::nt{emoji_sid});
    // A bot answers every other emote with one of its own.
    if (sides_[size_t(1 - s)].setup.bot && emotes_seen_++ % kBotEmoteEvery == 0)
        after(kBotEmoteDelay, [this, s] { send(s, battle_emoji_req::nt{kBotEmote}); });
}

void Battle::chat(int s, const std::string& content) {
    battle_conv_req::res res;
    const size_t length = engine::utf8::length(content);
    // 1 means the battle is over, 2 an empty line or one longer than kChatLimit. The sender gets
    // its text back in either case.
    res.error = over() ? 1 : (length == 0 || length > kChatLimit ? 2 : 0);
    res.content = content;
    send(s, res);
    if (res.error != 0) return;
    send(1 - s, battle_conv_req::nt{content});
    // A bot partner in co-op answers a line after a moment.
    if (mode_ == 1 && sides_[size_t(1 - s)].setup.bot)
        after(kBotReplyDelay, [this, s] { send(s, battle_conv_req::nt{std::string(kBotReply)}); });
}

void Battle::exit(int side) {
    // An exit after the end changes nothing, so the first outcome stands.
    if (!over()) finish(End::exit, side);
}

// Records the result and empties what still moves. Callers that are walking monsters must return
// at once, since their references are gone.
void Battle::finish(End how, int loser) {
    outcome_.how = how;
    outcome_.loser = loser;
    outcome_.duration = time_;
    // Counts completed co-op rounds: hearts lost in round 7 gives 6, while reaching the end counts
    // the last round too. Other modes report 0.
    outcome_.rounds = mode_ == 1 ? (how == End::rounds ? round_ : (round_ > 0 ? round_ - 1 : 0)) : 0;
    for (Side& side : sides_) {
        side.monsters.clear();
        side.traps.clear();
    }
    // A freeze ending or a bot's reply still waiting is dropped here, so no delayed notice follows
    // the end.
    later_.clear();
    Log::info("battle: over after ", uint64_t(time_), " s in round ", round_, " (",
              how == End::hearts ? "hearts" : how == End::exit ? "exit" : how == End::time ? "time" : "rounds",
              "), loser ", loser);
}

// Builds the full state for one side. player1 is the side that asks and player2 its opponent,
// whichever index they have.
battle_restore_req::res Battle::restore_view(int side) const {
    battle_restore_req::res res;
    res.result = 2;
    res.type = mode_;
    auto fill = [this](const Side& s, battle_restore_req::res::player& p) {
        p.pid = s.setup.pid;
        p.lifec = s.lifec;
        p.sp = s.sp;
        p.exp = s.setup.exp;
        // Battle level comes before card level in this entry.
        for (size_t i = 0; i < s.setup.deck.size(); ++i) p.heros.push_back({s.setup.deck[i].sid, s.blvl[i], s.setup.deck[i].lvl});
        for (const HeroOnBoard& h : s.heroes)
            if (h.stars > 0) p.hero_entities.push_back({h.eid, h.sid, h.stars, h.row, h.col});
        for (const Monster& m : s.monsters)
            if (m.hp > 0) p.monsters.push_back({m.sid, m.eid, m.dist, m.hp, m.speed});
        p.rand_hero_need_sp = s.summon_cost;
        p.nick = s.setup.nick;
    };
    const Side& own = sides_[size_t(side)];
    const Side& other = sides_[size_t(1 - side)];
    fill(own, res.player1);
    fill(other, res.player2);
    res.warning_boss_sid = boss_;
    res.boss_cd = boss_countdown();
    res.player1_hero_mcount = own.mcount;
    res.player2_hero_mcount = other.mcount;
    return res;
}

}  // namespace server
