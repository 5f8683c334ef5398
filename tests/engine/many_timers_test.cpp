// Thousands of delayed calls and routine waits at once, with cancellations, stops and destroyed owners:
// each must fire in exactly the frame the rules give, and nothing may be left behind.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "probe.h"

namespace engine_test {
namespace {

using engine::Routine;
using engine::World;

// Binary fractions keep every sum exact, so expected frames follow from plain comparisons.
constexpr double kTick = 1.0 / 128;
// Frame lengths average 4.5 ticks, so the run covers roughly 570 * 4.5 = 2565 ticks of game time.
// That leaves room for the longest delayed call, 2000 ticks.
constexpr int kFrames = 600;
constexpr int kOwners = 50;
constexpr int kInvokes = 4000;
constexpr int kRoutines = 3000;
// The range is half open: frames 100 to 129 are paused. Game time stands still there, while real
// time and the frame count go on.
constexpr int kPauseFrom = 100, kPauseTo = 130;  // time scale 0 in these frames

enum class Kind { Frames, Game, Real };

struct Wait {
    Kind kind;
    double amount;  // frames or seconds
};

// The test's own model of time, kept apart from the world's clock. Prefix sums turn "when does
// this wait end" into a search for the first frame that reaches a target.
struct Timeline {
    std::vector<double> delta, game, real;  // index = frame number (0: before the first frame)

