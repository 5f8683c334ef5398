// End to end: real td-server and td-client processes on loopback. The client's paid tour buys a cell on
// each row of both purchase pages (each through a pay order and the headless payment; a chest reward is
// revealed before the rest of its popup), is refused a second cell the same day, claims a top chest and a
// self-select box with a chosen hero, claims the first purchase's day-1 gift, claims a row and a box on
// the cumulative page and finds the second week's cumulative page closed for the new account. A second
// run logs the same player in and finds the bought cells. An account made eight days ago, which bought the
// new-player page's first cells in its first week, finds that page closed and the second week's recharge
// page open in the lobby: it claims a row and a box there, and a relogin finds them claimed. Everything is
// checked from the client's log, in order.
#include <gtest/gtest.h>

#include <chrono>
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

constexpr const char* kUid = "5460";
constexpr const char* kSecondWeek = "5461";
constexpr uint64_t kDay = 86400;

class PaidEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), kUid, "特惠客", [](server::Account& a) {
            a.novice_guild = 1;  // the first-battle tutorial was played
        }));
        // Eight days old: in its first week it bought the first cell of each row of the new-player page
        // (12 + 30 paid, and so the first purchase's tier 1 began then).
        ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), kSecondWeek, "老特惠客", [](server::Account& a) {
            a.novice_guild = 1;
            a.created = uint64_t(std::time(nullptr)) - 8 * kDay;
            a.paid.paid = 4200;
            a.paid.tier1_start = a.created + 3600;
            a.paid.activities[1].index = 1u | (1u << 16);
            a.paid.activities[1].last_day = {a.paid.tier1_start / kDay, a.paid.tier1_start / kDay};
        }));
        ASSERT_NO_FATAL_FAILURE(e2e::start_server(state_file(), server_, port_));
    }

    std::filesystem::path state_file() const { return dir_.path() / "state.json"; }

    std::unique_ptr<ChildProcess> client(const char* uid = kUid) {
        return e2e::headless_client(port_, uid, dir_.path() / (std::string("client") + uid), "--paid-tour");
    }

    engine_test::TempDir dir_;
    std::unique_ptr<ChildProcess> server_;
    uint16_t port_ = 0;
};

TEST_F(PaidEndToEnd, CellsGiftsChestsAndRowsSurviveARelogin) {
    std::vector<std::string> lines = {"paid tour: cells standing 00000/00000, new-player 00000/00000",
                                      "paid tour: new cumulative at login: claimed rows 0, boxes 0000"};
    for (const char* page : {"standing", "new-player"}) {
        const std::string p = page;
        for (const std::string& l : std::vector<std::string>{"PayMgr: item type " + std::string(p == "standing" ? "7" : "8"), "test bridge: pay td.plant.select amount 1200",
              "paid tour: " + p + ": bought row 1 cell 1", "test bridge: pay td.plant.superselect amount 3000",
              "chest reveal: 300 coins", "paid tour: " + p + ": bought row 2 cell 1", "paid tour: " + p + ": chest revealed",
              "paid tour: " + p + ": deferred popup", "paid tour: " + p + ": refused: 今日已购买",
              "paid tour: " + p + ": top chest 1 with hero ", "paid tour: " + p + ": box 1 with hero "})
            lines.push_back(l);
        if (p == "standing") lines.push_back("paid tour: first purchase: day 1 gift");
    }
    for (const char* what : {": row claimed", ": box 1 with hero "}) lines.push_back(std::string("paid tour: cumulative") + what);
    // A new account: the second week's recharge page is not open yet (its claims are tested on the page).
    lines.push_back("paid tour: new cumulative: closed outside the second week");
    lines.push_back("paid tour: done");
    {
        auto first = client();
        const std::string missing = e2e::follow(*first, *server_, lines, e2e::kQuiet);
        EXPECT_EQ(missing, "") << first->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
        e2e::leave(*first, *server_);
    }
    auto second = client();
    const std::string missing =
        e2e::follow(*second, *server_, {"paid tour: cells standing 10000/10000, new-player 10000/10000"}, e2e::kQuiet);
    EXPECT_EQ(missing, "") << second->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
    e2e::leave(*second, *server_);
}

TEST_F(PaidEndToEnd, InTheSecondWeekARowAndABoxOfItsRechargePageAreClaimedAndKept) {
    const std::vector<std::string> lines = {
        "paid tour: cells standing 00000/00000, new-player 10000/10000",
        "paid tour: new cumulative at login: claimed rows 0, boxes 0000",
        // 42 more on the standing page: 84 in all, past the first box's 68.
        "paid tour: standing: bought row 1 cell 1",
        "paid tour: standing: bought row 2 cell 1",
        "paid tour: first purchase: day 1 gift",
        "paid tour: new-player: closed after the first week",
        "paid tour: cumulative: row claimed",
        "paid tour: cumulative: box 1 with hero ",
        // Opened from the lobby's second-week entry.
        "paid tour: new cumulative: row claimed",
        "paid tour: new cumulative: box 1 with hero ",
        "paid tour: done",
    };
    {
        auto first = client(kSecondWeek);
        const std::string missing = e2e::follow(*first, *server_, lines, e2e::kQuiet);
        EXPECT_EQ(missing, "") << first->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
        EXPECT_EQ(first->stderr_text().find("closed outside the second week"), std::string::npos);
        e2e::leave(*first, *server_);
    }
    auto second = client(kSecondWeek);
    const std::string missing =
        e2e::follow(*second, *server_, {"paid tour: new cumulative at login: claimed rows 1, boxes 1000"}, e2e::kQuiet);
    EXPECT_EQ(missing, "") << second->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
    e2e::leave(*second, *server_);
}

}  // namespace
