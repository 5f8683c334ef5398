// td-server: the stand-in logic and battle servers on 127.0.0.1.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets_dir.h"
#include "engine/log.h"
#include "server/StandIn.h"
#include "server/ServerOptions.h"

// Exit codes: 2 for bad arguments or assets, 1 when a listener cannot open, 0 after help or a
// finished run.
int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    const auto options = server::parse_server_options(args, error);
    if (!options) {
        // The usage text is a view, so its length is passed along instead of relying on a closing
        // zero.
        std::fprintf(stderr, "td-server: %s\n%.*s", error.c_str(), int(server::kServerUsage.size()),
                     server::kServerUsage.data());
        return 2;
    }
    if (options->help) {
        std::fwrite(server::kServerUsage.data(), 1, server::kServerUsage.size(), stdout);
        return 0;
    }

    // The log is set up before the assets are chosen, so messages from there on follow the asked
    // level.
    engine::Log::set_min_level(options->log_level);
    engine::Log::set_verbose(options->verbose);
    if (!engine::AssetsDir::choose(options->assets)) return 2;

    server::StandInOptions stand_in_options;
    stand_in_options.port = options->port;
    stand_in_options.battle_servers = options->battle_servers;
    stand_in_options.redirect_host = options->redirect_host;
    stand_in_options.redirect_port = options->redirect_port;
    if (options->state_file) stand_in_options.state_file = *options->state_file;
    stand_in_options.refuse_login = options->refuse_login;
    stand_in_options.match.seed = options->seed;
    stand_in_options.match.match_wait = options->match_wait;
    stand_in_options.match.full_servers = options->full_battle_servers;
    // Any other pace text leaves the pace that MatchOptions starts with.
    if (options->pace == "fast") stand_in_options.match.pace = server::BattlePace::fast();
    if (options->pace == "brisk") stand_in_options.match.pace = server::BattlePace::brisk();
    stand_in_options.faults = options->faults;
    stand_in_options.control_port = options->control_port;
    stand_in_options.chest_unlock = options->chest_unlock;
    stand_in_options.starter_cards = options->starter_cards;
    stand_in_options.login_notice = options->notice;
    stand_in_options.guild_peers = options->guild_peers;
    server::StandIn stand_in(stand_in_options);
    if (!stand_in.start()) return 1;
    // The port is read back from the server because an asked port of 0 becomes a free one only in
    // start().
    std::printf("listening on 127.0.0.1:%u\n", unsigned(stand_in.logic().port()));
    for (size_t i = 0; i < stand_in.battle_count(); ++i)
        std::printf("battle server %zu on 127.0.0.1:%u\n", i + 1, unsigned(stand_in.battle(i).port()));
    if (const auto* control = stand_in.control()) std::printf("control on 127.0.0.1:%u\n", unsigned(control->port()));
    // Output to a pipe or file is buffered, and run() keeps the process busy; without the flush, a
    // script waiting for the ports might not see them.
    std::fflush(stdout);
    stand_in.run();
    return 0;
}
