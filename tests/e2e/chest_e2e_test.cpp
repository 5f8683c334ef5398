// End to end: real td-server and td-client processes on loopback. The client's chest tour unlocks the
// wooden chest in lobby slot 0 from its dialog, speeds it up three times for diamonds until it is ready,
// opens it and reveals it tap by tap, the chest's effect playing over each item and stopped at the
// close; then it opens the seed chest from the lobby and reveals it all at once. A second run logs the
// same player in and finds the slot empty and the diamonds spent. Everything is checked from the client's
// log, in order.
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

constexpr const char* kUid = "6464";

class ChestEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), kUid, "开箱客", [](server::Account& a) {
            a.novice_guild = 1;  // the first-battle tutorial was played
            a.diamond = 200;
            a.pve_points = 45;
            a.tboxs[0] = {1, 0};  // a wooden chest, three hours, not started
        }));
        ASSERT_NO_FATAL_FAILURE(e2e::start_server(state_file(), server_, port_));
    }

    std::filesystem::path state_file() const { return dir_.path() / "state.json"; }

    std::unique_ptr<ChildProcess> client() {
        return e2e::headless_client(port_, kUid, dir_.path() / "client", "--chest-tour");
    }

    engine_test::TempDir dir_;
    std::unique_ptr<ChildProcess> server_;
    uint16_t port_ = 0;
};

TEST_F(ChestEndToEnd, ASlotChestIsUnlockedSpedUpAndOpenedThenTheSeedChestAllAtOnce) {
    {
        auto first = client();
        const std::string missing = e2e::follow(*first, *server_,
                                                {
                                                    "chest tour: slot 0 holds chest 1 (locked), diamonds 200, points 45",
                                                    "chest tour: dialog of chest 1: start 3小时",
                                                    "chest tour: unlocking: 2小时59分钟 left",
                                                    "chest tour: sped up: diamonds 140, 1小时59分钟 left",
                                                    "chest tour: sped up: diamonds 80, 0小时59分钟 left",
                                                    "chest tour: sped up: diamonds 20",
                                                    "chest tour: the chest is ready",
                                                    // Three qualities of cards, the coins and a key.
                                                    "chest tour: reveal of 5 items",
                                                    "chest tour: item 1: X10 (4 to come)",
                                                    "chest tour: effect over item 1",
                                                    "chest tour: item 2: X2 (3 to come)",
                                                    "chest tour: effect over item 2",
                                                    "chest tour: item 3: X1 (2 to come)",
                                                    "chest tour: effect over item 3",
                                                    "chest tour: item 4: X40 (1 to come)",
                                                    "chest tour: effect over item 4",
                                                    "chest tour: item 5: X1 (0 to come)",
                                                    "chest tour: effect over item 5",
                                                    "chest tour: summary of 5 items",
                                                    "chest tour: reveal closed, effect stopped",
                                                    "chest tour: dialog of chest 5: open",
                                                    "chest tour: reveal of ",
                                                    "chest tour: open all",
                                                    "chest tour: summary of ",
                                                    "chest tour: reveal closed, effect stopped",
                                                    "chest tour: done",
                                                },
                                                e2e::kQuiet);
        EXPECT_EQ(missing, "") << first->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
        e2e::leave(*first, *server_);
    }
    auto second = client();
    const std::string missing =
        e2e::follow(*second, *server_, {"chest tour: slot 0 holds chest 0 (empty), diamonds 21, points 5"}, e2e::kQuiet);
    EXPECT_EQ(missing, "") << second->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
    e2e::leave(*second, *server_);
}

}  // namespace
