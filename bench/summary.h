// What each benchmark file prints after the run: its ratios against its goals, from the times and
// counters of the runs (so that one run of td_bench shows where everything stands).
#pragma once

#include <functional>
#include <map>
#include <string>

namespace bench {

// One benchmark, by its full name ("battle_frame/W:8/scale:1/M:1000"): real and CPU time per iteration
// in nanoseconds, and its user counters, all from its fastest repetition (least CPU time). On a busy
// machine the CPU time is the steadier one (it leaves out the time the process waited for a core).
struct Result {
    double ns = 0;
    double cpu_ns = 0;
    std::map<std::string, double> counters;
};
using Results = std::map<std::string, Result>;

inline double cpu_ns_of(const Results& results, const std::string& name) {
    const auto it = results.find(name);
    return it == results.end() ? 0 : it->second.cpu_ns;
}

// The real time of a run, or 0 when it did not run (filtered out or failed).
inline double ns_of(const Results& results, const std::string& name) {
    const auto it = results.find(name);
    return it == results.end() ? 0 : it->second.ns;
}

inline double counter_of(const Results& results, const std::string& name, const std::string& counter) {
    const auto it = results.find(name);
    if (it == results.end()) return 0;
    const auto c = it->second.counters.find(counter);
    return c == it->second.counters.end() ? 0 : c->second;
}

using Summary = std::function<void(const Results&)>;

// Summaries print in the order of `rank`, then of registration. Returns true, for static registration.
bool add_summary(int rank, Summary summary);

// "met" or "NOT MET".
inline const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

}  // namespace bench
