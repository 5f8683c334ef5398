// End to end, the fault table: each fault of the server's plan at each step (the version check, the
// battle-server list, the login, the lobby's entry data, the battle entry, mid-battle, the result), once,
// against the client playing a quick match. Each row: the fault, what the player sees (the client's log,
// in order), and what is on disk when the client leaves (what it had stored before, and the battle's
// history and replay when a battle reached its settlement).
//
// A session that the fault breaks (closed, or a frame the client refuses: id 5000, an oversized body) is
// reconnected once: before the login by the routine that waits for the answer, which asks again; after it
// the logic session logs in again once the lobby was cleaned, a live battle's session asks for the restore
// and the battle goes on to its settlement, a battle session after the settlement just comes back. An
// answer that does not come (a stalled session, a dropped or truncated answer) is waited for no longer
// than the answer bound (--answer-wait): then the busy box closes, the broken-connection tip shows, the
// session is broken and reconnected, and the player is back in the lobby, or in his restored battle; a
// live battle whose session falls silent is restored the same way. The match box, which the player can
// leave by its cancel, is left so by the headless player after the same bound; a battle that began
// without its start answer is then restored. A frame whose count lies costs what it carried. In every
// case the client stays up, each break is reconnected once, and what the client had stored is still
// there when it leaves.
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
    size_t breaks = 0;   // sessions broken, each reconnected once: by its error callback, or before the login by
                         // the routine that waits on it
    size_t restores = 0; // battle restores asked after a reconnect
    bool settles = false;      // the battle reached its settlement: its history and replay are stored
    std::string never;   // a line that must not come (an answer that was lost)
    size_t logins = 2;   // login answers: a new player's refusal and its login after the account creation, and
                         // one more for each new login
    // Which of the breaks reach an error callback: all of them, none (they come before the callbacks are
    // armed, the routine that waits sees them), or either (a close right after the list: whichever sees it).
    enum class Callbacks { each, none, either } callbacks = Callbacks::each;
    // Broken-connection tips: one for each answer given up; none means at most one (a silent battle is
    // noticed by its silence, or by the wait for the result after the player left it, whichever is first).
    std::optional<size_t> told = 0;
    // Lines in this order among themselves but in any order against `steps`: what runs beside the
    // player's own taps (a break noticed and reconnected while he reads the settlement).
    Lines beside{};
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
        all.push_back({{FaultStep::login, k}, Lines{"rec login res"} + refused(k) + kLoggedInAgain + kToTheLobby, 1, 0, true, "", 3});
        all.push_back({{FaultStep::entry, k}, Lines{"battle entry answer: result 0"} + refused(k) + kRestored + kToTheLobby, 1, 1, true, ""});
        all.push_back({{FaultStep::battle, k}, Lines{"headless player: in battle"} + refused(k) + kRestored + kToTheLobby, 1, 1, true, ""});
        // The settlement came first: no battle is on any more when the session comes back. The break is
        // noticed when the next read fails, before or after the player's continue.
        Case after_result{{FaultStep::result, k},
                          Lines{"headless player: exit", "settlement: lost", "headless player: continue",
                                "headless player: back in the lobby"},
                          1, 0, true, ""};
        after_result.beside = Lines{"settlement: lost"} + refused(k) + Lines{"reconnect battle session"};
        all.push_back(after_result);
    }
    // An answer that does not come (stalled, dropped, or truncated so that its read fails): after the
    // answer bound the box closes, the tip shows, the session is broken and reconnected.
    for (FaultKind k : {FaultKind::stall, FaultKind::drop, FaultKind::truncated}) {
        const Lines cut = k == FaultKind::truncated ? Lines{"[exception] msg id="} : Lines{};
        // The login after the account creation: the player logs in on the new connection.
        all.push_back({{FaultStep::login, k},
                       Lines{"tips: 账号创建中..."} + cut +
                           Lines{"no login answer (21) within ", "tips: 网络连接失败,重连中", "reconnect logic session",
                                 "rec login res", "loginCmpt == true", "headless player: quick match",
                                 "headless player: in battle"} +
                           kToTheLobby,
                       1, 0, true, "", 2, Case::Callbacks::each, 1});
        // The answer that starts the battle, after "matching": the first battle is the tutorial's, whose
        // match box has no cancel, so the start is waited for. The player enters again; the battle that
        // the server began meanwhile is restored, or a new one starts.
        all.push_back({{FaultStep::entry, k},
                       Lines{"headless player: quick match", "battle entry answer: result 2"} + cut +
                           Lines{"no battle start answer (23) within ", "reconnect battle session",
                                 "headless player: the entry ended without a battle", "headless player: quick match",
                                 "headless player: in battle"} +
                           kToTheLobby,
                       1, 0, true, "", 2, Case::Callbacks::each, 1});
        // The result after the player left the battle: the battle's session falls silent (or the wait for
        // the result runs out first), the battle is restored, over, and the player is back in the lobby; he
        // plays again to a settlement.
        all.push_back({{FaultStep::result, k},
                       Lines{"headless player: exit"} + cut +
                           Lines{"reconnect battle session", "during a live battle", "battle restore: the battle is over",
                                 "headless player: back in the lobby without a settlement", "headless player: in battle"} +
                           kToTheLobby,
                       1, 1, true, "", 2, Case::Callbacks::each, std::nullopt});
        // The lobby's entry data: the logic session is reconnected, the player logs in again and enters.
        all.push_back({{FaultStep::lobby, k},
                       Lines{"headless player: quick match", "battle entry: fight data of mode 0 asked"} + cut +
                           Lines{"no fight data answer (49) within ", "reconnect logic session", "lobby cleaned", "rec login res",
                                 "headless player: the entry ended without a battle", "headless player: in battle"} +
                           kToTheLobby,
                       1, 0, true, "", 3, Case::Callbacks::each, 1});
    }
    // A stalled battle falls silent and is restored (the player may have left it by then: the result he
    // waits for does not come either); a dropped notice is one notice less, a truncated one fails its read.
    all.push_back({{FaultStep::battle, FaultKind::stall},
                   Lines{"headless player: in battle"} + kRestored +
                       Lines{"settlement: lost", "headless player: continue", "headless player: back in the lobby"},
                   1, 1, true, "", 2, Case::Callbacks::each, std::nullopt});
    all.push_back({{FaultStep::battle, FaultKind::drop}, kWholeGame, 0, 0, true, ""});
    all.push_back({{FaultStep::battle, FaultKind::truncated}, Lines{"headless player: in battle", "[exception] msg id="} + kToTheLobby,
                   0, 0, true, ""});
    // A position sync that promises more than it holds: refused by the board while one exists, without
    // a handler otherwise.
    all.push_back({{FaultStep::login, FaultKind::count}, kWholeGame, 0, 0, true, ""});
    all.push_back({{FaultStep::entry, FaultKind::count}, Lines{"battle entry answer: result 0", "[exception] msg id=26 "} + kToTheLobby,
                   0, 0, true, ""});
    all.push_back({{FaultStep::battle, FaultKind::count}, Lines{"headless player: in battle", "[exception] msg id=26 "} + kToTheLobby,
                   0, 0, true, ""});
    all.push_back({{FaultStep::result, FaultKind::count}, kWholeGame, 0, 0, true, ""});

    // Before the login, while the client waits for the version check's answer or the battle-server
    // list: a session that breaks is connected again and asked again, and so is one whose answer does
    // not come within an attempt's time; no login was lost yet, so none is repeated.
    for (FaultStep s : {FaultStep::version, FaultStep::list}) {
        const std::string answered = s == FaultStep::version ? "version check passed" : "battle servers: 1";
        const std::string id = s == FaultStep::version ? "237" : "172";
        // The handler of the version check logs before a refused frame behind it is cut; the list is
        // logged by the routine, in a later frame.
        for (FaultKind k : {FaultKind::close, FaultKind::id5000, FaultKind::oversize})
            all.push_back({{s, k}, (s == FaultStep::version ? Lines{answered} + refused(k) : refused(k) + Lines{answered}) + kWholeGame,
                           1, 0, true, "", 2,
                           s == FaultStep::list && k == FaultKind::close ? Case::Callbacks::either : Case::Callbacks::none});
        for (FaultKind k : {FaultKind::stall, FaultKind::drop})
            all.push_back({{s, k}, Lines{"logic server: no answer while connecting", answered} + kWholeGame, 0, 0, true, ""});
        all.push_back({{s, FaultKind::truncated},
                       Lines{"[exception] msg id=" + id + " ", "logic server: no answer while connecting", answered} + kWholeGame,
                       0, 0, true, ""});
        all.push_back({{s, FaultKind::count}, kWholeGame, 0, 0, true, ""});
    }
    // The lobby's entry data: its session broken, the client logs in again; lost, no battle is entered.
    for (FaultKind k : {FaultKind::close, FaultKind::id5000, FaultKind::oversize})
        all.push_back({{FaultStep::lobby, k},
                       Lines{"headless player: quick match", "fight data answer: mode 0"} + refused(k) +
                           Lines{"reconnect logic session", "lobby cleaned", "rec login res", "headless player: in battle"} +
                           kToTheLobby,
                       1, 0, true, "", 3});
    all.push_back({{FaultStep::lobby, FaultKind::count}, kWholeGame, 0, 0, true, ""});
    return all;
}

