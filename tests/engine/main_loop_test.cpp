// The main loop: frame pacing against a clock that the test controls, and how it stops.
#include <gtest/gtest.h>

#include "engine/main_loop.h"
#include "probe.h"

namespace engine_test {
namespace {

using engine::MainLoop;
using engine::World;

// Time moves only when the loop sleeps or a frame "works".
struct FakeTime : MainLoop::TimeSource {
    double t = 0;
    int sleeps = 0;
    double now() override { return t; }
    void sleep_until(double seconds) override {
        ++sleeps;
        if (seconds > t) t = seconds;
    }
};

// Spends work[k] seconds of fake time in frame k + 1 and records the frame's real delta.
class Worker : public engine::Component {
public:
    Worker(FakeTime& time, std::vector<double> work) : time_(time), work_(std::move(work)) {}
    std::vector<double> deltas;

protected:
    void update() override {
        deltas.push_back(world().clock().unscaled_delta_time());
        const size_t k = deltas.size() - 1;
        if (k < work_.size()) time_.t += work_[k];
    }

private:
    FakeTime& time_;
    std::vector<double> work_;
};

struct PaceCase {
    const char* name;
    int fps;
    std::vector<double> work;  // per frame
    std::vector<double> deltas;
};

void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class MainLoopPace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(MainLoopPace, StepsByTheRealTimeBetweenFrames) {
    const PaceCase& c = GetParam();
    World world;
    world.clock().set_target_frame_rate(c.fps);
    world.clock().set_time_scale(0.5);  // real deltas are not scaled
    FakeTime time;
    auto* worker = world.create("worker")->add_component<Worker>(time, c.work);
    MainLoop loop(world, time);
    const size_t frames = c.deltas.size();
    EXPECT_EQ(loop.run([&] { return world.clock().frame_count() == frames; }), frames);
    ASSERT_EQ(worker->deltas.size(), frames);
    for (size_t i = 0; i < frames; ++i) EXPECT_NEAR(worker->deltas[i], c.deltas[i], 1e-9) << "frame " << i + 1;
    EXPECT_NEAR(world.clock().realtime_since_startup(), time.t - c.work.back(), 1e-9);
}

// The first frame runs at once, so its real delta is 0; the beat starts with it.
const PaceCase kPaceCases[] = {
    {"SteadyFrames", 50, {0.005, 0.005, 0.005, 0.005}, {0.0, 0.02, 0.02, 0.02}},
    // Late by less than a frame: the next frame starts at once and the beat is kept.
    {"SlightOverrunKeepsTheBeat", 50, {0.005, 0.03, 0.005, 0.005, 0.005}, {0.0, 0.02, 0.03, 0.01, 0.02}},
    // Late by more than a frame: no burst of catch-up frames, the beat restarts.
    {"LongOverrunRestarts", 50, {0.005, 0.05, 0.005, 0.005, 0.005}, {0.0, 0.02, 0.05, 0.02, 0.02}},
    {"NoRateMeansNoSleep", 0, {0.01, 0.02, 0.03, 0.0}, {0.0, 0.01, 0.02, 0.03}},
};

INSTANTIATE_TEST_SUITE_P(Engine, MainLoopPace, ::testing::ValuesIn(kPaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainLoop, RunForStopsAfterTheGivenRealTime) {
    World world;
    world.clock().set_target_frame_rate(10);
    FakeTime time;
    MainLoop loop(world, time);
    // Frames at 0, 0.1, ..., 1.0: the first at once, a sleep before each of the others.
    EXPECT_EQ(loop.run_for(1.0), 11u);
    EXPECT_NEAR(world.clock().realtime_since_startup(), 1.0, 1e-9);
    EXPECT_EQ(time.sleeps, 10);
    EXPECT_FALSE(loop.running());
}

class Stopper : public engine::Component {
public:
    explicit Stopper(MainLoop& loop) : loop_(loop) {}

protected:
    void update() override {
        EXPECT_TRUE(loop_.running());
        if (world().clock().frame_count() == 3) loop_.stop();
    }

private:
    MainLoop& loop_;
};

TEST(MainLoop, StopEndsAfterTheCurrentFrame) {
    World world;
    FakeTime time;
    MainLoop loop(world, time);
    world.create("stopper")->add_component<Stopper>(loop);
    EXPECT_EQ(loop.run({}, 100), 3u);
    EXPECT_EQ(loop.run([] { return true; }), 1u);  // a new run starts afresh
}

TEST(MainLoop, WallClockRunsFrames) {
    World world;
    world.clock().set_target_frame_rate(1000);
    MainLoop loop(world);
    EXPECT_EQ(loop.run([&] { return world.clock().frame_count() == 3; }), 3u);
    EXPECT_GT(world.clock().realtime_since_startup(), 0.0);
}

}  // namespace
}  // namespace engine_test
