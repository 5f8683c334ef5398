#include "server/StandIn.h"

#include <chrono>

#include "core/data/dbconfig.h"
#include "core/protocol/AllMessages.h"
#include "core/protocol/Readers.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace server {

using engine::Log;

// The order matters: services receive references to ones built before them, such as chat to
// guilds. Callbacks and services hold the address of this object or its members, so it must not be
// moved.
StandIn::StandIn(StandInOptions options) : options_(std::move(options)) {
    for (int i = 0; i < options_.battle_servers; ++i) battle_.push_back(std::make_unique<Server>());
    for (const Fault& f : options_.faults) faults_.add(f);
    accounts_ = std::make_unique<Accounts>(
        Accounts::Options{options_.state_file, dbconfig::DefaultDir(), options_.refuse_login, {}, &faults_,
                          options_.starter_cards});
    // The match options are completed before BattleService is constructed from them; the fault
    // pointer and result callback have to be in place by then.
    options_.match.faults = &faults_;
    options_.match.on_result = [this](uint64_t pid, const Protocal::fight_result_save_datas& sd) {
        // The callback is created before these three services exist, hence the checks.
        if (replays_) replays_->after_battle(pid, sd.fight_times_all, sd.type);
        if (road_tasks_) road_tasks_->after_battle(pid, sd.type);
        if (tv_) tv_->add(sd, uint64_t(std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch()).count()));
    };
    battle_data_ = std::make_unique<BattleData>(dbconfig::DefaultDir(),
                                                engine::Resources::default_root() / "prefabs" / "levelmap");
    battles_ = std::make_unique<BattleService>(*accounts_, *battle_data_, options_.match);
    chests_ = std::make_unique<ChestService>(*accounts_, dbconfig::DefaultDir(), std::function<uint64_t()>{},
                                             options_.chest_unlock);
    shop_ = std::make_unique<ShopService>(*accounts_, dbconfig::DefaultDir(), std::function<uint64_t()>{}, &faults_);
    replays_ = std::make_unique<ReplayService>(*accounts_);
    guilds_ = std::make_unique<GuildService>(*accounts_);
    chat_ = std::make_unique<ChatService>(*accounts_, *guilds_, dbconfig::DefaultDir());
    if (options_.login_notice) chat_->set_notice(ChatService::LoginNotice{options_.login_notice->first, options_.login_notice->second});
    // Links chests to chat only once both exist, so neither service needs the other in its
    // constructor.
    chests_->on_opened = [this](uint64_t pid, uint32_t sid, const Protocal::tbox_reward& r) { chat_->after_chest(pid, sid, r); };
    road_tasks_ = std::make_unique<RoadTaskService>(*accounts_, dbconfig::DefaultDir());
    progress_ = std::make_unique<ProgressService>(*accounts_, dbconfig::DefaultDir(), std::function<uint64_t()>{},
                                                  [this](uint64_t pid, uint32_t chest) { return chests_->prize(pid, chest); });
    paid_ = std::make_unique<PaidActivityService>(*accounts_, dbconfig::DefaultDir());
    // Lets the paid activities count a shop order; the shop calls it only after the goods have
    // been granted.
    shop_->on_paid = [this](Connection& conn, uint64_t pid, const payment& order) { paid_->paid(conn, pid, order); };
    // The suffix is added to the full file name, so state.json gives state.json.tv.json. Without a
    // state file the path is empty.
    tv_ = std::make_unique<ReplayTv>(options_.state_file ? std::filesystem::path(options_.state_file->string() + ".tv.json")
                                                         : std::filesystem::path(),
                                     [this](uint32_t exp) { return battle_data_->level_of(exp).lvl; });
}

// Returns false at the first step that fails. The accounts are loaded first because seeding the
// guild peers works on them.
bool StandIn::start() {
    if (!accounts_->load()) return false;
    if (options_.guild_peers) {
        guild_peers_ = std::make_unique<GuildPeers>(*accounts_, *guilds_);
        if (!guild_peers_->seed()) return false;
        guilds_->on_founded = [this](uint64_t gid) { guild_peers_->founded(gid); };
    }
    tv_->load();
    if (!logic_.listen(options_.port)) return false;
    // Port 0 asks the system for a free port; the battle-server list later reads the real one from
    // port().
    for (auto& b : battle_)
        if (!b->listen(0)) return false;
    if (options_.control_port) {
        control_ = std::make_unique<ControlPort>(faults_);
        // Passes control lines to the chat service as an additional command handler.
        control_->more = [this](const std::string& line) { return chat_->command(line); };
        if (!control_->listen(*options_.control_port)) return false;
    }
    // The ports are already listening, but start() polls nothing in between, so the handlers are
    // in place before the first poll() or run().
    install_logic_handlers();
    for (auto& b : battle_) install_battle_handlers(*b);
    return true;
}

