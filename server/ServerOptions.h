// Command line of td-server.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "server/Accounts.h"
#include "server/Server.h"

namespace server {

struct ServerOptions {
    uint16_t port = kLogicPort;  // 0 picks a free one
    int battle_servers = 1;      // 0: the logic server doubles as the battle server
    std::optional<std::string> redirect_host;  // the version answer sends clients there
    int32_t redirect_port = 0;
    std::optional<std::string> state_file;          // where the players are kept across restarts
    std::optional<LoginRefusal> refuse_login;       // every login fails so (tests)
    bool help = false;
};

inline constexpr std::string_view kServerUsage =
    "usage: td-server [--port N] [--battle-servers N] [--redirect HOST:PORT] [--state FILE]\n"
    "                 [--refuse-login CODE]\n"
    "  --port N               listen on 127.0.0.1:N (default 30004; 0 picks a free port)\n"
    "  --battle-servers N     battle servers on further free ports, 0 to 16 (default 1; 0: the logic\n"
    "                         server serves battles too)\n"
    "  --redirect HOST:PORT   the version check sends clients to that logic server\n"
    "  --state FILE           keep the players in FILE, so that a restarted server knows them\n"
    "  --refuse-login CODE    answer every login with error CODE: 1 to 5, or 3:N for a refusal\n"
    "                         with code N\n"
    "  --help                 show this text\n";

// The options, or nothing with `error` set to a one-line message.
std::optional<ServerOptions> parse_server_options(std::span<const std::string_view> args, std::string& error);

}  // namespace server
