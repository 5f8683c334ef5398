// Faults on demand: a plan of faults, each at a named step of a session's life, that the stand-in
// servers play against the client once each, so that tests (and people) see how it copes.
//
//   steps   version  the version check's answer (237) on the logic session
//           list     the battle-server list (172) on the logic session
//           login    the login answer (21) on the logic session
//           lobby    the lobby's answer with a battle's entry data (49) on the logic session
//           entry    the battle entry answer that starts a battle (23, result 0)
//           battle   mid-battle: the next battle notice after kMidBattle seconds of the battle
//           result   the battle's result (50)
//           goods    the answer that brings what a pay order (106) sold; "goods:drop" withholds the goods
//                    themselves (nothing is granted), any other fault plays on that answer
//   faults  close      the answer goes out, then the session is closed
//           stall      the session takes bytes and answers nothing any more (the answer included)
//           id5000     the answer, then a header-only frame with message id 5000
//           oversize   the answer, then a frame announcing a body of 20,477 bytes (and sending it)
//           truncated  the answer with its body cut in half (the frame itself is whole)
//           count      the answer, then a frame whose count promises more elements than its body holds
//           drop       the answer is never sent
// Written "STEP:FAULT" (for instance "battle:truncated"), on the command line (--fault) or on the
// control port ("fault STEP:FAULT").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

enum class FaultStep { version, list, login, lobby, entry, battle, result, goods };
enum class FaultKind { close, stall, id5000, oversize, truncated, count, drop };

struct Fault {
    FaultStep step = FaultStep::login;
    FaultKind kind = FaultKind::close;
    friend bool operator==(const Fault&, const Fault&) = default;
};

inline constexpr FaultStep kFaultSteps[] = {FaultStep::version, FaultStep::list,   FaultStep::login, FaultStep::lobby,
                                            FaultStep::entry,   FaultStep::battle, FaultStep::result,
                                            FaultStep::goods};
inline constexpr FaultKind kFaultKinds[] = {FaultKind::close,     FaultKind::stall, FaultKind::id5000, FaultKind::oversize,
                                            FaultKind::truncated, FaultKind::count, FaultKind::drop};

// Seconds of battle time after which the mid-battle step comes.
inline constexpr double kMidBattle = 1.0;
// The id of the frame the fault "id5000" sends, and the body length of "oversize".
inline constexpr uint32_t kFaultMsgId = 5000;
inline constexpr uint32_t kOversizeBody = 20477;

const char* name(FaultStep step);
const char* name(FaultKind kind);
std::string to_string(const Fault& fault);
// "STEP:FAULT"; nothing, with `error` set, when either part is unknown.
std::optional<Fault> parse_fault(std::string_view text, std::string& error);

// The faults still to play, in the order given; each plays once, at the first time its step comes.
class FaultPlan {
public:
    void add(const Fault& fault) { pending_.push_back(fault); }
    void clear() { pending_.clear(); }
    const std::vector<Fault>& pending() const { return pending_; }
    // The first pending fault of the step, taken out of the plan.
    std::optional<FaultKind> take(FaultStep step);

private:
    std::vector<Fault> pending_;
};

}  // namespace server
