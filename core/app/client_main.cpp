// td-client: the game client. For now it runs headless: it connects to the logic server, checks its
// version, fetches the battle-server list, connects the first battle server and keeps the sessions alive
// for a given number of seconds of real time.
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/GameMain.h"
#include "core/net/NetSession.h"
#include "core/net/Servers.h"
#include "core/platform/channel.h"
#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/main_loop.h"
#include "engine/world.h"

namespace {

constexpr int kFrameRate = 45;

constexpr std::string_view kUsage =
    "usage: td-client [--headless] [--host H] [--port P] [--seconds S] [--data-dir D]\n"
    "  --host H      logic server host (default 127.0.0.1)\n"
    "  --port P      logic server port, 1 to 65535 (default 30004)\n"
    "  --seconds S   how long to run, in seconds of real time (default 5)\n"
    "  --data-dir D  the app's data folder\n"
    "  --headless    run without a window (the only mode for now)\n"
    "  --help        show this text\n";

struct Options {
    std::string host = "127.0.0.1";
    int port = 30004;
    double seconds = 5;
    std::optional<std::string> data_dir;
    bool help = false;
};

std::optional<int> parse_port(std::string_view text) {
    int port = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

std::optional<double> parse_seconds(std::string_view text) {
    double seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) ||
        seconds <= 0 || seconds > 86400 * 365)
        return std::nullopt;
    return seconds;
}

// Accepts "--name value" and "--name=value".
std::optional<Options> parse(const std::vector<std::string_view>& args, std::string& error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        std::optional<std::string_view> inline_value;
        if (const size_t eq = name.find('='); name.starts_with("--") && eq != std::string_view::npos) {
            inline_value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        auto value = [&]() -> std::optional<std::string_view> {
            if (inline_value) return inline_value;
            if (i + 1 < args.size()) return args[++i];
            error = std::string(name) + " needs a value";
            return std::nullopt;
        };
        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--headless") {
            // the only mode there is
        } else if (name == "--host") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--host needs a host name or address";
                return std::nullopt;
            }
            options.host = std::string(*v);
        } else if (name == "--port") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto port = parse_port(*v);
            if (!port) {
                error = "bad port: '" + std::string(*v) + "' (expected 1 to 65535)";
                return std::nullopt;
            }
            options.port = *port;
        } else if (name == "--seconds") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto seconds = parse_seconds(*v);
            if (!seconds) {
                error = "bad seconds: '" + std::string(*v) + "' (expected a number above 0)";
                return std::nullopt;
            }
            options.seconds = *seconds;
        } else if (name == "--data-dir") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            options.data_dir = std::string(*v);
        } else {
            error = "unknown option: '" + std::string(args[i]) + "'";
            return std::nullopt;
        }
    }
    return options;
}

// The bridge of this build: the logic server named on the command line.
class CommandLineBridge : public channel {
public:
    CommandLineBridge(std::string host, int port) : port_(port) { cur_config.serversHost = std::move(host); }
    int getServerPort() override { return port_; }
    std::string getServerHost() override { return cur_config.serversHost; }

private:
    int port_;
};

// Logs every state change of the manager's sessions.
class SessionWatch {
public:
    void check(engine::GameObject* owner) {
        const auto sessions = owner->get_components<NetSession>();
        shown_.resize(sessions.size(), NetSession::NetStat::none);
        for (size_t i = 0; i < sessions.size(); ++i) {
            if (sessions[i]->mStat == shown_[i]) continue;
            shown_[i] = sessions[i]->mStat;
            engine::Log::info("td-client: session ", sessions[i]->mHost, ":", sessions[i]->mPort, " ",
                              to_string(shown_[i]));
        }
    }

private:
    std::vector<NetSession::NetStat> shown_;
};

volatile std::sig_atomic_t g_interrupted = 0;

void on_signal(int) { g_interrupted = 1; }

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    const auto options = parse(args, error);
    if (!options) {
        std::fprintf(stderr, "td-client: %s\n%.*s", error.c_str(), int(kUsage.size()), kUsage.data());
        return 2;
    }
    if (options->help) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
        return 0;
    }

    std::vector<std::string_view> dir_args;
    if (options->data_dir) dir_args = {engine::DataDir::kOption, *options->data_dir};
    const auto data_dir = engine::DataDir::resolve(dir_args, [](const char* name) { return std::getenv(name); });
    if (!engine::DataDir::ensure(data_dir)) return 1;
    engine::Log::info("td-client: data folder ", data_dir.string());

    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);

    engine::World world;
    world.clock().set_target_frame_rate(kFrameRate);
    engine::GameObject* bridge = world.create("channel");
    bridge->add_component<CommandLineBridge>(options->host, options->port);
    world.keep_across_loads(bridge);
    engine::GameObject* main_object = world.create("GameMain");
    main_object->add_component<GameMain>();
    world.keep_across_loads(main_object);
    Servers* manager = main_object->add_component<Servers>();

    engine::MainLoop loop(world);
    SessionWatch watch;
    loop.run(
        [&] {
            watch.check(main_object);
            return g_interrupted != 0;
        },
        options->seconds);

    NetSession* logic = manager->logicServer();
    const NetSession::NetStat last = logic ? logic->mStat : NetSession::NetStat::none;
    for (NetSession* s : main_object->get_components<NetSession>()) s->Close();
    engine::Log::info("td-client: sessions closed (logic ", to_string(last), ")");
    // A run that never got through, or lost its logic session, is not a success.
    return last == NetSession::NetStat::allright ? 0 : 1;
}
