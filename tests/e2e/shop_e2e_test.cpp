// End to end: real td-server and td-client processes on loopback. The client's shop tour buys a diamond
// pack and the month card: each request brings a pay order (106), which the purchase flow hands to the
// headless platform's payment, and then the goods; the tour claims the card's first day. A second run
// logs the same player in and finds the diamonds and the claimed card. Everything is checked from the
// client's log, in order.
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
            a.diamond = 200;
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

TEST_F(ShopEndToEnd, PurchasesPaidThroughPayOrdersSurviveARelogin) {
    {
        auto first = client(12);
        const std::string missing = e2e::follow(*first, *server_,
                                                {
                                                    "shop tour: diamonds 200, month card 31, claimed today 0",
                                                    "PayMgr: pay order ",
                                                    "PayMgr: a diamond pack",
                                                    "test bridge: pay td.plant.diamond60 amount 600",
                                                    "shop tour: diamond pack 1: +60 diamonds",
                                                    "test bridge: payment success",
                                                    "PayMgr: item type 2",
                                                    "test bridge: pay td.plant.monthcard amount 3000",
                                                    "shop tour: month card bought (co-op 0/15)",
                                                    "shop tour: month card day 1: +100 diamonds",
                                                    "shop tour: done",
                                                },
                                                25s);
        EXPECT_EQ(missing, "") << first->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
        e2e::finish(*first, *server_);
    }
    auto second = client(6);
    const std::string missing =
        e2e::follow(*second, *server_, {"shop tour: diamonds 360, month card 1, claimed today 1"}, 20s);
    EXPECT_EQ(missing, "") << second->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
    e2e::finish(*second, *server_);
}

}  // namespace
