// End to end: real td-server and td-client processes on loopback.
// The first-battle tutorial: a new account follows the guide (the question, the steps over the fight
// button and quick match, four summons) into its battle against the bot, to the settlement and back to
// the lobby, then the second chain (the hero tab's team change and level-up, a co-op battle, the seed
// chest); the stand-in keeps the tutorial's end, so the next login shows no tutorial.
// The replay TV: one player plays a versus battle, whose replay the stand-in asks for and keeps; another
// player at a lower arena level opens the TV at his own level, pages up to the first level with battles
// and plays the listed replay, downloaded from the stand-in.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/dbconfig.h"
#include "server/Accounts.h"
#include "td_build_paths.h"
#include "tests/e2e/e2e_support.h"
#include "tests/engine/temp_dir.h"
#include "tests/server/test_support.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ChildProcess;

class TutorialTvEndToEnd : public testing::Test {
protected:
    std::filesystem::path state_file() const { return dir_.path() / "state.json"; }
    void start() { ASSERT_NO_FATAL_FAILURE(e2e::start_server(state_file(), server_, port_)); }
    // The headless client of uid with a tour, or the headless player's one quick match without one.
    std::unique_ptr<ChildProcess> client(const std::string& uid, const std::string& tour) {
        const auto data = dir_.path() / ("client" + uid);
        if (!tour.empty()) return e2e::headless_client(port_, uid, data, tour);
        return std::make_unique<ChildProcess>(
            TD_CLIENT_BIN, std::vector<std::string>{"--headless", "--port", std::to_string(port_), "--uid", uid, "--data-dir",
                                                    data.string(), "--lang", "0", "--seconds",
                                                    std::to_string(e2e::kClientLastStop)});
    }
    void expect_follows(ChildProcess& c, const std::vector<std::string>& lines, std::chrono::seconds limit) {
        const std::string missing = e2e::follow(c, *server_, lines, limit);
        EXPECT_EQ(missing, "") << c.stderr_text() << "\n---- server ----\n" << server_->stderr_text();
    }

    engine_test::TempDir dir_;
    std::unique_ptr<ChildProcess> server_;
    uint16_t port_ = 0;
};

TEST_F(TutorialTvEndToEnd, ANewPlayerIsGuidedThroughHisFirstBattleAndTheSecondChainOnce) {
    constexpr const char* kUid = "6161";
    ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), kUid, "新手", [](server::Account& a) { a.novice_guild = 0; }));
    ASSERT_NO_FATAL_FAILURE(start());
    {
        auto first = client(kUid, "--tutorial-tour");
        expect_follows(*first,
                       {"XSYD: first step", "tutorial tour: new player", "tutorial tour: step 1",
                        "XSYD: report 1", "tutorial tour: step 2", "XSYD: report 2", "XSYD: third step",
                        "tutorial tour: summon 1", "tutorial tour: summon 4", "XSYD: report 3",
                        "tutorial tour: exit", "XSYD: tutorial battle over", "tutorial tour: continue",
                        "XSYD: back in the lobby; the second chain begins",
                        // The hero tab: the obtained hero into the team, then levelled up.
                        "XSYD: step 7", "tutorial tour: step 7", "XSYD: report 6", "XSYD: step 8",
                        "tutorial tour: step 8", "XSYD: step 9", "tutorial tour: step 9", "XSYD: step 10",
                        "tutorial tour: step 10", "XSYD: report 7", "XSYD: step 11", "tutorial tour: step 11",
                        "XSYD: step 12", "tutorial tour: step 12", "XSYD: step 13", "tutorial tour: step 13",
                        "XSYD: report 8", "XSYD: the team hint", "XSYD: step 14", "XSYD: step 15",
                        // The fight tab and a co-op battle, then the chests.
                        "tutorial tour: step 15", "XSYD: step 16", "tutorial tour: step 16", "XSYD: step 17",
                        "tutorial tour: step 17", "XSYD: report 9", "XSYD: step 18", "XSYD: step 19", "XSYD: step 20", "tutorial tour: step 20",
                        "XSYD: the seed chest; tutorial ends", "tutorial tour: tutorial over"},
                       e2e::kQuiet);
    }
    // The stand-in swapped the hero into the team and levelled it up.
    const std::string log = server_->stderr_text();
    EXPECT_NE(log.find("heroes: level-up of "), std::string::npos) << log;
    EXPECT_EQ(log.find(", error 2, level"), std::string::npos) << log;
    auto second = client(kUid, "--tutorial-tour");
    expect_follows(*second, {"XSYD: tutorial done before", "tutorial tour: no tutorial"}, e2e::kQuiet);
    e2e::leave(*second, *server_);
}

TEST_F(TutorialTvEndToEnd, ThePlayerPagesTheTvToABattleOfAnotherLevelAndWatchesItsReplay) {
    constexpr const char* kViewer = "7101";
    constexpr const char* kPlayer = "7102";
    ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), kViewer, "观众", [](server::Account& a) {
        a.novice_guild = 1;
        a.exp = 0;  // arena level 1
    }));
    ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), kPlayer, "选手", [](server::Account& a) {
        a.novice_guild = 1;
        a.exp = 100;  // arena level 3
    }));
    ASSERT_NO_FATAL_FAILURE(start());
    {
        auto player = client(kPlayer, "");
        expect_follows(*player, {"headless player: back in the lobby"}, e2e::kQuiet);
        // The stand-in asks for the battle's replay and keeps it.
        const std::string missing = e2e::follow(*server_, *player, {" kept: "}, e2e::kQuiet);
        EXPECT_EQ(missing, "") << server_->stderr_text();
    }
    auto viewer = client(kViewer, "--tv-tour");
    expect_follows(*viewer,
                   {"tv tour: TV", "tv tour: page 0 '1阶竞技场': 0 battles", "tv tour: right arrow",
                    "ZhiwuTVpage: ", "tv tour: play ", "ZhiwuTVgroup: replay ", "tv tour: watching the replay"},
                   e2e::kQuiet);
    EXPECT_NE(server_->stderr_text().find("replay TV: page 0"), std::string::npos);
}

}  // namespace
