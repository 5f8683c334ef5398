// One battle frame: M monsters walking paths of W waypoints on both sides, 15 heroes per side keeping a
// projectile in flight each (arcs and straight shots at monsters, replaced when they arrive), at game
// speeds 1, 2 and 4. Reports the frame's cost and its share of the 22.2 ms budget of a 45 fps frame, and
// fits the cost over M (it should grow linearly).
//
// battle_notices: the same board with the battle server's notices applied through the board's handlers
// every frame: attacks with their hits, projectiles and hit effects (35), damage ticks (38), hits on
// several monsters (71), lasting effects ending (37), traps laid, hitting and taken off (58, 59, 60) and
// path pieces slowed (64).
#include <benchmark/benchmark.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/battle_fixture.h"

namespace {

using namespace bench_battle;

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
            const std::string name = "battle_frame/W:" + std::to_string(w) + "/scale:" + std::to_string(int(scale));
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

}  // namespace
