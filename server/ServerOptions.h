// Command line of td-server.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "server/Accounts.h"
#include "server/Faults.h"
#include "server/Server.h"

namespace server {

struct ServerOptions {
    uint16_t port = kLogicPort;  // 0 picks a free one
    int battle_servers = 1;      // 0: the logic server doubles as the battle server
    std::optional<std::string> redirect_host;  // the version answer sends clients there
    int32_t redirect_port = 0;
    std::optional<std::string> state_file;          // where the players are kept across restarts
    std::optional<std::string> assets;              // the assets folder (the tables, the level maps)
    std::optional<LoginRefusal> refuse_login;       // every login fails so (tests)
    uint64_t seed = 1;                              // the battles are deterministic from it
    double match_wait = 1.5;                        // seconds a quick match waits before the bot
    std::set<uint32_t> full_battle_servers;         // these answer every battle entry with "full"
    std::string pace = "game";                      // how quickly battles run: game, brisk or fast
    std::vector<Fault> faults;                      // the fault plan at the start
    std::optional<uint16_t> control_port;           // the control port, 0 for a free one
    std::optional<uint32_t> chest_unlock;           // a started chest timer runs out within this many seconds
    uint32_t starter_cards = 0;                     // cards of each starting hero of a new account
    std::optional<std::pair<std::string, std::string>> notice;  // the login notice: title, content
    bool guild_peers = false;                       // three players of the stand-in's own in and around guilds
    engine::LogLevel log_level = engine::LogLevel::Info;  // the lowest level logged
    bool verbose = false;                                 // every frame received and sent logged too
    bool help = false;
};

inline constexpr std::string_view kServerUsage =
    "usage: td-server [--port N] [--battle-servers N] [--redirect HOST:PORT] [--state FILE]\n"
    "                 [--refuse-login CODE] [--seed N] [--match-wait SECONDS] [--full-battle-server ID]\n"
    "                 [--pace game|brisk|fast] [--fault STEP:FAULT] [--control-port N]\n"
    "                 [--chest-unlock SECONDS] [--starter-cards N] [--notice TITLE=CONTENT]\n"
    "                 [--guild-peers] [--assets DIR] [--log-level L] [--verbose]\n"
    "  --port N               listen on 127.0.0.1:N (default 30004; 0 picks a free port)\n"
    "  --battle-servers N     battle servers on further free ports, 0 to 16 (default 1; 0: the logic\n"
    "                         server serves battles too)\n"
    "  --redirect HOST:PORT   the version check sends clients to that logic server\n"
    "  --state FILE           keep the players in FILE, so that a restarted server knows them\n"
    "  --refuse-login CODE    answer every login with error CODE: 1 to 5, or 3:N for a refusal\n"
    "                         with code N\n"
    "  --seed N               seed of the battles, 0 to 2^64-1 (default 1): the same seed and the same\n"
    "                         requests play the same battles\n"
    "  --match-wait SECONDS   a quick match answers \"matching\" and waits this long for a second player\n"
    "                         before a bot steps in, 0 to 60 (default 1.5; 0: the bot at once)\n"
    "  --full-battle-server ID  battle server ID (1 to 16) answers every battle entry with \"full\";\n"
    "                         may be given more than once\n"
    "  --pace NAME            how quickly battles run: game (the round table as it is, the default),\n"
    "                         brisk (a versus battle against the bot takes about two minutes) or fast\n"
    "                         (tests: few monsters a round, an early boss, 25 s master battles, 3 co-op\n"
    "                         rounds)\n"
    "  --fault STEP:FAULT     play FAULT once at STEP; may be given more than once. STEP: version (the\n"
    "                         version check's answer), list (the battle-server list), login (the login\n"
    "                         answer), lobby (the lobby's battle entry data), entry (the answer that\n"
    "                         starts a battle), battle (mid-battle, the next notice after 1 s), result\n"
    "                         (the battle's result), goods (the answer with what a pay order sold;\n"
    "                         drop there withholds the goods). FAULT: close, stall (take bytes, answer\n"
    "                         nothing), id5000 (a frame with id 5000), oversize (a body of 20,477\n"
    "                         bytes), truncated (the answer's body cut), count (a frame whose count is\n"
    "                         larger than its body), drop (the answer is not sent)\n"
    "  --control-port N       take commands on 127.0.0.1:N (0 picks a free port, printed as\n"
    "                         \"control on 127.0.0.1:N\"): lines \"fault STEP:FAULT\", \"clear\", \"list\"\n"
    "  --chest-unlock SECONDS a chest's unlock timer, once started, runs out within SECONDS, 0 to 86400\n"
    "                         (tests; the timer starts that much before its end)\n"
    "  --starter-cards N      a new account's starting heroes hold N cards each, 0 to 9999 (default 0;\n"
    "                         pictures and tests of a level-up)\n"
    "  --notice TITLE=CONTENT every login answer carries this login notice, opened at once (CONTENT:\n"
    "                         pieces apart by \"|\")\n"
    "  --guild-peers          three players of the server's own (pictures and walks of the guild pages):\n"
    "                         青藤, who presides 青藤会, its member 阿竹, and 小苗, who applies to every\n"
    "                         guild another player founds\n"
    "  --assets DIR           read the data tables and level maps from DIR (default: $TD_ASSETS, else the\n"
    "                         folder installed beside the program, else the source tree's assets/)\n"
    "  --log-level L          the lowest level logged: info, error or exception (default info)\n"
    "  --verbose              log every frame received and sent too\n"
    "  --help                 show this text\n";

// The options, or nothing with `error` set to a one-line message.
std::optional<ServerOptions> parse_server_options(std::span<const std::string_view> args, std::string& error);

}  // namespace server
