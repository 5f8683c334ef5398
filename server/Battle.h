// One battle of the stand-in battle server: two sides, each with its path, 15 stand positions, hearts, SP
// and a five-hero deck with in-battle levels; rounds of monsters from the round table walking the paths
// at their speed, bosses at the end of their countdown with their actions (fireballs, silences,
// summons, lowered stars, replaced heroes), heroes that attack by their kind's skills (splash, chains,
// pierce, crits, poison ticks, freezes, knock-backs, instant kills, armour breaks, blasts, multi-hits,
// traps, slows, SP, star changes, replacements, morphs and transforms), and a bot that summons, merges
// equal pairs and levels its kinds up.
// It is fully deterministic: the same seed, the same requests at the same ticks give the same messages.
//
// The battle knows nothing of sockets: everything it tells a side goes through its Sink, addressed to
// the side (0 or 1), written from the records of core/protocol in that side's view (its own path first).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/net/ByteStream.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/Record.h"
#include "server/BattleData.h"

namespace server {

// A small deterministic generator (splitmix64), the same on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // Uniform in [0, n); 0 for n 0.
    uint32_t below(uint32_t n);
    // Uniform in [lo, hi).
    double between(double lo, double hi);
    bool chance(double p) { return between(0, 1) < p; }

private:
    uint64_t state_;
};

// How quickly a battle runs its course. The default is the game's; `brisk()` is a quick game; `fast()` is
// for tests: few monsters per round, short pauses, an early boss that acts often, short master battles.
struct BattlePace {
    double first_round = 3.0;    // seconds before the first round
    double round_pause = 2.0;    // between the last spawn of a round and the next round
    double count_scale = 1.0;    // monsters per kind and round, scaled
    double spawn_scale = 1.0;    // the spawn interval, scaled
    double boss_cd = 0;          // seconds from a boss round's start to its boss; 0: the table's
    double boss_action_every = 6.0;
    double master_length = 180.0;  // master tournament: the battle's time
    uint32_t coop_rounds = 0;    // co-op rounds to survive; 0: the constants table's
    double hp_growth = 0;        // monsters' HP (not the bosses') grows by this share per round on top of the table's

    // A quick game: a versus battle against the bot takes about two minutes.
    static BattlePace brisk() {
        BattlePace p;
        p.first_round = 2.0;
        p.round_pause = 1.5;
        p.count_scale = 0.7;
        p.spawn_scale = 1.0;
        p.boss_cd = 20.0;
        p.boss_action_every = 5.0;
        p.master_length = 90.0;
        p.coop_rounds = 8;
        p.hp_growth = 0.1;
        return p;
    }
    static BattlePace fast() {
        BattlePace p;
        p.first_round = 1.0;
        p.round_pause = 1.0;
        p.count_scale = 0.34;
        p.spawn_scale = 0.5;
        p.boss_cd = 4.0;
        p.boss_action_every = 2.0;
        p.master_length = 25.0;
        p.coop_rounds = 3;
        return p;
    }
};

class Battle {
public:
    static constexpr double kTick = 0.05;          // seconds of battle time per step
    static constexpr int kRows = 5, kCols = 3;
    static constexpr uint32_t kMaxBattleLvl = 5;
    static constexpr uint32_t kMaxStars = 7;
    static constexpr uint32_t kPathPieces = 36;    // unit pieces of a path (traps and segments)
    static constexpr double kSyncEvery = 0.5;      // position syncs (26)
    static constexpr uint32_t kBossKillSp = 50;
    static constexpr uint32_t kBossHearts = 2;     // hearts a boss at the end of the path takes
    static constexpr double kBossSkillDelay = 1.5; // from a boss skill's warning (56) to the skill (55)
    static constexpr uint32_t kSilenceMs = 3000;
    static constexpr double kBotReplyDelay = 1.0;  // a co-op bot partner's answer to a chat line
    static constexpr std::string_view kBotReply = "收到，一起守住！";
    // A bot answers an emote with one of its own (the first of the free ones) after a moment, one
    // emote in kBotEmoteEvery; and a chat line is refused above this many characters.
    static constexpr double kBotEmoteDelay = 1.5;
    static constexpr uint32_t kBotEmoteEvery = 2;
    static constexpr uint32_t kBotEmote = 1;
    static constexpr size_t kChatLimit = 60;

    using hero_s = Protocal::fight_enter_datas::hero_s;

