// End to end: real td-server and td-client processes on loopback (free ports, temporary folders, a fixed
// seed and user id). The headless player of the client plays one quick match against the server's bot;
// a second run stays in its battle, and a third one, started with the battle state still set, rejoins it.
// Everything is checked from the client's log, in order.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "td_build_paths.h"
#include "core/data/dbconfig.h"
#include "engine/log.h"
#include "server/Accounts.h"
#include "tests/e2e/e2e_support.h"
#include "tests/engine/temp_dir.h"
#include "tests/server/test_support.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ChildProcess;

constexpr const char* kUid = "4242";
constexpr uint32_t kTrophies = 100;  // the player's trophies before the game

class GameEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        // The player exists with some trophies, so that the result visibly changes them.
        ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), kUid, "试玩者", [](server::Account& a) {
            a.exp = kTrophies;
            a.novice_guild = 1;  // the first-battle tutorial was played
        }));

        server_ = std::make_unique<ChildProcess>(
            TD_SERVER_BIN, std::vector<std::string>{"--port", "0", "--battle-servers", "1", "--seed", "42",
                                                    "--match-wait", "1", "--state", state_file().string()});
        const auto line = server_->first_line();
        ASSERT_TRUE(line) << server_->stderr_text();
        port_ = testsupport::port_of(*line);
        ASSERT_NE(port_, 0) << *line;
    }

    std::filesystem::path state_file() const { return dir_.path() / "state.json"; }

    std::unique_ptr<ChildProcess> client(bool stay_in_battle) {
        std::vector<std::string> args{"--headless",  "--port",    std::to_string(port_), "--uid",   kUid,
                                      "--data-dir", (dir_.path() / "client").string(), "--lang", "0",
                                      "--seconds",  std::to_string(e2e::kClientLastStop)};
        if (stay_in_battle) args.push_back("--stay-in-battle");
        return std::make_unique<ChildProcess>(TD_CLIENT_BIN, args);
    }

    // Waits until the client's log holds every line of `steps`, in this order, each after the previous
    // one; the first step missing after `limit`, or empty when all came. The server's log is drained meanwhile.
    std::string follow(ChildProcess& c, const std::vector<std::string>& steps, std::chrono::seconds limit) {
        return e2e::follow(c, *server_, steps, limit);
    }

    // Asks the client to leave the app, as at the end of its time.
    void leave(ChildProcess& c) { e2e::leave(c, *server_); }

    engine_test::TempDir dir_;
    std::unique_ptr<ChildProcess> server_;
    uint16_t port_ = 0;
};

TEST_F(GameEndToEnd, AQuickMatchFromTheLobbyToTheSettlementAndBack) {
    auto c = client(false);
    const std::string missing = follow(
        *c,
        {
            "login uid : 4242",
            "loginCmpt == true",                                  // logged in
            "headless player: fight button",                      // the lobby
            "headless player: quick match",
            "battle entry answer: result 2",                      // matching
            "battle entry answer: result 0",                      // the bot stepped in
            "battle starts: mode 0 against ",
            "battle map 'pvp_meadow' loading",                    // the loading page
            "battle scene 'pvp_meadow' ready: sp 100",            // the board, both decks and the HUD
            "headless player: in battle",
            "headless player: summon (sp 100, cost 10)",
            "headless player: summon (sp 90, cost 20)",           // the first one reached the board
            "headless player: exit",
            "BattleReview: replay saved as ",                     // the battle's replay file
            "settlement: lost, trophies 80",                      // the settlement page and its result
            "headless player: continue",
            "settlement: back to the lobby",
            "headless player: back in the lobby (trophies 80)",   // the trophies the battle left
        },
        e2e::kQuiet);
    EXPECT_EQ(missing, "") << c->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
    // The replay is a file of the replay folder, named after the player and the battle.
    size_t replays = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path() / "client" / "b_review", ec))
        replays += e.path().extension() == ".brv" && e.path().filename() != "tmp.brv";
    EXPECT_EQ(replays, 1u);
}

TEST_F(GameEndToEnd, ARestartWithTheBattleStateSetRejoinsTheRunningBattle) {
    {
        auto first = client(true);
        const std::string missing = follow(*first,
                                           {"loginCmpt == true", "headless player: quick match",
                                            "battle scene 'pvp_meadow' ready: sp 100",
                                            "headless player: summon (sp 90, cost 20)"},
                                           e2e::kQuiet);
        EXPECT_EQ(missing, "") << first->stderr_text();
        leave(*first);  // it leaves the app inside the battle: "fighting" stays set
    }
    auto second = client(true);
    const std::string missing = follow(*second,
                                       {
                                           "loginCmpt == true",
                                           "restore the battle of mode 0 on battle server 1",
                                           "battle restore answer: result 2",
                                           "battle restore: the battle of type 0 runs",
                                           "battle restored on 'pvp_meadow'",
                                           "headless player: in battle",
                                       },
                                       e2e::kQuiet);
    EXPECT_EQ(missing, "") << second->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
}

}  // namespace
