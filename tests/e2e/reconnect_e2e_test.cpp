// End to end, sessions that break and come back: a battle session lost mid-battle (closed by the server,
// broken by a bad frame, broken by a pause of the app, stalled and so silent) is reconnected
// and the battle restored where the server has it, and played to its end; a long pause in the lobby logs
// the player in again, a short one changes nothing; a full battle server is replaced by the reselection,
// and with every server full the player is told and the entry is given back; a server gone for good ends
// on the final tip. What the client had stored comes through each of them.
#include "tests/e2e/end_to_end.h"
#include "tests/e2e/reconnect_e2e.h"

namespace {

using namespace std::chrono_literals;

class Reconnect : public e2e::EndToEnd {
protected:
    // The client's data folder, as client() names it.
    std::filesystem::path data_dir(const std::string& uid) const { return dir_.path() / ("client-" + uid); }
};

struct RestoreCase {
    const char* name;
    std::vector<std::string> server_args;
    std::vector<std::string> client_args;
    std::vector<std::string> steps;  // the client's log, in order, from the battle on
    std::string mode;                // the restored battle's type, and the server's result line
};

void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class BattleRestore : public Reconnect, public testing::WithParamInterface<RestoreCase> {};

// The steps of a restore after the battle session broke, up to the restored board.
std::vector<std::string> restored(const std::string& type, const std::string& map) {
    return {"during a live battle", "tips: 恢复战斗中", "reconnected: battle restore requested",
            "battle restore answer: result 2", "battle restore: the battle of type " + type + " runs",
            "battle restored on '" + map + "'"};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_P(BattleRestore, TheBattleGoesOnWhereTheServerHasItToItsResult) {
    const RestoreCase& c = GetParam();
    std::vector<std::string> server_args{"--pace", "fast", "--match-wait", "0.3"};
    server_args.insert(server_args.end(), c.server_args.begin(), c.server_args.end());
    ASSERT_TRUE(start_server(server_args)) << server_->stderr_text();
    const e2e::Keepsakes kept(data_dir("7001"));
    auto player = client("7001", c.client_args);

    EXPECT_EQ(follow(*player, c.steps, e2e::kQuiet), "") << logs(*player);
    // The server gave the battle it runs, not a new one, and the battle's result is that battle's.
    EXPECT_TRUE(server_logged("match: battle of 10001 restored at ", e2e::kQuiet)) << server_->stderr_text();
    EXPECT_TRUE(server_logged("match: result for 10001: mode " + c.mode, e2e::kQuiet)) << server_->stderr_text();
    EXPECT_EQ(leave(*player), 0) << player->stderr_text();
    const std::string& log = player->stderr_text();
    EXPECT_EQ(e2e::count(log, "battle starts: "), 1u) << log;
    // One break, one error callback, one reconnect, one restore.
    EXPECT_EQ(e2e::count(log, "td-client: session error: "), 1u) << log;
    EXPECT_EQ(e2e::count(log, "reconnect battle session"), 1u) << log;
    EXPECT_EQ(e2e::count(log, "reconnect logic session"), 0u) << log;
    EXPECT_EQ(e2e::count(log, "reconnected: battle restore requested"), 1u) << log;
    EXPECT_EQ(e2e::count(log, "网络连接失败,重连中"), 0u) << log;
    EXPECT_FALSE(e2e::sanitizer_report(log)) << log;
    kept.expect_kept(true);
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, BattleRestore,
    testing::Values(
        // The master tournament plays to the end of its time, summons going on after the restore.
        RestoreCase{"ClosedByTheServer",
                    {"--fault", "battle:close"},
                    {"--play", "master"},
                    std::vector<std::string>{"headless player: in battle", "td-client: session error: err_recv (battle "} +
                        restored("3", "gpvp_colosseum") +
                        std::vector<std::string>{"headless player: summon", "master settlement: ", "headless player: OK",
                                                 "headless player: back in the lobby"},
                    "3"},
        RestoreCase{"PausedInTheBattle",
                    {},
                    {"--play", "master", "--pause", "battle:2"},
                    std::vector<std::string>{"headless player: in battle", "headless player: pause 2 s in the battle",
                                             "pause: the battle session is broken"} +
                        restored("3", "gpvp_colosseum") +
                        std::vector<std::string>{"headless player: summon", "master settlement: ",
                                                 "headless player: back in the lobby"},
                    "3"},
        // A session that takes bytes and answers nothing falls silent; the client takes it as broken, and
        // the battle comes back on a new connection.
        RestoreCase{"Stalled",
                    {"--fault", "battle:stall"},
                    {"--play", "master"},
                    std::vector<std::string>{"headless player: in battle", "battle session silent for "} +
                        restored("3", "gpvp_colosseum") +
                        std::vector<std::string>{"headless player: summon", "master settlement: ",
                                                 "headless player: back in the lobby"},
                    "3"},
        // A versus battle: the player plays on after the restore, leaves, and the result is the loss.
        RestoreCase{"ABadFrameInAVersusBattle",
                    {"--fault", "battle:id5000"},
                    {},
                    std::vector<std::string>{"headless player: in battle", "ufo msgid",
                                             "td-client: session error: err_msgid (battle "} +
                        restored("0", "pvp_meadow") +
                        std::vector<std::string>{"headless player: exit", "settlement: lost",
                                                 "headless player: continue", "headless player: back in the lobby"},
                    "0, fail 1"}),
    [](const testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

struct LobbyPauseCase {
    const char* name;
    const char* seconds;
    bool relogin;
};

void PrintTo(const LobbyPauseCase& c, std::ostream* os) { *os << c.name; }

class LobbyPause : public Reconnect, public testing::WithParamInterface<LobbyPauseCase> {};

TEST_P(LobbyPause, ALongOneLogsInAgainAShortOneChangesNothing) {
    const LobbyPauseCase& c = GetParam();
    ASSERT_TRUE(start_server({"--pace", "fast", "--match-wait", "0.3"})) << server_->stderr_text();
    const e2e::Keepsakes kept(data_dir("7101"));
    auto player = client("7101", {"--pause", std::string("lobby:") + c.seconds});

    std::vector<std::string> steps{"loginCmpt == true", std::string("headless player: pause ") + c.seconds + " s in the lobby",
                                   std::string("app resumed after ") + c.seconds};
    if (c.relogin) {
        steps = steps + std::vector<std::string>{"pause: the battle and logic sessions are broken", "reconnect logic session",
                                                 "lobby cleaned", "rec login res", "headless player: logged in again"};
    }
    // Whatever the pause did, the player goes on playing.
    steps = steps + std::vector<std::string>{"headless player: quick match", "headless player: in battle", "settlement: ",
                                             "headless player: back in the lobby"};
    EXPECT_EQ(follow(*player, steps, e2e::kQuiet), "") << logs(*player);
    EXPECT_EQ(leave(*player), 0) << player->stderr_text();
    const std::string& log = player->stderr_text();
    const size_t breaks = c.relogin ? 1 : 0;
    EXPECT_EQ(e2e::count(log, "reconnect logic session"), breaks) << log;
    EXPECT_EQ(e2e::count(log, "reconnect battle session"), breaks) << log;
    EXPECT_EQ(e2e::count(log, "td-client: session error: "), 2 * breaks) << log;
    EXPECT_EQ(e2e::count(log, "lobby cleaned"), breaks) << log;
    EXPECT_EQ(e2e::count(log, "reconnected: battle restore requested"), 0u) << log;
    EXPECT_FALSE(e2e::sanitizer_report(log)) << log;
    kept.expect_kept(true);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LobbyPause,
                         testing::Values(LobbyPauseCase{"FiveMinutes", "300", true},
                                         LobbyPauseCase{"JustUnderFiveMinutes", "299", false}),
                         [](const testing::TestParamInfo<LobbyPauseCase>& info) { return std::string(info.param.name); });

TEST_F(Reconnect, AFullBattleServerIsReplacedByTheReselection) {
    ASSERT_TRUE(start_server({"--pace", "fast", "--match-wait", "0.3", "--battle-servers", "2", "--full-battle-server", "1"}))
        << server_->stderr_text();
    auto player = client("7201");
    EXPECT_EQ(follow(*player,
                     {"battle entry: type 0 on battle server 1", "battle entry answer: result 8",
                      "battle server reselection: asking 2 battle servers",
                      "battle server reselection: battle server 2 has room", "battle entry again on battle server 2",
                      "battle entry answer: result 0", "battle starts: mode 0 against ", "headless player: in battle",
                      "settlement: lost", "headless player: back in the lobby"},
                     e2e::kQuiet),
              "")
        << logs(*player);
    EXPECT_EQ(leave(*player), 0) << player->stderr_text();
    const std::string& log = player->stderr_text();
    EXPECT_EQ(e2e::count(log, "battle entry answer: result 8"), 1u) << log;
    EXPECT_EQ(e2e::count(log, "td-client: session error: "), 0u) << log;
    // The battle server the entry ended on is the one stored for the next start.
    EXPECT_EQ(engine::Prefs(data_dir("7201") / "prefs.json").get_int("CurrentBattleSeversID"), 2);
}

TEST_F(Reconnect, WithEveryBattleServerFullThePlayerIsToldAndTheEntryGivenBack) {
    ASSERT_TRUE(start_server({"--pace", "fast", "--match-wait", "0.3", "--battle-servers", "2", "--full-battle-server", "1",
                              "--full-battle-server", "2"}))
        << server_->stderr_text();
    auto player = client("7301");
    EXPECT_EQ(follow(*player,
                     {"battle entry answer: result 8", "battle server reselection: asking 2 battle servers",
                      "battle server reselection: no battle server has room", "toast: 战斗服务器繁忙，请稍后再试"},
                     e2e::kQuiet),
              "")
        << logs(*player);
    linger(*player, 1s);
    EXPECT_EQ(leave(*player), 0) << player->stderr_text();
    const std::string& log = player->stderr_text();
    EXPECT_EQ(e2e::count(log, "battle entry answer: result 8"), 1u) << log;
    EXPECT_EQ(e2e::count(log, "toast: 战斗服务器繁忙，请稍后再试"), 1u) << log;
    EXPECT_EQ(e2e::count(log, "battle starts: "), 0u) << log;
}

// A server that is gone for good: both sessions break, their reconnects fail three times each and end
// on the final tip with the quit tip; what the client stored (the battle's history and replay with it)
// is on disk by then, so a player who kills the app there loses nothing.
TEST_F(Reconnect, AServerGoneForGoodEndsOnTheFinalTipWithNothingLost) {
    ASSERT_TRUE(start_server({"--pace", "fast", "--match-wait", "0.3"})) << server_->stderr_text();
    const e2e::Keepsakes kept(data_dir("7401"));
    auto player = client("7401");
    ASSERT_EQ(follow(*player, {"settlement: lost", "headless player: back in the lobby"}, e2e::kQuiet), "") << logs(*player);
    server_->signal(SIGKILL);
    EXPECT_EQ(follow(*player, {"reconnect logic session", "tips: 网络连接失败,重连中", "tips: 服务器连接失败",
                               "login quit tip shown"},
                     e2e::kQuiet),
              "")
        << player->stderr_text();
    player->signal(SIGKILL);
    EXPECT_EQ(finish(*player), -1);
    const std::string& log = player->stderr_text();
    EXPECT_EQ(e2e::count(log, "reconnect logic session"), 1u) << log;
    EXPECT_EQ(e2e::count(log, "reconnect battle session"), 1u) << log;
    EXPECT_EQ(e2e::count(log, "lobby cleaned"), 0u) << log;
    kept.expect_kept(true);
}

}  // namespace
