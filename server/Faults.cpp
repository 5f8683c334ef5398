/*
 * Translates faults between their enum values and the written STEP:FAULT form, and hands planned
 * faults out one at a time. Parsing has no table of its own: it compares the text with what name()
 * returns for the values in kFaultSteps and kFaultKinds. A new step or kind therefore needs both
 * an entry there and a case in name().
 */
#include "server/Faults.h"

namespace server {

const char* name(FaultStep step) {
    switch (step) {
        case FaultStep::version: return "version";
        case FaultStep::list: return "list";
        case FaultStep::login: return "login";
        case FaultStep::lobby: return "lobby";
        case FaultStep::entry: return "entry";
        case FaultStep::battle: return "battle";
        case FaultStep::result: return "result";
        case FaultStep::goods: return "goods";
    }
    return "?";
}

const char* name(FaultKind kind) {
    switch (kind) {
        case FaultKind::close: return "close";
        case FaultKind::stall: return "stall";
        case FaultKind::id5000: return "id5000";
        case FaultKind::oversize: return "oversize";
        case FaultKind::truncated: return "truncated";
        case FaultKind::count: return "count";
        case FaultKind::drop: return "drop";
    }
    return "?";
}

std::string to_string(const Fault& fault) { return std::string(name(fault.step)) + ":" + name(fault.kind); }

std::optional<Fault> parse_fault(std::string_view text, std::string& error) {
    const size_t colon = text.find(':');
    const std::string_view step = text.substr(0, colon);
    // Without a colon the kind stays empty, which matches no name, so "login" alone is refused
    // just like "login:".
    const std::string_view kind = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    Fault fault;
    bool step_ok = false, kind_ok = false;
    for (FaultStep s : kFaultSteps)
        if (step == name(s)) {
            fault.step = s;
            step_ok = true;
        }
    for (FaultKind k : kFaultKinds)
        if (kind == name(k)) {
            fault.kind = k;
            kind_ok = true;
        }
    if (!step_ok || !kind_ok) {
        // The accepted words are spelled out by hand here and must follow the two arrays.
        error = "bad fault: '" + std::string(text) +
                "' (expected STEP:FAULT, STEP one of version, list, login, lobby, entry, battle, result, goods and FAULT one of "
                "close, stall, id5000, oversize, truncated, count, drop)";
        return std::nullopt;
    }
    return fault;
}

std::optional<FaultKind> FaultPlan::take(FaultStep step) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (it->step == step) {
            // Copied first, because erase destroys the element. With battle:drop, login:close and
            // battle:stall pending, two calls for battle give drop, then stall, and a third gives
            // nothing.
            const FaultKind kind = it->kind;
            pending_.erase(it);
            return kind;
        }
    return std::nullopt;
}

}  // namespace server
