// End to end, the fault table: each fault of the server's plan at each step, once, against the client
// playing a quick match. A session that the fault breaks (closed, or a frame the client refuses: id 5000,
// an oversized body) is reconnected once: the logic session then logs in again after the lobby was
// cleaned, a live battle's session asks for the restore and the battle goes on to its settlement, a
// battle session after the settlement just comes back. A fault that breaks nothing (a stalled session, a
// dropped or truncated answer, a frame whose count lies) costs what it carried: an answer that does not
// come leaves its waiter waiting, exactly as before. In every case the client stays up, each break calls
// its error callback once, and what the client had stored is still there when it leaves.
#include "server/Faults.h"
#include "tests/e2e/end_to_end.h"
#include "tests/e2e/reconnect_e2e.h"

namespace {

using namespace std::chrono_literals;
using server::Fault;
using server::FaultKind;
using server::FaultStep;

using Lines = std::vector<std::string>;

Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    Fault fault;
    Lines steps;         // the client's log, in this order
    size_t breaks = 0;   // sessions broken: error callbacks and reconnects
    size_t restores = 0; // battle restores asked after a reconnect
    bool settles = false;      // the battle reached its settlement: its history and replay are stored
    std::string never;   // a line that must not come (an answer that was lost)
};

// The rest of the game after the battle started: the player leaves, loses, and is back in the lobby.
const Lines kToTheLobby{"headless player: exit", "settlement: lost", "headless player: continue",
                        "headless player: back in the lobby"};
const Lines kWholeGame = Lines{"loginCmpt == true", "headless player: quick match", "headless player: in battle"} + kToTheLobby;
// The logic session reconnected and the player logged in again.
const Lines kLoggedInAgain{"reconnect logic session", "lobby cleaned", "rec login res", "loginCmpt == true",
                           "headless player: quick match", "headless player: in battle"};
// The live battle's session reconnected and the battle restored.
const Lines kRestored{"reconnect battle session", "during a live battle", "reconnected: battle restore requested",
                      "battle restore answer: result 2", "battle restore: the battle of type 0 runs",
                      "battle restored on 'pvp_meadow'"};

// A fault that breaks a session: the lines the client logs on seeing it (none for a close, which shows
// as a failed receive or send).
Lines refused(FaultKind k) {
    if (k == FaultKind::id5000) return {"ufo msgid"};
    if (k == FaultKind::oversize) return {"ufo msg size"};
    return {};
}

