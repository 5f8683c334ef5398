// One battle of the stand-in battle server: two sides, each with its path, 15 stand positions, hearts, SP
// and a five-hero deck; waves of monsters walking the paths at their speed, a boss at the end of its
// countdown, heroes that hit the leading monster of their path, and a bot that summons when it can.
// It is small on purpose (the whole simulation is its own work) and fully deterministic: the same seed,
// the same requests at the same ticks give the same messages.
//
// The battle knows nothing of sockets: everything it tells a side goes through its Sink, addressed to
// the side (0 or 1), written from the records of core/protocol in that side's view (its own path first).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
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

private:
    uint64_t state_;
};

class Battle {
public:
    static constexpr double kTick = 0.05;          // seconds of battle time per step
    static constexpr int kRows = 5, kCols = 3;
    static constexpr uint32_t kMaxBattleLvl = 5;
    static constexpr double kSyncEvery = 0.5;      // position syncs (26)
    static constexpr double kFirstSpawn = 3.0;
    static constexpr double kSpawnEvery = 2.0;
    static constexpr double kBossAfter = 60.0;     // versus and arena: the boss countdown
    static constexpr double kRoundLength = 20.0;   // co-op: one round
    static constexpr uint32_t kCoopBossRound = 3;
    static constexpr double kMasterLength = 180.0; // master tournament: the battle's time
    static constexpr uint32_t kKillSp = 10, kBossKillSp = 50;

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
           Sink sink);

    uint32_t mode() const { return mode_; }
    const std::string& map() const { return map_; }
    const SideSetup& setup(int side) const { return sides_[size_t(side)].setup; }
    double time() const { return time_; }
    bool over() const { return outcome_.how != End::none; }
    const Outcome& outcome() const { return outcome_; }
    uint32_t sp(int side) const { return sides_[size_t(side)].sp; }
    uint32_t lives(int side) const { return sides_[size_t(side)].lifec; }
    uint32_t summon_cost(int side) const { return sides_[size_t(side)].summon_cost; }
    size_t heroes_on_board(int side) const;
    size_t monsters_on_path(int side) const { return sides_[size_t(side)].monsters.size(); }
    float path_length(int side) const { return sides_[size_t(side)].path_length; }

    // One tick of battle time: spawns, movement, attacks, the bot, syncs, the end.
    void step();

    // Requests of a side; each answers the side (and tells the other) as the records say.
    void summon(int side);                      // 32 -> 33
    void level_up(int side, uint32_t hero_sid);  // 41 -> 43
    void merge(int side, uint32_t from, uint32_t to);  // 46 -> 47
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
    };
    struct Monster {
        uint32_t eid = 0;
        uint32_t sid = 0;
        float dist = 0;
        uint32_t hp = 0;
        float speed = 1;
        bool boss = false;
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
        double bot_next = 0;
    };

    template <typename Record>
    void send(int side, uint32_t msgid, const Record& record) {
        sink_(side, msgid, [&record](ByteStream& out) { proto::write(out, record); });
    }
    template <typename Make>
    void both(uint32_t msgid, Make make) {
        for (int s = 0; s < 2; ++s) send(s, msgid, make(s));
    }

    void start_notices();
    void spawn(bool boss);
    void move_monsters();
    void attack(int side, HeroOnBoard& hero);
    void bot_turn(int side);
    void sync_positions();
    void finish(End how, int loser);
    int deck_index(const Side& s, uint32_t sid) const;
    uint32_t hero_level(const Side& s, uint32_t sid) const;
    uint32_t boss_sid();
    uint32_t boss_countdown() const;  // seconds until the boss (versus, arena), its round (co-op)

    const BattleData& data_;
    uint32_t mode_;
    std::string map_;
    std::array<Side, 2> sides_;
    Rng rng_;
    Sink sink_;
    double time_ = 0;
    uint64_t ticks_ = 0;
    uint32_t next_eid_ = 1;
    uint32_t wave_ = 0;
    uint32_t round_ = 0;
    double next_spawn_ = kFirstSpawn;
    double next_sync_ = kSyncEvery;
    double next_clock_ = 0;  // master tournament: the next time notice
    double boss_at_ = kBossAfter;
    uint32_t boss_ = 0;
    bool boss_spawned_ = false;
    bool started_ = false;
    Outcome outcome_;
};

}  // namespace server