    struct SideSetup {
        uint64_t pid = 0;
        std::string nick;
        uint32_t exp = 0;
        std::array<hero_s, Protocal::enter_war_max_num> deck{};
        bool bot = false;
    };

    // Why a battle ended.
    enum class End { none, hearts, exit, time, rounds };

    struct Outcome {
        End how = End::none;
        int loser = -1;  // side, or -1 when neither lost (a draw, or co-op)
        double duration = 0;
        uint32_t rounds = 0;  // co-op rounds survived
    };

    // What a side receives: its message id and a writer of the body.
    using Sink = std::function<void(int side, uint32_t msgid, const std::function<void(ByteStream&)>& write)>;

    Battle(const BattleData& data, uint32_t mode, std::string map, std::array<SideSetup, 2> sides, uint64_t seed,
           Sink sink, BattlePace pace = {});

    uint32_t mode() const { return mode_; }
    const std::string& map() const { return map_; }
    const SideSetup& setup(int side) const { return sides_[size_t(side)].setup; }
    const BattlePace& pace() const { return pace_; }
    double time() const { return time_; }
    bool over() const { return outcome_.how != End::none; }
    const Outcome& outcome() const { return outcome_; }
    uint32_t sp(int side) const { return sides_[size_t(side)].sp; }
    uint32_t lives(int side) const { return sides_[size_t(side)].lifec; }
    uint32_t summon_cost(int side) const { return sides_[size_t(side)].summon_cost; }
    uint32_t round() const { return round_; }
    uint32_t score(int side) const { return sides_[size_t(side)].score; }
    size_t heroes_on_board(int side) const;
    size_t monsters_on_path(int side) const { return sides_[size_t(side)].monsters.size(); }
    float path_length(int side) const { return sides_[size_t(side)].path_length; }
    // When the next round starts (the first one before the battle has begun).
    double next_round_at() const { return next_round_at_; }

    // One tick of battle time: rounds, spawns, bosses, movement, attacks and skills, the bot, syncs, the end.
    void step();

    // Requests of a side; each answers the side (and tells the other) as the records say.
    void summon(int side);                             // 32 -> 33
    void level_up(int side, uint32_t hero_sid);        // 41 -> 43
    void merge(int side, uint32_t from, uint32_t to);  // 46 -> 47
    void emote(int side, uint32_t emoji_sid);          // 79 -> 80, 81 to the other side
    // 95 -> 96, 97 to the other side; error 1 after the end, 2 for an empty or too long line.
    void chat(int side, const std::string& content);
    // 52: the side leaves and loses.
    void exit(int side);

    // The restore answer (31, result 2) in a side's view: that side is player1.
    Protocal::battle_restore_req::res restore_view(int side) const;

private:
    struct HeroOnBoard {
        uint32_t eid = 0;
        uint32_t sid = 0;
        uint32_t stars = 1;
        uint32_t row = 0, col = 0;
        double next_attack = 0;
        double next_skill = 0;    // the next timed skill (traps, SP, slows, star changes, morphs)
        double silenced_until = 0;
    };
    struct Monster {
        uint32_t eid = 0;
        uint32_t sid = 0;
        float dist = 0;
        uint32_t hp = 0;
        float speed = 1;  // its own speed
        bool boss = false;
        uint32_t sp_add = 0;  // SP its death gives
        double frozen_until = 0;
        double broken_until = 0;  // armour broken: it takes more damage
        uint32_t broken_by = 0;
        // Poison: ticks left, damage per tick, the next tick, the poisoner.
        uint32_t poison_ticks = 0, poison_damage = 0, poisoner = 0;
        double next_poison = 0;
        double next_action = 0;  // bosses: the next boss action
        uint32_t actions = 0;
    };
    struct Trap {
        uint32_t eid = 0;
        uint32_t hero = 0;
        uint32_t skill = 0;
        std::string kind;  // "1" explodes once, "2" slows its piece, others hit what passes
        float dist = 0;
        uint32_t piece = 0;
        uint32_t damage = 0;
        uint32_t hits = 0;
        double until = 0;
        std::vector<uint32_t> hit;  // monsters it has hit
    };
    struct Slow {
        double until = 0;
        float scale = 1;
    };
    struct Side {
        SideSetup setup;
        std::array<uint32_t, Protocal::enter_war_max_num> blvl{1, 1, 1, 1, 1};
        std::array<uint32_t, Protocal::enter_war_max_num> mcount{};
        uint32_t lifec = 0;
        uint32_t sp = 0;
        uint32_t summon_cost = 0;
        uint32_t score = 0;  // master tournament: kills
        float path_length = 36;
        std::vector<HeroOnBoard> heroes;
        std::vector<Monster> monsters;
        std::vector<Trap> traps;
        Slow slow;
        double bot_next = 0;
    };
    struct Spawn {
        uint32_t sid = 0;
        uint32_t hp = 0;
        float speed = 1;
        uint32_t sp_add = 0;
    };
    struct Later {
        double at = 0;
        std::function<void()> run;
    };