// Must run before the real handlers are installed on the same server, or it would replace them
// with decoders that only log.
void StandIn::install_decoders(Server& target) {
    // Every request is decoded and logged by name; the handlers below replace the ones they answer.
    for (const proto::ReaderLine& line : proto::readers()) {
        if (line.dir != proto::Dir::to_server || line.id == kKeepAliveId) continue;
        // Captures the row by reference, so the reader table has to outlive the handlers.
        target.on(line.id, [&line](Connection& conn, ByteStream& body, uint32_t msgid) {
            line.read(body);
            Log::verbose("received ", line.name, " (", msgid, ") from connection ", conn.id());
        });
    }
}

// Also creates the hero, mode and tutorial services, which the constructor leaves out.
void StandIn::install_logic_handlers() {
    install_decoders(logic_);
    logic_.on<version_check_req>([this](Connection& conn, const version_check_req& req) {
        logic_received_.push_back(version_check_req::id);
        Log::info("version check from channel ", req.channelId, ", version ", req.GameVersion);
        version_check_res res;
        if (options_.redirect_host) {
            res.flag = 1;
            res.host = *options_.redirect_host;
            res.port = options_.redirect_port;
        }
        // Armed before the send so that the fault can act on this very response.
        arm_fault(&faults_, FaultStep::version, conn, version_check_res::id);
        logic_.send(conn, res);
    });
    logic_.on<battle_server_list_req>([this](Connection& conn, battle_server_list_req) {
        logic_received_.push_back(battle_server_list_req::id);
        battle_server_list_res res;
        // Ids start at 1, matching the numbering in install_battle_handlers(); the first server is
        // battle-1 with id 1.
        for (size_t i = 0; i < battle_.size(); ++i)
            res.servers.push_back({"127.0.0.1", battle_[i]->port(), "battle-" + std::to_string(i + 1),
                                   static_cast<uint32_t>(i + 1), options_.battle_limit_players});
        arm_fault(&faults_, FaultStep::list, conn, battle_server_list_res::id);
        logic_.send(conn, res);
    });
    accounts_->install(logic_);
    (heroes_ = std::make_unique<HeroService>(*accounts_, dbconfig::DefaultDir()))->install(logic_);
    battles_->install_logic(logic_);
    chests_->install(logic_);
    shop_->install(logic_);
    paid_->install(logic_);
    road_tasks_->install(logic_);
    replays_->install(logic_);
    guilds_->install(logic_);
    chat_->install(logic_);
    (modes_ = std::make_unique<ModesService>(*accounts_, dbconfig::DefaultDir()))->install(logic_);
    progress_->install(logic_);
    tv_->install(logic_, *accounts_, *replays_);
    (tutorial_ = std::make_unique<TutorialService>(*accounts_))->install(logic_);
    // Without battle servers the logic server answers the player count too.
    if (battle_.empty()) install_battle_handlers(logic_);
}

void StandIn::install_battle_handlers(Server& battle) {
    // The logic server already has its decoders; installing them again would overwrite the service
    // handlers added since.
    if (&battle != &logic_) install_decoders(battle);
    // Its id in the battle-server list; 1 for the logic server serving battles.
    uint32_t server_id = 1;
    // With two battle servers the second gets id 2, the same id the list gives the client.
    for (size_t i = 0; i < battle_.size(); ++i)
        if (battle_[i].get() == &battle) server_id = uint32_t(i + 1);
    battles_->install_battle(battle, server_id);
    // A server that turns every entry away as full says so in its count too: its limit.
    const bool full = options_.match.full_servers.count(server_id) > 0;
    // Fullness and limit are captured as values at install time, so later changes to the options
    // do not affect the count. The connection count is read afresh for each query.
    battle.on<battle_players_query>([&battle, full, limit = options_.battle_limit_players](Connection& conn, battle_players_query) {
        const battle_players_count res{full ? limit : static_cast<uint32_t>(battle.connection_count())};
        battle.send(conn, res);
    });
}

// Handles messages only; battles and replays do not move on until advance() is called.
void StandIn::poll() {
    logic_.poll();
    for (auto& b : battle_) b->poll();
    if (control_) control_->poll();
}

void StandIn::advance(double seconds) {
    // Battles and replays both take their step from the clock rather than from the raw argument,
    // so they stay in step with each other.
    clock_.advance(seconds);
    battles_->advance(clock_.delta_time());
    replays_->advance(clock_.delta_time());
}

void StandIn::run() {
    // Holds plain pointers to servers owned by battle_, which must not change while the loop runs.
    std::vector<Server*> all{&logic_};
    for (auto& b : battle_) all.push_back(b.get());
    using steady = std::chrono::steady_clock;
    auto last = steady::now();
    // The control port is not among the servers passed in, so the callback polls it. It also
    // measures the real time since the previous pass and advances by it; a pass 20 ms after the
    // last one advances 0.02 seconds.
    Server::run(all, [this, &last] {
        if (control_) control_->poll();
        const auto now = steady::now();
        advance(std::chrono::duration<double>(now - last).count());
        last = now;
    });
}

void StandIn::stop() {
    logic_.stop();
    for (auto& b : battle_) b->stop();
}

}  // namespace server
