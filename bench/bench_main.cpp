// Runs the benchmarks, then sets our codec against protobuf's: "encode: ours X ns, protobuf Y ns, ratio Z".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

double to_ns(double value, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond: return value;
        case benchmark::kMicrosecond: return value * 1e3;
        case benchmark::kMillisecond: return value * 1e6;
        case benchmark::kSecond: return value * 1e9;
    }
    return value;
}

// The usual console table, plus the mean real time of every benchmark for the comparison at the end.
class ComparingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            Mean& mean = means_[run.run_name.function_name];
            mean.sum += to_ns(run.GetAdjustedRealTime(), run.time_unit);
            ++mean.count;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        bool any = false;
        for (const char* step : {"encode", "decode"}) {
            const auto ours = means_.find(std::string(step) + "/ours");
            const auto theirs = means_.find(std::string(step) + "/protobuf");
            if (ours == means_.end() || theirs == means_.end()) continue;
            const double a = ours->second.value(), b = theirs->second.value();
            std::printf("%s: ours %.0f ns, protobuf %.0f ns, ratio %.2f\n", step, a, b, a / b);
            any = true;
        }
        if (any) std::printf("(ratio = our time / protobuf's time; below 1 means ours is faster)\n");
        std::fflush(stdout);
    }

private:
    struct Mean {
        double sum = 0;
        int count = 0;
        double value() const { return count ? sum / count : 0; }
    };
    std::map<std::string, Mean> means_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
