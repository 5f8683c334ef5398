// End to end: real td-server and td-client processes on loopback. The client's shop tour shops by the
// page's taps: a daily slot, the list's refresh and free diamonds after ads, an emote and a coin pack, then
// a diamond pack, a card-pool chest, the month card and the first-purchase pack, each of these four paid
// through a pay order (106) and the headless platform's payment before the goods come; the card's first
// day is claimed at once. A second run logs the same player in and finds what was bought. Everything is
// checked from the client's log, in order.
#include <gtest/gtest.h>

#include <chrono>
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

constexpr const char* kUid = "5454";

class ShopEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), kUid, "商店客", [](server::Account& a) {
            a.novice_guild = 1;  // the first-battle tutorial was played
            a.diamond = 500;
            a.coin = 1000;
        }));
        ASSERT_NO_FATAL_FAILURE(e2e::start_server(state_file(), server_, port_));
    }

    std::filesystem::path state_file() const { return dir_.path() / "state.json"; }

    std::unique_ptr<ChildProcess> client(int seconds) {
        return e2e::headless_client(port_, kUid, dir_.path() / "client", seconds, "--shop-tour");
    }

    engine_test::TempDir dir_;
    std::unique_ptr<ChildProcess> server_;
    uint16_t port_ = 0;
};

TEST_F(ShopEndToEnd, ThePageSellsEverythingAndAReloginKeepsIt) {
    {
        auto first = client(30);
        const std::string missing = e2e::follow(*first, *server_,
                                                {
                                                    "shop tour: diamonds 500, coins 1000, month card 31, claimed today 0, "
                                                    "first pay 0, emotes 0",
                                                    "shop tour: list version ",
                                                    "shop: purchase dialog mode 1 slot 0 hero 0 count 100 price 0",
                                                    "shop tour: slot 0 bought: 1 x100",
                                                    "test bridge: ad watched",
                                                    "shop tour: list refreshed: version ",
                                                    "test bridge: ad watched",
                                                    "shop tour: free diamonds: +10, 4 left",
                                                    "shop: purchase dialog mode 2 emote 5",
                                                    "shop tour: emote 5 bought",
                                                    "shop: purchase dialog mode 4 slot 0",
                                                    "shop tour: coin pack 0: +1000 coins",
                                                    "shop: purchase dialog mode 3 slot 0",
                                                    "PayMgr: a diamond pack",
                                                    "test bridge: pay td.plant.diamond60 amount 600",
                                                    "shop tour: diamond pack 0: +60 diamonds",
                                                    "PayMgr: item type 6",
                                                    "test bridge: pay td.plant.pool1 amount 1800",
                                                    "shop tour: card pool 1: 40 cards",
                                                    "PayMgr: item type 2",
                                                    "test bridge: pay td.plant.monthcard amount 3000",
                                                    "shop tour: month card: day claimed, 29 days left, +100 diamonds",
                                                    "PayMgr: item type 5",
                                                    "test bridge: pay td.plant.firstpack amount 600",
                                                    "shop tour: first-purchase pack: +300 diamonds",
                                                    "shop tour: done",
                                                },
                                                60s);
        EXPECT_EQ(missing, "") << first->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
        e2e::finish(*first, *server_);
    }
    auto second = client(20);
    const std::string missing = e2e::follow(
        *second, *server_,
        {"shop tour: diamonds 750, coins 2100, month card 1, claimed today 1, first pay 1, emotes 1",
         "shop tour: the list's refresh cools down: 0:", "shop tour: the month card is on already",
         "shop tour: the first-purchase pack is bought already", "shop tour: done"},
        30s);
    EXPECT_EQ(missing, "") << second->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
    e2e::finish(*second, *server_);
}

}  // namespace
