// One battle frame: M monsters walking paths of W waypoints on both sides, 15 heroes per side attacking
// (turning to the target and playing the attack) with a projectile in flight each (arcs and straight
// shots at monsters, replaced when they arrive), each arrival a hit (the monster's HP and its bar), at
// game speeds 1, 2 and 4. Reports the frame's cost and its share of the 22.2 ms budget of a 45 fps
// frame, and fits the cost over M. The summary prints, per path and speed, the share at 1,000 monsters
// (goal under 1%) and the cost at 10,000 over the cost at 1,000 (goal at most 10.5: linear).
//
// battle_notices: the same board with the battle server's notices applied through the board's handlers
// every frame: attacks with their hits, projectiles and hit effects (35), damage ticks (38), hits on
// several monsters (71), lasting effects ending (37), traps laid, hitting and taken off (58, 59, 60) and
// path pieces slowed (64).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/battle_fixture.h"
#include "bench/count.h"
#include "bench/probe.h"
#include "bench/summary.h"

namespace {

using namespace bench_battle;

std::string family(int w, int scale) { return "battle_frame/W:" + std::to_string(w) + "/scale:" + std::to_string(scale); }

void BM_BattleFrame(benchmark::State& state, int waypoints, double time_scale) {
    const int monsters = int(state.range(0));
    Battle battle(monsters, waypoints, time_scale);
    if (!battle.ok()) {
        state.SkipWithError("the battle board could not be built");
        return;
    }
    const size_t shots_before = battle.shots();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) battle.Frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frame_ms = state.iterations() ? seconds * 1e3 / double(state.iterations()) : 0;
    state.SetComplexityN(monsters);
    state.counters["frame_ms"] = frame_ms;
    state.counters["budget_share"] = frame_ms / kBudgetMs;
    state.counters["shots_per_frame"] =
        state.iterations() ? double(battle.shots() - shots_before) / double(state.iterations()) : 0;
}

// The frame with the server's notices of one frame applied first (W 8, time scale 1).
void BM_BattleNotices(benchmark::State& state) {
    const int monsters = int(state.range(0));
    Battle battle(monsters, 8, 1.0);
    if (!battle.ok()) {
        state.SkipWithError("the battle board could not be built");
        return;
    }
    for (int i = 0; i < 90; ++i) {  // effects, traps and projectiles under way
        battle.Notices();
        battle.Frame();
    }
    const size_t before = battle.notices();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        battle.Notices();
        battle.Frame();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frame_ms = state.iterations() ? seconds * 1e3 / double(state.iterations()) : 0;
    state.counters["frame_ms"] = frame_ms;
    state.counters["budget_share"] = frame_ms / kBudgetMs;
    state.counters["notices_per_frame"] =
        state.iterations() ? double(battle.notices() - before) / double(state.iterations()) : 0;
}
BENCHMARK(BM_BattleNotices)->Name("battle_notices")->ArgName("M")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One family per path and speed, so the fit over M compares like with like.
const bool kRegistered = [] {
    for (int w : {2, 8, 36})
        for (double scale : {1.0, 2.0, 4.0}) {
            const std::string name = family(w, int(scale));
            benchmark::RegisterBenchmark(name.c_str(), BM_BattleFrame, w, scale)
                ->ArgName("M")
                ->Arg(10)
                ->Arg(100)
                ->Arg(1000)
                ->Arg(10000)
                ->Unit(benchmark::kMicrosecond)
                ->Complexity(benchmark::oN);
        }
    return true;
}();

const bool kSummary = bench::add_summary(1, [](const bench::Results& results) {
    bool header = false;
    double worst_share = 0, worst_ratio = 0;
    for (int w : {2, 8, 36})
        for (int scale : {1, 2, 4}) {
            const std::string f = family(w, scale);
            const double ms1k = bench::counter_of(results, f + "/M:1000", "frame_ms");
            const double ms10k = bench::counter_of(results, f + "/M:10000", "frame_ms");
            if (ms1k <= 0) continue;
            if (!header) {
                std::printf("\nbattle frame (budget %.1f ms; goals: under 1%% at 1,000 monsters, 10,000 at most 10.5x 1,000)\n",
                            kBudgetMs);
                std::printf("%-26s %10s %8s %11s %8s\n", "path/speed", "1,000 ms", "budget", "10,000 ms", "ratio");
                header = true;
            }
            const double share = ms1k / kBudgetMs * 100;
            worst_share = std::max(worst_share, share);
            if (ms10k > 0) {
                worst_ratio = std::max(worst_ratio, ms10k / ms1k);
                std::printf("%-26s %10.3f %7.2f%% %11.3f %8.2f\n", f.c_str(), ms1k, share, ms10k, ms10k / ms1k);
            } else {
                std::printf("%-26s %10.3f %7.2f%% %11s %8s\n", f.c_str(), ms1k, share, "-", "-");
            }
        }
    if (header)
        std::printf("worst: %.2f%% of the budget at 1,000 (%s), ratio %.2f (%s)\n", worst_share,
                    bench::verdict(worst_share < 1.0), worst_ratio, worst_ratio > 0 ? bench::verdict(worst_ratio <= 10.5) : "-");
    // The same board with a frame's battle notices (attacks, hits, ticks, traps) applied first.
    for (int m : {100, 1000}) {
        const double ms = bench::counter_of(results, "battle_notices/M:" + std::to_string(m), "frame_ms");
        if (ms <= 0) continue;
        const double share = ms / kBudgetMs * 100;
        std::printf("with a frame's notices at %d monsters: %.3f ms, %.2f%% of the budget%s\n", m, ms, share,
                    m == 1000 ? (share < 1.0 ? " (goal under 1%: met)" : " (goal under 1%: NOT MET)") : "");
    }
});

