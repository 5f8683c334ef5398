// End to end, the fault table: every fault of the server's plan at every step, once, against the client
// playing a quick match. The client never crashes (it leaves at the end of its time with code 0), the
// sanitizers see nothing, it logs the fault where its code sees one, and it goes on as far as its code
// takes it after that fault.
#include "server/Faults.h"
#include "tests/e2e/end_to_end.h"

namespace {

using namespace std::chrono_literals;
using server::Fault;
using server::FaultKind;
using server::FaultStep;

// What the client logs for a fault at a step (empty: nothing, as for a frame without a handler then, a
// dropped answer or a stall), and how far it then gets.
struct Expected {
    std::string logged;
    std::string reaches;
};

Expected expected(const Fault& f) {
    const bool logic = f.step == FaultStep::login;
    const std::string session = logic ? "(logic " : "(battle ";
    // The id of the answer at the step, for the read that fails on a truncated body.
    const std::string answer = f.step == FaultStep::login   ? "21"
                               : f.step == FaultStep::entry ? "23"
                               : f.step == FaultStep::result ? "50"
                                                             : "";
    // After faults that break a session the client goes on, on a new session; the battle restore after a
    // lost battle session is not the client's yet, so a battle broken that way stays on screen.
    const std::string lobby = "headless player: back in the lobby";
    const std::string battle = "headless player: in battle";
    switch (f.kind) {
        case FaultKind::close:
            return {"session error: ", logic || f.step == FaultStep::result ? lobby : battle};
        case FaultKind::id5000:
            return {"ufo msgid", logic || f.step == FaultStep::result ? lobby : battle};
        case FaultKind::oversize:
            return {"ufo msg size", logic || f.step == FaultStep::result ? lobby : battle};
        case FaultKind::truncated:
            // The answer is lost: the login, the battle start or the settlement does not come.
            return {"[exception] msg id=" + answer, logic                        ? "tips: 登陆中"
                                                    : f.step == FaultStep::entry ? "headless player: quick match"
                                                    : f.step == FaultStep::battle ? lobby
                                                                                  : battle};
        case FaultKind::count:
            // A position sync that promises more than it holds: read by the board while one exists.
            return {f.step == FaultStep::entry || f.step == FaultStep::battle ? "[exception] msg id=26 " : "", lobby};
        case FaultKind::drop:
        case FaultKind::stall:
            return {"", logic                        ? "tips: 登陆中"
                        : f.step == FaultStep::entry ? "headless player: quick match"
                        : f.step == FaultStep::battle && f.kind == FaultKind::drop ? lobby
                                                                                   : battle};
    }
    return {};
}

std::vector<Fault> every_fault() {
    std::vector<Fault> all;
    for (FaultStep s : server::kFaultSteps)
        for (FaultKind k : server::kFaultKinds) all.push_back({s, k});
    return all;
}

class FaultTable : public e2e::EndToEnd, public testing::WithParamInterface<Fault> {};

}  // namespace

namespace server {
// Test names and failure messages show the fault as it is written.
inline void PrintTo(const Fault& f, std::ostream* os) { *os << to_string(f); }
}  // namespace server

namespace {

TEST_P(FaultTable, TheClientSurvivesLogsAndGoesOn) {
    const Fault& f = GetParam();
    const std::string text = server::to_string(f);
    ASSERT_TRUE(start_server({"--pace", "fast", "--match-wait", "0.3", "--fault", text})) << server_->stderr_text();
    auto player = client("6001", 22);
    const Expected e = expected(f);
    // The server played it, the client logged it (where it sees it) and went on.
    EXPECT_TRUE(server_logged(std::string("server: fault ") + server::name(f.kind) + " on connection", 20s))
        << logs(*player);
    // Each line anywhere in the log: the fault may be seen before or after the step it interrupts shows.
    for (const std::string& line : {e.logged, e.reaches})
        if (!line.empty()) {
            EXPECT_EQ(follow(*player, {line}, 20s), "") << logs(*player);
        }
    linger(*player, 2s);  // whatever the fault left behind has its time to go wrong
    EXPECT_EQ(leave(*player), 0) << logs(*player);
    EXPECT_FALSE(e2e::sanitizer_report(player->stderr_text())) << player->stderr_text();
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FaultTable, testing::ValuesIn(every_fault()),
                         [](const testing::TestParamInfo<Fault>& info) {
                             return std::string(server::name(info.param.step)) + "_" + server::name(info.param.kind);
                         });

}  // namespace
