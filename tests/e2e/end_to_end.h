// End-to-end fixture: a real td-server (free ports, a temporary folder, a fixed seed, short battles) and
// td-client processes (headless, fixed uids), followed through their logs.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "td_build_paths.h"
#include "tests/e2e/e2e_support.h"
#include "tests/engine/temp_dir.h"
#include "tests/server/test_support.h"

namespace e2e {

using testsupport::ChildProcess;

class EndToEnd : public testing::Test {
protected:
    // Starts the server with the state file of this test and `extra` arguments; false when it did not
    // report its port.
    bool start_server(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--port", "0", "--battle-servers", "1", "--seed", "42", "--state", state_file().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        server_ = std::make_unique<ChildProcess>(TD_SERVER_BIN, args);
        const auto line = server_->first_line();
        if (!line) return false;
        port_ = testsupport::port_of(*line);
        return port_ != 0;
    }

    std::filesystem::path state_file() const { return dir_.path() / "state.json"; }

    // A client that hangs is ended after this many seconds of real time; the tests ask every client to
    // leave (or kill it) once its log showed what they wait for.
    static constexpr int kLastStop = e2e::kClientLastStop;

    // The answer bound of the clients: on a loaded machine an answer can take longer than a player would
    // wait, and a wait given up there is a reconnect the test did not ask for. A test of the bound gives
    // its own (a later --answer-wait wins).
    static constexpr const char* kAnswerWait = "60";

    // A headless client of platform user `uid` with its own data folder.
    std::unique_ptr<ChildProcess> client(const std::string& uid, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--port", std::to_string(port_), "--uid", uid, "--data-dir",
                                      (dir_.path() / ("client-" + uid)).string(), "--lang", "0", "--seconds",
                                      std::to_string(kLastStop), "--answer-wait", kAnswerWait};
        args.insert(args.end(), extra.begin(), extra.end());
        return std::make_unique<ChildProcess>(TD_CLIENT_BIN, args);
    }

    // Waits until the log holds every line of `steps`, in this order, each after the previous one; the
    // first step missing once the client exited or both logs were silent for `quiet`, or empty when all
    // came (e2e::follow).
    std::string follow(ChildProcess& c, const std::vector<std::string>& steps, std::chrono::seconds quiet) {
        return e2e::follow(c, *server_, steps, quiet);
    }

    // Waits until the server's log shows `text`; false once its log has not grown for `quiet` (a last
    // stop: the tests give far more than a loaded machine needs).
    bool server_logged(const std::string& text, std::chrono::seconds quiet) {
        auto heard = std::chrono::steady_clock::now();
        size_t size = 0;
        for (;;) {
            const std::string& log = server_->stderr_text();
            if (log.find(text) != std::string::npos) return true;
            if (log.size() != size) {
                size = log.size();
                heard = std::chrono::steady_clock::now();
            }
            if (std::chrono::steady_clock::now() - heard > quiet) return false;
            ::usleep(20000);
        }
    }

    // The client leaves by itself (at the end of its --seconds, or killed): its exit code (-1 for a signal
    // or none).
    int finish(ChildProcess& c) { return e2e::wait_exit(c, *server_); }

    // Asks the client to leave the app now (as at the end of its time): its exit code.
    int leave(ChildProcess& c) {
        c.signal(SIGTERM);
        return finish(c);
    }

    // Drains both logs for a while.
    void linger(ChildProcess& c, std::chrono::milliseconds how_long) {
        const auto until = std::chrono::steady_clock::now() + how_long;
        while (std::chrono::steady_clock::now() < until) {
            c.stderr_text();
            server_->stderr_text();
            ::usleep(20000);
        }
    }

    // Both logs, for a failure message.
    std::string logs(ChildProcess& c) { return c.stderr_text() + "\n---- server ----\n" + server_->stderr_text(); }

    engine_test::TempDir dir_;
    std::unique_ptr<ChildProcess> server_;
    uint16_t port_ = 0;
};

// What a log must never hold: the sanitizers' reports.
inline bool sanitizer_report(const std::string& log) {
    return log.find("AddressSanitizer") != std::string::npos || log.find("runtime error:") != std::string::npos ||
           log.find("LeakSanitizer") != std::string::npos;
}

}  // namespace e2e
