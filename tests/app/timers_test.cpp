// The delayed-call helpers: TimeCallback, TimeDestory and GameMain::DelayCall, and Playerdata's maxima.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/TimeCallback.h"
#include "core/data/TimeDestory.h"
#include "engine/world.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::World;

// A quarter of a second is exact in binary, so frame times add up without rounding and the tests
// below can compare times with plain equality. At time scale 1, a delay of 1 ends in step 4.
constexpr double kFrame = 0.25;  // seconds of real time per step

// The frame counts from 0 while Fire counts from 1: a request with frame 2 is issued after two
// steps have run, so a delay of 1 at scale 1 ends in step 2 + 4 = 6.
struct Request {
    int frame;     // issued before this step (0: before the first one)
    double delay;  // seconds
    char name;
};
struct Fire {
    int frame;  // the step it fired in, from 1
    char name;
    friend bool operator==(const Fire&, const Fire&) = default;
};

std::string describe(const std::vector<Fire>& fires) {
    std::string s;
    for (const Fire& f : fires) s += std::string(1, f.name) + "@" + std::to_string(f.frame) + " ";
    return s;
}

// Issues the requests on one object through `request` and records which callback fires in which step.
template <typename Issue>
std::vector<Fire> run(double scale, const std::vector<Request>& requests, int frames, Issue request) {
    // A new world for each run keeps timers of one case out of the next.
    World world;
    world.clock().set_time_scale(scale);
    GameObject* go = world.create("timer");
    std::vector<Fire> fires;
    int frame = 0;
    for (; frame < frames; ++frame) {
        // Requests go in before the step, so that whole step already counts towards their delay.
        // The callback holds the frame counter by reference and runs inside the step, before the
        // counter moves on, hence the + 1.
        for (const Request& r : requests)
            if (r.frame == frame) request(go, r.delay, [&fires, &frame, name = r.name] { fires.push_back({frame + 1, name}); });
        world.step(kFrame);
    }
    return fires;
}

struct TimerCase {
    const char* what;
    double scale;
    std::vector<Request> requests;
    std::vector<Fire> time_callback;  // TimeCallback::TimeCB
    std::vector<Fire> time_destory;   // TimeDestory::DelayCall on one component
};

// The expected steps follow from game time per step, 0.25 times the scale. At scale 0.5 a step is
// 0.125, so TimeCallback needs 1 / 0.125 = 8 steps, while TimeDestory first turns 1 into 2 and
// needs 16. With two pending requests TimeCallback drops the earlier one, even if the later one is
// shorter; TimeDestory fires both.
const TimerCase kTimerCases[] = {
    {"one request", 1, {{0, 1, 'a'}}, {{4, 'a'}}, {{4, 'a'}}},
    {"a second request within the delay", 1, {{0, 1, 'a'}, {2, 1, 'b'}}, {{6, 'b'}}, {{4, 'a'}, {6, 'b'}}},
    {"a shorter second request", 1, {{0, 1, 'a'}, {2, 0.25, 'b'}}, {{3, 'b'}}, {{3, 'b'}, {4, 'a'}}},
    {"a second request after the first fired", 1, {{0, 0.5, 'a'}, {3, 0.5, 'b'}}, {{2, 'a'}, {5, 'b'}},
     {{2, 'a'}, {5, 'b'}}},
    // TimeCallback waits in game time; TimeDestory divides by the scale first, then waits in game time.
    {"time scale 2", 2, {{0, 1, 'a'}}, {{2, 'a'}}, {{1, 'a'}}},
    {"time scale 0.5", 0.5, {{0, 1, 'a'}}, {{8, 'a'}}, {{16, 'a'}}},
    {"time scale 0", 0, {{0, 1, 'a'}}, {}, {}},
};

