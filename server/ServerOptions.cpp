#include "server/ServerOptions.h"

#include <charconv>

namespace server {

std::optional<ServerOptions> parse_server_options(std::span<const std::string_view> args, std::string& error) {
    ServerOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--port") {
            if (i + 1 >= args.size()) {
                error = "--port needs a value";
                return std::nullopt;
            }
            const std::string_view value = args[++i];
            unsigned port = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (value.empty() || ec != std::errc() || end != value.data() + value.size() || port > 65535) {
                error = "bad port: '" + std::string(value) + "' (expected 0 to 65535)";
                return std::nullopt;
            }
            options.port = uint16_t(port);
        } else {
            error = "unknown option: '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace server
