// The cost of drawing one frame with the software renderer into a 540 x 960 picture, as a share of the
// 22.2 ms budget of a 45 fps frame: the login screen over the lobby (the main scene as start-up builds it,
// the connecting box open), the lobby once a login answer has filled it, and the battle board of the
// battle benchmarks at 100 and 1,000 monsters seen through a battle camera. Only the drawing is timed: the
// frames of the game are stepped outside the clock. The summary prints each beside its goal (login and
// lobby at most 1.5 ms, the battle at most 2 ms at 100 monsters and 5.5 ms at 1,000); the same frames are
// counted (bench/count.h, `./dev bench --count`) against their counts before the drawing was made cheaper.
// Then the share of a core that the idle lobby takes in a window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "bench/battle_fixture.h"
#include "bench/count.h"
#include "bench/summary.h"
#include "app/StartScenes.h"
#include "core/app/UILogin.h"
#include "core/net/ByteStream.h"
#include "core/net/NetSession.h"
#include "core/app/Servers.h"
#include "core/protocol/LoginMsg.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/main_loop.h"
#include "engine/render/backend.h"
#include "engine/world.h"
#include "ui/common/TipsAlert.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 45;

template <typename StepFn>
void Measure(benchmark::State& state, engine::render::Offscreen& screen, StepFn step) {
    if (!screen.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    screen.draw();  // pictures and texts made once
    double drawing = 0, stepping = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto stepped = std::chrono::steady_clock::now();
        step();
        stepping += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepped).count();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        screen.draw();
        drawing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double frame_ms = state.iterations() ? drawing * 1e3 / double(state.iterations()) : 0;
    state.counters["draw_ms"] = frame_ms;
    state.counters["budget_share"] = frame_ms / kBudgetMs;
    // The frame's logic, stepped outside the timing: with the drawing, what the frame costs in all.
    state.counters["step_ms"] = state.iterations() ? stepping * 1e3 / double(state.iterations()) : 0;
    state.counters["texts_made"] = double(screen.painter_stats().text_layouts);
}

// The main scene as start-up builds it in a world of its own, drawn into a 540 x 960 picture; the log is
// silent meanwhile.
class MainScene {
public:
    MainScene() : screen_(world_, 540, 960) {
        engine::Log::set_sink([](engine::LogLevel, std::string_view) {});
        StartScenes::RegisterTemplates(world_.service<engine::Resources>());
        StartScenes::BuildMainScene(world_);
        step();
    }
    ~MainScene() {
        UILogin::LoginCmpt = false;
        world_.destroy_scene_objects();
        world_.step(0);
        engine::Log::set_sink({});
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world_.step(1.0 / 45);
    }
    engine::World& world() { return world_; }
    engine::render::Offscreen& screen() { return screen_; }

private:
    engine::World world_;
    engine::render::Offscreen screen_;
};

// The login screen with the connecting box open.
void ShowLogin(MainScene& main) {
    TipsAlert::TipsText("服务器连接中...", false);
    main.step(10);
}

// The main scene's login controller handed the login answer of a player with a team as the logic session
// would, the tips box closed and the login screen tapped away: the lobby. False when it did not get there.
bool EnterLobby(MainScene& main) {
    // The login controller as the server manager makes it once connected.
    if (Servers::inst) Servers::inst->game_object()->get_or_add_component<UILogin>();
    main.step();
    Protocal::login::res res;
    res.pid = 1001;
    res.exp = 120;
    res.coin = 777;
    res.diamond = 55;
    res.nick = "小豆芽";
    res.heros = {{1, 1, 0}, {2, 1, 3}, {3, 1, 0}, {4, 2, 0}, {7, 3, 1}};
    for (auto& team : res.teams) team = {1, 2, 3, 4, 7};
    res.maxcount = 10;
    // A player who has played the first battle and signed in today, so that neither the tutorial nor
    // the day's sign-in opens over the lobby.
    res.novice_guild = 1;
    res.daysign_datas = 1u | uint32_t(std::time(nullptr) / 86400) << 8;
    ByteStream rest(NetSession::kBodyLimit);  // nothing after the answer
    UILogin::OnLoginRes(nullptr, res, NetSession::Incoming{Protocal::login::res::id, rest});
    TipsAlert::Close();
    if (UILogin::inst) UILogin::inst->OnLoginBgClick();
    main.step(20);
    return UILogin::LoginCmpt;
}

void BM_DrawLoginFrame(benchmark::State& state) {
    MainScene main;
    ShowLogin(main);
    Measure(state, main.screen(), [&] { main.step(); });
}

void BM_DrawLobbyFrame(benchmark::State& state) {
    MainScene main;
    if (!EnterLobby(main)) {
        state.SkipWithError("the login answer did not reach the lobby");
        return;
    }
    Measure(state, main.screen(), [&] { main.step(); });
}

