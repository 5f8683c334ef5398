// End to end: real td-server and td-client processes on loopback. The client's hero tour opens the hero
// collection from the tab bar, puts an owned hero into the team in place of a member (with the swap), opens
// the first member's detail and levels it up; a second run logs the same player in and finds the changed
// team and the new level. Everything is checked from the client's log, in order.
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

constexpr const char* kUid = "4343";

class HeroEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        // The player owns hero 5 outside the team, and hero 1 has the cards for its next level.
        ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), kUid, "英雄迷", [](server::Account& a) {
            a.novice_guild = 1;  // the first-battle tutorial was played
            a.coin = 1000;
            a.heros = {{1, 1, 10}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {7, 3, 0}, {5, 1, 0}};
            a.teams[0] = {1, 2, 3, 4, 7};
        }));

        ASSERT_NO_FATAL_FAILURE(e2e::start_server(state_file(), server_, port_));
    }

    std::filesystem::path state_file() const { return dir_.path() / "state.json"; }

    std::unique_ptr<ChildProcess> client() {
        return e2e::headless_client(port_, kUid, dir_.path() / "client", "--hero-tour");
    }

    std::string follow(ChildProcess& c, const std::vector<std::string>& steps, std::chrono::seconds limit) {
        return e2e::follow(c, *server_, steps, limit);
    }
    void leave(ChildProcess& c) { e2e::leave(c, *server_); }

    engine_test::TempDir dir_;
    std::unique_ptr<ChildProcess> server_;
    uint16_t port_ = 0;
};

TEST_F(HeroEndToEnd, ATeamChangeAndALevelUpSurviveARelogin) {
    {
        auto first = client();
        const std::string missing = follow(*first,
                                           {
                                               "loginCmpt == true",
                                               "hero tour: team 1 2 3 4 7; hero 1 at level 1",
                                               "hero tour: hero tab",
                                               "hero tour: use 5 in place of 2",
                                               "hero tour: swap animation",
                                               "hero tour: team 1 3 4 7 5",
                                               "hero tour: detail of 1 at level 1",
                                               // Level 2 of a common hero costs 2 cards and 5 coins.
                                               "hero tour: level-up to 2, card shows 'Lv.2', coins 995",
                                               "hero tour: done",
                                           },
                                           e2e::kQuiet);
        EXPECT_EQ(missing, "") << first->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
        leave(*first);
    }
    auto second = client();
    const std::string missing =
        follow(*second, {"loginCmpt == true", "hero tour: team 1 3 4 7 5; hero 1 at level 2"}, e2e::kQuiet);
    EXPECT_EQ(missing, "") << second->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
    leave(*second);
}

}  // namespace
