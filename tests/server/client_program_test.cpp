// td-client as a program: its command line, and a headless run against the in-process server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "td_build_paths.h"
#include "engine/log.h"
#include "server/Server.h"
#include "server/StandIn.h"
#include "tests/server/test_support.h"

namespace {

using namespace testsupport;

// Runs the built td-client as a child process and judges it from outside, by its exit code, its
// output and the files it leaves. Exit code 2 stands for a bad command line, 1 for a refused
// connection and 0 for a run that ended well. The fixture gives each test a new data directory,
// which with_data_dir puts on the command line. Where a server is needed it lives in the test's
// own process, so the test has to poll it while it waits for the child.
class ClientProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/td-client-test-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        data_dir = tmpl;
    }
    // gtest calls this after a failed ASSERT in the test body too, so a failing run leaves no
    // directory behind.
    void TearDown() override { std::filesystem::remove_all(data_dir); }

    std::vector<std::string> with_data_dir(std::vector<std::string> args) const {
        args.insert(args.end(), {"--data-dir", data_dir});
        return args;
    }

    std::string data_dir;
};

TEST_F(ClientProgram, RefusesBadCommandLines) {
    // Each row breaks one rule: 0 and 70000 lie outside the usable ports, "12ab" has a tail after
    // its number, "--port=" has an empty value, "headless" is a bare word and "--help=1" gives a
    // value to a flag. "nan" needs its own row because a check like "seconds <= 0" is false for
    // it.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},          {"--port"},           {"--port", "0"},         {"--port", "70000"},
        {"--port", "12ab"},   {"--port="},          {"--seconds", "0"},      {"--seconds", "-1"},
        {"--seconds", "abc"}, {"--seconds", "nan"}, {"--seconds", "inf"},    {"--host", ""},
        {"--data-dir"},       {"headless"},         {"--headless", "extra"},
        {"--uid", "0"},       {"--uid", "x"},       {"--uid"},               {"--lang", "5"},
        {"--lang", "-1"},     {"--lang"},           {"--help=1"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        ChildProcess p(TD_CLIENT_BIN, args);
        EXPECT_EQ(p.wait_exit(), 2);
        const std::string& err = p.stderr_text();
        // rfind with position 0 can match only at the start, so this asks whether the text begins
        // with the prefix; the usage line may come anywhere after it.
        EXPECT_EQ(err.rfind("td-client: ", 0), 0u) << err;
        EXPECT_NE(err.find("usage: td-client"), std::string::npos);
    }
}

TEST_F(ClientProgram, PrintsHelp) {
    ChildProcess p(TD_CLIENT_BIN, {"--help"});
    EXPECT_EQ(p.wait_exit(), 0);
    EXPECT_NE(p.stdout_text().find("usage: td-client"), std::string::npos);
}

TEST_F(ClientProgram, ConnectsRunsAndCloses) {
    engine::LogCapture log;
    server::Server server;
    ASSERT_TRUE(server.listen(0));
    int opened = 0, closed = 0;
    server.on_accept([&](server::Connection&) { ++opened; });
    server.on_close([&](server::Connection&) { ++closed; });

    // Port 0 above let the system pick a free port, so the real one is read back here. One option
    // uses "=" and the other a separate word, which covers both spellings.
    ChildProcess client(TD_CLIENT_BIN, with_data_dir({"--headless", "--port=" + std::to_string(server.port()),
                                                      "--seconds", "3"}));
    // The callback keeps the server going while the child runs; without it nobody would accept the
    // session and the client could not reach "allright".
    EXPECT_EQ(client.wait_exit([&] {
        server.poll();
        server.wait(1);
    }),
              0)
        << client.stderr_text();
    // the close may still be on its way
    for (int i = 0; i < 1000 && closed == 0; ++i) {
        // The rounds are bounded, so a close that never comes fails the count below instead of
        // hanging the test.
        server.poll();
        server.wait(1);
    }
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    const std::string& err = client.stderr_text();
    EXPECT_NE(err.find("td-client: session connecting"), std::string::npos) << err;
    EXPECT_NE(err.find("td-client: session allright"), std::string::npos) << err;
    EXPECT_NE(err.find("td-client: session closed (allright)"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_directory(data_dir));
}

TEST_F(ClientProgram, StartsLikeTheAppAndLeavesWithEverySessionClosed) {
    engine::LogCapture log;
    server::StandInOptions options;
    options.port = 0;
    options.battle_servers = 1;
    server::StandIn stand_in(options);
    ASSERT_TRUE(stand_in.start());
    int opened = 0, closed = 0;
    // Both servers add to the same two counters, so the expected 2 is the sum over logic and
    // battle; the log lines checked further down tell the two sessions apart.
    for (server::Server* s : {&stand_in.logic(), &stand_in.battle(0)}) {
        s->on_accept([&](server::Connection&) { ++opened; });
        s->on_close([&](server::Connection&) { ++closed; });
    }
    ChildProcess client(TD_CLIENT_BIN,
                        with_data_dir({"--headless", "--host", "127.0.0.1", "--port",
                                       std::to_string(stand_in.logic().port()), "--uid", "77", "--lang", "1",
                                       "--seconds", "1.5"}));
    EXPECT_EQ(client.wait_exit([&] {
        stand_in.poll();
        // Only the logic server is waited on; battle traffic is picked up by stand_in.poll() in
        // the next round.
        stand_in.logic().wait(1);
    }),
              0)
        << client.stderr_text();
    for (int i = 0; i < 1000 && closed < 2; ++i) {
        stand_in.poll();
        stand_in.logic().wait(1);
    }
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(closed, 2);
    // The whole list is compared, so an extra, missing or reordered message fails.
    EXPECT_EQ(stand_in.logic_received(), (std::vector<uint32_t>{236, 171}));
    const std::string& err = client.stderr_text();
    // The language of the command line (1, English) is the one the texts are shown in.
    for (const char* line : {"tips: Connecting to the server...", "td-client: session allright (logic 127.0.0.1:",
                             "td-client: session allright (battle 127.0.0.1:", "login uid : 77", "td-client: language 1",
                             "td-client: session closed (allright), battle", "td-client: session closed (allright), logic",
                             "td-client: left the app (logic session connected)"})
        EXPECT_NE(err.find(line), std::string::npos) << line << "\n" << err;
    // Shows that --data-dir was obeyed: the preferences were written into this test's own
    // directory.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data_dir) / "prefs.json"));
}

TEST_F(ClientProgram, ReportsARefusedConnection) {
    // A port held by a socket that does not listen: every connect to it is refused.
    const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // sin_port is still 0, so the system picks the port; getsockname then overwrites addr with the
    // real one. The socket stays open until the client is done, which keeps other programs from
    // taking the port.
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::getsockname(holder, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const uint16_t port = ntohs(addr.sin_port);
    ChildProcess client(TD_CLIENT_BIN, with_data_dir({"--port", std::to_string(port), "--seconds", "3"}));
    EXPECT_EQ(client.wait_exit(), 1);
    const std::string& err = client.stderr_text();
    EXPECT_NE(err.find("td-client: session error: err_connect_failed"), std::string::npos) << err;
    EXPECT_NE(err.find("td-client: session closed (err_connect_failed)"), std::string::npos) << err;
    ::close(holder);
}

}  // namespace
