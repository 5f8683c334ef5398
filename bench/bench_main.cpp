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

// The usual console table, plus the means every summary reads at the end.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            Sums& sums = sums_[run.benchmark_name()];
            sums.ns += to_ns(run.GetAdjustedRealTime(), run.time_unit);
            sums.cpu_ns += to_ns(run.GetAdjustedCPUTime(), run.time_unit);
            for (const auto& [name, counter] : run.counters) sums.counters[name] += counter.value;
            ++sums.count;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        Results results;
        for (const auto& [name, sums] : sums_) {
            Result& r = results[name];
            r.ns = sums.ns / sums.count;
            r.cpu_ns = sums.cpu_ns / sums.count;
            for (const auto& [counter, sum] : sums.counters) r.counters[counter] = sum / sums.count;
        }
        auto list = summaries();
        std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.rank < b.rank; });
        for (const Entry& e : list) e.summary(results);
        std::fflush(stdout);
    }

private:
    struct Sums {
        double ns = 0;
        double cpu_ns = 0;
        std::map<std::string, double> counters;
        int count = 0;
    };
    std::map<std::string, Sums> sums_;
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