TEST(TimerReplacement, EachHelperKeepsItsOwnRule) {
    for (const TimerCase& c : kTimerCases) {
        SCOPED_TRACE(c.what);
        // Forty steps leave room beyond the slowest case, 16, so an extra or late call would show
        // up in the record as well.
        const auto by_callback = run(c.scale, c.requests, 40, [](GameObject* go, double t, auto cb) {
            TimeCallback::TimeCB(go, t, cb);
        });
        EXPECT_EQ(by_callback, c.time_callback) << describe(by_callback);
        const auto by_destory = run(c.scale, c.requests, 40, [](GameObject* go, double t, auto cb) {
            // Requests on the same object share one component, which is what lets the table show
            // several pending calls in it.
            go->get_or_add_component<TimeDestory>()->DelayCall(cb, t);
        });
        EXPECT_EQ(by_destory, c.time_destory) << describe(by_destory);
    }
}

// The second request reuses the component and replaces the pending callback, so two requests give
// one call. The callback is dropped once it has fired, and a null object yields a null result
// instead of a component.
TEST(TimerReplacement, TimeCallbackKeepsOneComponentAndNoCallbackAfterFiring) {
    World world;
    GameObject* go = world.create("timer");
    int calls = 0;
    TimeCallback* first = TimeCallback::TimeCB(go, 0.5, [&] { ++calls; });
    TimeCallback* second = TimeCallback::TimeCB(go, 0.5, [&] { ++calls; });
    EXPECT_EQ(first, second);
    EXPECT_EQ(go->get_components<TimeCallback>().size(), 1u);
    for (int i = 0; i < 8; ++i) world.step(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(second->cb);
    EXPECT_EQ(TimeCallback::TimeCB(nullptr, 1, [] {}), nullptr);
}

TEST(TimerReplacement, ACallbackThatAsksAgainIsScheduledAnew) {
    World world;
    GameObject* go = world.create("timer");
    std::vector<double> fired;
    // The callback issues the next request while it is itself being fired, so clearing the fired
    // callback must not wipe out the new one. Each new delay starts at the firing time: 0.5, then
    // 1.0, then 1.5. The size test ends the chain, and 12 steps, 3 seconds, would expose a fourth
    // call.
    std::function<void()> again = [&] {
        fired.push_back(world.clock().time());
        if (fired.size() < 3) TimeCallback::TimeCB(go, 0.5, again);
    };
    TimeCallback::TimeCB(go, 0.5, again);
    for (int i = 0; i < 12; ++i) world.step(kFrame);
    EXPECT_EQ(fired, (std::vector<double>{0.5, 1.0, 1.5}));
}

// TimeCallback merely stands still at scale 0 and counts on when the scale returns. TimeDestory
// needs the scale at the moment of the request to work out its delay, so a request made at scale 0
// is dropped for good.
TEST(TimerReplacement, TimeCallbackResumesWithTheTimeScaleButTimeDestoryNeverFires) {
    World world;
    world.clock().set_time_scale(0);
    GameObject* go = world.create("timer");
    int callback = 0, destory = 0;
    TimeCallback::TimeCB(go, 0.5, [&] { ++callback; });
    go->add_component<TimeDestory>()->DelayCall([&] { ++destory; }, 0.5);
    for (int i = 0; i < 20; ++i) world.step(kFrame);
    EXPECT_EQ(callback + destory, 0);
    world.clock().set_time_scale(1);
    for (int i = 0; i < 20; ++i) world.step(kFrame);
    EXPECT_EQ(callback, 1);
    EXPECT_EQ(destory, 0);
    EXPECT_TRUE(go->get_component<TimeDestory>()->mTimeCB.empty());  // nothing kept for a request that never fires
}

// The delay is divided by the scale and then counted in scaled time, so the scale acts twice: at
// 2, 1 becomes 0.5 and one step of 0.5 covers it. A delay of 0 still waits for the next step, and
// at scale 0 even that never destroys.
TEST(TimeDestoryDelay, DestroysAfterTheDelayDividedByTheTimeScale) {
    const struct Case {
        double scale;
        double t;
        int destroyed_in;  // step; 0 for never
    } cases[] = {{1, 1, 4}, {2, 1, 1}, {0.5, 1, 16}, {1, 0, 1}, {0, 1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + ", t " + std::to_string(c.t));
        for (const bool through_static : {false, true}) {
            World world;
            world.clock().set_time_scale(c.scale);
            GameObject* go = world.create("hit number");
            // The handle turns false when the object is destroyed; the raw pointer could not be
            // examined after that.
            const Handle<GameObject> handle(go);
            if (through_static) {
                TimeDestory::DelayDestroy(go, c.t, true);
            } else {
                EXPECT_EQ(go->add_component<TimeDestory>()->Delay(c.t, false), go);
            }
            int destroyed_in = 0;
            for (int frame = 1; frame <= 40 && destroyed_in == 0; ++frame) {
                world.step(kFrame);
                if (!handle) destroyed_in = frame;
            }
            EXPECT_EQ(destroyed_in, c.destroyed_in);
        }
    }
}

// Only a finite quotient counts as a delay. 1 / 1e-310 overflows to infinity although the scale is
// not zero, so testing the scale for zero alone would not be enough; 0 / 0 has no value either.
TEST(TimeDestoryDelay, ScaledDelay) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct Case {
        double t, scale;
        std::optional<double> expected;
    } cases[] = {{1, 2, 0.5}, {1, 1, 1}, {3, 0.5, 6}, {0, 1, 0}, {1, 0, std::nullopt}, {0, 0, std::nullopt},
                 {1, 1e-310, std::nullopt}, {inf, 1, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.t) + " / " + std::to_string(c.scale));
        EXPECT_EQ(TimeDestory::ScaledDelay(c.t, c.scale), c.expected);
    }
}

