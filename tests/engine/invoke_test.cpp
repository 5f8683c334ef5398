// Delayed and repeated calls keyed by name, in game time.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log.h"
#include "probe.h"

namespace engine_test {
namespace {

using engine::World;

// Members are built in declaration order, and the initializers of object and host use world, so
// world has to stay first. Keep a Rig where it was made: recorder() hands out callbacks that hold
// its address.
struct Rig {
    World world;
    engine::GameObject* object = world.create("host");
    Host* host = object->add_component<Host>();
    std::vector<uint64_t> fired;  // frame numbers

    // Notes the frame in which the call runs, not the one in which it was scheduled, because the
    // clock is read inside the lambda.
    auto recorder() {
        return [this] { fired.push_back(world.clock().frame_count()); };
    }
    // Sets the scale before each step so that it already holds for that frame. Frames past the end
    // of scales go back to 1.0: with four deltas and scales {0, 0, 0}, game time first moves in
    // frame 4.
    void run(const std::vector<double>& deltas, const std::vector<double>& scales = {}) {
        for (size_t i = 0; i < deltas.size(); ++i) {
            world.clock().set_time_scale(i < scales.size() ? scales[i] : 1.0);
            world.step(deltas[i]);
        }
    }
};

struct TimingCase {
    const char* name;
    double delay;
    double rate;  // < 0: a single call
    std::vector<double> deltas;
    std::vector<double> scales;  // per frame; 1 past the end
    std::vector<uint64_t> expected;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class InvokeTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(InvokeTiming, FiresOnTheFirstFrameReachingItsTime) {
    const TimingCase& c = GetParam();
    Rig r;
    // Only a negative rate selects a single call; 0.0 is a real repeat rate and takes the other
    // branch.
    if (c.rate < 0)
        r.host->invoke("t", c.delay, r.recorder());
    else
        r.host->invoke_repeating("t", c.delay, c.rate, r.recorder());
    r.run(c.deltas, c.scales);
    EXPECT_EQ(r.fired, c.expected);
}

// A call fires in the first frame whose game time reaches its due time: uneven frames give 0.1,
// 1.6, 1.8, 2.2, so a delay of 2.0 fires in frame 4. Eight additions of 0.1 give slightly less
// than 0.8 in doubles, so a bare comparison would slip to frame 9. In RepeatOncePerLongFrame the
// times are 0.1, 2.1, 2.2, 2.7: the beats missed during the long frame collapse into one call, and
// frame 3 gets none. At scale 0 even an overdue call waits.
const TimingCase kTimingCases[] = {
    {"OnceAfterUnevenFrames", 2.0, -1, {0.1, 1.5, 0.2, 0.4, 0.3}, {}, {4}},
    {"OnceExactlyOnTime", 1.0, -1, {0.25, 0.75, 0.5}, {}, {2}},
    {"DecimalDeltasDoNotSlipAFrame", 0.8, -1, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, {}, {8}},
    {"ZeroDelayFiresInTheNextFrame", 0.0, -1, {0.016, 0.016}, {}, {1}},
    {"NegativeDelayIsDueAtOnce", -5.0, -1, {0.016, 0.016}, {}, {1}},
    {"TimeScaleZeroFiresNothing", 0.0, -1, {0.1, 0.1, 0.1, 0.1}, {0, 0, 0}, {4}},
    {"TimeScaleSlowsIt", 1.0, -1, {0.5, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}, {4}},
    {"TimeScaleSpeedsIt", 1.0, -1, {0.25, 0.25, 0.25}, {2, 2, 2}, {2}},
    {"RepeatOnBeat", 0.5, 1.0, {0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25}, {}, {2, 6, 10}},
    {"RepeatOncePerLongFrame", 0.0, 0.5, {0.1, 2.0, 0.1, 0.5}, {}, {1, 2, 4}},
    {"RepeatZeroRateEveryFrame", 0.0, 0.0, {0.1, 0.2, 0.05}, {}, {1, 2, 3}},
    {"RepeatPausedByTimeScaleZero", 0.0, 0.1, {0.1, 0.1, 0.1, 0.1, 0.1}, {1, 0, 0, 1, 1}, {1, 4, 5}},
};

INSTANTIATE_TEST_SUITE_P(Engine, InvokeTiming, ::testing::ValuesIn(kTimingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Invoke, CancelByNameAndAll) {
    Rig r;
    int a = 0, b = 0;
    r.host->invoke("a", 1, [&] { ++a; });
    // Shares its name with the call above, so a single cancel_invoke("a") has to leave neither
    // pending.
    r.host->invoke("a", 2, [&] { ++a; });
    r.host->invoke("b", 1, [&] { ++b; });
    EXPECT_TRUE(r.host->is_invoking("a"));
    EXPECT_TRUE(r.host->is_invoking());
    EXPECT_FALSE(r.host->is_invoking("c"));
    r.host->cancel_invoke("a");
    EXPECT_FALSE(r.host->is_invoking("a"));
    EXPECT_TRUE(r.host->is_invoking("b"));
    // Game time reaches 2, by which both cancelled "a" calls would have been due.
    r.run({1, 1});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(r.host->is_invoking());

    r.host->invoke("a", 1, [&] { ++a; });
    r.host->invoke_repeating("b", 1, 1, [&] { ++b; });
    r.host->cancel_invoke();
    EXPECT_FALSE(r.host->is_invoking());
    r.run({1, 1});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // Asks the scheduler itself, so a cancelled call cannot linger there while the host already
    // reports none.
    EXPECT_EQ(r.world.scheduler().pending_invokes(), 0u);
}

TEST(Invoke, IsInvokingInsideItsOwnCall) {
    Rig r;
    std::vector<bool> seen;
    // A single call is no longer pending once its callback runs, so this sees false; the repeating
    // one below stays registered during its own callback and sees true. Both are due in frame 1
    // and run in scheduling order.
    r.host->invoke("once", 0, [&] { seen.push_back(r.host->is_invoking("once")); });
    r.host->invoke_repeating("again", 0, 1, [&] { seen.push_back(r.host->is_invoking("again")); });
    r.run({0.1});
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(Invoke, SameDueTimeKeepsSchedulingOrder) {
    Rig r;
    std::string order;
    // c is captured by value because the loop variable is gone by the time the calls run.
    for (char c : std::string("abcde")) r.host->invoke(std::string(1, c), 1, [&order, c] { order += c; });
    r.run({1});
    EXPECT_EQ(order, "abcde");
}

TEST(Invoke, RescheduledFromItsCallFiresInALaterFrame) {
    // The replace-the-pending-call pattern: cancel, then schedule anew with no delay.
    Rig r;
    std::function<void()> again = [&] {
        r.fired.push_back(r.world.clock().frame_count());
        r.host->cancel_invoke("tick");
        // The new call is due at the current game time but still waits for the next frame; run in
        // the same one, it would give {1, 1, 1}. The size check ends the chain after three, so the
        // fourth step adds nothing.
        if (r.fired.size() < 3) r.host->invoke("tick", 0, again);
    };
    r.host->invoke("tick", 0, again);
    r.run({0.1, 0.1, 0.1, 0.1});
    EXPECT_EQ(r.fired, (std::vector<uint64_t>{1, 2, 3}));
}

TEST(Invoke, RepeatCancellingItselfStops) {
    Rig r;
    r.host->invoke_repeating("r", 0, 0.1, [&] {
        r.fired.push_back(r.world.clock().frame_count());
        // Cancels from within the call in frame 2. The repeat must not be put back when the
        // callback returns, or frames 3 and 4 would be recorded too.
        if (r.fired.size() == 2) r.host->cancel_invoke("r");
    });
    r.run({0.1, 0.1, 0.1, 0.1});
    EXPECT_EQ(r.fired, (std::vector<uint64_t>{1, 2}));
}

TEST(Invoke, KeepsFiringWhileDisabledOrHidden) {
    Rig r;
    r.host->invoke_repeating("r", 0, 0.1, r.recorder());
    r.host->set_enabled(false);
    r.run({0.1});
    r.object->set_active(false);
    r.run({0.1});
    EXPECT_EQ(r.fired, (std::vector<uint64_t>{1, 2}));
}

TEST(Invoke, EndsWhenTheOwnerIsDestroyed) {
    for (bool destroy_object : {false, true}) {
        Rig r;
        r.host->invoke("a", 1, r.recorder());
        r.host->invoke_repeating("b", 0, 0.1, r.recorder());
        r.run({0.1});
        if (destroy_object)
            r.world.destroy(r.object);
        else
            r.world.destroy(r.host);
        // The host can still be read here because destroy() leaves the removal to the next step,
        // yet its calls already count as gone.
        EXPECT_FALSE(r.host->is_invoking());
        r.host->invoke("late", 0, r.recorder());  // ignored: the owner is gone
        // Takes game time to 1.1 and 2.1, past the due time of "a" and many beats of "b".
        r.run({1, 1});
        EXPECT_EQ(r.fired, (std::vector<uint64_t>{1}));
        EXPECT_EQ(r.world.scheduler().pending_invokes(), 0u);
    }
}

TEST(Invoke, DestroyingTheOwnerFromItsCallIsSafe) {
    Rig r;
    r.host->invoke_repeating("r", 0, 0.1, [&] {
        r.fired.push_back(r.world.clock().frame_count());
        // Destroys the owner while its callback is still running, before "other", which is due in
        // the same frame but was scheduled later.
        r.world.destroy(r.object);
    });
    r.host->invoke("other", 0, r.recorder());
    r.run({0.1, 0.1});
    EXPECT_EQ(r.fired, (std::vector<uint64_t>{1}));  // "other" went with its owner
}

TEST(Invoke, ExceptionIsLoggedAndOthersGoOn) {
    engine::LogCapture log;
    Rig r;
    r.host->invoke_repeating("bad", 0, 0.1, [] { throw std::runtime_error("no luck"); });
    r.host->invoke("good", 0, r.recorder());
    r.run({0.1, 0.1});
    EXPECT_EQ(r.fired, (std::vector<uint64_t>{1}));
    EXPECT_EQ(log.count("Delayed call 'bad' threw: no luck"), 2u);  // it keeps repeating
}

}  // namespace
}  // namespace engine_test
