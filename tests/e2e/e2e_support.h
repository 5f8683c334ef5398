// What the end-to-end tests share: following a client's log through a list of lines, and waiting for a
// client that leaves by itself, both while the server's log is drained.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "td_build_paths.h"

#include "core/data/dbconfig.h"
#include "engine/log.h"
#include "server/Accounts.h"
#include "tests/server/test_support.h"

namespace e2e {

// Writes a player into the stand-in's state file before the stand-in starts: the account of `uid` named
// `name`, then `edit` on it. Check with ASSERT_NO_FATAL_FAILURE.
inline void seed_player(const std::filesystem::path& state_file, const std::string& uid, const std::string& name,
                        const std::function<void(server::Account&)>& edit) {
    engine::LogCapture quiet;
    server::Accounts::Options o;
    o.state_file = state_file;
    o.data_dir = dbconfig::DefaultDir();
    server::Accounts accounts(o);
    ASSERT_TRUE(accounts.load());
    ASSERT_EQ(accounts.create(uid, name), 0u);
    accounts.update(accounts.find(uid)->pid, edit);
}

// Starts td-server with one battle server on a free port, keeping its players in state_file; its port
// goes to `port`. Check with ASSERT_NO_FATAL_FAILURE.
inline void start_server(const std::filesystem::path& state_file, std::unique_ptr<testsupport::ChildProcess>& server,
                         uint16_t& port) {
    server = std::make_unique<testsupport::ChildProcess>(
        TD_SERVER_BIN, std::vector<std::string>{"--port", "0", "--battle-servers", "1", "--state", state_file.string()});
    const auto line = server->first_line();
    ASSERT_TRUE(line) << server->stderr_text();
    port = testsupport::port_of(*line);
    ASSERT_NE(port, 0) << *line;
}

// A headless td-client ends itself after this many seconds of real time, a last stop for one that hangs:
// the tests ask every client to leave (or kill it) once its log showed what they wait for.
constexpr int kClientLastStop = 600;
// How long the tests let both logs stay silent before they take a client as hung: far above any quiet
// spell of a working client, which logs as it goes and gives up an answer within its answer bound.
constexpr std::chrono::seconds kQuiet{120};
// The longest one follow waits in all, a last stop for a client that keeps logging but never gets
// there; below the test's own time limit, so that such a test fails with its log.
constexpr std::chrono::seconds kFollowLastStop{300};

// A headless td-client of player uid on that port, in Chinese, with its data in data_dir and the tour
// option (--hero-tour, --shop-tour) given; it runs until it is asked to leave (`leave`).
inline std::unique_ptr<testsupport::ChildProcess> headless_client(uint16_t port, const std::string& uid,
                                                                  const std::filesystem::path& data_dir,
                                                                  const std::string& tour) {
    return std::make_unique<testsupport::ChildProcess>(
        TD_CLIENT_BIN, std::vector<std::string>{"--headless", "--port", std::to_string(port), "--uid", uid, "--data-dir",
                                                data_dir.string(), "--lang", "0", "--seconds",
                                                std::to_string(kClientLastStop), tour});
}

// Waits until the client's log holds every line of `steps`, in this order, each after the previous one,
// while the server's log is drained. Empty when all came; else the first step missing once the client
// has exited, or once its log has not grown for `quiet` (a loaded machine slows the client down, but a
// client that works logs as it goes: only one that hangs or waits for nothing falls silent that long),
// or after kFollowLastStop. A second client's log, when given, is drained meanwhile.
inline std::string follow(testsupport::ChildProcess& client, testsupport::ChildProcess& server,
                          const std::vector<std::string>& steps, std::chrono::seconds quiet,
                          testsupport::ChildProcess* also_drained = nullptr) {
    auto heard = std::chrono::steady_clock::now();
    const auto last_stop = heard + kFollowLastStop;
    size_t next = 0, from = 0, size = 0;
    while (next < steps.size()) {
        const std::string& log = client.stderr_text();
        server.stderr_text();
        if (also_drained) also_drained->stderr_text();
        if (log.size() != size) {
            size = log.size();
            heard = std::chrono::steady_clock::now();
        }
        const size_t at = log.find(steps[next], from);
        if (at != std::string::npos) {
            from = at + steps[next].size();
            ++next;
            continue;
        }
        if (client.exited() && client.stderr_text().size() == log.size()) return steps[next];
        const auto now = std::chrono::steady_clock::now();
        if (now - heard > quiet || now > last_stop) return steps[next];
        ::usleep(20000);
    }
    return {};
}

// The client's exit code once it has left by itself (-1 for a signal, or none within the last stop),
// while the server's log is drained.
inline int wait_exit(testsupport::ChildProcess& client, testsupport::ChildProcess& server) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kClientLastStop);
    while (!client.exited() && std::chrono::steady_clock::now() < until) client.wait_exit([&server] {
        server.stderr_text();
        ::usleep(1000);
    });
    return client.exited() ? client.wait_exit() : -1;
}

// Asks the client to leave the app now (as at the end of its time), and expects it to leave with 0.
inline void leave(testsupport::ChildProcess& client, testsupport::ChildProcess& server) {
    client.signal(SIGTERM);
    EXPECT_EQ(wait_exit(client, server), 0) << client.stderr_text();
}

}  // namespace e2e
