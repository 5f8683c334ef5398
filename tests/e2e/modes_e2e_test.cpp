// End to end, every mode the lobby enters: a versus quick match against the bot, co-op with a bot partner,
// the master tournament, a room created by one client and joined by another, and a restore after the
// client was killed inside its battle. Short battles (--pace fast), a short match wait.
#include <csignal>

#include "tests/e2e/end_to_end.h"

namespace {

using namespace std::chrono_literals;

class ModesEndToEnd : public e2e::EndToEnd {
protected:
    void SetUp() override { ASSERT_TRUE(start_server({"--pace", "fast", "--match-wait", "0.5"})) << server_->stderr_text(); }
};

struct ModeCase {
    const char* name;
    std::vector<std::string> args;   // the client's game
    std::vector<std::string> steps;  // its log, in order, from the entry to the lobby again
    std::string result;              // the server's result line
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class EveryMode : public ModesEndToEnd, public testing::WithParamInterface<ModeCase> {};

TEST_P(EveryMode, FromTheEntryToTheSettlementAndBack) {
    const ModeCase& c = GetParam();
    auto player = client("5101", c.args);
    const std::string missing = follow(*player, c.steps, e2e::kQuiet);
    EXPECT_EQ(missing, "") << logs(*player);
    EXPECT_TRUE(server_logged(c.result, e2e::kQuiet)) << server_->stderr_text();
    EXPECT_EQ(leave(*player), 0) << player->stderr_text();
    EXPECT_FALSE(e2e::sanitizer_report(player->stderr_text()));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EveryMode,
    testing::Values(
        ModeCase{"versus",
                 {"--play", "versus"},
                 {"headless player: fight button", "headless player: quick match", "battle entry answer: result 2",
                  "battle entry answer: result 0", "battle starts: mode 0 against ", "headless player: in battle",
                  "headless player: summon", "headless player: exit", "settlement: lost",
                  "headless player: continue", "headless player: back in the lobby"},
                 "match: result for 10001: mode 0, fail 1"},
        ModeCase{"coop",
                 {"--play", "coop"},
                 {"headless player: co-op button", "headless player: quick match", "battle starts: mode 1 against ",
                  "headless player: in battle", "co-op settlement: round ", "headless player: OK",
                  "headless player: back in the lobby"},
                 "match: result for 10001: mode 1, fail 0"},
        ModeCase{"master",
                 {"--play", "master"},
                 {"headless player: master button", "headless player: master entry", "battle starts: mode 3 against ",
                  "headless player: in battle", "headless player: OK", "headless player: back in the lobby"},
                 "match: result for 10001: mode 3"}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(ModesEndToEnd, ARoomCreatedByOneClientAndJoinedByTheOther) {
    auto host = client("5201", {"--room", "create"});
    ASSERT_EQ(follow(*host, {"headless player: with a friend", "headless player: create room", "room created: "}, e2e::kQuiet), "")
        << logs(*host);
    // The number as the host shows it.
    const std::string& log = host->stderr_text();
    const size_t at = log.find("room created: ") + std::string("room created: ").size();
    const std::string number = log.substr(at, log.find('\n', at) - at);
    ASSERT_FALSE(number.empty());
    auto guest = client("5202", {"--room", number});
    EXPECT_EQ(follow(*guest, {"headless player: join a room", "headless player: join room " + number,
                              "battle starts: mode 0 against ", "headless player: in battle"},
                     e2e::kQuiet),
              "")
        << logs(*guest);
    EXPECT_EQ(follow(*host, {"battle starts: mode 0 against ", "headless player: in battle"}, e2e::kQuiet), "") << logs(*host);
    // One of them leaves first and loses; the other wins.
    EXPECT_EQ(follow(*host, {"settlement: ", "headless player: back in the lobby"}, e2e::kQuiet), "") << logs(*host);
    EXPECT_EQ(follow(*guest, {"settlement: ", "headless player: back in the lobby"}, e2e::kQuiet), "") << logs(*guest);
    const std::string& server_log = server_->stderr_text();
    EXPECT_NE(server_log.find("fail 0"), std::string::npos) << server_log;
    EXPECT_NE(server_log.find("fail 1"), std::string::npos) << server_log;
    EXPECT_EQ(leave(*host), 0);
    EXPECT_EQ(leave(*guest), 0);
}

TEST_F(ModesEndToEnd, AClientKilledInItsBattleRestoresItOnItsNextStart) {
    {
        auto first = client("5301", {"--stay-in-battle"});
        ASSERT_EQ(follow(*first, {"headless player: quick match", "headless player: in battle", "headless player: summon"}, e2e::kQuiet), "")
            << logs(*first);
        first->signal(SIGKILL);  // the battle session dies with it, "fighting" stays set
        EXPECT_EQ(finish(*first), -1);
    }
    auto second = client("5301", {"--stay-in-battle"});
    EXPECT_EQ(follow(*second,
                     {"loginCmpt == true", "restore the battle of mode 0 on battle server 1", "battle restore answer: result 2",
                      "battle restore: the battle of type 0 runs", "battle restored on ", "headless player: in battle"},
                     e2e::kQuiet),
              "")
        << logs(*second);
    EXPECT_EQ(leave(*second), 0);
}

}  // namespace
