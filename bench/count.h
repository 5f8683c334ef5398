// Counted figures: on a machine whose speed drifts, the instructions an operation executes are the steady
// measure of its cost. A count is a probe ("count:NAME", see probe.h) that sets its case up, then runs the
// operation `runs` times with callgrind collecting only meanwhile, and prints "runs N". `./dev bench
// --count` starts each one under `valgrind --tool=callgrind --collect-atstart=no` and divides the
// instructions collected by the runs (bench/count.py). Outside callgrind a count only runs its case.
#pragma once

#include <cstdio>
#include <string>

#include "bench/probe.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TD_COUNT_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define TD_COUNT_TOGGLE() ((void)0)
#endif

namespace bench {

// Runs step() and then op(), `runs` times; only op is collected. Prints the runs.
template <typename Op, typename Step>
void count_runs(int runs, Op&& op, Step&& step) {
    for (int i = 0; i < runs; ++i) {
        step();
        TD_COUNT_TOGGLE();
        op();
        TD_COUNT_TOGGLE();
    }
    std::printf("runs %d\n", runs);
}

template <typename Op>
void count_runs(int runs, Op&& op) {
    count_runs(runs, op, [] {});
}

// Returns true, for static registration.
inline bool add_count(const std::string& name, Probe probe) { return add_probe("count:" + name, std::move(probe)); }

}  // namespace bench