std::vector<Case> every_case() {
    std::vector<Case> all;
    for (FaultKind k : {FaultKind::close, FaultKind::id5000, FaultKind::oversize}) {
        all.push_back({{FaultStep::login, k}, Lines{"rec login res"} + refused(k) + kLoggedInAgain + kToTheLobby, 1, 0, true, ""});
        all.push_back({{FaultStep::entry, k}, Lines{"battle entry answer: result 0"} + refused(k) + kRestored + kToTheLobby, 1, 1, true, ""});
        all.push_back({{FaultStep::battle, k}, Lines{"headless player: in battle"} + refused(k) + kRestored + kToTheLobby, 1, 1, true, ""});
        // The settlement came first: no battle is on any more when the session comes back.
        all.push_back({{FaultStep::result, k},
                       Lines{"headless player: exit", "settlement: lost"} + refused(k) +
                           Lines{"reconnect battle session", "headless player: continue", "headless player: back in the lobby"},
                       1, 0, true, ""});
    }
    // An answer that does not come: the login, the battle's start, the settlement.
    for (FaultKind k : {FaultKind::stall, FaultKind::drop}) {
        all.push_back({{FaultStep::login, k}, {"tips: 账号创建中..."}, 0, 0, false, "loginCmpt == true"});
        all.push_back({{FaultStep::entry, k}, {"headless player: quick match", "battle entry answer: result 2"}, 0, 0, false,
                       "battle entry answer: result 0"});
        all.push_back({{FaultStep::result, k}, {"headless player: in battle", "headless player: exit"}, 0, 0, false, "settlement: "});
    }
    // A stalled battle is not seen (a pause brings it back: the reconnect suite); a dropped notice is one
    // notice less.
    all.push_back({{FaultStep::battle, FaultKind::stall}, {"headless player: in battle", "headless player: exit"}, 0, 0, false,
                   "settlement: "});
    all.push_back({{FaultStep::battle, FaultKind::drop}, kWholeGame, 0, 0, true, ""});
    // A truncated answer fails its read: what it carried is lost, the session goes on.
    all.push_back({{FaultStep::login, FaultKind::truncated}, {"tips: 账号创建中...", "[exception] msg id=21 "}, 0, 0, false,
                   "loginCmpt == true"});
    all.push_back({{FaultStep::entry, FaultKind::truncated}, {"battle entry answer: result 2", "[exception] msg id=23 "}, 0, 0,
                   false, "battle starts: "});
    all.push_back({{FaultStep::battle, FaultKind::truncated}, Lines{"headless player: in battle", "[exception] msg id="} + kToTheLobby,
                   0, 0, true, ""});
    all.push_back({{FaultStep::result, FaultKind::truncated}, {"headless player: exit", "[exception] msg id=50 "}, 0, 0, false,
                   "settlement: "});
    // A position sync that promises more than it holds: refused by the board while one exists, without
    // a handler otherwise.
    all.push_back({{FaultStep::login, FaultKind::count}, kWholeGame, 0, 0, true, ""});
    all.push_back({{FaultStep::entry, FaultKind::count}, Lines{"battle entry answer: result 0", "[exception] msg id=26 "} + kToTheLobby,
                   0, 0, true, ""});
    all.push_back({{FaultStep::battle, FaultKind::count}, Lines{"headless player: in battle", "[exception] msg id=26 "} + kToTheLobby,
                   0, 0, true, ""});
    all.push_back({{FaultStep::result, FaultKind::count}, kWholeGame, 0, 0, true, ""});
    return all;
}

class FaultTable : public e2e::EndToEnd, public testing::WithParamInterface<Case> {};

void PrintTo(const Case& c, std::ostream* os) { *os << server::to_string(c.fault); }

TEST_P(FaultTable, TheClientRecoversAsFarAsTheFaultLetsIt) {
    const Case& c = GetParam();
    ASSERT_TRUE(start_server({"--pace", "fast", "--match-wait", "0.3", "--fault", server::to_string(c.fault)}))
        << server_->stderr_text();
    const e2e::Keepsakes kept(dir_.path() / "client-6001");
    auto player = client("6001", 30);
    EXPECT_TRUE(server_logged(std::string("server: fault ") + server::name(c.fault.kind) + " on connection", 20s))
        << logs(*player);
    EXPECT_EQ(follow(*player, c.steps, 25s), "") << logs(*player);
    linger(*player, 2s);  // whatever the fault left behind has its time to go wrong
    EXPECT_EQ(leave(*player), 0) << logs(*player);

    const std::string& log = player->stderr_text();
    if (!c.never.empty()) {
        EXPECT_EQ(e2e::count(log, c.never), 0u) << log;
    }
    EXPECT_EQ(e2e::count(log, "td-client: session error: "), c.breaks) << log;
    EXPECT_EQ(e2e::count(log, "reconnect logic session") + e2e::count(log, "reconnect battle session"), c.breaks) << log;
    EXPECT_EQ(e2e::count(log, "reconnected: battle restore requested"), c.restores) << log;
    EXPECT_EQ(e2e::count(log, "网络连接失败,重连中"), 0u) << log;
    EXPECT_FALSE(e2e::sanitizer_report(log)) << log;
    kept.expect_kept(c.settles);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FaultTable, testing::ValuesIn(every_case()), [](const testing::TestParamInfo<Case>& info) {
    return std::string(server::name(info.param.fault.step)) + "_" + server::name(info.param.fault.kind);
});

}  // namespace
