/*
 * Turns the argument list into a ServerOptions in one left-to-right pass, matching each argument
 * against a chain of exact names. An option that takes a value consumes the following argument,
 * checks it and only then stores it. Numbers must parse to their last character and lie in the
 * range quoted in the error text. The first problem ends the pass with an empty result and a
 * message in `error`, so a caller never sees half-filled options.
 */
#include "server/ServerOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace server {

// `args` must not include the program name, since an argument that matches no option is an error.
// `error` is written only on failure and isn't cleared on success, so the returned optional is
// what tells the two apart.
std::optional<ServerOptions> parse_server_options(std::span<const std::string_view> args, std::string& error) {
    // Starts from the member initialisers in the header, so an option that isn't given keeps its
    // default there. When a single-valued option is repeated, the last one wins.
    ServerOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later in the list still fails the call
            // even though help was asked for.
            options.help = true;
        } else if (arg == "--port") {
            if (i + 1 >= args.size()) {
                error = "--port needs a value";
                return std::nullopt;
            }
            // The increment makes the loop skip the value. Whatever follows is taken as the value,
            // even another option: `--port --verbose` reports a bad port of '--verbose'.
            const std::string_view value = args[++i];
            unsigned port = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            // from_chars stops at the first character it can't use, so the `end` test is what
            // rejects "80x". It also takes no leading space or plus sign. Parsing into `unsigned`
            // lets 65536 arrive intact and be refused here; the cast to uint16_t below would
            // otherwise wrap it to 0, which means a free port.
            if (value.empty() || ec != std::errc() || end != value.data() + value.size() || port > 65535) {
                error = "bad port: '" + std::string(value) + "' (expected 0 to 65535)";
                return std::nullopt;
            }
            options.port = uint16_t(port);
        } else if (arg == "--battle-servers") {
            if (i + 1 >= args.size()) {
                error = "--battle-servers needs a value";
                return std::nullopt;
            }
            const std::string_view value = args[++i];
            int n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The count is signed, so "-1" parses and has to be caught by the lower bound.
            if (value.empty() || ec != std::errc() || end != value.data() + value.size() || n < 0 || n > 16) {
                error = "bad battle server count: '" + std::string(value) + "' (expected 0 to 16)";
                return std::nullopt;
            }
            options.battle_servers = n;
        } else if (arg == "--redirect") {
            if (i + 1 >= args.size()) {
                error = "--redirect needs HOST:PORT";
                return std::nullopt;
            }
            const std::string_view value = args[++i];
            // Splits at the last colon, so a host may contain colons itself: "::1:30004" gives
            // host "::1" and port 30004.
            const size_t colon = value.rfind(':');
            int port = 0;
            // Without a colon the port text is empty, which the check below refuses. That check
            // must come before `substr(0, colon)`, which would otherwise take the whole value as
            // the host.
            const std::string_view port_text = colon == std::string_view::npos ? "" : value.substr(colon + 1);
            const auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
            // `colon == 0` is an empty host. Port 0 is refused here, unlike for the listening
            // ports, because a client needs a real port to connect to.
            if (colon == 0 || port_text.empty() || ec != std::errc() || end != port_text.data() + port_text.size() ||
                port < 1 || port > 65535) {
                error = "bad redirect: '" + std::string(value) + "' (expected HOST:PORT)";
                return std::nullopt;
            }
            options.redirect_host = std::string(value.substr(0, colon));
            options.redirect_port = port;
        } else if (arg == "--state") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "--state needs a file";
                return std::nullopt;
            }
            options.state_file = std::string(args[++i]);
        } else if (arg == "--assets") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "--assets needs a folder";
                return std::nullopt;
            }
            options.assets = std::string(args[++i]);
        } else if (arg == "--refuse-login") {
            if (i + 1 >= args.size()) {
                error = "--refuse-login needs a code";
                return std::nullopt;
            }
            // No message is written here on failure; `error` holds what parse_login_refusal put
            // there.
            options.refuse_login = parse_login_refusal(args[++i], error);
            if (!options.refuse_login) return std::nullopt;
        } else if (arg == "--seed") {
            if (i + 1 >= args.size()) {
                error = "--seed needs a value";
                return std::nullopt;
            }
            const std::string_view value = args[++i];
            uint64_t seed = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            // The full 64-bit range is valid, so no bound is compared: 18446744073709551616
            // already fails through `ec`.
            if (value.empty() || ec != std::errc() || end != value.data() + value.size()) {
                error = "bad seed: '" + std::string(value) + "' (expected 0 to 18446744073709551615)";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg == "--match-wait") {
            if (i + 1 >= args.size()) {
                error = "--match-wait needs seconds";
                return std::nullopt;
            }
            // Copied to a std::string because strtod needs a terminated buffer, which a
            // string_view doesn't promise.
            const std::string value(args[++i]);
            char* end = nullptr;
            const double seconds = value.empty() ? -1 : std::strtod(value.c_str(), &end);
            // strtod also reads "nan" and "inf". A NaN would pass both range comparisons, as each
            // is false for it, so isfinite has to refuse it. An empty value leaves `end` null and
            // is caught first.
            if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(seconds) || seconds < 0 ||
                seconds > 60) {
                error = "bad match wait: '" + value + "' (expected 0 to 60 seconds)";
                return std::nullopt;
            }
            options.match_wait = seconds;
        } else if (arg == "--log-level") {
            if (i + 1 >= args.size()) {
                error = "--log-level needs a level";
                return std::nullopt;
            }
            const std::string_view value = args[++i];
            const auto level = engine::parse_level(value);
            if (!level) {
                error = "bad log level: '" + std::string(value) + "' (expected info, error or exception)";
                return std::nullopt;
            }
            options.log_level = *level;
        } else if (arg == "--guild-peers") {
            options.guild_peers = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--full-battle-server") {
            if (i + 1 >= args.size()) {
                error = "--full-battle-server needs an id";
                return std::nullopt;
            }
            const std::string_view value = args[++i];
            unsigned id = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), id);
            if (value.empty() || ec != std::errc() || end != value.data() + value.size() || id < 1 || id > 16) {
                error = "bad battle server id: '" + std::string(value) + "' (expected 1 to 16)";
                return std::nullopt;
            }
            // A set, so repeating an id changes nothing. The id isn't compared with the battle
            // server count, which may still be changed by a later argument.
            options.full_battle_servers.insert(id);
        } else if (arg == "--chest-unlock") {
            if (i + 1 >= args.size()) {
                error = "--chest-unlock needs seconds";
                return std::nullopt;
            }
            const std::string_view value = args[++i];
            uint32_t seconds = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (value.empty() || ec != std::errc() || end != value.data() + value.size() || seconds > 86400) {
                error = "bad chest unlock: '" + std::string(value) + "' (expected 0 to 86400 seconds)";
                return std::nullopt;
            }
            // Optional, so an explicit 0 stays distinct from the option not being given.
            options.chest_unlock = seconds;
        } else if (arg == "--starter-cards") {
            if (i + 1 >= args.size()) {
                error = "--starter-cards needs a count";
                return std::nullopt;
            }
            const std::string_view value = args[++i];
            uint32_t cards = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), cards);
            if (value.empty() || ec != std::errc() || end != value.data() + value.size() || cards > 9999) {
                error = "bad starter cards: '" + std::string(value) + "' (expected 0 to 9999)";
                return std::nullopt;
            }
            options.starter_cards = cards;
        } else if (arg == "--notice") {
            if (i + 1 >= args.size()) {
                error = "--notice needs TITLE=CONTENT";
                return std::nullopt;
            }
            const std::string_view value = args[++i];
            // Splits at the first '=', so the content may hold more of them: "A=b=c" gives title
            // "A" and content "b=c". Neither side may be empty.
            const size_t eq = value.find('=');
            if (eq == std::string_view::npos || eq == 0 || eq + 1 == value.size()) {
                error = "bad notice: '" + std::string(value) + "' (expected TITLE=CONTENT)";
                return std::nullopt;
            }
            options.notice = std::make_pair(std::string(value.substr(0, eq)), std::string(value.substr(eq + 1)));
        } else if (arg == "--pace") {
            if (i + 1 >= args.size()) {
                error = "--pace needs a name";
                return std::nullopt;
            }
            const std::string_view value = args[++i];
            // The name is kept as text, so a new pace has to be added to this test, the message
            // below and the usage text.
            if (value != "game" && value != "brisk" && value != "fast") {
                error = "bad pace: '" + std::string(value) + "' (expected game, brisk or fast)";
                return std::nullopt;
            }
            options.pace = std::string(value);
        } else if (arg == "--fault") {
            if (i + 1 >= args.size()) {
                error = "--fault needs STEP:FAULT";
                return std::nullopt;
            }
            const auto fault = parse_fault(args[++i], error);
            if (!fault) return std::nullopt;
            // Faults accumulate in command-line order, and repeats are kept as separate entries.
            options.faults.push_back(*fault);
        } else if (arg == "--control-port") {
            if (i + 1 >= args.size()) {
                error = "--control-port needs a value";
                return std::nullopt;
            }
            const std::string_view value = args[++i];
            unsigned port = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (value.empty() || ec != std::errc() || end != value.data() + value.size() || port > 65535) {
                error = "bad control port: '" + std::string(value) + "' (expected 0 to 65535)";
                return std::nullopt;
            }
            // Setting the optional is what records the request for a control port; 0 still counts
            // as set.
            options.control_port = uint16_t(port);
        } else {
            // Stray positional arguments end up here too, as does the "--port=80" spelling,
            // because names are compared whole.
            error = "unknown option: '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace server
