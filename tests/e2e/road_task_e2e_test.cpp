// End to end, progress after a win: a real td-server and two headless td-clients. The host creates a room
// and stays in its battle; the guest joins, leaves, and loses. Back in the lobby the host's progress tour
// claims a trophy-road reward and the versus-win task, replaces a task after an ad, takes the doubled coin
// gift and claims the ad task that the replacement completed; the ad button counts down. A relogin of the
// host shows the road's claim kept by the stand-in. Everything is checked from the logs.
#include <ctime>
#include <string>
#include <vector>

#include "server/Accounts.h"
#include "tests/e2e/end_to_end.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kHost = "7101";
constexpr const char* kGuest = "7102";
// An account made 15 days ago: the growth plan's and both new-player windows have closed.
constexpr const char* kOld = "7103";

class RoadTaskEndToEnd : public e2e::EndToEnd {
protected:
    void SetUp() override {
        // 40 trophies: the win's 30 reach the road's first two reward rows (46 and 63).
        for (const char* uid : {kHost, kGuest})
            ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), uid, std::string("园丁") + uid, [](server::Account& a) {
                a.exp = 40;
                a.novice_guild = 1;
            }));
        ASSERT_NO_FATAL_FAILURE(e2e::seed_player(state_file(), kOld, "老园丁", [](server::Account& a) {
            a.novice_guild = 1;
            a.created = uint64_t(std::time(nullptr)) - 15 * 86400;
        }));
        ASSERT_TRUE(start_server({"--pace", "fast", "--match-wait", "0.5"})) << server_->stderr_text();
    }
};

TEST_F(RoadTaskEndToEnd, AfterAWinTheRoadATaskAGiftAndAnAdTaskAreClaimed) {
    auto host = client(kHost, {"--room", "create", "--stay-in-battle", "--road-task-tour"});
    ASSERT_EQ(follow(*host, {"road-task tour: login: trophies 40, road rows claimed 0", "headless player: create room",
                             "room created: "},
                     180s),
              "")
        << logs(*host);
    const std::string& log = host->stderr_text();
    const size_t at = log.find("room created: ");
    const std::string number = log.substr(at + 14, log.find('\n', at) - at - 14);
    auto guest = client(kGuest, {"--room", number});

    const std::string missing = follow(*host,
                                       {
                                           "settlement: won",
                                           "headless player: back in the lobby",
                                           "road-task tour: after the win: trophies 70, road rewards waiting 2",
                                           "road-task tour: trophy road row 3 claimed",
                                           "road-task tour: task 1 claimed",
                                           "road-task tour: task ",  // replaced
                                           " replaced by ",
                                           "road-task tour: gift 0 taken doubled",
                                           "road-task tour: ad task 5 claimed",
                                           "road-task tour: ad countdown ",
                                           "road-task tour: done",
                                       },
                                       180s);
    EXPECT_EQ(missing, "") << logs(*host) << "\n---- guest ----\n" << guest->stderr_text();
    EXPECT_TRUE(server_logged("road tasks: gift 0 doubled for ", 30s));
    EXPECT_EQ(leave(*host), 0) << host->stderr_text();
    EXPECT_EQ(leave(*guest), 0) << guest->stderr_text();

    // A relogin brings the claimed row back from the state file.
    auto again = client(kHost, {"--road-task-tour", "--stay-in-battle"});
    EXPECT_EQ(follow(*again, {"road-task tour: login: trophies 70, road rows claimed 1"}, 120s), "") << logs(*again);
    EXPECT_EQ(leave(*again), 0) << again->stderr_text();
    EXPECT_FALSE(e2e::sanitizer_report(host->stderr_text()));
}

// The lobby's countdowns run from the windows the answers give: for an old account they close the growth
// plan's and first purchase's buttons and the new-player buttons at once.
TEST_F(RoadTaskEndToEnd, AnOldAccountsWindowsCloseTheirButtons) {
    auto old = client(kOld, {"--stay-in-battle"});
    EXPECT_EQ(follow(*old, {"大于十天", "r_activities: both new-player windows have closed"}, 120s), "") << logs(*old);
    EXPECT_EQ(leave(*old), 0) << old->stderr_text();
}

}  // namespace
