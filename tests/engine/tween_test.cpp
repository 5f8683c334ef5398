// Tweens: timing, easing, loops, ending, targets, sequences, shakes and jumps.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/tween.h"
#include "probe.h"

namespace engine_test {
namespace {

using engine::Ease;
using engine::GameObject;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// A world, its Tweens service and the state that test callbacks write to. The lambdas made here
// capture `this`, so a Rig has to stay at one address and outlive the frames in which its tweens
// run.
struct Rig {
    World world;
    // Bound from `world`, so it must be declared after it: members are initialised in declaration
    // order.
    Tweens& tweens = world.service<Tweens>();
    // The start value is -1, not 0, so a tween that restarts or waits can be told from one that
    // wrote a zero. Half way to 10 is then -1 + 0.5 * 11 = 4.5, a number used throughout the
    // tables.
    float value = -1;
    std::vector<std::string> log;
    std::vector<uint64_t> completed_frames;

    // Sets no ease, so callers that expect straight-line values chain set_ease(Ease::Linear). A
    // null target means the tween is tied to no object.
    Tween tween(float end, float duration, const engine::Object* target = nullptr) {
        return tweens.to(target, [this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // A tween of an outside variable that logs its completion.
    Tween named(float& var, float end, float duration, std::string name) {
        // `var` is captured by reference and must outlive the tween. A later on_complete replaces
        // the logging callback set here, so a caller that overrides it has to push the name itself
        // if it still wants it in the log.
        return tweens.to(nullptr, [&var] { return var; }, [&var](float v) { var = v; }, end, duration)
            .set_ease(Ease::Linear)
            .on_complete([this, name] { log.push_back(name); });
    }
    std::function<void()> mark_complete() {
        // The frame number is read when the callback runs, so the vector shows both how often and
        // in which frame a tween completed. The first step counts as frame 1.
        return [this] { completed_frames.push_back(world.clock().frame_count()); };
    }
    void run(const std::vector<double>& deltas) {
        for (double d : deltas) world.step(d);
    }
};

void expect_near(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Easing: a tween from 0 to 10 over 1 s, read every 0.25 s.

struct EaseCase {
    const char* name;
    std::optional<Ease> ease;  // none: the default
    std::vector<float> expected;
};

// GoogleTest finds PrintTo by argument-dependent lookup and shows the case name in failure
// messages instead of the raw bytes of the struct. The other case types below do the same.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class TweenEase : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEase, ValuesAtQuarterSeconds) {
    const EaseCase& c = GetParam();
    Rig r;
    r.value = 0;
    Tween t = r.tween(10, 1);
    // With no ease in the case, set_ease is not called at all, so the row checks the tween's own
    // default and not a value passed in.
    if (c.ease) t.set_ease(*c.ease);
    for (size_t i = 0; i < c.expected.size(); ++i) {
        r.world.step(0.25);
        EXPECT_NEAR(r.value, c.expected[i], 1e-4) << "at " << (i + 1) * 0.25 << " s";
    }
    // Four steps of 0.25 s add up to exactly the 1 s duration, so the tween has ended and its
    // handle is dead by the last frame.
    EXPECT_FALSE(t.active());
}

// Each value is 10 times the eased fraction at 0.25, 0.5, 0.75 and 1. OutQuad at 0.25 gives 1 -
// 0.75 * 0.75 = 0.4375, so 4.375; InOutCubic gives 4 * 0.25^3 = 0.0625, so 0.625; InOutSine gives
// (1 - cos(pi / 4)) / 2, so 1.4644661.
const EaseCase kEaseCases[] = {
    {"Linear", Ease::Linear, {2.5f, 5, 7.5f, 10}},
    {"DefaultIsOutQuad", std::nullopt, {4.375f, 7.5f, 9.375f, 10}},
    {"OutQuad", Ease::OutQuad, {4.375f, 7.5f, 9.375f, 10}},
    {"InQuad", Ease::InQuad, {0.625f, 2.5f, 5.625f, 10}},
    {"InOutCubic", Ease::InOutCubic, {0.625f, 5, 9.375f, 10}},
    {"OutCubic", Ease::OutCubic, {5.78125f, 8.75f, 9.84375f, 10}},
    {"InOutSine", Ease::InOutSine, {1.4644661f, 5, 8.5355339f, 10}},
};

// The lambda turns the case name into part of the test name. GoogleTest wants these unique within
// a suite and made of letters, digits and underscores, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Engine, TweenEase, ::testing::ValuesIn(kEaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TweenEase, EndsAreExactAndOutsideIsClamped) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InOutSine}) {
        // Compared with EXPECT_EQ, not a tolerance: a finished tween must land on its end value
        // without a rounding residue.
        EXPECT_EQ(engine::ease(e, 0), 0.0f);
        EXPECT_EQ(engine::ease(e, 1), 1.0f);
        EXPECT_EQ(engine::ease(e, -2), 0.0f);
        EXPECT_EQ(engine::ease(e, 3), 1.0f);
        // NaN fails ordinary comparisons, so a plain clamp could let it through to the setter; the
        // expected result is the start of the curve.
        EXPECT_EQ(engine::ease(e, std::nanf("")), 0.0f);
    }
}

// Timelines: delay, loops, long and short frames. The value starts at -1 and goes to 10, linear.

struct TimelineCase {
    const char* name;
    float duration;
    float delay;
    // Zero plays once, like 1, and -1 repeats without end.
    int loops;
    std::vector<double> deltas;
    std::vector<float> expected;  // after each frame
    // Frame numbers counted from 1; empty when the tween must not complete.
    std::vector<uint64_t> completed_frames;
};

void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }

class TweenTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(TweenTimeline, ValuesAfterEachFrame) {
    const TimelineCase& c = GetParam();
    Rig r;
    r.tween(10, c.duration).set_ease(Ease::Linear).set_delay(c.delay).set_loops(c.loops).on_complete(r.mark_complete());
    // `expected` is indexed along with `deltas`, so a row needs at least as many expected values
    // as deltas.
    for (size_t i = 0; i < c.deltas.size(); ++i) {
        r.world.step(c.deltas[i]);
        EXPECT_NEAR(r.value, c.expected[i], 1e-4) << "after frame " << i + 1;
    }
    // Comparing the whole vector also catches a second completion in a later frame, which the
    // values alone would not show.
    EXPECT_EQ(r.completed_frames, c.completed_frames);
}

const TimelineCase kTimelineCases[] = {
    {"Plain", 1, 0, 1, {0.5, 0.5, 0.5}, {4.5f, 10, 10}, {2}},
    {"DelayHoldsTheValue", 1, 0.5f, 1, {0.25, 0.25, 0.5, 0.5, 0.5}, {-1, -1, 4.5f, 10, 10}, {4}},
    {"DecimalDeltasFinishOnTime",
     1,
     0,
     1,
     {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1},
     {0.1f, 1.2f, 2.3f, 3.4f, 4.5f, 5.6f, 6.7f, 7.8f, 8.9f, 10},
     {10}},
    {"FloatDurationWithDecimalDeltas", 0.3f, 0.2f, 1, {0.1, 0.1, 0.1, 0.1, 0.1}, {-1, -1, 2.6667f, 6.3333f, 10}, {5}},
    {"ThreeLoopsRestartFromTheStart",
     1,
     0,
     3,
     {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
     {4.5f, -1, 4.5f, -1, 4.5f, 10, 10},
     {6}},
    {"OneFrameCrossesLoops", 1, 0, 3, {2.5, 1}, {4.5f, 10}, {2}},
    {"ZeroLoopsPlaysOnce", 1, 0, 0, {1}, {10}, {1}},
    {"ForeverNeverCompletes", 1, 0, -1, {0.5, 1, 10.25}, {4.5f, 4.5f, 7.25f}, {}},
    {"ZeroDurationEndsInItsFirstFrame", 0, 0, 1, {0.1, 0.1}, {10, 10}, {1}},
    {"ZeroDurationAfterDelay", 0, 0.3f, 1, {0.2, 0.2}, {-1, 10}, {2}},
};

INSTANTIATE_TEST_SUITE_P(Engine, TweenTimeline, ::testing::ValuesIn(kTimelineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tween, StartValueIsReadWhenTheDelayEnds) {
    Rig r;
    r.tween(10, 1).set_ease(Ease::Linear).set_delay(0.5f);
    r.world.step(0.25);
    r.value = 4;  // moved by someone else during the delay
    r.world.step(0.25);
    // The delay ends in this frame with no time left over, so the tween reads 4 as its start
    // without moving it. Half of its second later it stands at 4 + 0.5 * (10 - 4) = 7; a start
    // read at creation would give 4.5.
    EXPECT_FLOAT_EQ(r.value, 4);
    r.world.step(0.5);
    EXPECT_FLOAT_EQ(r.value, 7);
}

// Time: game time by default, real time on request.

struct TimeCase {
    const char* name;
    double scale;
    // True makes the tween follow real time and ignore the world's time scale.
    bool unscaled;
    float expected;  // after one frame of 0.5 s real time
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class TweenTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TweenTime, AdvancesByItsClock) {
    const TimeCase& c = GetParam();
    Rig r;
    r.tween(10, 1).set_ease(Ease::Linear).set_unscaled(c.unscaled);
    r.world.clock().set_time_scale(c.scale);
    r.world.step(0.5);
    // A frame of zero length must leave the value as it was.
    r.world.step(0);
    EXPECT_NEAR(r.value, c.expected, 1e-4);
}

// Half speed turns 0.5 s into 0.25 s of game time: -1 + 0.25 * 11 = 1.75. Double speed turns it
// into the full second, so the tween ends on 10. Unscaled rows give 4.5 at either scale.
const TimeCase kTimeCases[] = {
    {"ScaleZeroFreezes", 0, false, -1},
    {"ScaleHalf", 0.5, false, 1.75f},
    {"ScaleTwo", 2, false, 10},
    {"UnscaledIgnoresZero", 0, true, 4.5f},
    {"UnscaledIgnoresTwo", 2, true, 4.5f},
};

INSTANTIATE_TEST_SUITE_P(Engine, TweenTime, ::testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ending: kill with and without completing, and what an inert handle does.

struct KillCase {
    const char* name;
    // Passed to kill: true jumps to the end and runs the completion callback, false leaves the
    // value where it is.
    bool complete;
    int loops;
    float expected;
    int completions;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class TweenKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(TweenKill, StopsWhereTold) {
    const KillCase& c = GetParam();
    Rig r;
    int completions = 0;
    Tween t = r.tween(10, 1).set_ease(Ease::Linear).set_loops(c.loops).on_complete([&] { ++completions; });
    r.world.step(0.5);
    t.kill(c.complete);
    EXPECT_FALSE(t.active());
    EXPECT_FALSE(t.is_playing());
    // A further second would carry a live tween past its end, so an unchanged value and count show
    // that the kill holds.
    r.world.step(1);
    EXPECT_NEAR(r.value, c.expected, 1e-4);
    EXPECT_EQ(completions, c.completions);
    // The service has dropped the tween too; it is not merely stopped.
    EXPECT_EQ(r.tweens.size(), 0u);
}

// The kill comes at 0.5 s, when the value is 4.5. Completing skips the remaining loops and reports
// a single completion, even for a tween that would never end by itself.
const KillCase kKillCases[] = {
    {"WithoutCompleteStopsWhereItIs", false, 1, 4.5f, 0},
    {"CompleteJumpsToTheEnd", true, 1, 10, 1},
    {"CompleteSkipsTheLoopsLeft", true, 3, 10, 1},
    {"CompleteEndsAForeverLoop", true, -1, 10, 1},
};

INSTANTIATE_TEST_SUITE_P(Engine, TweenKill, ::testing::ValuesIn(kKillCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tween, FinishedHandleIsInert) {
    Rig r;
    int completions = 0;
    Tween t = r.tween(10, 0.5f).on_complete([&] { ++completions; });
    r.world.step(0.5);
    // ASSERT, because the checks below mean nothing unless the tween has really finished.
    ASSERT_EQ(completions, 1);
    EXPECT_FALSE(t.active());
    // False even though it ran to its end: the tween is gone and the handle has nothing to ask. A
    // tween kept with set_auto_kill(false) answers true instead, as TweenRestart shows.
    EXPECT_FALSE(t.is_complete());
    // These calls on a dead handle must do nothing: no second completion, no rewind of the value.
    // The setters still return something that can be chained.
    t.restart();
    t.kill(true);
    t.set_loops(3).set_delay(1);
    r.world.step(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(r.value, 10);
    EXPECT_EQ(t.duration(), 0.0f);

    // A default-constructed handle never had a tween and must behave like a finished one.
    Tween none;
    none.restart();
    none.kill(true);
    EXPECT_FALSE(none.active());
}

struct RestartCase {
    const char* name;
    // False skips the delay on the second run, so the value moves at once.
    bool include_delay;
    float expected;  // 0.25 s after the restart
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class TweenRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(TweenRestart, KeptTweenPlaysAgainFromItsStart) {
    const RestartCase& c = GetParam();
    Rig r;
    Tween t = r.tween(10, 1).set_ease(Ease::Linear).set_delay(0.25f).set_auto_kill(false).on_complete(r.mark_complete());
    // 0.25 s of delay plus 1 s of play ends the first run exactly here.
    r.world.step(1.25);
    EXPECT_FLOAT_EQ(r.value, 10);
    EXPECT_TRUE(t.active());
    EXPECT_TRUE(t.is_complete());
    EXPECT_FALSE(t.is_playing());
    // A kept, finished tween stays active but is not counted as playing, so it no longer takes
    // part in frames until it is restarted.
    EXPECT_EQ(r.tweens.playing_count(), 0u);

    t.restart(c.include_delay);
    EXPECT_FLOAT_EQ(r.value, -1);  // back on the start value at once
    EXPECT_TRUE(t.is_playing());
    r.world.step(0.25);
    EXPECT_NEAR(r.value, c.expected, 1e-4);
    r.run({1, 1});
    EXPECT_FLOAT_EQ(r.value, 10);
    // The completion callback survives the first run and fires again at the end of the second.
    EXPECT_EQ(r.completed_frames.size(), 2u);
    EXPECT_TRUE(t.active());  // kept until killed
    t.kill();
    EXPECT_FALSE(t.active());
}

// The restarted tween gets 0.25 s. With the delay that time is used up waiting, so the value is
// still -1; without it a quarter is played: -1 + 0.25 * 11 = 1.75.
const RestartCase kRestartCases[] = {
    {"WithItsDelay", true, -1},
    {"WithoutItsDelay", false, 1.75f},
};

INSTANTIATE_TEST_SUITE_P(Engine, TweenRestart, ::testing::ValuesIn(kRestartCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tween, RestartMidwayGoesBackToTheStart) {
    Rig r;
    Tween t = r.tween(10, 1).set_ease(Ease::Linear);
    r.world.step(0.5);
    t.restart();
    EXPECT_FLOAT_EQ(r.value, -1);
    r.world.step(0.5);
    // The start of -1 was remembered, not read again at the restart: from a fresh start of 4.5
    // half the way would be 7.25.
    EXPECT_FLOAT_EQ(r.value, 4.5f);
}

TEST(Tween, PauseHoldsAndPlayGoesOn) {
    Rig r;
    Tween t = r.tween(10, 1).set_ease(Ease::Linear);
    r.world.step(0.25);
    t.pause();
    EXPECT_FALSE(t.is_playing());
    EXPECT_TRUE(t.active());
    // Two seconds pass, longer than the whole tween, and none of it may count. After play() the
    // tween has used 0.25 + 0.25 s, so it stands at 4.5.
    r.run({1, 1});
    EXPECT_FLOAT_EQ(r.value, 1.75f);
    t.play();
    r.world.step(0.25);
    EXPECT_FLOAT_EQ(r.value, 4.5f);
}

// Callbacks run in the order the tweens started; one made in a callback starts next frame.
TEST(Tween, CallbackOrder) {
    Rig r;
    float a = 0, b = 0, c = 0, d = 0;
    // Replaces the callback that named() installed, so it logs "a" itself and then starts a tween
    // from inside the update.
    r.named(a, 1, 1, "a").on_complete([&] {
        r.log.push_back("a");
        // Its duration is zero, so it would finish in this very frame if tweens made in callbacks
        // were updated at once. "d" in the first log would show that.
        r.named(d, 1, 0, "d");
    });
    r.named(b, 1, 0.5f, "b");
    r.named(c, 1, 1, "c");
    // `b` ends at 0.5 s, before `a`, but within the same frame the log follows the order in which
    // the tweens started, not their end times.
    r.world.step(1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"a", "b", "c"}));
    r.world.step(0.01);
    EXPECT_EQ(r.log, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(Tween, ThrowingCallbackIsLoggedAndOthersGoOn) {
    // Made before the Rig, so it is already capturing when the tweens run and is destroyed after
    // them.
    engine::LogCapture capture;
    Rig r;
    float a = 0, b = 0;
    r.named(a, 1, 0.5f, "a").on_complete([] { throw std::runtime_error("boom"); });
    r.named(b, 1, 0.5f, "b");
    r.world.step(0.5);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Exception, "boom"));
    EXPECT_EQ(r.log, (std::vector<std::string>{"b"}));
    // The end value is written before the callback runs, so a throw does not leave the variable
    // short of its end.
    EXPECT_FLOAT_EQ(a, 1);
}

TEST(Tween, MissingAccessorsGiveAnInertHandle) {
    engine::LogCapture capture;
    Rig r;
    // An empty std::function throws when called, so the missing getter has to be refused here, at
    // creation, and not in a later frame.
    Tween t = r.tweens.to(nullptr, std::function<float()>(), [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(t.active());
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "getter and a setter"));
}

// Targets: a tween dies with its target, silently, and never touches it afterwards.

struct TargetCase {
    const char* name;
    // Returns the target of the tween; `doom` destroys it.
    std::function<engine::Object*(World&, std::function<void()>& doom)> make;
    bool destroy_in_earlier_callback;  // destroyed by another tween's callback in the same frame
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class TweenTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TweenTarget, DestroyedTargetKillsWithoutCallback) {
    const TargetCase& c = GetParam();
    Rig r;
    std::function<void()> doom;
    engine::Object* target = c.make(r.world, doom);
    int completions = 0, sets = 0;
    float other = 0;
    // Started before the tween under test and with the same 0.5 s end, so its callback destroys
    // the target in the frame in which that tween would finish, but ahead of it.
    if (c.destroy_in_earlier_callback) r.named(other, 1, 0.5f, "doom").on_complete(doom);
    Tween t = r.tweens
                  .to(
                      target, [&] { return r.value; },
                      [&](float v) {
                          ++sets;
                          r.value = v;
                      },
                      10, 0.5f)
                  .on_complete([&] { ++completions; });
    r.world.step(0.25);
    // The frame at 0.25 s has written already; from here on the setter must not be called again.
    const int sets_before = sets;
    EXPECT_TRUE(t.active());
    if (!c.destroy_in_earlier_callback) {
        doom();
        // The handle turns inactive as soon as the target is destroyed, without waiting for the
        // next frame.
        EXPECT_FALSE(t.active());
    }
    r.run({0.25, 0.25});
    EXPECT_FALSE(t.active());
    EXPECT_EQ(sets, sets_before);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(r.tweens.size(), 0u);
}

// The target dies directly, through its parent, as a component whose object lives on, or in the
// middle of an update. In each case the tween must go without a last write or a completion.
const TargetCase kTargetCases[] = {
    {"Object",
     [](World& w, std::function<void()>& doom) {
         GameObject* o = w.create("o");
         doom = [&w, o] { w.destroy(o); };
         return o;
     },
     false},
    {"ParentOfTheObject",
     [](World& w, std::function<void()>& doom) {
         GameObject* p = w.create("p");
         GameObject* o = w.create("o", p);
         doom = [&w, p] { w.destroy(p); };
         return o;
     },
     false},
    {"Component",
     [](World& w, std::function<void()>& doom) {
         Host* h = w.create("o")->add_component<Host>();
         doom = [&w, h] { w.destroy(h); };
         return h;
     },
     false},
    {"ObjectDestroyedByAnEarlierCallback",
     [](World& w, std::function<void()>& doom) {
         GameObject* o = w.create("o");
         doom = [&w, o] { w.destroy(o); };
         return o;
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Engine, TweenTarget, ::testing::ValuesIn(kTargetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Keeping a tween after its end must not keep it past its target: a restart would write the start
// scale to an object that is gone.
TEST(TweenTarget, KeptTweenOfADestroyedTargetCannotRestart) {
    Rig r;
    GameObject* o = r.world.create("o");
    Tween t = engine::scale_to(o, 2, 0.5f).set_auto_kill(false);
    r.world.step(0.5);
    ASSERT_TRUE(t.is_complete());
    r.world.destroy(o);
    EXPECT_FALSE(t.active());
    t.restart();
    r.world.step(0.5);
    EXPECT_FALSE(t.active());
    EXPECT_EQ(r.tweens.size(), 0u);
}

TEST(TweenTarget, DestroyedTargetGivesAnInertTween) {
    Rig r;
    GameObject* o = r.world.create("o");
    // The handle remembers that it named an object, so after the destroy it can be told from a
    // plain null target, which would give a running tween.
    const engine::Handle<GameObject> handle(o);
    EXPECT_TRUE(r.tweens.to(handle, [&] { return r.value; }, [&](float v) { r.value = v; }, 1.0f, 1.0f).active());
    r.world.destroy(o);
    // A dead handle must not turn into "no target".
    EXPECT_FALSE(r.tweens.to(handle, [&] { return r.value; }, [&](float v) { r.value = v; }, 1.0f, 1.0f).active());
    EXPECT_FALSE(r.tweens.sequence(handle).active());
    EXPECT_FALSE(r.tween(1, 1, o).active());
    EXPECT_FALSE(engine::move_to(o, {1, 1, 1}, 1).active());
    // For to() a null target is allowed, but a helper has nothing to move without an object, so it
    // returns an inert handle.
    EXPECT_FALSE(engine::move_to(nullptr, {1, 1, 1}, 1).active());
}

TEST(Tween, KillByTarget) {
    Rig r;
    GameObject* a = r.world.create("a");
    GameObject* b = r.world.create("b");
    Tween a1 = engine::local_move_to(a, {1, 0, 0}, 1);
    // Kept and paused, to check that killing by target also finds tweens that are not playing, and
    // that completing one removes it in spite of set_auto_kill(false).
    Tween a2 = engine::scale_to(a, 2, 1).set_auto_kill(false);
    a2.pause();
    Tween b1 = engine::local_move_to(b, {1, 0, 0}, 1);
    // Returns the number of tweens killed. Both jump to their ends, as the position and scale
    // below confirm, while the tween on `b` goes on.
    EXPECT_EQ(r.tweens.kill(a, true), 2u);
    EXPECT_FALSE(a1.active());
    EXPECT_FALSE(a2.active());
    EXPECT_TRUE(b1.active());
    expect_near(a->local_position(), {1, 0, 0});
    expect_near(a->local_scale(), {2, 2, 2});
    // Null does not act as a wildcard: nothing is killed, and b1 is left for kill_all.
    EXPECT_EQ(r.tweens.kill(nullptr), 0u);
    EXPECT_EQ(r.tweens.kill_all(), 1u);
    EXPECT_FALSE(b1.active());
}

// Transform helpers.

// Stands in for a UI rect transform.
class FakeRect : public engine::Component {
public:
    // The anchored helpers work on this test class through this getter and setter, so both names
    // and their Vec2 type must stay as they are.
    Vec2 anchored_position() const { return position_; }
    void set_anchored_position(Vec2 p) { position_ = p; }

private:
    Vec2 position_{5, 7};
};

TEST(TweenHelpers, MoveScaleAndAnchoredPosition) {
    Rig r;
    GameObject* parent = r.world.create("parent");
    parent->set_local_position({10, 0, 0});
    parent->set_local_scale({2, 2, 2});
    GameObject* child = r.world.create("child", parent);
    child->set_local_position({1, 1, 1});
    auto* rect = r.world.create("rect")->add_component<FakeRect>();

    // The parent's tween runs first in each frame, so the child's world move lands where asked.
    engine::local_move_y_to(parent, 3, 1).set_ease(Ease::Linear);
    // A world position under a parent that moves and has scale 2. At the end the parent is at (10,
    // 3, 0), so the child has to reach local (2, -1.5, 0) to stand at world (14, 0, 0).
    engine::move_to(child, {14, 0, 0}, 1).set_ease(Ease::Linear);
    engine::scale_to(r.world.create("s"), 0.5f, 1);
    engine::anchored_move_y_to(rect, -860, 0.5f);
    // The delay puts the x move right after the y move. It must keep the -860 that y has reached,
    // so it may change its own axis alone.
    engine::anchored_move_x_to(rect, 1, 0.5f).set_delay(0.5f);
    r.run({0.5, 0.5, 0.5});

    expect_near(parent->local_position(), {10, 3, 0});
    expect_near(child->position(), {14, 0, 0});
    EXPECT_FLOAT_EQ(rect->anchored_position().x, 1);
    EXPECT_FLOAT_EQ(rect->anchored_position().y, -860);
    expect_near(r.world.find("s")->local_scale(), {0.5f, 0.5f, 0.5f});

    engine::anchored_move_to(rect, Vec2{0, 0}, 1).set_ease(Ease::Linear);
    r.world.step(0.5);
    // Half way from (1, -860) to (0, 0), on both axes at once.
    EXPECT_FLOAT_EQ(rect->anchored_position().x, 0.5f);
    EXPECT_FLOAT_EQ(rect->anchored_position().y, -430);
}

TEST(TweenHelpers, AxisMovesLeaveTheOtherAxes) {
    Rig r;
    GameObject* o = r.world.create("o");
    o->set_local_position({1, 2, 3});
    // Two tweens write to the same position in the same frames. If either wrote back a whole
    // stored vector, it would undo the other's axis; y has no tween and must stay at 2. Without a
    // parent, local and world positions agree.
    engine::local_move_x_to(o, 130, 1);
    engine::move_z_to(o, -3, 1);
    r.world.step(1);
    expect_near(o->local_position(), {130, 2, -3});
}

// Shakes: within their strength on every axis, and back on the start at the end.

struct ShakeCase {
    const char* name;
    float duration;
    // Largest offset per axis. The sign does not widen or narrow the bound, and a zero axis must
    // not move.
    Vec3 strength;
    int vibrato;
    float randomness;
    bool fade_out;
};

void PrintTo(const ShakeCase& c, std::ostream* os) { *os << c.name; }

class TweenShake : public ::testing::TestWithParam<ShakeCase> {};

// Offsets from the start, read every 0.01 s over the whole shake.
std::vector<Vec3> shake_path(const ShakeCase& c, uint32_t seed, bool restart_once = false) {
    Rig r;
    // Seeded before the shake is made, so that its random numbers depend on the seed alone.
    r.tweens.seed(seed);
    GameObject* o = r.world.create("o");
    const Vec3 start{1, 1, 1};
    o->set_local_scale(start);
    // Kept after its end, so that restart() has a tween to play again.
    Tween t = engine::shake_scale(o, c.duration, c.strength, c.vibrato, c.randomness, c.fade_out).set_auto_kill(false);
    std::vector<Vec3> path;
    // For 0.3 s this is 30 + 2 = 32 frames. Rounding guards against a float quotient just under
    // 30, and the two spare frames make sure the shake is over before the scale is compared with
    // its start.
    const int steps = static_cast<int>(std::lround(c.duration / 0.01f)) + 2;
    for (int pass = 0; pass < (restart_once ? 2 : 1); ++pass) {
        if (pass == 1) t.restart();
        for (int i = 0; i < steps; ++i) {
            r.world.step(0.01);
            path.push_back(o->local_scale() - start);
        }
        // Exact equality: a residue left by one pass would become a lasting change of scale, and
        // would grow with repeated shakes.
        EXPECT_EQ(o->local_scale(), start) << "pass " << pass;
    }
    return path;
}

TEST_P(TweenShake, StaysWithinStrengthAndEndsOnTheStart) {
    const ShakeCase& c = GetParam();
    // Includes a restart, so the bounds are checked over two passes, and the second has to come
    // back to the original start as well.
    const std::vector<Vec3> path = shake_path(c, 7, true);
    Vec3 moved{};
    for (const Vec3& d : path) {
        // The small margin covers rounding from adding the start of 1 and subtracting it again.
        EXPECT_LE(std::fabs(d.x), std::fabs(c.strength.x) + 1e-5f);
        EXPECT_LE(std::fabs(d.y), std::fabs(c.strength.y) + 1e-5f);
        EXPECT_LE(std::fabs(d.z), std::fabs(c.strength.z) + 1e-5f);
        moved = {std::max(moved.x, std::fabs(d.x)), std::max(moved.y, std::fabs(d.y)), std::max(moved.z, std::fabs(d.z))};
    }
    // It shakes on the axes it was given, and only on those.
    EXPECT_EQ(moved.x > 0, c.strength.x != 0);
    EXPECT_EQ(moved.y > 0, c.strength.y != 0);
    EXPECT_EQ(moved.z > 0, c.strength.z != 0);

    EXPECT_EQ(shake_path(c, 7), shake_path(c, 7)) << "same seed, same shake";
    // The seed is expected to matter only where there is randomness, so the row with none is left
    // out.
    if (c.randomness > 0) {
        EXPECT_NE(shake_path(c, 7), shake_path(c, 8));
    }
}

const ShakeCase kShakeCases[] = {
    {"SpCounter", 0.3f, {0, 0.3f, 0}, 10, 90, true},
    {"AllAxesNoFade", 1, {0.2f, 0.5f, 1}, 20, 45, false},
    {"FullRandomness", 0.5f, {1, 1, 1}, 30, 180, true},
    {"NoRandomness", 0.5f, {0.4f, 0, 0.4f}, 10, 0, false},
    {"NegativeStrength", 0.5f, {-0.3f, 0, 0}, 10, 90, true},
};

INSTANTIATE_TEST_SUITE_P(Engine, TweenShake, ::testing::ValuesIn(kShakeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TweenShake, FadeOutShrinksTowardsTheEnd) {
    const ShakeCase c{"", 1, {1, 1, 1}, 20, 0, true};
    const std::vector<Vec3> path = shake_path(c, 3);
    // 102 offsets give quarters of 25. The last quarter covers about 0.78 s to 1.02 s and includes
    // the two spare frames, which are at rest.
    const size_t quarter = path.size() / 4;
    float early = 0, late = 0;
    for (size_t i = 0; i < quarter; ++i) early = std::max(early, std::fabs(path[i].y));
    for (size_t i = path.size() - quarter; i < path.size(); ++i) late = std::max(late, std::fabs(path[i].y));
    // Both limits are for a strength of 1. The early one matters too: a shake that barely moved
    // would pass the late check by itself.
    EXPECT_GT(early, 0.6f);
    EXPECT_LT(late, 0.3f);
}

// Jumps: hops along y, landing on the end point.

struct JumpCase {
    const char* name;
    int jumps;
    // Height of each hop above the straight line from start to end.
    float power;
    std::vector<double> deltas;
    std::vector<Vec3> expected;
};

void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

class TweenJump : public ::testing::TestWithParam<JumpCase> {};

TEST_P(TweenJump, HopsAndLands) {
    const JumpCase& c = GetParam();
    Rig r;
    GameObject* o = r.world.create("o");
    int completions = 0;
    engine::local_jump_to(o, {2, 1, 0}, c.power, c.jumps, 1).set_ease(Ease::Linear).on_complete([&] { ++completions; });
    for (size_t i = 0; i < c.deltas.size(); ++i) {
        r.world.step(c.deltas[i]);
        expect_near(o->local_position(), c.expected[i]);
    }
    // Exact, unlike the points on the way: the hop must add nothing at the landing.
    EXPECT_EQ(o->local_position(), (Vec3{2, 1, 0}));
    EXPECT_EQ(completions, 1);
}

// Height is the straight line to y = 1 plus a parabola per hop. One hop of power 1 at 0.25 s gives
// 0.25 + 4 * 0.25 * 0.75 = 1. Two hops of power 0.5 peak at 0.25 s with 0.25 + 0.5 = 0.75 and
// touch the line at 0.5 s. A frame of 5 s goes straight to the end.
const JumpCase kJumpCases[] = {
    {"OneJumpPeaksAtHalfTime", 1, 1, {0.25, 0.25, 0.5}, {{0.5f, 1.0f, 0}, {1, 1.5f, 0}, {2, 1, 0}}},
    {"TwoJumpsTouchDownBetween",
     2,
     0.5f,
     {0.25, 0.25, 0.25, 0.25},
     {{0.5f, 0.75f, 0}, {1, 0.5f, 0}, {1.5f, 1.25f, 0}, {2, 1, 0}}},
    {"OneLongFrame", 3, 2, {5}, {{2, 1, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Engine, TweenJump, ::testing::ValuesIn(kJumpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TweenJump, WorldJumpUnderAMovedParent) {
    Rig r;
    GameObject* parent = r.world.create("p");
    parent->set_local_position({0, 10, 0});
    GameObject* o = r.world.create("o", parent);
    // The target is a world position: under a parent at y = 10 it is local (4, 0, 0). Treating it
    // as local would put the object at world y = 20.
    engine::jump_to(o, {4, 10, 0}, 1, 1, 0.5f);
    r.world.step(0.5);
    EXPECT_EQ(o->position(), (Vec3{4, 10, 0}));
    EXPECT_EQ(o->local_position(), (Vec3{4, 0, 0}));
}

// Sequences.

// x: a 0->1 (1 s) then c 1->3 (1 s, after an interval); y: b 0->2 joined to a; z: d 0->5 inserted at 0.5.
struct SequenceRig : Rig {
    float x = 0, y = 0, z = 0;
    Sequence seq;

    SequenceRig() {
        seq = tweens.sequence();
        // append starts at the current end and join at the start of the last appended tween, while
        // insert takes an absolute time. That gives a 0 to 1, b 0 to 0.5, a gap to 1.5 where "cb"
        // sits, and c 1.5 to 2.5. d runs from 0.5 to 1 and so does not lengthen the 2.5 s. The
        // callbacks capture `this`, so the rig must not be moved.
        seq.append(named(x, 1, 1, "a"))
            .join(named(y, 2, 0.5f, "b"))
            .append_interval(0.5f)
            .append_callback([this] { log.push_back("cb"); })
            .append(named(x, 3, 1, "c"))
            .insert_callback(0.25f, [this] { log.push_back("early"); })
            .insert(0.5f, named(z, 5, 0.5f, "d"))
            .on_complete([this] { log.push_back("seq"); });
    }
};

struct SequenceCase {
    const char* name;
    std::vector<double> deltas;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class TweenSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(TweenSequence, CallbacksInTimelineOrderWhateverTheFrames) {
    SequenceRig r;
    EXPECT_FLOAT_EQ(r.seq.duration(), 2.5f);
    r.run(GetParam().deltas);
    // By time: early 0.25, b 0.5, a and d 1, cb 1.5, c and seq 2.5. At equal times the one added
    // first goes first, and the sequence reports after its children.
    EXPECT_EQ(r.log, (std::vector<std::string>{"early", "b", "a", "d", "cb", "c", "seq"}));
    EXPECT_FLOAT_EQ(r.x, 3);
    EXPECT_FLOAT_EQ(r.y, 2);
    EXPECT_FLOAT_EQ(r.z, 5);
    EXPECT_FALSE(r.seq.active());
    EXPECT_EQ(r.tweens.size(), 0u);
}

// The frames differ in how they cut the timeline: one frame spans it whole, quarters hit its
// boundaries exactly, uneven ones add up to 2.6 s and cross them, and 25 additions of 0.1 test
// rounding at the 2.5 s end.
const SequenceCase kSequenceCases[] = {
    {"OneLongFrame", {3}},
    {"QuarterSeconds", {0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25}},
    {"UnevenFrames", {0.3, 0.01, 0.6, 0.09, 0.7, 0.9}},
    {"TenthsOfSeconds", std::vector<double>(25, 0.1)},
};

INSTANTIATE_TEST_SUITE_P(Engine, TweenSequence, ::testing::ValuesIn(kSequenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TweenSequence, ValuesAlongTheTimeline) {
    SequenceRig r;
    struct Point {
        double delta;
        float x, y, z;
    };
    // The times are 0.25, 0.75, 1.25, 1.75, 2.25 and 2.75 s. At 0.75, z is half way through its
    // 0.5 s, so 2.5; at 1.25, x rests at 1 in the gap; at 1.75, c has played a quarter of 1 to 3,
    // so 1.5. This also shows that c starts from where a left x.
    const Point points[] = {
        {0.25, 0.25f, 1, 0}, {0.5, 0.75f, 2, 2.5f}, {0.5, 1, 2, 5}, {0.5, 1.5f, 2, 5}, {0.5, 2.5f, 2, 5}, {0.5, 3, 2, 5},
    };
    for (const Point& p : points) {
        r.world.step(p.delta);
        EXPECT_NEAR(r.x, p.x, 1e-4) << "at " << r.world.clock().time();
        EXPECT_NEAR(r.y, p.y, 1e-4) << "at " << r.world.clock().time();
        EXPECT_NEAR(r.z, p.z, 1e-4) << "at " << r.world.clock().time();
    }
}

TEST(TweenSequence, LoopsRewindEveryChild) {
    Rig r;
    float x = 0;
    int completions = 0;
    Sequence s = r.tweens.sequence();
    s.append(r.named(x, 1, 1, "up")).append(r.named(x, 2, 1, "on")).set_loops(2).on_complete([&] { ++completions; });
    r.world.step(1.5);
    EXPECT_FLOAT_EQ(x, 1.5f);
    r.world.step(1);  // second loop, from the start of the first child
    // 2.5 s in total is 0.5 s into the second loop. x must first go from 2 back to 0, the start of
    // the first child, or it could not read 0.5.
    EXPECT_FLOAT_EQ(x, 0.5f);
    r.world.step(1.5);
    EXPECT_FLOAT_EQ(x, 2);
    // The children log in both loops, but the sequence completes once, after 4 s.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"up", "on", "up", "on"}));
}

TEST(TweenSequence, RestartAndKillWithComplete) {
    Rig r;
    float x = 0;
    Sequence s = r.tweens.sequence();
    s.append(r.named(x, 1, 1, "a")).append_callback([&] { r.log.push_back("cb"); }).append(r.named(x, 3, 1, "b"));
    r.world.step(0.5);
    s.restart();
    // restart() writes the first child's start back at once, without waiting for a frame.
    EXPECT_FLOAT_EQ(x, 0);
    r.world.step(0.5);
    EXPECT_FLOAT_EQ(x, 0.5f);
    // Completing plays out what is left in timeline order: the rest of "a", the callback, then
    // "b", each with its own callback, ending on x = 3.
    s.kill(true);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_EQ(r.log, (std::vector<std::string>{"a", "cb", "b"}));
}

TEST(TweenSequence, ChildOfADestroyedTargetIsSkipped) {
    Rig r;
    GameObject* gone = r.world.create("gone");
    GameObject* kept = r.world.create("kept");
    Sequence s = r.tweens.sequence();
    s.append(engine::local_move_x_to(gone, 1, 1).on_complete([&] { r.log.push_back("gone"); }))
        .append(engine::local_move_x_to(kept, 1, 1).on_complete([&] { r.log.push_back("kept"); }))
        .on_complete([&] { r.log.push_back("seq"); });
    r.world.step(0.5);
    // Destroyed half way through its own child. That child must end without its callback, while
    // the sequence itself has no target and goes on to the next one.
    r.world.destroy(gone);
    r.run({1, 1});
    EXPECT_EQ(r.log, (std::vector<std::string>{"kept", "seq"}));
    EXPECT_FLOAT_EQ(kept->local_position().x, 1);
}

TEST(TweenSequence, SequenceDiesWithItsTarget) {
    Rig r;
    GameObject* o = r.world.create("o");
    float x = 0;
    Sequence s = r.tweens.sequence(o);
    // The child has no target of its own, so what ends it below is the death of the sequence that
    // owns it. x stays at the 0.5 reached before, and neither callback runs.
    Tween child = r.named(x, 1, 1, "a");
    s.append(child).on_complete([&] { r.log.push_back("seq"); });
    r.world.step(0.5);
    r.world.destroy(o);
    r.world.step(1);
    EXPECT_FALSE(s.active());
    EXPECT_FALSE(child.active());
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_TRUE(r.log.empty());
}

TEST(TweenSequence, RefusesWhatItCannotTake) {
    engine::LogCapture capture;
    Rig r;
    float x = 0, y = 0;
    Sequence outer = r.tweens.sequence();
    // Five seconds long, so the outer sequence is still running when something is appended to it
    // below.
    outer.append(r.named(y, 1, 5, "outer"));
    Tween started = r.named(x, 1, 1, "started");
    r.world.step(0.1);  // `started` has begun, and so has `outer`

    Sequence fresh = r.tweens.sequence();
    fresh.append(started);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "only a fresh tween"));
    // A sequence cannot hold itself.
    fresh.append(fresh);
    Sequence nested = r.tweens.sequence();
    fresh.append(nested);
    nested.append(fresh);  // would make a loop
    // The refusals are `started`, `fresh` in itself and `fresh` in `nested`. Appending `nested` to
    // `fresh` is accepted, which is why the reverse would close a circle.
    EXPECT_EQ(capture.count("only a fresh tween"), 3u);

    // Empties the log so that the next checks cannot be met by earlier messages.
    capture.clear();
    outer.append(r.named(x, 1, 1, "late"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "has started"));

    // A child is driven by its sequence only.
    Tween child = r.named(x, 1, 1, "child");
    Sequence owner = r.tweens.sequence();
    owner.append(child);
    child.kill();
    child.restart();
    // Neither call took effect. Killing or restarting a child alone would put it out of step with
    // the timeline, so it has to go through the owner, whose kill ends the child as well.
    EXPECT_TRUE(child.active());
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "belongs to a sequence"));
    owner.kill();
    EXPECT_FALSE(child.active());
}

TEST(Tween, LoweringLoopsBelowThosePlayedFinishesIt) {
    Rig r;
    int completions = 0;
    Tween t = r.tween(10, 1).set_ease(Ease::Linear).set_loops(3).on_complete([&] { ++completions; });
    // Two loops are done and the third is half way, at 4.5. A limit of 1 is now already passed, so
    // the next frame must jump to 10 and complete once instead of looking for a loop count that
    // never comes.
    r.world.step(2.5);
    t.set_loops(1);
    r.world.step(0.1);
    EXPECT_FLOAT_EQ(r.value, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.active());
}

TEST(TweenSequence, NestedSequenceIsClosedOnceTheOuterOneStarts) {
    engine::LogCapture capture;
    Rig r;
    float x = 0, y = 0;
    Sequence outer = r.tweens.sequence();
    Sequence inner = r.tweens.sequence();
    outer.append(r.named(x, 1, 1, "x")).append(inner);
    r.world.step(0.5);  // outer has started, inner not yet
    // The length of `inner` was fixed into the timeline of `outer` when that started, so `inner`
    // is closed too, although its own turn has not come.
    inner.append(r.named(y, 1, 1, "y"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "belongs to has started"));
    EXPECT_EQ(inner.duration(), 0.0f);  // the refused tween plays on its own
    r.run({1, 1});
    // The refused tween runs by itself from 0.5 s and ends in the same frame as "x". "x" comes
    // first because its sequence started earlier.
    EXPECT_EQ(r.log, (std::vector<std::string>{"x", "y"}));
}

TEST(TweenSequence, ChildLoopingForeverPlaysOnce) {
    engine::LogCapture capture;
    Rig r;
    float x = 0;
    Sequence s = r.tweens.sequence();
    // An endless child would keep the sequence from ever reaching its end. It is cut to one play
    // with an error in the log, so "seq" follows "a" at 1 s.
    s.append(r.named(x, 1, 1, "a").set_loops(-1)).on_complete([&] { r.log.push_back("seq"); });
    r.run({0.5, 0.5, 0.5});
    EXPECT_EQ(r.log, (std::vector<std::string>{"a", "seq"}));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "loops forever"));
}

}  // namespace
}  // namespace engine_test
