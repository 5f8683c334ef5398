// What the end-to-end tests share: following a client's log through a list of lines, and waiting for a
// client that leaves by itself, both while the server's log is drained.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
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

// A headless td-client of player uid on that port for `seconds`, in Chinese, with its data in data_dir and
// the tour option (--hero-tour, --shop-tour) given.
inline std::unique_ptr<testsupport::ChildProcess> headless_client(uint16_t port, const std::string& uid,
                                                                  const std::filesystem::path& data_dir, int seconds,
                                                                  const std::string& tour) {
    return std::make_unique<testsupport::ChildProcess>(
        TD_CLIENT_BIN, std::vector<std::string>{"--headless", "--port", std::to_string(port), "--uid", uid, "--data-dir",
                                                data_dir.string(), "--lang", "0", "--seconds", std::to_string(seconds), tour});
}

// The first line of `steps` missing from the client's log after `limit` (each one found after the
// previous one), or empty when all came. A second client's log, when given, is drained meanwhile.
inline std::string follow(testsupport::ChildProcess& client, testsupport::ChildProcess& server,
                          const std::vector<std::string>& steps, std::chrono::seconds limit,
                          testsupport::ChildProcess* also_drained = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    size_t next = 0, from = 0;
    while (next < steps.size()) {
        const std::string& log = client.stderr_text();
        server.stderr_text();
        if (also_drained) also_drained->stderr_text();
        const size_t at = log.find(steps[next], from);
        if (at != std::string::npos) {
            from = at + steps[next].size();
            ++next;
            continue;
        }
        if (std::chrono::steady_clock::now() > deadline) return steps[next];
        ::usleep(20000);
    }
    return {};
}

// The client leaves by itself at the end of its --seconds, with exit code 0.
inline void finish(testsupport::ChildProcess& client, testsupport::ChildProcess& server) {
    int code = -1;
    for (int i = 0; i < 8 && code < 0; ++i) code = client.wait_exit([&server] {
        server.stderr_text();
        ::usleep(1000);
    });
    EXPECT_EQ(code, 0) << client.stderr_text();
}

}  // namespace e2e
