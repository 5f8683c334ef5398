// Particle systems (duration, looping, children, show and hide) and line renderers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/line_renderer.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/world.h"

namespace engine_test {
namespace {

using engine::GameObject;
using engine::LineRenderer;
using engine::ParticleSystem;
using engine::Vec3;
using engine::World;

// One row is one run: deltas[i] is passed to a single world.step and playing[i] is the state
// expected right after it, so both lists need the same length.
struct PlayCase {
    const char* name;
    float duration;
    bool looping;
    double time_scale;
    std::vector<double> deltas;
    std::vector<bool> playing;  // after each frame
    int cycles;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name for a failing
// parameter instead of the raw bytes of the struct.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class ParticlePlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(ParticlePlay, PlaysForItsDuration) {
    const PlayCase& c = GetParam();
    World world;
    world.clock().set_time_scale(c.time_scale);
    auto* ps = world.create("fx")->add_component<ParticleSystem>();
    ps->set_duration(c.duration);
    ps->set_looping(c.looping);
    // The component already plays when add_component returns, before any step, and changing
    // duration or looping afterwards does not interrupt it.
    EXPECT_TRUE(ps->is_playing());  // plays on awake
    for (size_t i = 0; i < c.deltas.size(); ++i) {
        world.step(c.deltas[i]);
        EXPECT_EQ(ps->is_playing(), c.playing[i]) << "after frame " << i + 1;
    }
    // Cycles count finished runs, also when one frame passes several ends. In LoopingKeepsPlaying
    // the time goes 0.5, 1.1, 3.3 with a duration of 1, so the last frame alone completes two and
    // the total is 3.
    EXPECT_EQ(ps->cycles(), c.cycles);
}

// DecimalDeltasEndOnTime guards against rounding: as doubles, three steps of 0.1 add up to
// slightly less than 0.3f widened to double, so a plain double comparison would leave the system
// playing after the third frame.
const PlayCase kPlayCases[] = {
    {"OnceForItsDuration", 1, false, 1, {0.5, 0.4, 0.1, 1}, {true, true, false, false}, 1},
    {"DecimalDeltasEndOnTime", 0.3f, false, 1, {0.1, 0.1, 0.1}, {true, true, false}, 1},
    {"LoopingKeepsPlaying", 1, true, 1, {0.5, 0.6, 2.2}, {true, true, true}, 3},
    {"ZeroDurationEndsOnItsFirstFrame", 0, false, 1, {0.01}, {false}, 1},
    {"NegativeDurationCountsAsZero", -3, false, 1, {0.01}, {false}, 1},
    {"TimeScaleZeroFreezes", 1, false, 0, {5, 5}, {true, true}, 0},
    {"GameTimeScaled", 1, false, 2, {0.25, 0.25}, {true, false}, 1},
};

INSTANTIATE_TEST_SUITE_P(Engine, ParticlePlay, ::testing::ValuesIn(kPlayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After 1.5 s the system is 0.5 s into its second cycle. With looping off, 0.4 s more brings it to
// 0.9 and it still plays; another 0.2 s passes the end at 1 and stops it.
TEST(ParticleSystem, LoopingOffLetsTheCycleFinish) {
    World world;
    auto* ps = world.create("fx")->add_component<ParticleSystem>();
    ps->set_duration(1);
    ps->set_looping(true);
    world.step(1.5);
    ps->set_looping(false);
    world.step(0.4);
    EXPECT_TRUE(ps->is_playing());
    world.step(0.2);
    EXPECT_FALSE(ps->is_playing());
}

TEST(ParticleSystem, PlayWhilePlayingGoesOnAndStopRewinds) {
    World world;
    auto* ps = world.create("fx")->add_component<ParticleSystem>();
    ps->set_duration(1);
    world.step(0.5);
    // Calling play on a running system must not restart it, so the time stays at 0.5.
    ps->play();
    EXPECT_FLOAT_EQ(ps->time(), 0.5f);
    ps->stop();
    EXPECT_FALSE(ps->is_playing());
    EXPECT_FLOAT_EQ(ps->time(), 0);
    ps->play();
    // Had stop kept the old 0.5 s, this step would reach 1.25 and end the cycle; from a rewound
    // start it reaches 0.75 and goes on.
    world.step(0.75);
    EXPECT_TRUE(ps->is_playing());
    EXPECT_FLOAT_EQ(ps->time(), 0.75f);
}

// An effect tree: root, an active child, and a grandchild under a hidden object.
struct Effect {
    // The world must stay the first member: members are initialised in declaration order, and the
    // objects and systems below are created in it.
    World world;
    GameObject* root = world.create("fx");
    GameObject* child = world.create("spark", root);
    GameObject* hidden = world.create("hidden", root);
    GameObject* deep = world.create("smoke", hidden);
    ParticleSystem* root_ps = add(root);
    ParticleSystem* child_ps = add(child);
    ParticleSystem* deep_ps = add(deep);

    Effect() {
        hidden->set_active(false);
        // The systems began to play as they were added, before add turned play-on-awake off, so
        // they have to be silenced here. This call reaches root and child; hiding the parent has
        // already stopped deep.
        root_ps->stop();
    }
    static ParticleSystem* add(GameObject* o) {
        auto* ps = o->add_component<ParticleSystem>();
        ps->set_play_on_awake(false);
        return ps;
    }
    // The order root, child, deep must match ChildrenCase::playing, as the two vectors are
    // compared whole.
    std::vector<bool> playing() const { return {root_ps->is_playing(), child_ps->is_playing(), deep_ps->is_playing()}; }
};

// The act function gets a fresh, silent Effect. The last field is what is_playing(true) on the
// root should return: true if the root or an active system below it plays.
struct ChildrenCase {
    const char* name;
    std::function<void(Effect&)> act;
    std::vector<bool> playing;  // root, child, deep
    bool root_with_children;
};

void PrintTo(const ChildrenCase& c, std::ostream* os) { *os << c.name; }

class ParticleChildren : public ::testing::TestWithParam<ChildrenCase> {};

TEST_P(ParticleChildren, PlayAndStopReachTheActiveSystemsBelow) {
    const ChildrenCase& c = GetParam();
    Effect e;
    c.act(e);
    EXPECT_EQ(e.playing(), c.playing);
    // The root can be silent itself and still report true here, as in
    // ChildAloneCountsWithChildren, where just the child was started.
    EXPECT_EQ(e.root_ps->is_playing(true), c.root_with_children);
}

const ChildrenCase kChildrenCases[] = {
    {"NothingPlays", [](Effect&) {}, {false, false, false}, false},
    {"PlayWithChildren", [](Effect& e) { e.root_ps->play(); }, {true, true, false}, true},
    {"PlayAlone", [](Effect& e) { e.root_ps->play(false); }, {true, false, false}, true},
    {"ChildAloneCountsWithChildren", [](Effect& e) { e.child_ps->play(); }, {false, true, false}, true},
    {"StopWithChildren",
     [](Effect& e) {
         e.root_ps->play();
         e.root_ps->stop();
     },
     {false, false, false},
     false},
    {"StopAlone",
     [](Effect& e) {
         e.root_ps->play();
         // Passing false limits the stop to the root, so the child started by the line before
         // plays on.
         e.root_ps->stop(false);
     },
     {false, true, false},
     true},
    {"ShownLaterPlaysOnAwake",
     [](Effect& e) {
         // The flag has to be set before the object is shown, because it is read when the object
         // becomes active.
         e.deep_ps->set_play_on_awake(true);
         e.hidden->set_active(true);
     },
     {false, false, true},
     true},
    {"HidingStops",
     [](Effect& e) {
         e.root_ps->play();
         e.child->set_active(false);
     },
     {true, false, false},
     true},
};

INSTANTIATE_TEST_SUITE_P(Engine, ParticleChildren, ::testing::ValuesIn(kChildrenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Line renderer.

TEST(LineRenderer, PointCountKeepsWhatFits) {
    // Capturing starts before the first call so that the last check can show that none of the
    // resizes, the negative one included, wrote to the log.
    engine::LogCapture capture;
    World world;
    auto* line = world.create("beam")->add_component<LineRenderer>();
    EXPECT_EQ(line->position_count(), 2);
    line->set_position(1, {1, 2, 3});
    line->set_position_count(5);
    // Growing from 2 to 5 keeps the points already there and fills the new ones with zeros.
    EXPECT_EQ(line->positions(), (std::vector<Vec3>{{0, 0, 0}, {1, 2, 3}, {}, {}, {}}));
    line->set_position(4, {4, 4, 4});
    line->set_position_count(2);
    EXPECT_EQ(line->positions(), (std::vector<Vec3>{{0, 0, 0}, {1, 2, 3}}));
    // A negative count is treated as 0 and empties the line.
    line->set_position_count(-4);
    EXPECT_EQ(line->position_count(), 0);
    line->set_positions({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    EXPECT_EQ(line->position_count(), 3);
    EXPECT_TRUE(capture.lines().empty());
}

TEST(LineRenderer, OutOfRangeIndexesTouchNothing) {
    engine::LogCapture capture;
    World world;
    auto* line = world.create("beam")->add_component<LineRenderer>();
    line->set_positions(std::vector<Vec3>(3));
    // The indexes lie just below the range, just past its end (3 for three points) and far beyond
    // it.
    for (int index : {-1, 3, 1000}) {
        line->set_position(index, {9, 9, 9});
        EXPECT_EQ(line->position(index), Vec3{}) << index;
    }
    EXPECT_EQ(line->positions(), std::vector<Vec3>(3));
    // The loop makes six bad calls, a write and a read for each index, but three messages are
    // expected in total.
    EXPECT_EQ(capture.count("outside"), 3u);
}

TEST(LineRenderer, LocalPointsFollowTheObject) {
    World world;
    GameObject* o = world.create("beam");
    o->set_local_position({10, 0, 0});
    o->set_local_scale({2, 2, 2});
    auto* line = o->add_component<LineRenderer>();
    line->set_positions({{0, 0, 0}, {1, 1, 0}});
    // A new line uses world space, so its points come back unchanged although the object is moved
    // and scaled.
    EXPECT_EQ(line->world_positions(), line->positions());
    line->set_use_world_space(false);
    // Local points are scaled first and then moved: (1, 1, 0) times 2 is (2, 2, 0), plus (10, 0,
    // 0) gives (12, 2, 0).
    EXPECT_EQ(line->world_positions(), (std::vector<Vec3>{{10, 0, 0}, {12, 2, 0}}));
    EXPECT_EQ(line->start_color, engine::ui::Color::white());
}

}  // namespace
}  // namespace engine_test
