// Command line of td-server.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace server {

struct ServerOptions {
    uint16_t port = 30004;  // the logic server's port; 0 picks a free one
    bool help = false;
};

inline constexpr std::string_view kServerUsage =
    "usage: td-server [--port N]\n"
    "  --port N   listen on 127.0.0.1:N (default 30004; 0 picks a free port)\n"
    "  --help     show this text\n";

// The options, or nothing with `error` set to a one-line message.
std::optional<ServerOptions> parse_server_options(std::span<const std::string_view> args, std::string& error);

}  // namespace server
