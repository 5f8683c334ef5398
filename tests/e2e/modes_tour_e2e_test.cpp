// End to end: real td-server and td-client processes on loopback. The client's modes tour opens both
// rankings (rows from the stored accounts), the master tournament page, buys the VIP card through a pay
// order, opens the reward table, buys a card pack with master coins, plays a master battle from the page
// with an emote and the bot's answer, and sees its record move; picks five arena heroes, loses an arena
// battle, claims the reward of the run's earlier win and buys the retry; takes an extra co-op try and sweeps; plays a co-op battle with the bot,
// sending a chat line and seeing the bot's, and watches that battle's replay from the co-op ranking,
// where it now ranks behind the seeded pair (short battles: --pace fast). A second run finds the VIP card, the
// master record and the coins spent. Everything is checked from the client's log, in order.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "td_build_paths.h"
#include "server/Accounts.h"
#include "tests/e2e/e2e_support.h"
#include "tests/engine/temp_dir.h"
#include "tests/server/test_support.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ChildProcess;

constexpr const char* kUid = "5656";

class ModesTourEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        const uint64_t today = uint64_t(std::time(nullptr)) / 86400;
        ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), "5657", "高手", [](server::Account& a) {
            a.exp = 900;
            a.modes.coop_rounds = 12;
            a.modes.coop_points = 120;
            a.modes.coop_fight_times = 3;
            a.modes.coop_partner_nick = "搭档";
        }));
        ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), kUid, "巡游客", [today](server::Account& a) {
            a.novice_guild = 1;  // the first-battle tutorial was played
            a.dashicoin = 5000;
            a.diamond = 200;
            a.pvp_rounds_max = 30;
            a.pve_day = today;
            a.pve_day_times = 1;
            // An arena run begun on an earlier day with one win and no picks yet.
            a.modes.ra_wins = 1;
            a.modes.ra_cands = {1, 2, 3};
            a.modes.ra_reset_at = uint64_t(std::time(nullptr)) + 86400;
        }));
        server_ = std::make_unique<ChildProcess>(
            TD_SERVER_BIN, std::vector<std::string>{"--port", "0", "--battle-servers", "1", "--state", state_file().string(),
                                                    "--match-wait", "0.5", "--pace", "fast"});
        const auto line = server_->first_line();
        ASSERT_TRUE(line) << server_->stderr_text();
        port_ = testsupport::port_of(*line);
        ASSERT_NE(port_, 0) << *line;
    }

    std::filesystem::path state_file() const { return dir_.path() / "state.json"; }

    std::unique_ptr<ChildProcess> client(int seconds) {
        return e2e::headless_client(port_, kUid, dir_.path() / "client", seconds, "--modes-tour");
    }

    engine_test::TempDir dir_;
    std::unique_ptr<ChildProcess> server_;
    uint16_t port_ = 0;
};

TEST_F(ModesTourEndToEnd, EveryModeFromItsPagesAndARelogin) {
    {
        auto first = client(280);
        const std::string missing = e2e::follow(*first, *server_,
                                                {
                                                    "modes tour: master coins 5000",
                                                    "modes tour: versus ranking: 2 rows, first 高手",
                                                    "modes tour: co-op ranking: 1 rows, first 高手",
                                                    "modes tour: master page: score 0, rank 0, entries 0/5",
                                                    "PayMgr: pay order ",
                                                    "modes tour: VIP card active, (0/10) entries",
                                                    "modes tour: reward table: 26 rows",
                                                    "modes tour: master shop: card pack bought, coins 5000 -> 4000",
                                                    "modes tour: master battle started",
                                                    "modes tour: own emote 1 shown",
                                                    "modes tour: bot's emote 1 shown",
                                                    "modes tour: master battle over",
                                                    "modes tour: master page after the battle: ",
                                                    "entries 1/10",
                                                    "modes tour: arena: five heroes picked",
                                                    "modes tour: arena battle started",
                                                    "modes tour: arena battle lost",
                                                    "modes tour: arena: retry offered, 1/9 wins, reward tip shown",
                                                    "modes tour: arena: first reward claimed, coins ",
                                                    "modes tour: arena: retry bought, start offered",
                                                    "modes tour: co-op daily: 剩余次数：2",
                                                    "modes tour: co-op daily: extra try, 剩余次数：3",
                                                    "modes tour: co-op daily: swept, 剩余次数：2",
                                                    "modes tour: co-op battle started",
                                                    "modes tour: own chat line shown: 我来守左路",
                                                    "modes tour: bot's chat line: 收到，一起守住！",
                                                    "modes tour: co-op battle over",
                                                    "modes tour: co-op ranking: own pair at rank 2 of 2",
                                                    "modes tour: co-op replay from the ranking playing",
                                                    "modes tour: back in the lobby after the replay",
                                                    "modes tour: done",
                                                },
                                                270s);
        EXPECT_EQ(missing, "") << first->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
        first->signal(SIGKILL);
    }
    auto second = client(10);
    const std::string missing = e2e::follow(*second, *server_,
                                            {"modes tour: master coins 4000", "modes tour: master page: score ",
                                             "entries 1/10"},
                                            40s);
    EXPECT_EQ(missing, "") << second->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
    second->signal(SIGKILL);
}

}  // namespace