// Counted: 90 frames after 90 of warming up, on path W 8 at speed 1 ("battle_frame/M:1000"), and the same
// with a frame's notices applied first ("battle_notices/M:1000").
constexpr int kCountedFrames = 90;

int CountFrames(int monsters, bool notices) {
    Battle battle(monsters, 8, 1.0);
    if (!battle.ok()) return 1;
    auto frame = [&] {
        if (notices) battle.Notices();
        battle.Frame();
    };
    for (int i = 0; i < kCountedFrames; ++i) frame();
    bench::count_runs(kCountedFrames, frame);
    return 0;
}

const bool kCounts = [] {
    for (int m : {100, 1000, 10000}) {
        bench::add_count("battle_frame/M:" + std::to_string(m), [m] { return CountFrames(m, false); });
        if (m <= 1000) bench::add_count("battle_notices/M:" + std::to_string(m), [m] { return CountFrames(m, true); });
    }
    return true;
}();

// The peak resident memory of a fresh process that builds the board with 1,000 monsters and plays it
// (VmHWM of its own /proc status).
struct Peak {
    long kb = 0;
    std::string error;
    bool ran = false;
};

Peak& battle_peak() {
    static Peak p;
    return p;
}

void BM_BattleMemory(benchmark::State& state) {
    Peak& p = battle_peak();
    p.ran = true;
    for (auto _ : state) {
        const auto values = bench::spawn_probe("battle1000", &p.error);
        const auto it = values.find("peak_kb");
        p.kb = it == values.end() ? 0 : long(it->second);
    }
}

BENCHMARK(BM_BattleMemory)->Name("memory/battle_1000")->Iterations(1)->Unit(benchmark::kMillisecond);

const bool kMemorySummary = bench::add_summary(3, [](const bench::Results&) {
    const Peak& p = battle_peak();
    if (!p.ran) return;
    if (p.kb > 0) {
        const double mb = double(p.kb) / 1024.0;
        std::printf("peak resident memory in a battle with 1,000 monsters: %.1f MB (goal under 64: %s)\n", mb,
                    bench::verdict(mb < 64));
    } else {
        std::printf("peak resident memory in a battle with 1,000 monsters: failed: %s\n", p.error.c_str());
    }
});

// The probe itself: builds the board with 1,000 monsters and plays it.
const bool kProbe = bench::add_probe("battle1000", [] {
    {
        Battle battle(1000, 8, 1.0);
        if (!battle.ok()) return 1;
        for (int i = 0; i < 90; ++i) battle.Frame();
        std::printf("peak_kb %ld\n", bench::peak_rss_kb());
    }
    return 0;
});

}  // namespace

// The board's state after 400 frames with notices at 100 and 1,000 monsters, as one hash of every
// object's transform and active flag ("--probe=battle_digest"): a change meant to keep the frame's
// results bit for bit prints the same hashes before and after.
namespace {
void DigestOf(const engine::GameObject* o, uint64_t& h) {
    auto mix = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    const engine::Vec3 p = o->local_position();
    const engine::Quat q = o->local_rotation();
    const engine::Vec3 s = o->local_scale();
    mix(&p, sizeof p);
    mix(&q, sizeof q);
    mix(&s, sizeof s);
    const bool a = o->active_self();
    mix(&a, 1);
    for (size_t i = 0; i < o->child_count(); ++i) DigestOf(o->child(i), h);
}
const bool kDigest = bench::add_probe("battle_digest", [] {
    for (int m : {100, 1000}) {
        Battle battle(m, 8, 1.0);
        if (!battle.ok()) return 1;
        for (int i = 0; i < 400; ++i) {
            battle.Notices();
            battle.Frame();
        }
        uint64_t h = 1469598103934665603ull;
        for (size_t i = 0; i < battle.world().root_count(); ++i) DigestOf(battle.world().root(i), h);
        std::printf("digest %d %016llx roots %zu\n", m, static_cast<unsigned long long>(h), battle.world().root_count());
    }
    return 0;
});
}  // namespace
