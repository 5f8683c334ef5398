// td-server: the stand-in logic server on 127.0.0.1.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "server/Server.h"
#include "server/ServerOptions.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    const auto options = server::parse_server_options(args, error);
    if (!options) {
        std::fprintf(stderr, "td-server: %s\n%.*s", error.c_str(), int(server::kServerUsage.size()),
                     server::kServerUsage.data());
        return 2;
    }
    if (options->help) {
        std::fwrite(server::kServerUsage.data(), 1, server::kServerUsage.size(), stdout);
        return 0;
    }

    server::Server logic;
    if (!logic.listen(options->port)) return 1;
    std::printf("listening on 127.0.0.1:%u\n", unsigned(logic.port()));
    std::fflush(stdout);
    logic.run();
    return 0;
}
