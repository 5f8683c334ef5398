// Component hooks: order, when they run, and destruction while frames run.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/log.h"
#include "probe.h"

namespace engine_test {
namespace {

using engine::GameObject;
using engine::World;

// Hooks in the tables capture the Scene by reference, so it must not be copied or moved once they
// are attached. The child is created under the parent, which therefore has to be declared first.
struct Scene {
    Events events;  // outlives the world, whose shut-down runs hooks
    World world;
    GameObject* parent = world.create("parent");
    GameObject* child = world.create("child", parent);

    // The component's awake, and on_enable if it is active, have already run when this returns, so
    // their events are in the list unless the caller drops them with take().
    Probe* add(GameObject* object, const std::string& label, Actions actions = {}) {
        return object->add_component<Probe>(events, label, std::move(actions));
    }
    // Leaves an empty list in place of the old one, so the next take() returns only what happened
    // since. The list object itself stays, and probes go on writing to it.
    Events take() { return std::exchange(events, {}); }
};

struct HookCase {
    const char* name;
    std::function<void(Scene&)> setup;  // its events are dropped
    std::function<void(Scene&)> act;
    Events expected;
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

class HookOrder : public ::testing::TestWithParam<HookCase> {};

TEST_P(HookOrder, RunsHooksInOrder) {
    const HookCase& c = GetParam();
    Scene s;
    // A case without preparation passes nullptr, and calling an empty std::function would throw.
    if (c.setup) c.setup(s);
    s.take();
    c.act(s);
    EXPECT_EQ(s.take(), c.expected);
}

// The cases rest on one rule: on_enable and on_disable follow the combined state of the
// component's own flag, its object and the parents above it, and run only when that combination
// changes. awake runs on adding even under a hidden parent, while start waits for the first frame
// in which the component is active.
const HookCase kHookCases[] = {
    {"AddToActiveObject", nullptr, [](Scene& s) { s.add(s.parent, "P"); }, {"P.awake", "P.on_enable"}},
    {"AddToHiddenObjectAwakesOnly", [](Scene& s) { s.parent->set_active(false); },
     [](Scene& s) { s.add(s.child, "C"); }, {"C.awake"}},
    {"DisabledInAwakeGetsNoEnable", nullptr,
     [](Scene& s) { s.add(s.parent, "P", {.awake = [](Probe& self) { self.set_enabled(false); }}); },
     {"P.awake"}},
    {"FirstFrame", [](Scene& s) { s.add(s.parent, "P"); }, [](Scene& s) { s.world.step(0.1); },
     {"P.start", "P.update", "P.late_update"}},
    {"StartRunsBeforeAnyUpdate",
     [](Scene& s) {
         // One component on each of two objects shows that a phase finishes for the whole world
         // before the next begins: both starts, then both updates, then both late updates.
         s.add(s.parent, "A");
         s.add(s.child, "B");
     },
     [](Scene& s) { s.world.step(0.1); },
     {"A.start", "B.start", "A.update", "B.update", "A.late_update", "B.late_update"}},
    {"StartOnlyOnce",
     [](Scene& s) {
         s.add(s.parent, "P");
         // Uses up the one start during setup, so hiding and showing the object later brings back
         // on_enable but not start.
         s.world.step(0.1);
     },
     [](Scene& s) {
         s.parent->set_active(false);
         s.parent->set_active(true);
         s.world.step(0.1);
     },
     {"P.on_disable", "P.on_enable", "P.update", "P.late_update"}},
    {"HideParentThenChild",
     [](Scene& s) {
         s.add(s.parent, "P");
         s.add(s.child, "C");
     },
     [](Scene& s) { s.parent->set_active(false); }, {"P.on_disable", "C.on_disable"}},
    {"ShowParentThenChild",
     [](Scene& s) {
         s.add(s.parent, "P");
         s.add(s.child, "C");
         s.parent->set_active(false);
     },
     [](Scene& s) { s.parent->set_active(true); }, {"P.on_enable", "C.on_enable"}},
    {"ShowChildUnderHiddenParentRunsNothing",
     [](Scene& s) {
         s.add(s.child, "C");
         s.parent->set_active(false);
         // The child is now hidden twice over, by its own flag and by its parent. Showing it
         // clears only its own flag, so its combined state stays off and no hook runs.
         s.child->set_active(false);
     },
     [](Scene& s) { s.child->set_active(true); }, {}},
    {"HiddenChildStaysQuietWhenParentShows",
     [](Scene& s) {
         s.add(s.parent, "P");
         s.add(s.child, "C");
         // The child's own flag is cleared before the parent is hidden, and showing the parent
         // does not set it again, so C gets no on_enable.
         s.child->set_active(false);
         s.parent->set_active(false);
     },
     [](Scene& s) { s.parent->set_active(true); }, {"P.on_enable"}},
    {"SetActiveTwiceRunsOnce", [](Scene& s) { s.add(s.parent, "P"); },
     [](Scene& s) {
         s.parent->set_active(false);
         // The flag already has this value, so the second call changes nothing and runs no hook.
         s.parent->set_active(false);
     },
     {"P.on_disable"}},
    {"DisableAndEnableComponent", [](Scene& s) { s.add(s.parent, "P"); },
     [](Scene& s) {
         auto* p = s.parent->get_component<Probe>();
         p->set_enabled(false);
         // This frame passes while the component is off and leaves no events. Its start is put
         // off, not lost, and comes with the first frame after it is enabled again.
         s.world.step(0.1);
         p->set_enabled(true);
         s.world.step(0.1);
     },
     {"P.on_disable", "P.on_enable", "P.start", "P.update", "P.late_update"}},
    {"EnableWhileHiddenWaitsForShow",
     [](Scene& s) {
         s.add(s.parent, "P")->set_enabled(false);
         s.parent->set_active(false);
     },
     [](Scene& s) {
         // Sets the component's flag while the object is hidden, so on_enable has to wait for
         // set_active(true). No frame follows that call, which is why start is missing from the
         // expected list.
         s.parent->get_component<Probe>()->set_enabled(true);
         s.world.step(0.1);
         s.parent->set_active(true);
     },
     {"P.on_enable"}},
    {"HiddenObjectNeverStarts", [](Scene& s) {
         s.add(s.parent, "P");
         s.parent->set_active(false);
     },
     [](Scene& s) {
         s.world.step(0.1);
         s.parent->set_active(true);
         s.world.step(0.1);
     },
     {"P.on_enable", "P.start", "P.update", "P.late_update"}},
    {"DestroyActiveAtEndOfFrame", [](Scene& s) { s.add(s.parent, "P"); },
     [](Scene& s) {
         // destroy() only marks the component. The marker pushed next comes before both hooks,
         // which run at the end of the step, and the marked component gets no start or update in
         // that frame.
         s.world.destroy(s.parent->get_component<Probe>());
         s.events.push_back("destroy called");
         s.world.step(0.1);
     },
     {"destroy called", "P.on_disable", "P.on_destroy"}},
    {"DestroyHiddenHasNoDisable",
     [](Scene& s) {
         s.add(s.child, "C");
         // Hiding the parent has already run C's on_disable, and setup events are dropped. The
         // later destruction must not repeat it, so only on_destroy remains.
         s.parent->set_active(false);
     },
     [](Scene& s) {
         s.world.destroy(s.child);
         s.world.step(0.1);
     },
     {"C.on_destroy"}},
    {"DestroyTreeComponentByComponent",
     [](Scene& s) {
         // Two components on one object and one on its child show the order of removal: each gets
         // on_disable and on_destroy as a pair before the next is touched, and the parent's come
         // before the child's.
         s.add(s.parent, "P1");
         s.add(s.parent, "P2");
         s.add(s.child, "C");
     },
     [](Scene& s) {
         s.world.destroy(s.parent);
         s.world.step(0.1);
     },
     {"P1.on_disable", "P1.on_destroy", "P2.on_disable", "P2.on_destroy", "C.on_disable", "C.on_destroy"}},
    {"HidingADestroyedObjectDefersDisable", [](Scene& s) { s.add(s.parent, "P"); },
     [](Scene& s) {
         s.world.destroy(s.parent);
         // The object is already marked, so hiding it does not run on_disable on the spot as it
         // otherwise would; the hook comes after "hidden", together with on_destroy.
         s.parent->set_active(false);
         s.events.push_back("hidden");
         s.world.step(0.1);
     },
     {"hidden", "P.on_disable", "P.on_destroy"}},
    {"DestroyTwiceRunsOnce", [](Scene& s) { s.add(s.parent, "P"); },
     [](Scene& s) {
         auto* p = s.parent->get_component<Probe>();
         s.world.destroy(p);
         s.world.destroy(p);
         // Marks the object after its component was already marked twice. The hooks must still run
         // once, and the second step shows that nothing is left over for a later frame.
         s.world.destroy(s.parent);
         s.world.step(0.1);
         s.world.step(0.1);
     },
     {"P.on_disable", "P.on_destroy"}},
    {"WorldShutDownRunsDestroyHooks", nullptr,
     [](Scene& s) {
         // Hides the scene's list of the same name on purpose of lifetime: it is declared outside
         // the block so that it still exists when the inner world's destructor runs the hooks. The
         // result is then copied to where the test looks for it.
         Events events;
         {
             World world;
             world.create("a")->add_component<Probe>(events, "A");
         }
         s.events = events;
     },
     {"A.awake", "A.on_enable", "A.on_disable", "A.on_destroy"}},
};

INSTANTIATE_TEST_SUITE_P(Engine, HookOrder, ::testing::ValuesIn(kHookCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Destruction and creation while a frame runs.
struct FrameCase {
    const char* name;
    std::function<void(Scene&)> setup;
    Events expected;  // events of two frames, separated by "frame 2"
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class DuringFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DuringFrame, IsSafeAndDeferred) {
    const FrameCase& c = GetParam();
    Scene s;
    c.setup(s);
    s.world.step(0.1);  // starts everything
    s.take();
    s.world.step(0.1);
    s.events.push_back("frame 2");
    s.world.step(0.1);
    EXPECT_EQ(s.take(), c.expected);
}

const FrameCase kFrameCases[] = {
    {"DestroyLaterComponentInUpdate",
     [](Scene& s) {
         s.add(s.parent, "A", {.update = [&s](Probe&) {
                   // B is marked before its turn, so it is skipped in the same frame. Its hooks
                   // still wait until A.late_update has run.
                   if (s.world.clock().frame_count() == 2) s.world.destroy(s.child->get_component<Probe>());
               }});
         s.add(s.child, "B");
     },
     {"A.update", "A.late_update", "B.on_disable", "B.on_destroy", "frame 2", "A.update", "A.late_update"}},
    {"DestroyOwnObjectInUpdate",
     [](Scene& s) {
         s.add(s.parent, "A", {.update = [&s](Probe& self) {
                   // A finishes the update it is in but gets no late_update, and C, below the
                   // destroyed object, is not updated at all.
                   if (s.world.clock().frame_count() == 2) s.world.destroy(self.game_object());
               }});
         s.add(s.child, "C");
     },
     {"A.update", "A.on_disable", "A.on_destroy", "C.on_disable", "C.on_destroy", "frame 2"}},
    {"DestroyInOnDestroyCascades",
     [](Scene& s) {
         // Created and filled before A is added, so O updates first. A's on_destroy marks this
         // object while removals are already under way, and it must still go in the same frame:
         // O's hooks come before "frame 2".
         GameObject* other = s.world.create("other");
         s.add(other, "O");
         s.add(s.parent, "A",
               {.update = [&s](Probe& self) {
                    if (s.world.clock().frame_count() == 2) s.world.destroy(&self);
                },
                .on_destroy = [&s, other](Probe&) { s.world.destroy(other); }});
     },
     {"O.update", "A.update", "O.late_update", "A.on_disable", "A.on_destroy", "O.on_disable", "O.on_destroy",
      "frame 2"}},
    {"AddedInUpdateStartsNextFrame",
     [](Scene& s) {
         s.add(s.parent, "A", {.update = [&s](Probe&) {
                   // awake and on_enable run inside A's update, but N joins neither the update nor
                   // the late_update of the running frame. Its start comes at the head of the next
                   // frame, before A updates.
                   if (s.world.clock().frame_count() == 2) s.add(s.child, "N");
               }});
     },
     {"A.update", "N.awake", "N.on_enable", "A.late_update", "frame 2", "N.start", "A.update", "N.update",
      "A.late_update", "N.late_update"}},
    {"CreatedObjectInUpdateRunsNextFrame",
     [](Scene& s) {
         s.add(s.parent, "A", {.update = [&s](Probe&) {
                   if (s.world.clock().frame_count() == 2) s.add(s.world.create("new"), "N");
               }});
     },
     {"A.update", "N.awake", "N.on_enable", "A.late_update", "frame 2", "N.start", "A.update", "N.update",
      "A.late_update", "N.late_update"}},
    {"HideLaterObjectInUpdateSkipsIt",
     [](Scene& s) {
         GameObject* other = s.world.create("other");
         s.add(s.parent, "A", {.update = [&s, other](Probe&) {
                   // Unlike destroy(), hiding acts at once: O.on_disable comes straight after
                   // A.update, and O misses its own update in this frame.
                   if (s.world.clock().frame_count() == 2) other->set_active(false);
               }});
         s.add(other, "O");
     },
     {"A.update", "O.on_disable", "A.late_update", "frame 2", "A.update", "A.late_update"}},
};

INSTANTIATE_TEST_SUITE_P(Engine, DuringFrame, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, HookExceptionIsLoggedAndFrameGoesOn) {
    engine::LogCapture log;
    Scene s;
    // The throw ends only this one hook call. A still gets its late_update and B runs as usual, so
    // the event list below is that of a normal frame.
    s.add(s.parent, "A", {.update = [](Probe&) { throw std::runtime_error("boom"); }});
    s.add(s.child, "B");
    s.world.step(0.1);
    EXPECT_EQ(s.take(), (Events{"A.awake", "A.on_enable", "B.awake", "B.on_enable", "A.start", "B.start",
                                "A.update", "B.update", "A.late_update", "B.late_update"}));
    EXPECT_TRUE(log.contains(engine::LogLevel::Exception, "update of a component on 'parent' threw: boom"));
}

TEST(Lifecycle, StepInsideAFrameIsRefused) {
    engine::LogCapture log;
    Scene s;
    // The nested call returns after logging an error and runs no frame, so the count stays at 1
    // and the outer step finishes.
    s.add(s.parent, "A", {.update = [&s](Probe&) { s.world.step(1); }});
    s.world.step(0.1);
    EXPECT_EQ(s.world.clock().frame_count(), 1u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "World::step called during a frame"));
}

TEST(Lifecycle, ReenteringSetActiveFromAHookEndsConsistent) {
    // A's on_disable shows the object again: the outer call must not then run a stale on_disable on B.
    Scene s;
    bool once = true;
    s.add(s.parent, "A", {.on_disable = [&](Probe&) {
              // The exchange lets the hook show the object only the first time. The inner call
              // runs A.on_enable and leaves the object active; B was never disabled, so it must
              // get neither hook when the outer call resumes.
              if (std::exchange(once, false)) s.parent->set_active(true);
          }});
    s.add(s.parent, "B");
    s.take();
    s.parent->set_active(false);
    EXPECT_TRUE(s.parent->active_self());
    EXPECT_TRUE(s.parent->active_in_hierarchy());
    EXPECT_EQ(s.take(), (Events{"A.on_disable", "A.on_enable"}));
    for (auto* p : s.parent->get_components<Probe>()) EXPECT_TRUE(p->is_active_and_enabled());
}

TEST(Lifecycle, AHookShowingAndHidingOtherObjectsLeavesTheOuterChangeWhole) {
    // A's on_enable shows another tree and hides it again inside its own hooks: the outer change still
    // reaches every component below the parent, once each.
    Scene s;
    GameObject* other = s.world.create("other");
    GameObject* other_child = s.world.create("other_child", other);
    s.add(other, "X");
    // Hides the tree from inside the change that is showing it. The hook also fires on this add,
    // since the tree is visible then; take() drops those events later.
    s.add(other_child, "Y", {.on_enable = [&](Probe&) { other->set_active(false); }});
    other->set_active(false);
    s.add(s.parent, "A", {.on_enable = [&](Probe&) { other->set_active(true); }});
    s.add(s.parent, "B");
    s.add(s.child, "C");
    s.parent->set_active(false);
    s.take();
    // A's hook shows the other tree, giving X and Y their on_enable; Y hides it again, giving both
    // their on_disable. Only then does the outer change go on to B and C, so it must not lose its
    // place to the nested ones.
    s.parent->set_active(true);
    EXPECT_EQ(s.take(), (Events{"A.on_enable", "X.on_enable", "Y.on_enable", "X.on_disable", "Y.on_disable",
                                "B.on_enable", "C.on_enable"}));
    EXPECT_FALSE(other->active_self());
}

TEST(Lifecycle, BadDeltasAndScalesCountAsZero) {
    World world;
    const struct {
        double delta, scale, time, realtime;
    } frames[] = {{0.5, 1, 0.5, 0.5},
                  {std::nan(""), 1, 0.5, 0.5},
                  {-1, 1, 0.5, 0.5},
                  {0.5, std::nan(""), 0.5, 1.0},
                  {0.5, -2, 0.5, 1.5},
                  {0.25, 2, 1.0, 1.75}};
    // Game time grows by delta times scale and real time by delta alone, with NaN or negative
    // values taken as 0. The last row adds 0.25 * 2 to 0.5 and 0.25 to 1.5. These values are exact
    // in binary, so the sums can be compared with EXPECT_EQ.
    for (const auto& f : frames) {
        world.clock().set_time_scale(f.scale);
        world.step(f.delta);
        EXPECT_EQ(world.clock().time(), f.time);
        EXPECT_EQ(world.clock().realtime_since_startup(), f.realtime);
    }
    // Frames with a bad delta or scale still count as frames.
    EXPECT_EQ(world.clock().frame_count(), std::size(frames));
}

TEST(Lifecycle, WorldCurrentFollowsCreationAndDestruction) {
    // A world may already exist when this test runs, so the starting value is remembered instead
    // of being taken as null.
    World* before = World::current();
    {
        auto a = std::make_unique<World>();
        EXPECT_EQ(World::current(), a.get());
        auto b = std::make_unique<World>();
        EXPECT_EQ(World::current(), b.get());
        a.reset();  // not the newest: current stays
        EXPECT_EQ(World::current(), b.get());
        // The older world is already gone, so current() has to pass over it and return to what it
        // was before both.
        b.reset();
    }
    EXPECT_EQ(World::current(), before);
}

}  // namespace
}  // namespace engine_test
