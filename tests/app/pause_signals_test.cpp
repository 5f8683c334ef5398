// SIGTSTP and SIGCONT as the app's pause and resume: the handlers set flags, the frame loop tells the
// platform, and the resume comes a frame later, with the stopped time counted.
#include <csignal>
#include <vector>

#include <gtest/gtest.h>

#include "app/PauseSignals.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/world.h"

namespace {

TEST(PauseSignals, StopAndContinueArePauseAndResume) {
    engine::World world;
    auto& platform = world.service<engine::Platform>();
    struct Heard {
        bool paused;
        double at;
    };
    std::vector<Heard> heard;
    engine::Component* owner = world.create("listener")->add_component<engine::Component>();
    platform.add_pause_listener(*owner, [&](bool paused) {
        heard.push_back({paused, world.clock().realtime_since_startup()});
    });

    int stops = 0;
    // Stands in for the stop: the process "goes on" at once, as SIGCONT would make it.
    PauseSignals signals([&] {
        ++stops;
        std::raise(SIGCONT);
    });
    world.step(1);
    signals.poll(platform);
    EXPECT_TRUE(heard.empty());

    std::raise(SIGTSTP);  // caught: the test goes on
    signals.poll(platform);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].paused);
    EXPECT_EQ(stops, 1);

    world.step(42);  // the frame after the stop lasts as long as the stop
    signals.poll(platform);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[1].paused);
    EXPECT_DOUBLE_EQ(heard[1].at - heard[0].at, 42);

    // A SIGCONT while running tells nobody.
    std::raise(SIGCONT);
    world.step(1);
    signals.poll(platform);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(platform.paused());
}

}  // namespace
