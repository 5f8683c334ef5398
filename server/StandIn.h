// The stand-in servers of one run: a logic server and the battle servers it lists.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/clock.h"
#include "server/Accounts.h"
#include "server/BattleData.h"
#include "server/ChatService.h"
#include "server/GuildPeers.h"
#include "server/GuildService.h"
#include "server/HeroService.h"
#include "server/ChestService.h"
#include "server/ControlPort.h"
#include "server/Faults.h"
#include "server/Match.h"
#include "server/ModesService.h"
#include "server/ProgressService.h"
#include "server/ReplayService.h"
#include "server/ReplayTv.h"
#include "server/TutorialService.h"
#include "server/Server.h"
#include "server/PaidActivityService.h"
#include "server/ShopService.h"
#include "server/RoadTaskService.h"

namespace server {

struct StandInOptions {
    uint16_t port = kLogicPort;  // 0 picks a free port
    int battle_servers = 1;      // 0: the logic server doubles as the battle server
    // When set, the version answer sends clients to this logic server.
    std::optional<std::string> redirect_host;
    int32_t redirect_port = 0;
    uint32_t battle_limit_players = 200;
    // Where the players are kept across restarts; memory only when absent.
    std::optional<std::filesystem::path> state_file;
    // Every login fails with this error (tests).
    std::optional<LoginRefusal> refuse_login;
    // The battles: seed, quick-match wait, full battle servers, pace.
    MatchOptions match;
    // Faults to play from the start.
    std::vector<Fault> faults;
    // The control port (0 picks a free one); none when absent.
    std::optional<uint16_t> control_port;
    // A started chest timer runs out within this many seconds (tests); the table's times when absent.
    std::optional<uint32_t> chest_unlock;
    // Cards of each starting hero of a new account.
    uint32_t starter_cards = 0;
    // The login notice every login answer carries: title and content (pieces apart by "|").
    std::optional<std::pair<std::string, std::string>> login_notice;
    // Three players of the stand-in's own in and around guilds (server/GuildPeers.h).
    bool guild_peers = false;
};

class StandIn {
public:
    explicit StandIn(StandInOptions options);

    // Opens every listener; false when one cannot listen.
    bool start();
    void poll();
    // Runs the battle clock by this much game time (tests step it by hand; run() by the real time).
    void advance(double seconds);
    void run();
    void stop();

    Server& logic() { return logic_; }
    Server& battle(size_t index) { return *battle_.at(index); }
    size_t battle_count() const { return battle_.size(); }
    const StandInOptions& options() const { return options_; }
    Accounts& accounts() { return *accounts_; }
    BattleService& battles() { return *battles_; }
    ChestService& chests() { return *chests_; }
    ShopService& shop() { return *shop_; }
    RoadTaskService& road_tasks() { return *road_tasks_; }
    ReplayService& replays() { return *replays_; }
    GuildService& guilds() { return *guilds_; }
    // The guild peers, when asked for.
    const GuildPeers* guild_peers() const { return guild_peers_.get(); }
    ChatService& chat() { return *chat_; }
    ReplayTv& tv() { return *tv_; }
    const engine::FrameClock& clock() const { return clock_; }
    FaultPlan& faults() { return faults_; }
    // The control port, when one was asked for and opened.
    const ControlPort* control() const { return control_.get(); }

    // Ids received so far on the logic server, in order (keep-alives excluded).
    const std::vector<uint32_t>& logic_received() const { return logic_received_; }

private:
    static void install_decoders(Server& target);
    void install_logic_handlers();
    void install_battle_handlers(Server& battle);

    StandInOptions options_;
    FaultPlan faults_;
    std::unique_ptr<ControlPort> control_;
    Server logic_;
    std::vector<std::unique_ptr<Server>> battle_;
    std::vector<uint32_t> logic_received_;
    std::unique_ptr<Accounts> accounts_;
    std::unique_ptr<BattleData> battle_data_;
    std::unique_ptr<BattleService> battles_;
    std::unique_ptr<HeroService> heroes_;
    std::unique_ptr<ChestService> chests_;
    std::unique_ptr<ShopService> shop_;
    std::unique_ptr<PaidActivityService> paid_;
    std::unique_ptr<RoadTaskService> road_tasks_;
    std::unique_ptr<ReplayService> replays_;
    std::unique_ptr<GuildService> guilds_;
    std::unique_ptr<GuildPeers> guild_peers_;
    std::unique_ptr<ChatService> chat_;
    std::unique_ptr<ModesService> modes_;
    std::unique_ptr<ProgressService> progress_;
    std::unique_ptr<ReplayTv> tv_;
    std::unique_ptr<TutorialService> tutorial_;
    engine::FrameClock clock_;
};

}  // namespace server
