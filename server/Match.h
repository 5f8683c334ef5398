// Battle entry on the stand-in servers: the fight data of the logic server (48 -> 49), the battle entry
// of the battle servers (22 -> 23: quick match against a waiting player or a bot, rooms by number, the
// running-battle and full-server answers), the restore (30 -> 31), the requests of a running battle
// (32, 41, 46, 52, 61) and the result (50, 63, 165) credited to the player's account.
//
// Everything runs on the servers' loop: advance() is the frame clock, stepped by the real time that
// passed (td-server) or by hand (tests), and the battles tick in fixed steps of it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/protocol/BattleEntryMsg.h"
#include "server/Accounts.h"
#include "server/Battle.h"
#include "server/BattleData.h"
#include "server/Server.h"

namespace server {

struct MatchOptions {
    uint64_t seed = 1;
    // Seconds a quick match waits for a second player (answered 2 meanwhile) before a bot steps in; at
    // 0 the bot is there at once.
    double match_wait = 1.5;
    // Battle servers (by id) that answer every entry with 8, "this server is full".
    std::set<uint32_t> full_servers;
    // How quickly battles run their course.
    BattlePace pace;
    // Faults to play at battle entry, mid-battle and at the result (not owned; none when null).
    FaultPlan* faults = nullptr;
    // Hears each player's result once it is sent: his id, his battle number (fight_times_all), the mode.
    std::function<void(uint64_t pid, const Protocal::fight_result_save_datas& sd)> on_result;
};

class BattleService {
public:
    static constexpr uint32_t kFirstBotId = 3000000001u;
    static constexpr double kMaxCatchUp = 5.0;  // seconds of clock one advance() runs at most

    BattleService(Accounts& accounts, const BattleData& data, MatchOptions options);
    ~BattleService();
    BattleService(const BattleService&) = delete;
    BattleService& operator=(const BattleService&) = delete;

    // 48 (fight data) and 176 (a broken battle's report) on the logic server.
    void install_logic(Server& logic);
    // 22, 30, 32, 41, 46, 52, 61, 79 and 95 on a battle server with its id of the battle-server list.
    void install_battle(Server& battle, uint32_t server_id);

    // Runs the clock: match timers and battle ticks.
    void advance(double seconds);
    double now() const { return now_; }

    // The running battle of a player, or null.
    const Battle* battle_of(uint64_t pid) const;
    size_t running() const { return battles_.size(); }
    size_t waiting() const { return queue_.size(); }
    size_t rooms() const { return rooms_.size(); }

private:
    struct Peer {
        Server* server = nullptr;
        uint32_t conn = 0;
        Connection* connection() const { return server ? server->connection(conn) : nullptr; }
        bool operator==(const Peer&) const = default;
    };
    struct Entrant {
        uint64_t pid = 0;
        Peer peer;
        uint32_t server_id = 0;
        Protocal::fight_enter_datas datas;  // as the logic server issued it
    };
    struct Waiting {
        Entrant who;
        double since = 0;
    };
    struct Room {
        uint32_t number = 0;
        Entrant host;
    };
    struct Running {
        std::unique_ptr<Battle> battle;
        std::array<std::optional<Entrant>, 2> humans;  // empty for the bot's side
        Protocal::fight_enter_datas bot;              // the bot's fight data, when there is one
        proto::Token token{};
        bool settled = false;  // the result went out
        bool mid_battle = false;  // the mid-battle step came
    };

    // 22 on a battle server.
    void enter(Server& battle, uint32_t server_id, Connection& conn, const Protocal::battle_enter_req& req);
    void answer_entry(const Peer& peer, const Protocal::battle_enter_req::res& res);
    // Starts a battle between two entrants (the second one null: a bot); false when no map fits.
    bool start(const Entrant& a, const Entrant* b);
    Protocal::fight_enter_datas make_bot(const Entrant& against);
    void restore(Connection& conn, Server& battle, const Protocal::battle_restore_req& req);
    void cancel(Server& battle, Connection& conn);
    // The battle and side a connection plays, or none.
    std::pair<Running*, int> playing(Server& battle, uint32_t conn);
    Running* running_of(uint64_t pid);
    void forget_waiting(uint64_t pid);
    void tick();
    void settle(Running& r);
    // The result of a side, credited to its account; `chest` is the chest it won, if any.
    Protocal::battle_result_nt result_for(Running& r, int side, std::optional<Protocal::fight_result_save::res>& chest);

    Accounts& accounts_;
    const BattleData& data_;
    MatchOptions options_;
    Rng rng_;
    double now_ = 0;
    double pending_ = 0;
    uint64_t battles_started_ = 0;
    uint32_t next_bot_ = kFirstBotId;
    uint32_t next_room_ = 1;
    std::map<proto::Token, std::pair<uint64_t, Protocal::fight_enter_datas>> issued_;  // fight-data token
    std::vector<Waiting> queue_;
    std::vector<Room> rooms_;
    std::vector<std::unique_ptr<Running>> battles_;
    std::set<uint64_t> ended_away_;  // players whose battle ended while they were not connected
};

}  // namespace server
