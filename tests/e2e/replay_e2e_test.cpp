// End to end, the road after a battle: a real td-server and headless td-clients with --review. A versus
// battle in a room (the host stays, the guest leaves and loses) leaves its replay file and a history row;
// the host replays it from the history to the same final board (the digest logged at the live result and
// at the replayed one), the stand-in fetches the replay from the host's client and keeps it, and the
// chest the host won unlocks (--chest-unlock) and opens. Co-op and master battles show their settlements
// from the stand-in's results and replay to the same board too (a master win brings a chest, co-op none).
// Everything is checked from the logs.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/end_to_end.h"

namespace {

using namespace std::chrono_literals;

// The rest of the line after the first `marker` at or after `from` in `log`; empty when absent.
std::string after(const std::string& log, const std::string& marker, size_t from = 0) {
    const size_t at = log.find(marker, from);
    if (at == std::string::npos) return {};
    const size_t begin = at + marker.size();
    return log.substr(begin, log.find('\n', begin) - begin);
}

constexpr const char* kLive = "headless player: board at the result: ";
constexpr const char* kReplayed = "headless player: board at the replayed result: ";

class ReplayEndToEnd : public e2e::EndToEnd {
protected:
    void SetUp() override {
        ASSERT_TRUE(start_server({"--pace", "fast", "--match-wait", "0.5", "--chest-unlock", "4"})) << server_->stderr_text();
    }

    // The live and the replayed board are the same, and a real board.
    void expect_same_board(e2e::ChildProcess& c) {
        const std::string& log = c.stderr_text();
        const std::string live = after(log, kLive), replayed = after(log, kReplayed);
        EXPECT_NE(live, "");
        EXPECT_NE(live, "no board");
        // The heroes, their stars and the hearts; the monsters' hit points and the SP at the result
        // depend on which projectiles were still in flight, which two processes' frame clocks decide.
        const auto settled = [](const std::string& digest) { return digest.substr(0, digest.find("; ")); };
        EXPECT_EQ(settled(live), settled(replayed)) << log;
    }
};

TEST_F(ReplayEndToEnd, AVersusBattleIsReplayedFromTheHistoryAndTheChestItWonOpens) {
    auto host = client("6101", {"--room", "create", "--stay-in-battle", "--review"});
    ASSERT_EQ(follow(*host, {"headless player: create room", "room created: "}, 180s), "") << logs(*host);
    const std::string number = after(host->stderr_text(), "room created: ");
    ASSERT_FALSE(number.empty());
    auto guest = client("6102", {"--room", number});

    const std::string missing = follow(*host,
                                       {
                                           "battle starts: mode 0 against ",
                                           "headless player: in battle",
                                           kLive,                              // the board at the result
                                           "BattleReview: replay saved as ",  // the replay file
                                           "settlement: won",
                                           "settlement: chest ",               // a chest won
                                           "headless player: back in the lobby",
                                           "headless player: menu",
                                           "headless player: battle history",
                                           "headless player: history lists 1 battles, the newest '",
                                           "headless player: replay '",
                                           "headless player: watching the replay",
                                           kReplayed,
                                           "settlement: won",                  // the replay's settlement
                                           "headless player: back in the lobby",
                                           "headless player: chest in slot ",
                                           "headless player: open the chest in slot ",
                                           "chest reveal: ",
                                           "headless player: chest revealed",
                                           "headless player: review done",
                                       },
                                       100s);
    EXPECT_EQ(missing, "") << logs(*host);
    expect_same_board(*host);

    // The history's newest row names the replay file the battle left.
    const std::string& log = host->stderr_text();
    const std::string saved = after(log, "BattleReview: replay saved as ");
    const std::string listed = after(log, "headless player: history lists 1 battles, the newest '");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(listed, saved + "'");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_.path() / "client-6101" / "b_review" / saved)) << saved;

    // The stand-in fetched the replay from the host's client after the battle and kept it; the chest
    // opened from the slot.
    const std::string name = saved.substr(0, saved.size() - std::string(".brv").size());
    EXPECT_TRUE(server_logged("replay " + name + " kept: ", 60s)) << server_->stderr_text();
    EXPECT_TRUE(server_logged("(from 1, slot ", 60s)) << server_->stderr_text();
    EXPECT_EQ(leave(*host), 0) << host->stderr_text();
    EXPECT_EQ(leave(*guest), 0) << guest->stderr_text();
    EXPECT_FALSE(e2e::sanitizer_report(host->stderr_text()));
}

struct ModeCase {
    const char* name;
    std::vector<std::string> args;
    std::string settlement;  // the settlement's log line, live and replayed
    std::string last;        // the review's last line: no chest in either mode
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class EveryOtherMode : public ReplayEndToEnd, public testing::WithParamInterface<ModeCase> {};

TEST_P(EveryOtherMode, ShowsItsSettlementAndReplaysToTheSameBoard) {
    const ModeCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back("--review");
    auto player = client("6201", args);
    const std::string missing = follow(*player,
                                       {"headless player: in battle", kLive, c.settlement, "headless player: back in the lobby",
                                        "headless player: history lists 1 battles, the newest '", "headless player: replay '",
                                        "headless player: watching the replay", kReplayed, c.settlement,
                                        "headless player: back in the lobby", c.last},
                                       100s);
    EXPECT_EQ(missing, "") << logs(*player);
    expect_same_board(*player);
    EXPECT_EQ(leave(*player), 0) << player->stderr_text();
    EXPECT_FALSE(e2e::sanitizer_report(player->stderr_text()));
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryOtherMode,
                         testing::Values(ModeCase{"coop", {"--play", "coop"}, "co-op settlement: round ", "headless player: no chest"},
                                         // A master battle pays the tournament only: no chest, no trophies.
                                         ModeCase{"master", {"--play", "master"}, "master settlement: ",
                                                  "headless player: no chest"}),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

}  // namespace
