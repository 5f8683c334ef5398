// Routines: every kind of wait, nesting, errors, and how they end with their owner.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "engine/log.h"
#include "probe.h"

namespace engine_test {
namespace {

using engine::Routine;
using engine::World;

// Sets *flag when the routine frame holding it is destroyed.
struct FrameGuard {
    // Points at a bool owned by the test, which must outlive the frame because the destructor
    // writes through it.
    bool* flag;
    ~FrameGuard() { *flag = true; }
};

// Members are initialised in declaration order, so world has to come before parent, object and
// host, which are built from it. The parent, object, host chain lets a test hide or destroy the
// owner at each level. Events is declared before world and so outlives it, while marks is gone
// before the world tears down its routines.
struct Rig {
    Events events;
    World world;
    engine::GameObject* parent = world.create("parent");
    engine::GameObject* object = world.create("object", parent);
    Host* host = object->add_component<Host>();
    std::vector<uint64_t> marks;  // frame numbers recorded by routines

    // Reads 0 until the first step, so a mark of 0 means the routine got there inside
    // start_routine.
    uint64_t frame() const { return world.clock().frame_count(); }
    void mark() { marks.push_back(frame()); }
    // A scales list shorter than deltas falls back to 1 for the remaining frames: {0, 0, 0} with
    // six deltas pauses three frames and runs three. The scale is set before each step so that it
    // applies to that very frame.
    void run(const std::vector<double>& deltas, const std::vector<double>& scales = {}) {
        for (size_t i = 0; i < deltas.size(); ++i) {
            world.clock().set_time_scale(i < scales.size() ? scales[i] : 1.0);
            world.step(deltas[i]);
        }
    }
    // Uses frames of 0.1 s and leaves the time scale as it was last set.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(0.1);
    }
};

enum class Kind { NextFrame, Frames, Seconds, RealSeconds, UntilFrame };

// The meaning of amount depends on kind: a number of frames, a number of seconds, or, for
// UntilFrame, an absolute frame number to reach. Each call makes exactly one wait, so the test can
// compare the resume frame directly.
Routine wait_once(Rig& r, Kind kind, double amount) {
    switch (kind) {
        case Kind::NextFrame: co_await engine::next_frame(); break;
        case Kind::Frames: co_await engine::wait_frames(static_cast<uint64_t>(amount)); break;
        case Kind::Seconds: co_await engine::wait_seconds(amount); break;
        case Kind::RealSeconds: co_await engine::wait_real_seconds(amount); break;
        case Kind::UntilFrame:
            co_await engine::wait_until([&r, amount] { return r.frame() >= static_cast<uint64_t>(amount); });
            break;
    }
    // Reached once, after whichever wait was chosen, so marks ends up with one entry or, if the
    // wait never finishes, none.
    r.mark();
}

struct WaitCase {
    const char* name;
    Kind kind;
    double amount;
    std::vector<double> deltas;
    std::vector<double> scales;  // per frame; 1 past the end
    std::optional<uint64_t> resumed_at;  // frame; 0 = without suspending; nullopt = never
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWait, ResumesInTheRightFrame) {
    const WaitCase& c = GetParam();
    Rig r;
    // Started at frame 0, before any step, so the expected frame number equals the count of deltas
    // consumed.
    r.host->start_routine(wait_once(r, c.kind, c.amount));
    r.run(c.deltas, c.scales);
    // The whole vector is compared, so a routine that resumed twice would fail as well as one that
    // resumed in the wrong frame.
    if (c.resumed_at)
        EXPECT_EQ(r.marks, std::vector<uint64_t>{*c.resumed_at});
    else
        EXPECT_TRUE(r.marks.empty());
}

// Seconds sum the scaled deltas: 0.4, 0.45, 0.85, 1.15 first reaches 1.0 in frame 4, and 0.2 at
// scale 3 gives 0.6, 1.2, so frame 2. With decimal deltas, eight plain additions of 0.1 in double
// give 0.7999999999999999, just under 0.8, yet frame 8 is expected, so rounding must not cost an
// extra frame. Zero frames does not suspend at all, while zero seconds still waits for the next
// frame. Frame waits and conditions keep going at time scale 0.
const WaitCase kWaitCases[] = {
    {"NextFrame", Kind::NextFrame, 0, {0.02, 0.3, 0.01}, {}, 1},
    {"NextFrameAtTimeScaleZero", Kind::NextFrame, 0, {0.02, 0.3}, {0, 0}, 1},
    {"ThreeFrames", Kind::Frames, 3, {0.5, 0.001, 0.2, 0.1, 0.1}, {}, 3},
    {"ZeroFramesGoesOnAtOnce", Kind::Frames, 0, {0.1}, {}, 0},
    {"SecondsAfterUnevenFrames", Kind::Seconds, 1.0, {0.4, 0.05, 0.4, 0.3, 0.3}, {}, 4},
    {"SecondsExactlyOnTime", Kind::Seconds, 1.0, {0.25, 0.75, 0.1}, {}, 2},
    {"SecondsWithDecimalDeltas", Kind::Seconds, 0.8, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, {}, 8},
    {"ZeroSecondsNextFrame", Kind::Seconds, 0, {0.1, 0.1}, {}, 1},
    {"SecondsPausedByTimeScaleZero", Kind::Seconds, 0.5, {0.3, 0.3, 0.3, 0.3, 0.3, 0.3}, {0, 0, 0}, 5},
    {"SecondsNeverAtTimeScaleZero", Kind::Seconds, 0.1, {1, 1, 1}, {0, 0, 0}, std::nullopt},
    {"SecondsScaledUp", Kind::Seconds, 1.0, {0.2, 0.2, 0.2}, {3, 3, 3}, 2},
    {"RealSecondsIgnoreTimeScale", Kind::RealSeconds, 0.5, {0.2, 0.2, 0.2, 0.2}, {0, 0, 0, 0}, 3},
    {"RealSecondsUneven", Kind::RealSeconds, 1.0, {0.9, 0.05, 0.06, 0.1}, {}, 3},
    {"ConditionPolledEachFrame", Kind::UntilFrame, 3, {0.1, 0.1, 0.1, 0.1}, {}, 3},
    {"ConditionAlreadyTrue", Kind::UntilFrame, 0, {0.1}, {}, 0},
    {"ConditionPolledAtTimeScaleZero", Kind::UntilFrame, 2, {0.1, 0.1, 0.1}, {0, 0, 0}, 2},
};

// The generator turns each case name into part of the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engine, RoutineWait, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

Routine chain(Rig& r) {
    r.mark();
    co_await engine::next_frame();
    r.mark();
    co_await engine::wait_seconds(0.5);
    r.mark();
    co_await engine::wait_frames(2);
    r.mark();
    co_await engine::wait_real_seconds(0.3);
    r.mark();
}

// Nine uneven frames run first, so the clock is not at zero when the routine starts. A wait
// measured from the start of the world instead of from its own beginning would then resume too
// early.
TEST(Routine, WaitsInSequence) {
    Rig r;
    // times 0.1 0.3 0.35 0.75 0.8 0.9 1.0 1.3 1.4
    r.run({0.1, 0.2, 0.05, 0.4, 0.05, 0.1, 0.1, 0.3, 0.1});
    r.marks.clear();
    r.host->start_routine(chain(r));  // at frame 9
    // Frame 12, at time 2.0, is only 0.4 s into the half-second wait. The real-time wait begins in
    // frame 15, whose own delta does not count; frames 16, 17 and 18 supply the 0.3 s.
    r.run({0.2, 0.2, 0.2, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1});
    // Next frame: 10 (time 1.6). Half a second later: 13 (2.1). Two frames: 15. 0.3 s of real time: 18.
    EXPECT_EQ(r.marks, (std::vector<uint64_t>{9, 10, 13, 15, 18}));
}

// The loop has no exit, so if a zero wait resumed without suspending, the routine would never hand
// control back to its caller.
Routine spin_zero(Rig& r, int& count) {
    for (;;) {
        co_await engine::wait_seconds(0);
        ++count;
        r.mark();
    }
}

TEST(Routine, ZeroWaitInALoopResumesOncePerFrame) {
    Rig r;
    int count = 0;
    r.host->start_routine(spin_zero(r, count));
    r.steps(3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(r.marks, (std::vector<uint64_t>{1, 2, 3}));
}

// The frame keeps only the pointer in name, not the text, so callers pass string literals. With
// frames at 0 the wait does not suspend and both events are recorded in one go.
Routine child(Rig& r, int frames, const char* name) {
    r.events.push_back(std::string(name) + " begins");
    co_await engine::wait_frames(static_cast<uint64_t>(frames));
    r.events.push_back(std::string(name) + " ends at " + std::to_string(r.frame()));
}

// Awaits children in three ways: a temporary that suspends, a temporary that finishes without
// suspending, and a named Routine that lives in the parent's own frame.
Routine parent_of(Rig& r) {
    r.events.push_back("parent begins");
    co_await child(r, 2, "child");
    r.events.push_back("parent resumes at " + std::to_string(r.frame()));
    co_await child(r, 0, "instant");
    r.events.push_back("parent goes on at " + std::to_string(r.frame()));
    Routine kept = child(r, 1, "lvalue");
    co_await kept;
    r.events.push_back("parent ends at " + std::to_string(r.frame()));
}

TEST(Routine, NestedChildStartsAtOnceAndParentResumesWhenItEnds) {
    Rig r;
    r.host->start_routine(parent_of(r));
    // No step has run yet: start_routine itself carries the parent into the child and returns at
    // the child's first wait.
    EXPECT_EQ(r.events, (Events{"parent begins", "child begins"}));
    // The first child ends in frame 2 and the parent goes on in that same frame, through the
    // instant child and into the third one. That one waits a single frame, so everything is over
    // in frame 3.
    r.steps(4);
    EXPECT_EQ(r.events, (Events{"parent begins", "child begins", "child ends at 2", "parent resumes at 2",
                                "instant begins", "instant ends at 2", "parent goes on at 2", "lvalue begins",
                                "lvalue ends at 3", "parent ends at 3"}));
    // Neither the finished parent nor its children may stay counted in the scheduler.
    EXPECT_EQ(r.world.scheduler().routine_count(), 0u);
}

// Only the innermost level waits. Every outer level marks after its child ends, so a start depth
// of n leaves n + 1 marks.
Routine deep(Rig& r, int depth) {
    if (depth == 0) {
        co_await engine::next_frame();
        r.mark();
        co_return;
    }
    co_await deep(r, depth - 1);
    r.mark();
}

TEST(Routine, DeepNestingUnwindsInOneFrame) {
    Rig r;
    r.host->start_routine(deep(r, 50));
    r.steps(2);
    // The round brackets matter: this is 51 entries of value 1, for depths 50 down to 0, where
    // braces would make a list of two numbers.
    EXPECT_EQ(r.marks, std::vector<uint64_t>(51, 1));
}

// Waits before it throws, so the exception arises in a resumed frame and not inside the
// start_routine call.
Routine thrower(Rig& r) {
    co_await engine::next_frame();
    r.events.push_back("throwing");
    throw std::runtime_error("child broke");
}

Routine catcher(Rig& r) {
    try {
        co_await thrower(r);
    } catch (const std::exception& e) {
        r.events.push_back(std::string("caught ") + e.what());
    }
    // Stands after the handler because C++ does not allow co_await inside a catch block. The wait
    // also shows that the routine can still be scheduled once it has dealt with the error.
    co_await engine::next_frame();
    r.events.push_back("after");
}

Routine uncaught(Rig& r) {
    co_await thrower(r);
    r.events.push_back("never");
}

Routine ticker(Rig& r) {
    for (;;) {
        co_await engine::next_frame();
        r.mark();
    }
}

TEST(Routine, ChildExceptionReachesTheParent) {
    engine::LogCapture log;
    Rig r;
    r.host->start_routine(catcher(r));
    r.steps(3);
    EXPECT_EQ(r.events, (Events{"throwing", "caught child broke", "after"}));
    // An exception handled by the parent is not an engine error, so nothing is logged.
    EXPECT_TRUE(log.lines().empty());
}

// The ticker runs on the same host as the failing routine and acts as witness: its marks in frames
// 1 to 3 show that neither the frame nor its neighbour was cut short.
TEST(Routine, UncaughtExceptionIsLoggedAndEndsOnlyThatRoutine) {
    engine::LogCapture log;
    Rig r;
    auto handle = r.host->start_routine(uncaught(r));
    r.host->start_routine(ticker(r));
    r.steps(3);
    EXPECT_EQ(r.events, (Events{"throwing"}));
    EXPECT_EQ(r.marks, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_FALSE(r.host->is_running(handle));
    // The exception crosses two routine frames, thrower and uncaught, but is reported once, with
    // the name of the object that owns the routine.
    EXPECT_EQ(log.count("Routine on 'object' failed: child broke"), 1u);
}

// The condition returns false until frame 2 and throws there. It would return false again in frame
// 3, so the routine ends because of the exception and not because the wait was met.
Routine throwing_condition(Rig& r) {
    co_await engine::wait_until([&r]() -> bool {
        if (r.frame() == 2) throw std::runtime_error("bad condition");
        return false;
    });
    r.events.push_back("never");
}

TEST(Routine, ThrowingConditionEndsTheRoutine) {
    engine::LogCapture log;
    Rig r;
    auto handle = r.host->start_routine(throwing_condition(r));
    r.steps(3);
    EXPECT_FALSE(r.host->is_running(handle));
    EXPECT_TRUE(r.events.empty());
    EXPECT_EQ(log.count("bad condition"), 1u);
}

// The loop never finishes by itself, so the flag is set only when something outside destroys the
// frame. With steps of 0.1 s the wait ends every frame, giving one mark per step.
Routine guarded(Rig& r, bool& destroyed) {
    FrameGuard guard{&destroyed};
    for (;;) {
        co_await engine::wait_seconds(0.1);
        r.mark();
    }
}

// Gives the outer and the nested frame a flag each, so a test can tell whether ending the routine
// takes down the whole chain.
Routine guarded_child(Rig& r, bool& parent_gone, bool& child_gone) {
    FrameGuard guard{&parent_gone};
    co_await guarded(r, child_gone);
}

struct EndCase {
    const char* name;
    std::function<void(Rig&, engine::RoutineHandle)> act;
    bool ends;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RoutineEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(RoutineEnd, EndsAtOnceOrGoesOn) {
    const EndCase& c = GetParam();
    Rig r;
    bool parent_gone = false, child_gone = false;
    auto handle = r.host->start_routine(guarded_child(r, parent_gone, child_gone));
    // One step leaves the routine suspended in the nested child after a real resume, which the
    // assertion below confirms before the action is tried.
    r.steps(1);
    ASSERT_EQ(r.marks, std::vector<uint64_t>{1});
    c.act(r, handle);
    EXPECT_EQ(parent_gone, c.ends);  // the frames go at once, inside the call
    EXPECT_EQ(child_gone, c.ends);
    // Two more frames give a wrongly surviving routine the chance to mark, and a surviving one the
    // chance to reach marks 2 and 3.
    r.steps(2);
    if (c.ends) {
        EXPECT_EQ(r.marks, std::vector<uint64_t>{1});
        EXPECT_EQ(r.world.scheduler().routine_count(), 0u);
    } else {
        EXPECT_EQ(r.marks, (std::vector<uint64_t>{1, 2, 3}));
    }
}

// What counts is whether the object is active, through itself or through its ancestors. Disabling
// the component does not end its routines, and a handle stops a routine only through the component
// that started it.
const EndCase kEndCases[] = {
    {"DestroyComponent", [](Rig& r, auto) { r.world.destroy(r.host); }, true},
    {"DestroyObject", [](Rig& r, auto) { r.world.destroy(r.object); }, true},
    {"DestroyParent", [](Rig& r, auto) { r.world.destroy(r.parent); }, true},
    {"HideObject", [](Rig& r, auto) { r.object->set_active(false); }, true},
    {"HideParent", [](Rig& r, auto) { r.parent->set_active(false); }, true},
    {"HideAndShowAgain",
     [](Rig& r, auto) {
         // No frame passes between hiding and showing, so the routine has to end inside the first
         // call. Showing the object again does not bring it back.
         r.object->set_active(false);
         r.object->set_active(true);
     },
     true},
    {"MoveUnderHiddenObject",
     [](Rig& r, auto) {
         auto* hidden = r.world.create("hidden");
         // Hidden before the object moves under it, so the change of parent alone makes the object
         // inactive.
         hidden->set_active(false);
         r.object->set_parent(hidden);
     },
     true},
    {"StopByHandle", [](Rig& r, auto h) { r.host->stop_routine(h); }, true},
    {"StopAll", [](Rig& r, auto) { r.host->stop_all_routines(); }, true},
    {"DisableComponentGoesOn", [](Rig& r, auto) { r.host->set_enabled(false); }, false},
    {"HideSiblingGoesOn", [](Rig& r, auto) { r.world.create("sibling", r.parent)->set_active(false); }, false},
    {"StopFromAnotherComponentIgnored",
     [](Rig& r, auto h) { r.object->add_component<Host>()->stop_routine(h); }, false},
};

INSTANTIATE_TEST_SUITE_P(Engine, RoutineEnd, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

Routine self_destroying(Rig& r, bool& destroyed) {
    FrameGuard guard{&destroyed};
    co_await engine::next_frame();
    // The routine is executing at this point, so its frame cannot go yet. The lines up to the next
    // co_await still run, and they touch only the rig, not the destroyed object.
    r.world.destroy(r.object);
    r.events.push_back("runs on to its next wait");
    co_await engine::next_frame();
    r.events.push_back("never");
}

TEST(Routine, DestroyingItsOwnOwnerEndsAtTheNextWait) {
    Rig r;
    bool destroyed = false;
    r.host->start_routine(self_destroying(r, destroyed));
    r.steps(1);
    // The frame is gone by the end of the very step in which the routine destroyed its owner,
    // without waiting for another frame.
    EXPECT_TRUE(destroyed);
    r.steps(2);
    EXPECT_EQ(r.events, (Events{"runs on to its next wait"}));
}

// Unlike self_destroying, the host stays alive here, so the test can still ask it about the handle
// afterwards.
Routine self_stopping(Rig& r) {
    co_await engine::next_frame();
    r.host->stop_all_routines();
    r.events.push_back("stopped itself");
    co_await engine::next_frame();
    r.events.push_back("never");
}

TEST(Routine, StoppingItselfEndsAtTheNextWait) {
    Rig r;
    auto handle = r.host->start_routine(self_stopping(r));
    EXPECT_TRUE(r.host->is_running(handle));
    r.steps(3);
    EXPECT_EQ(r.events, (Events{"stopped itself"}));
    EXPECT_FALSE(r.host->is_running(handle));
}

// Sets *flag when the routine frame it was moved into is destroyed, even one that never ran.
struct ParamGuard {
    bool* flag;
    explicit ParamGuard(bool* f) : flag(f) {}
    // Leaves the source with a null flag, so only the last holder reports. Otherwise the temporary
    // argument would set the flag when it dies, although the frame still lives.
    ParamGuard(ParamGuard&& other) noexcept : flag(std::exchange(other.flag, nullptr)) {}
    ~ParamGuard() {
        if (flag) *flag = true;
    }
};

// The guard needs no name: coroutine parameters are moved into the frame and die with it. The
// condition never holds, so a started routine would stay suspended until destroyed.
Routine parked(Rig& r, ParamGuard) {
    co_await engine::wait_until([] { return false; });
    r.mark();
}

TEST(Routine, StartOnInactiveObjectIsRefused) {
    engine::LogCapture log;
    Rig r;
    // Only the parent is switched off; the object counts as inactive through it.
    r.parent->set_active(false);
    bool destroyed = false;
    auto handle = r.host->start_routine(parked(r, ParamGuard(&destroyed)));
    EXPECT_TRUE(handle.empty());
    // A refused routine is not kept for later: its frame and parameters are already destroyed
    // here.
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "'object' is inactive"));
    r.parent->set_active(true);
    r.steps(2);
    EXPECT_TRUE(r.marks.empty());
}

// Starting depends on the object being active, not on the component being enabled, in line with
// DisableComponentGoesOn above.
TEST(Routine, StartOnDisabledComponentRuns) {
    Rig r;
    r.host->set_enabled(false);
    r.host->start_routine(ticker(r));
    r.steps(2);
    EXPECT_EQ(r.marks, (std::vector<uint64_t>{1, 2}));
}

Routine starter(Rig& r) {
    co_await engine::next_frame();
    // Not awaited, so this is an independent routine: it runs to its first wait inside the call,
    // and then the starter continues. Begun in frame 1 with a wait of one frame, it ends in frame
    // 2.
    r.host->start_routine(child(r, 1, "started inside"));
    r.events.push_back("starter goes on");
}

TEST(Routine, StartedFromInsideARoutineRunsAtOnce) {
    Rig r;
    r.host->start_routine(starter(r));
    r.steps(3);
    EXPECT_EQ(r.events, (Events{"started inside begins", "starter goes on", "started inside ends at 2"}));
}

Routine finishes_at_once(Rig& r) {
    r.mark();
    // Without a co_return or co_await in the body this would be an ordinary function with no
    // Routine to return.
    co_return;
}

TEST(Routine, HandleOfAFinishedRoutine) {
    Rig r;
    auto handle = r.host->start_routine(finishes_at_once(r));
    // An empty handle means the start was refused. A routine that started and already finished
    // gives a handle that is not empty but no longer running.
    EXPECT_FALSE(handle.empty());
    EXPECT_FALSE(r.host->is_running(handle));
    EXPECT_EQ(r.marks, std::vector<uint64_t>{0});
    r.host->stop_routine(handle);  // harmless
    auto second = r.host->start_routine(ticker(r));
    EXPECT_NE(second, handle);  // the slot is reused under a new generation
    EXPECT_TRUE(r.host->is_running(second));
    // The old handle must not stop the routine that now occupies its slot.
    r.host->stop_routine(handle);
    EXPECT_TRUE(r.host->is_running(second));
}

TEST(Routine, WorldShutdownDestroysPendingFrames) {
    // Declared outside the inner scope because the guard writes to it while the rig is being
    // destroyed.
    bool destroyed = false;
    {
        Rig r;
        r.host->start_routine(guarded(r, destroyed));
        r.steps(1);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace engine_test