class FaultTable : public e2e::EndToEnd, public testing::WithParamInterface<Case> {};

void PrintTo(const Case& c, std::ostream* os) { *os << server::to_string(c.fault); }

TEST_P(FaultTable, TheClientRecoversAsFarAsTheFaultLetsIt) {
    const Case& c = GetParam();
    ASSERT_TRUE(start_server({"--pace", "fast", "--match-wait", "0.3", "--fault", server::to_string(c.fault)}))
        << server_->stderr_text();
    const e2e::Keepsakes kept(dir_.path() / "client-6001");
    // The client runs until it is asked to leave; the bounds below are a last stop for a client that
    // hangs, far above what a loaded machine needs.
    // An answer bound short enough for the rows that wait it out, long enough that a loaded machine's
    // answers come within it.
    auto player = client("6001", {"--answer-wait", "10"});
    EXPECT_TRUE(server_logged(std::string("server: fault ") + server::name(c.fault.kind) + " on connection", e2e::kQuiet))
        << logs(*player);
    EXPECT_EQ(follow(*player, c.steps, e2e::kQuiet), "") << logs(*player);
    if (!c.beside.empty()) {
        EXPECT_EQ(follow(*player, c.beside, e2e::kQuiet), "") << logs(*player);
    }
    linger(*player, 2s);  // whatever the fault left behind has its time to go wrong
    EXPECT_EQ(leave(*player), 0) << logs(*player);

    const std::string& log = player->stderr_text();
    if (!c.never.empty()) {
        EXPECT_EQ(e2e::count(log, c.never), 0u) << log;
    }
    EXPECT_EQ(e2e::count(log, "td-client: session error: "), c.breaks) << log;
    const size_t reconnects = e2e::count(log, "reconnect logic session") + e2e::count(log, "reconnect battle session");
    switch (c.callbacks) {
        case Case::Callbacks::each: EXPECT_EQ(reconnects, c.breaks) << log; break;
        case Case::Callbacks::none: EXPECT_EQ(reconnects, 0u) << log; break;
        case Case::Callbacks::either: EXPECT_LE(reconnects, c.breaks) << log; break;
    }
    EXPECT_EQ(e2e::count(log, "rec login res"), c.logins) << log;
    EXPECT_EQ(e2e::count(log, "reconnected: battle restore requested"), c.restores) << log;
    if (c.told) {
        EXPECT_EQ(e2e::count(log, "网络连接失败,重连中"), *c.told) << log;
    } else {
        EXPECT_LE(e2e::count(log, "网络连接失败,重连中"), 1u) << log;
    }
    EXPECT_FALSE(e2e::sanitizer_report(log)) << log;
    kept.expect_kept(c.settles);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FaultTable, testing::ValuesIn(every_case()), [](const testing::TestParamInfo<Case>& info) {
    return std::string(server::name(info.param.fault.step)) + "_" + server::name(info.param.fault.kind);
});

}  // namespace
