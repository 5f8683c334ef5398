// End to end: real td-server and td-client processes on loopback. The client's progress tour signs in on
// the second day (and is asked for a rating on closing), claims an achievement, reads and claims the
// welcome mail, redeems a code, draws on the wheel (its first prize a chest, opened by the chest system)
// and claims a growth-plan task. A second run logs the same player in and finds the two days signed.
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

constexpr const char* kUid = "7373";

class ProgressEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        const uint32_t yesterday = uint32_t(std::time(nullptr) / 86400 - 1) & 0xFFFFu;
        ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), kUid, "园丁客", [yesterday](server::Account& a) {
            a.novice_guild = 1;         // the first-battle tutorial was played
            a.fight_win_times = 10;     // the first stage of the first achievement
            a.progress.daysign_datas = 1 | (yesterday << 8);  // day 1 signed yesterday
            a.created -= 3600;          // the plan's first day has begun
        }));
        ASSERT_NO_FATAL_FAILURE(e2e::start_server(state_file(), server_, port_));
    }

    std::filesystem::path state_file() const { return dir_.path() / "state.json"; }

    std::unique_ptr<ChildProcess> client(int seconds) {
        return e2e::headless_client(port_, kUid, dir_.path() / "client", seconds, "--progress-tour");
    }

    engine_test::TempDir dir_;
    std::unique_ptr<ChildProcess> server_;
    uint16_t port_ = 0;
};

TEST_F(ProgressEndToEnd, TheDaysRewardsAreTakenByTapsAndKept) {
    {
        auto first = client(30);
        const std::string missing = e2e::follow(*first, *server_,
                                                {
                                                    "progress tour: signed 1 days, coins 1000, diamonds 200",
                                                    "progress tour: signed day 2",
                                                    "progress tour: rate-us prompt",
                                                    "progress tour: achievement 1 stage 1",
                                                    "progress tour: mail: 3 items",
                                                    "progress tour: code PLANT2026: 3 rewards",
                                                    "progress tour: wheel prize 20 (type 8)",
                                                    "progress tour: wheel chest: +",
                                                    "progress tour: growth-plan task ",
                                                    "progress tour: done",
                                                },
                                                40s);
        EXPECT_EQ(missing, "") << first->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
        e2e::finish(*first, *server_);
    }
    auto second = client(6);
    const std::string missing = e2e::follow(*second, *server_, {"progress tour: signed 2 days"}, 20s);
    EXPECT_EQ(missing, "") << second->stderr_text() << "\n---- server ----\n" << server_->stderr_text();
    e2e::finish(*second, *server_);
}

}  // namespace