// The lobby left alone in a window for kIdleSeconds of real time, run by the main loop as the client runs
// it (events, a step, a frame each time): the share of a core the process takes meanwhile. It needs a
// display (./dev bench starts Xvfb when there is none).
constexpr double kIdleSeconds = 3;
constexpr double kIdleGoal = 0.05;

void BM_IdleLobbyInTheWindow(benchmark::State& state) {
    if (!engine::render::display_available()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    MainScene main;
    if (!EnterLobby(main)) {
        state.SkipWithError("the login answer did not reach the lobby");
        return;
    }
    auto window = engine::render::Window::open(main.world(), {540, 960, "td-client idle lobby", true});
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    // The first frames draw everything once: the idle time starts after them.
    for (int i = 0; i < 5; ++i) {
        window->pump();
        main.step();
        window->present();
    }
    double share = 0;
    for (auto _ : state) {
        engine::MainLoop loop(main.world());
        const std::clock_t cpu = std::clock();
        const auto wall = std::chrono::steady_clock::now();
        loop.run(
            [&] {
                window->pump();
                window->present();
                return false;
            },
            kIdleSeconds);
        const double cpu_s = double(std::clock() - cpu) / CLOCKS_PER_SEC;
        share = cpu_s / std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    }
    state.counters["cpu_share"] = share;
}

// The battle board of the battle benchmarks seen through a battle camera.
class BattleView {
public:
    explicit BattleView(int monsters) : battle_(monsters, 8, 1.0) {
        if (!battle_.ok()) return;
        engine::GameObject* eye = battle_.world().create("BattleCamera");
        auto* camera = eye->add_component<engine::Camera>();
        camera->field_of_view = 60;
        camera->far_clip_plane = 300;
        camera->clear_flags = engine::CameraClearFlags::SolidColor;
        eye->set_position({12, 70, -60});
        eye->set_forward(engine::Vec3{12, 0, 0} - eye->position());
        screen_ = std::make_unique<engine::render::Offscreen>(battle_.world(), 540, 960);
    }
    bool ok() const { return screen_ != nullptr; }
    bench_battle::Battle& battle() { return battle_; }
    engine::render::Offscreen& screen() { return *screen_; }

private:
    bench_battle::Battle battle_;
    std::unique_ptr<engine::render::Offscreen> screen_;
};

void BM_DrawBattleFrame(benchmark::State& state) {
    BattleView view(int(state.range(0)));
    if (!view.ok()) {
        state.SkipWithError("the battle board could not be built");
        return;
    }
    Measure(state, view.screen(), [&] { view.battle().Frame(); });
    const auto& stats = view.screen().renderer().stats();
    state.counters["drawn"] = double(stats.renderers + stats.particles);
}

// Counted: 20 frames drawn after the first (which makes the pictures and texts), the game stepped between
// them outside the count.
constexpr int kCountedFrames = 20;

// The frames counted, each set up as for its count and handed to `run` with its world, its screen and
// its step.
using FrameRun = std::function<int(engine::World&, engine::render::Offscreen&, const std::function<void()>&)>;
const std::pair<const char*, std::function<int(const FrameRun&)>> kFrameCases[] = {
    {"draw_login",
     [](const FrameRun& run) {
         MainScene main;
         ShowLogin(main);
         return run(main.world(), main.screen(), [&] { main.step(); });
     }},
    {"draw_lobby",
     [](const FrameRun& run) {
         MainScene main;
         if (!EnterLobby(main)) return 1;
         return run(main.world(), main.screen(), [&] { main.step(); });
     }},
    {"draw_battle/M:100",
     [](const FrameRun& run) {
         BattleView view(100);
         if (!view.ok()) return 1;
         return run(view.battle().world(), view.screen(), [&] { view.battle().Frame(); });
     }},
    {"draw_battle/M:1000",
     [](const FrameRun& run) {
         BattleView view(1000);
         if (!view.ok()) return 1;
         return run(view.battle().world(), view.screen(), [&] { view.battle().Frame(); });
     }},
};

// The red, green and blue bytes of a picture summed up into one number (FNV-1a).
uint64_t picture_digest(const std::vector<uint8_t>& rgba) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < rgba.size(); ++i)
        if (i % 4 != 3) h = (h ^ rgba[i]) * 0x100000001b3ull;
    return h;
}