    // The frame in which a wait begun after frame `after` ends.
    int end_of(int after, Wait w) const {
        // Not limited to kFrames, so the result may lie past the end of the run; the checks drop
        // such frames by comparing with `until`.
        switch (w.kind) {
            case Kind::Frames: return after + static_cast<int>(w.amount);
            case Kind::Game:
                // Starting at after + 1 means that even a zero delay takes one frame. The delta
                // test matters for zero amounts: it keeps them from ending in a paused frame,
                // where a positive amount could not become due anyway.
                for (int k = after + 1; k <= kFrames; ++k)
                    if (delta[k] > 0 && game[k] >= game[after] + w.amount) return k;
                return -1;
            case Kind::Real:
                for (int k = after + 1; k <= kFrames; ++k)
                    if (real[k] >= real[after] + w.amount) return k;
                return -1;
        }
        return -1;
    }
};

struct Harness {
    // A second firing overwrites the first, so a call that fires twice in different frames shows
    // up as a wrong frame.
    std::map<std::pair<int, int>, int> hits;  // (id, step) -> frame
    World* world = nullptr;
    void hit(int id, int step) { hits[{id, step}] = static_cast<int>(world->clock().frame_count()); }
};

// The waits are taken by value because a coroutine copies such parameters into its own frame,
// where they survive the suspensions. The harness is a reference and must outlive the routine.
Routine two_waits(Harness& h, int id, Wait first, Wait second) {
    for (int step = 0; step < 2; ++step) {
        const Wait w = step == 0 ? first : second;
        switch (w.kind) {
            case Kind::Frames: co_await engine::wait_frames(static_cast<uint64_t>(w.amount)); break;
            case Kind::Game: co_await engine::wait_seconds(w.amount); break;
            case Kind::Real: co_await engine::wait_real_seconds(w.amount); break;
        }
        // Recorded right after resuming. The next wait starts in this same frame, which is why the
        // second expected frame is counted from the first.
        h.hit(id, step);
    }
}

TEST(ManyTimers, EachFiresInItsFrame) {
    std::mt19937 rng(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    Timeline line;
    line.delta = line.game = line.real = std::vector<double>(kFrames + 1, 0.0);
    for (int k = 1; k <= kFrames; ++k) {
        // 1 to 8 ticks, so real time moves in each frame, paused or not; a pick of 4 gives 4 / 128
        // = 0.03125 s.
        const double real = pick(1, 8) * kTick;
        line.delta[k] = (k >= kPauseFrom && k < kPauseTo) ? 0 : real;
        line.game[k] = line.game[k - 1] + line.delta[k];
        line.real[k] = line.real[k - 1] + real;
    }

    World world;
    Harness h;
    h.world = &world;
    std::vector<engine::Handle<Host>> owners;  // some are destroyed on the way
    for (int i = 0; i < kOwners; ++i) owners.push_back(world.create("o" + std::to_string(i))->add_component<Host>());

    // Delayed calls: ids 0.., expected frame or -1.
    struct Call {
        int owner;
        std::string name;
        int expected;
    };
    std::vector<Call> calls;
    for (int id = 0; id < kInvokes; ++id) {
        const int owner = pick(0, kOwners - 1);
        const double delay = pick(0, 2000) * kTick;
        // Five names over 50 owners leave about 16 calls per owner and name, so one cancellation
        // has to remove a whole group.
        std::string name(1, static_cast<char>('a' + pick(0, 4)));
        calls.push_back({owner, name, line.end_of(0, {Kind::Game, delay})});
        owners[owner]->invoke(name, delay, [&h, id] { h.hit(id, 0); });
    }

    // Routines: ids kInvokes.., two waits each.
    struct Run {
        int owner;
        Wait first, second;
        engine::RoutineHandle handle;
        // -1 matches no frame of the main loop, which counts from 1.
        int stop_after = -1;  // stopped by handle after this frame
    };
    auto random_wait = [&]() -> Wait {
        switch (pick(0, 2)) {
            case 0: return {Kind::Frames, static_cast<double>(pick(1, 150))};
            case 1: return {Kind::Game, pick(1, 600) * kTick};
            default: return {Kind::Real, pick(1, 600) * kTick};
        }
    };
    std::vector<Run> runs;
    for (int i = 0; i < kRoutines; ++i) {
        Run run{pick(0, kOwners - 1), random_wait(), random_wait(), {}};
        run.handle = owners[run.owner]->start_routine(two_waits(h, kInvokes + i, run.first, run.second));
        if (pick(0, 5) == 0) run.stop_after = pick(1, 200);
        runs.push_back(run);
    }

    // Interruptions after a frame: cancel a name on an owner, destroy an owner.
    std::map<int, std::vector<std::pair<int, std::string>>> cancels;
    for (int i = 0; i < 60; ++i)
        cancels[pick(1, 300)].push_back({pick(0, kOwners - 1), std::string(1, static_cast<char>('a' + pick(0, 4)))});
    std::map<int, int> destroys;  // owner -> after frame
    // emplace ignores an owner drawn twice, so each owner has one end frame and there may be fewer
    // than 8 of them.
    for (int i = 0; i < 8; ++i) destroys.emplace(pick(0, kOwners - 1), pick(1, 300));

    // The outer map runs in ascending frame order and emplace keeps the first entry, so the
    // earliest cancellation wins. Later ones change nothing, as all calls are made before the
    // first step.
    std::map<std::pair<int, std::string>, int> cancelled_after;  // (owner, name) -> first cancel frame
    for (const auto& [frame, list] : cancels)
        for (const auto& key : list) cancelled_after.emplace(key, frame);

    for (int k = 1; k <= kFrames; ++k) {
        // Set before the step so that it already holds for frame k. The step still gets the
        // unscaled time, and the world has to do the scaling itself.
        world.clock().set_time_scale(line.delta[k] > 0 ? 1 : 0);
        const double real = line.real[k] - line.real[k - 1];
        world.step(real);
        ASSERT_DOUBLE_EQ(world.clock().time(), line.game[k]);
        // Owners may be gone by now, so their handles are tested before use. Cancels, stops and
        // destroys all come after the step, so whatever was due in frame k has already fired.
        for (const auto& [owner, name] : cancels[k])
            if (owners[owner]) owners[owner]->cancel_invoke(name);
        for (auto& run : runs)
            if (run.stop_after == k && owners[run.owner]) owners[run.owner]->stop_routine(run.handle);
        for (const auto& [owner, after] : destroys)
            if (after == k && owners[owner]) world.destroy(owners[owner]->game_object());
    }

    auto owner_end = [&](int owner) {
        auto it = destroys.find(owner);
        return it == destroys.end() ? kFrames : it->second;
    };
    size_t expected_hits = 0;
    for (int id = 0; id < kInvokes; ++id) {
        const Call& c = calls[id];
        int until = owner_end(c.owner);
        if (auto it = cancelled_after.find({c.owner, c.name}); it != cancelled_after.end())
            until = std::min(until, it->second);
        // The limit is inclusive: a call expected in frame 120 fires if its name is cancelled
        // after frame 120, but not if it is cancelled after 119.
        const bool fires = c.expected > 0 && c.expected <= until;
        auto hit = h.hits.find({id, 0});
        if (fires) {
            ++expected_hits;
            ASSERT_NE(hit, h.hits.end()) << "call " << id << " did not fire";
            EXPECT_EQ(hit->second, c.expected) << "call " << id;
        } else {
            EXPECT_EQ(hit, h.hits.end()) << "call " << id << " fired at " << hit->second;
        }
    }
    for (int i = 0; i < kRoutines; ++i) {
        const Run& run = runs[i];
        int until = owner_end(run.owner);
        if (run.stop_after > 0) until = std::min(until, run.stop_after);
        const int first = line.end_of(0, run.first);
        // A first wait that does not end within the run has no frame from which to count the
        // second.
        const int second = first > 0 ? line.end_of(first, run.second) : -1;
        const int frames[2] = {first, second};
        for (int step = 0; step < 2; ++step) {
            auto hit = h.hits.find({kInvokes + i, step});
            if (frames[step] > 0 && frames[step] <= until) {
                ++expected_hits;
                ASSERT_NE(hit, h.hits.end()) << "routine " << i << " wait " << step << " did not end";
                EXPECT_EQ(hit->second, frames[step]) << "routine " << i << " wait " << step;
            } else {
                EXPECT_EQ(hit, h.hits.end()) << "routine " << i << " wait " << step;
            }
        }
    }
    // The lookups above cover just the known keys; equal totals rule out hits under other ones.
    EXPECT_EQ(h.hits.size(), expected_hits);
    EXPECT_GT(expected_hits, size_t{kInvokes});  // most of them did fire

    // Run until everything left is due, then nothing may remain.
    for (int k = 0; k < 2000 && (world.scheduler().pending_invokes() > 0 || world.scheduler().routine_count() > 0); ++k)
        world.step(0.05);
    // The loop above stops after 2000 steps at the latest, so an entry left behind by a cancel,
    // stop or destroy fails here instead of hanging the test.
    EXPECT_EQ(world.scheduler().pending_invokes(), 0u);
    EXPECT_EQ(world.scheduler().routine_count(), 0u);
}

}  // namespace
}  // namespace engine_test
