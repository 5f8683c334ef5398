// Runs the benchmarks, then prints each file's summary: its ratios against its goals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/probe.h"
#include "bench/summary.h"

namespace bench {
namespace {

struct Entry {
    int rank;
    Summary summary;
};

std::vector<Entry>& summaries() {
    static std::vector<Entry> list;
    return list;
}

double to_ns(double value, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond: return value;
        case benchmark::kMicrosecond: return value * 1e3;
        case benchmark::kMillisecond: return value * 1e6;
        case benchmark::kSecond: return value * 1e9;
    }
    return value;
}

// The usual console table, plus the figures every summary reads at the end.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            // The fastest repetition: on a machine shared with other work it is the steadiest figure
            // (the others carry the time spent waiting for a core or a cache that others use).
            Result& best = best_[run.benchmark_name()];
            const double ns = to_ns(run.GetAdjustedRealTime(), run.time_unit);
            const double cpu_ns = to_ns(run.GetAdjustedCPUTime(), run.time_unit);
            if (best.cpu_ns > 0 && best.cpu_ns <= cpu_ns) continue;
            best.ns = ns;
            best.cpu_ns = cpu_ns;
            best.counters.clear();
            for (const auto& [name, counter] : run.counters) best.counters[name] = counter.value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const Results& results = best_;
        auto list = summaries();
        std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.rank < b.rank; });
        for (const Entry& e : list) e.summary(results);
        std::fflush(stdout);
    }

private:
    Results best_;
};

}  // namespace

bool add_summary(int rank, Summary summary) {
    summaries().push_back({rank, std::move(summary)});
    return true;
}

}  // namespace bench

int main(int argc, char** argv) {
    // A child started by a benchmark to measure a fresh process (see probe.h).
    if (argc >= 2) {
        const std::string first = argv[1];
        if (first.rfind(bench::kProbeFlag, 0) == 0) return bench::run_probe(first.substr(std::string(bench::kProbeFlag).size()));
    }
    // Three repetitions of each benchmark unless asked otherwise; the summaries read the fastest.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=3";
    if (std::none_of(args.begin(), args.end(), [](const char* a) { return std::string(a).rfind("--benchmark_repetitions", 0) == 0; }))
        args.insert(args.begin() + 1, repetitions.data());
    argc = int(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