// For every counted case a count and "frames:NAME", which draws the same frames and prints a digest of
// each picture's colours, one "frame N DIGEST" line each: two builds that print the same lines drew the
// same pixels (alpha aside: the pictures shown and saved are opaque).
const bool kCounts = [] {
    for (const auto& [name, with_frames] : kFrameCases) {
        const auto& cases = with_frames;
        bench::add_count(name, [&cases] {
            return cases([](engine::World&, engine::render::Offscreen& screen, const std::function<void()>& step) {
                if (!screen.ok()) return 1;
                screen.draw();  // pictures and texts made once
                bench::count_runs(kCountedFrames, [&] { screen.draw(); }, step);
                return 0;
            });
        });
        bench::add_probe(std::string("frames:") + name, [&cases] {
            return cases([](engine::World&, engine::render::Offscreen& screen, const std::function<void()>& step) {
                if (!screen.ok()) return 1;
                for (int i = 0; i <= kCountedFrames; ++i) {
                    if (i > 0) step();
                    screen.draw();
                    std::printf("frame %d %016llx\n", i, static_cast<unsigned long long>(picture_digest(screen.rgba())));
                }
                return 0;
            });
        });
    }
    return true;
}();

// The same frames through a window's accelerated renderer where there is one (under Xvfb the software
// GL driver), drawn and shown every time: window/NAME, beside the software figures.
void DrawInTheWindow(benchmark::State& state, const std::function<int(const FrameRun&)>& with_frame) {
    if (!engine::render::display_available()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const int failed = with_frame([&](engine::World& world, engine::render::Offscreen&, const std::function<void()>& step) {
        auto window = engine::render::Window::open(world, {540, 960, "td-client drawing", false});
        if (!window) {
            state.SkipWithError("no window");
            return 0;
        }
        if (!window->accelerated()) {
            state.SkipWithError("no accelerated renderer");
            return 0;
        }
        window->redraw();  // pictures and texts made once
        double drawing = 0;
        for (auto _ : state) {
            state.PauseTiming();
            window->pump();
            step();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            window->redraw();
            drawing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.counters["draw_ms"] = state.iterations() ? drawing * 1e3 / double(state.iterations()) : 0;
        return 0;
    });
    if (failed) state.SkipWithError("the frame could not be set up");
}

const bool kWindowFrames = [] {
    for (const auto& [name, with_frame] : kFrameCases) {
        const auto& cases = with_frame;
        benchmark::RegisterBenchmark((std::string("window/") + name).c_str(),
                                     [&cases](benchmark::State& state) { DrawInTheWindow(state, cases); })
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

const bool kSummary = bench::add_summary(2, [](const bench::Results& results) {
    struct Goal {
        const char* benchmark;
        const char* window;  // the same frame through the window's accelerated renderer
        const char* frame;
        double ms;
        double together = 0;  // the most logic and drawing may take together, as a share of the budget
    } goals[] = {{"BM_DrawLoginFrame", "window/draw_login", "login", 1.5},
                 {"BM_DrawLobbyFrame", "window/draw_lobby", "lobby", 1.5},
                 {"BM_DrawBattleFrame/M:100", "window/draw_battle/M:100", "battle, 100 monsters", 2.0},
                 {"BM_DrawBattleFrame/M:1000", "window/draw_battle/M:1000", "battle, 1,000 monsters", 5.5, 0.30}};
    bool header = false;
    for (const Goal& g : goals) {
        const double ms = bench::counter_of(results, g.benchmark, "draw_ms");
        if (ms <= 0) continue;
        if (!header) std::printf("\ndrawing one frame, software renderer at 540 x 960 (budget %.1f ms)\n", kBudgetMs);
        header = true;
        std::printf("%-24s %8.3f ms %6.2f%% of the budget (goal at most %.1f ms: %s)", g.frame, ms, ms / kBudgetMs * 100,
                    g.ms, bench::verdict(ms <= g.ms));
        if (const double window = bench::counter_of(results, g.window, "draw_ms"); window > 0)
            std::printf("; in the window, accelerated: %.3f ms", window);
        std::printf("\n");
        if (g.together > 0) {
            const double all = ms + bench::counter_of(results, g.benchmark, "step_ms");
            std::printf("%-24s %8.3f ms %6.2f%% of the budget (goal at most %.0f%%: %s)\n", "  with its logic", all,
                        all / kBudgetMs * 100, g.together * 100, bench::verdict(all / kBudgetMs <= g.together));
        }
    }
});

BENCHMARK(BM_DrawLoginFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawLobbyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleLobbyInTheWindow)->Name("idle_lobby_window")->Iterations(1)->Unit(benchmark::kMillisecond);

const bool kIdleSummary = bench::add_summary(4, [](const bench::Results& results) {
    const auto run = std::find_if(results.begin(), results.end(),
                                  [](const auto& r) { return r.first.starts_with("idle_lobby_window"); });
    if (run == results.end()) return;
    const double share = bench::counter_of(results, run->first, "cpu_share");
    std::printf("idle lobby in a window: %.1f%% of a core (goal under %.0f%%: %s)\n", share * 100, kIdleGoal * 100,
                bench::verdict(share < kIdleGoal));
});
BENCHMARK(BM_DrawBattleFrame)->ArgName("M")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