    // A record to one side under its id (or `Id`, one of its ids, checked when compiling).
    template <proto::HasId Record, uint32_t Id = proto::id_of<Record>>
    void send(int side, const Record& record) {
        static_assert(proto::carries_id<Record>(Id), "not an id of this record");
        sink_(side, Id, [&record](ByteStream& out) { proto::write(out, record); });
    }
    // To each side the record make(side) returns, under the record's id...
    template <typename Make>
    void both(Make make) {
        for (int s = 0; s < 2; ++s) send(s, make(s));
    }
    // ...or under `Id`, another of its ids.
    template <uint32_t Id, typename Make>
    void both(Make make) {
        for (int s = 0; s < 2; ++s) send<std::invoke_result_t<Make&, int>, Id>(s, make(s));
    }

    // Rounds and bosses.
    void start_round();
    void spawn(const Spawn& what, bool boss);
    void warn_next_boss();
    uint32_t boss_countdown() const;
    double round_duration(const RoundSD_Record& r) const;
    std::optional<RoundSD_Record> round_record(uint32_t round) const;

    void move_monsters();
    void apply_poison(int side);
    void traps_tick(int side);
    // One attack being resolved (see Battle.cpp).
    struct Strike;
    void attack(int side, HeroOnBoard& hero);
    void timed_skill(int side, HeroOnBoard& hero);
    void boss_action(int side, Monster& boss);
    void bot_turn(int side);
    void sync_positions();
    void finish(End how, int loser);

    // Damage to a monster; true when it died (then it is removed and its side paid).
    uint32_t hurt(int side, Monster& m, uint32_t damage, uint32_t* sp_add);
    void remove_dead(int side);
    Monster* monster(int side, uint32_t eid);
    HeroOnBoard* hero(int side, uint32_t eid);
    std::vector<HeroOnBoard*> neighbours(int side, const HeroOnBoard& h);
    std::optional<std::pair<uint32_t, uint32_t>> free_position(int side);
    uint32_t random_kind(const Side& s, uint32_t other_than = 0);
    int deck_index(const Side& s, uint32_t sid) const;
    uint32_t hero_level(const Side& s, uint32_t sid) const;
    uint32_t battle_level(const Side& s, uint32_t sid) const;
    // The hero's first skill of a kind, or null.
    const SkillsSD_Record* skill_of(uint32_t hero_sid, int type) const;
    // A skill's number at a hero's card and battle levels: base + per level (its "mode|base|a|b" text).
    double skill_value(const SkillsSD_Record& k, const Side& s, uint32_t hero_sid) const;
    bool merges_any(uint32_t sid, uint32_t stars) const;
    float speed_of(int side, const Monster& m) const;
    uint32_t piece_of(int side, float dist) const;
    void after(double seconds, std::function<void()> run);

    const BattleData& data_;
    uint32_t mode_;
    std::string map_;
    std::array<Side, 2> sides_;
    Rng rng_;
    Sink sink_;
    BattlePace pace_;
    double time_ = 0;
    uint32_t next_eid_ = 1;
    uint32_t round_ = 0;
    double next_round_at_ = 0;
    std::vector<Spawn> queue_;  // this round's monsters still to come
    double next_spawn_ = 0;
    double spawn_every_ = 1;
    double next_sync_ = kSyncEvery;
    double next_clock_ = 0;  // master tournament: the next time notice
    // The coming boss: its kind, HP, round and when it comes (0 none).
    uint32_t boss_ = 0, boss_hp_ = 0, boss_round_ = 0;
    double boss_at_ = 0;
    bool boss_warned_ = false;
    bool started_ = false;
    uint32_t pve_points_ = 0;
    uint32_t emotes_seen_ = 0;  // emotes a human sent to a bot
    std::vector<Later> later_;
    Outcome outcome_;
};

}  // namespace server