// The routine belongs to the component that starts it. Hiding the owner ends the routine, and
// showing it again one step later does not revive it. At scale 2 each step adds 0.5, so the delay
// of 1 runs out in step 2.
TEST(GameMainDelayCall, CallsOnceUnlessItsOwnerGoesFirst) {
    const struct Case {
        const char* what;
        int hide_at;     // step before which the owner is hidden (and shown again one step later); 0 never
        int destroy_at;  // step before which the owner is destroyed; 0 never
        double scale;
        int called_in;  // step; 0 for never
    } cases[] = {
        {"runs out", 0, 0, 1, 4},
        {"owner hidden while waiting", 2, 0, 1, 0},
        {"owner destroyed while waiting", 0, 2, 1, 0},
        {"time scale 0", 0, 0, 0, 0},
        {"time scale 2", 0, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        world.clock().set_time_scale(c.scale);
        GameObject* owner = world.create("trap");
        struct Owner : engine::Component {};
        auto* component = owner->add_component<Owner>();
        int called_in = 0, calls = 0;
        int frame = 0;
        component->start_routine(GameMain::DelayCall(1, [&] {
            ++calls;
            called_in = frame;
        }));
        for (frame = 1; frame <= 20; ++frame) {
            if (frame == c.hide_at) owner->set_active(false);
            // Without the first condition, a case that never hides its owner would match step 0 +
            // 1 and activate it.
            if (c.hide_at && frame == c.hide_at + 1) owner->set_active(true);
            if (frame == c.destroy_at) world.destroy(owner);
            world.step(kFrame);
        }
        EXPECT_EQ(called_in, c.called_in);
        EXPECT_EQ(calls, c.called_in ? 1 : 0);
    }
}

// A new value replaces the maximum only when it is larger, so 100 leaves 300 alone and -3 leaves 0
// alone.
TEST(PlayerdataMaxima, OnlyRise) {
    const struct Case {
        int before, value, after;
    } cases[] = {{300, 100, 300}, {0, 5, 5}, {5, 5, 5}, {0, -3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.value));
        Playerdata::Exp_max = c.before;
        Playerdata::RefreshExp_max(c.value);
        EXPECT_EQ(Playerdata::Exp_max, c.after);
        Playerdata::Round_max = c.before;
        Playerdata::RefreshRound_max(c.value);
        EXPECT_EQ(Playerdata::Round_max, c.after);
    }
    // These are statics shared by the whole process, so they go back to zero for the tests that
    // follow.
    Playerdata::Exp_max = Playerdata::Round_max = 0;
}

}  // namespace
