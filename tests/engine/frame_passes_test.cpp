// The frame passes: which components the start, update and late_update passes visit, and in what order,
// as components come and go, are disabled or hidden; the cached active-and-enabled flag; sibling slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "probe.h"

namespace engine_test {
namespace {

using engine::GameObject;
using engine::World;

// A probe that can also run the base update / late_update, as a component that does not override them
// would: the world then drops it from that pass, so later frames show whether it is still visited.
class Lean : public Probe {
public:
    // The two flags act on their passes separately: with base_update true and base_late false the
    // component is updated once and late-updated in every frame.
    Lean(Events& events, std::string label, bool base_update, bool base_late, Actions actions = {})
        : Probe(events, std::move(label), std::move(actions)), base_update_(base_update), base_late_(base_late) {}

protected:
    void update() override {
        // Recorded before the base call, so the frame that drops the component from the pass still
        // shows one "update" line.
        Probe::update();
        if (base_update_) Component::update();
    }
    void late_update() override {
        Probe::late_update();
        if (base_late_) Component::late_update();
    }

private:
    bool base_update_, base_late_;
};

// Only frame hooks are recorded; awake and the enable pair are dropped to keep the tables short.
struct Scene {
    // Declared before the world and so destroyed after it: hooks that run while the world shuts
    // down still write here.
    Events events;
    World world;
    GameObject* a = world.create("a");
    GameObject* b = world.create("b");

    // Passes follow the order in which components were added, whatever object they sit on, so the
    // order of these calls decides the expected lines.
    Probe* add(GameObject* o, const std::string& label, Actions actions = {}) {
        return o->add_component<Probe>(events, label, std::move(actions));
    }
    Probe* lean(GameObject* o, const std::string& label, bool base_update, bool base_late, Actions actions = {}) {
        return o->add_component<Lean>(events, label, base_update, base_late, std::move(actions));
    }
    // Runs n frames, each preceded by a "|" line.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Comes before the step, so all the lines of a frame follow its bar.
            events.push_back("|");
            world.step(0.1);
        }
    }
    // Takes the log and leaves it empty, so a second call would return only what was recorded
    // since.
    Events frame_events() {
        Events out;
        for (auto& e : std::exchange(events, {}))
            if (e.find(".awake") == std::string::npos && e.find(".on_enable") == std::string::npos &&
                e.find(".on_disable") == std::string::npos)
                out.push_back(std::move(e));
        return out;
    }
};

struct PassCase {
    const char* name;
    // Builds the scene and steps it; the test body only compares the log afterwards.
    std::function<void(Scene&)> run;
    // The full log, with starts, updates and late updates of each frame in that order and "|"
    // before each frame. A bar with nothing after it is a frame in which no component was visited.
    Events expected;
};

// Gives failing cases a readable name.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class FramePasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(FramePasses, VisitsWhatIsDue) {
    Scene s;
    GetParam().run(s);
    EXPECT_EQ(s.frame_events(), GetParam().expected);
}

const PassCase kPassCases[] = {
    {"WithoutUpdateStillGetsLateUpdate",
     [](Scene& s) {
         // The base update() runs in frame 1 and takes L out of the update pass only, so its
         // late_update goes on.
         s.lean(s.a, "L", true, false);
         s.add(s.b, "P");
         s.frames(3);
     },
     {"|", "L.start", "P.start", "L.update", "P.update", "L.late_update", "P.late_update",  //
      "|", "P.update", "L.late_update", "P.late_update",                                  //
      "|", "P.update", "L.late_update", "P.late_update"}},
    {"WithoutLateUpdateStillGetsUpdate",
     [](Scene& s) {
         // The reverse: L leaves the late_update pass after frame 1 and keeps its updates.
         s.lean(s.a, "L", false, true);
         s.frames(3);
     },
     {"|", "L.start", "L.update", "L.late_update", "|", "L.update", "|", "L.update"}},
    {"WithoutEitherIsLeftAlone",
     [](Scene& s) {
         s.lean(s.a, "L", true, true);
         s.a->add_component<Host>();  // overrides nothing at all
         s.add(s.b, "P");
         s.frames(3);
     },
     {"|", "L.start", "P.start", "L.update", "P.update", "L.late_update", "P.late_update",  //
      "|", "P.update", "P.late_update", "|", "P.update", "P.late_update"}},
    {"AddedDuringUpdateRunsFromNextFrame",
     [](Scene& s) {
         s.add(s.a, "A", {.update = [&s](Probe&) {
                   // The start pass of frame 1 is already over, so N starts in frame 2 and gets
                   // nothing before that. It also leaves the update pass there, which is why frame
                   // 3 shows only its late_update.
                   if (s.world.clock().frame_count() == 1) s.lean(s.b, "N", true, false);
               }});
         s.frames(3);
     },
     {"|", "A.start", "A.update", "A.late_update",                                   //
      "|", "N.start", "A.update", "N.update", "A.late_update", "N.late_update",      //
      "|", "A.update", "A.late_update", "N.late_update"}},
    {"AddedDuringStartWaitsForNextFrame",
     [](Scene& s) {
         // N is created while the start pass is running and still waits a frame. A component that
         // already exists and is only shown during the pass can start at once, as a later case
         // shows.
         s.add(s.a, "A", {.start = [&s](Probe&) { s.add(s.b, "N"); }});
         s.frames(2);
     },
     {"|", "A.start", "A.update", "A.late_update", "|", "N.start", "A.update", "N.update", "A.late_update",
      "N.late_update"}},
    {"AddedDuringLateUpdateWaitsForNextFrame",
     [](Scene& s) {
         s.add(s.a, "A", {.late_update = [&s](Probe&) {
                   // A's late_update runs in both frames; without the check a second N would be
                   // added.
                   if (s.world.clock().frame_count() == 1) s.add(s.b, "N");
               }});
         s.frames(2);
     },
     {"|", "A.start", "A.update", "A.late_update", "|", "N.start", "A.update", "N.update", "A.late_update",
      "N.late_update"}},
    {"DisabledThenEnabled",
     [](Scene& s) {
         Probe* p = s.add(s.a, "P");
         s.lean(s.b, "L", true, false);
         s.frames(1);
         // Both are switched off between frames, so frame 2 stays empty.
         p->set_enabled(false);
         s.b->get_component<Lean>()->set_enabled(false);
         s.frames(1);
         p->set_enabled(true);
         // Coming back brings no second start, and it does not return L to the update pass it had
         // left.
         s.b->get_component<Lean>()->set_enabled(true);
         s.frames(1);
     },
     {"|", "P.start", "L.start", "P.update", "L.update", "P.late_update", "L.late_update",  //
      "|", "|", "P.update", "P.late_update", "L.late_update"}},
    {"DisabledBeforeStartStartsWhenEnabled",
     [](Scene& s) {
         // Disabled before it ever ran, so its start is put off until it is enabled, not lost.
         s.add(s.a, "P")->set_enabled(false);
         s.frames(1);
         s.a->get_component<Probe>()->set_enabled(true);
         s.frames(1);
     },
     {"|", "|", "P.start", "P.update", "P.late_update"}},
    {"HiddenThenShown",
     [](Scene& s) {
         GameObject* child = s.world.create("child", s.a);
         s.add(child, "C");
         // Added after C, so L follows it in every pass although its object is the parent.
         s.lean(s.a, "L", false, true);
         s.frames(1);
         // Hides the child as well, so C falls silent together with L.
         s.a->set_active(false);
         s.frames(1);
         s.a->set_active(true);
         s.frames(1);
     },
     {"|", "C.start", "L.start", "C.update", "L.update", "C.late_update", "L.late_update",  //
      "|", "|", "C.update", "L.update", "C.late_update"}},
    {"StartsInCreationOrderAfterBeingShown",
     [](Scene& s) {
         s.add(s.a, "A");
         s.add(s.b, "B");
         s.add(s.world.create("c"), "C");
         s.b->set_active(false);
         s.frames(1);
         // B starts in frame 2 but takes its place between A and C in the passes, by when it was
         // added and not by when it was shown.
         s.b->set_active(true);
         s.frames(1);
     },
     {"|", "A.start", "C.start", "A.update", "C.update", "A.late_update", "C.late_update",  //
      "|", "B.start", "A.update", "B.update", "C.update", "A.late_update", "B.late_update", "C.late_update"}},
    {"ShownByAStartStartsThisFrameOnlyIfLater",
     [](Scene& s) {
         GameObject* early = s.world.create("early");
         // E is added before A, so its turn in the start pass has gone by when A.start shows it.
         s.add(early, "E");
         early->set_active(false);
         s.b->set_active(false);
         s.add(s.a, "A", {.start = [&s, early](Probe&) {
                   early->set_active(true);
                   // B comes after A, so the running pass still reaches it and it starts and
                   // updates in frame 1. E has to wait until frame 2 for its start and its update.
                   s.b->set_active(true);
               }});
         s.add(s.b, "B");
         s.frames(2);
     },
     {"|", "A.start", "B.start", "A.update", "B.update", "A.late_update", "B.late_update",  //
      "|", "E.start", "E.update", "A.update", "B.update", "E.late_update", "A.late_update", "B.late_update"}},
    {"ShownDuringUpdateIsUpdatedThisFrameOnlyIfLater",
     [](Scene& s) {
         GameObject* early = s.world.create("early");
         s.add(early, "E");
         s.add(s.a, "A", {.update = [&s, early](Probe&) {
                   // Frame 1 lets every component start; the showing is tried in frame 2.
                   if (s.world.clock().frame_count() != 2) return;
                   early->set_active(true);
                   // B's turn to update is still to come, so it updates in this frame. E's has
                   // passed and it only gets late_update, which is allowed because it started in
                   // frame 1.
                   s.b->set_active(true);
               }});
         s.add(s.b, "B");
         s.frames(1);
         // Hidden between frames, after all three have started.
         early->set_active(false);
         s.b->set_active(false);
         s.frames(2);
     },
     {"|", "E.start", "A.start", "B.start", "E.update", "A.update", "B.update", "E.late_update", "A.late_update",
      "B.late_update",                                                                             //
      "|", "A.update", "B.update", "E.late_update", "A.late_update", "B.late_update",              //
      "|", "E.update", "A.update", "B.update", "E.late_update", "A.late_update", "B.late_update"}},
    {"EnabledDuringUpdateGetsNoLateUpdateBeforeStart",
     [](Scene& s) {
         // Runs after the start pass of frame 1, so B is enabled but not started and must get
         // neither update nor late_update there. In frame 2 the call changes nothing.
         s.add(s.a, "A", {.update = [&s](Probe&) { s.b->get_component<Probe>()->set_enabled(true); }});
         s.add(s.b, "B")->set_enabled(false);
         s.frames(2);
     },
     {"|", "A.start", "A.update", "A.late_update",  //
      "|", "B.start", "A.update", "B.update", "A.late_update", "B.late_update"}},
    {"DestroyedDuringUpdateIsSkipped",
     [](Scene& s) {
         s.add(s.a, "A", {.update = [&s](Probe& self) {
                   if (s.world.clock().frame_count() != 2) return;
                   // L is also a Probe, so this relies on B having been added to the object first.
                   s.world.destroy(s.b->get_component<Probe>());
                   // A destroys itself inside its own update. It gets no late_update after that,
                   // and on_destroy comes at the end of the frame, in the order of the destroy
                   // calls: B, then A.
                   s.world.destroy(&self);
               }});
         s.add(s.b, "B");
         s.lean(s.b, "L", true, false);
         s.frames(3);
     },
     {"|", "A.start", "B.start", "L.start", "A.update", "B.update", "L.update", "A.late_update", "B.late_update",
      "L.late_update",                                                                     //
      "|", "A.update", "L.late_update", "B.on_destroy", "A.on_destroy", "|", "L.late_update"}},
    {"DestroyedBeforeItsFirstFrameNeverRuns",
     [](Scene& s) {
         // B is gone before its turn in the start pass. It never starts or updates, yet it still
         // gets on_destroy at the end of the frame.
         s.add(s.a, "A", {.start = [&s](Probe&) { s.world.destroy(s.b); }});
         s.add(s.b, "B");
         s.frames(2);
     },
     {"|", "A.start", "A.update", "A.late_update", "B.on_destroy", "|", "A.update", "A.late_update"}},
    // On a longer list a component that left and came back waits beside it: still visited in creation
    // order, and gone from it once destroyed.
    {"RejoinedOnALongListKeepsItsTurnUntilDestroyed",
     [](Scene& s) {
         std::vector<Probe*> many;
         // Each one leaves the late_update pass in frame 1, so the later frames hold update lines
         // alone.
         for (int i = 0; i < 9; ++i) many.push_back(s.lean(s.world.create("m"), std::to_string(i), false, true));
         s.frames(1);
         s.events.clear();  // the first frame's starts and late updates
         many[3]->set_enabled(false);
         s.frames(1);
         // It comes back at its old place between 2 and 4, not at the end.
         many[3]->set_enabled(true);
         s.frames(2);
         // Called between frames, so the next frame already skips 3 and reports its on_destroy at
         // the end.
         s.world.destroy(many[3]);
         s.frames(2);
     },
     [] {
         Events e;
         // Writes the lines of one frame, with or without component 3.
         const auto frame = [&e](bool with3) {
             e.push_back("|");
             for (int i = 0; i < 9; ++i)
                 if (i != 3 || with3) e.push_back(std::to_string(i) + ".update");
         };
         // The calls match the frames after the log was cleared: one with 3 disabled, two with it
         // back, then two after it was destroyed.
         frame(false);
         frame(true);
         frame(true);
         frame(false);
         e.push_back("3.on_destroy");
         frame(false);
         return e;
     }()},
};

// Case names become test names, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Engine, FramePasses, ::testing::ValuesIn(kPassCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The cached flag must already be right for every component when the first hook of a change runs.
TEST(FramePasses, ActiveFlagIsCurrentInsideHooks) {
    Events events;
    std::vector<bool> seen;  // outlives the world, whose shut-down runs hooks
    // Null until C exists, as adding P already runs its on_enable, which would read it.
    engine_test::Probe* last = nullptr;
    // Created after the variables that the hooks use, so it is destroyed before them.
    World world;
    GameObject* parent = world.create("parent");
    GameObject* child = world.create("child", parent);
    parent->add_component<Probe>(events, "P", Actions{.on_enable = [&](Probe&) {
                                                          if (last) seen.push_back(last->is_active_and_enabled());
                                                      },
                                                      .on_disable = [&](Probe&) {
                                                          if (last) seen.push_back(last->is_active_and_enabled());
                                                      }});
    // From here on, each enable or disable of P records what the flag of C says at that moment.
    last = child->add_component<Probe>(events, "C");
    // P's on_disable must already see C as inactive, though C's own hook may not have run. Showing
    // the parent again must let P's on_enable see C as active.
    parent->set_active(false);
    parent->set_active(true);
    GameObject* hidden = world.create("hidden");
    hidden->set_active(false);
    child->set_parent(hidden);  // leaves the parent: only C changes
    EXPECT_FALSE(last->is_active_and_enabled());
    child->set_parent(parent);
    EXPECT_TRUE(last->is_active_and_enabled());
    // Two entries, one for each set_active() on the parent. Moving the child runs no hook on P and
    // adds nothing.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    last->set_enabled(false);
    EXPECT_FALSE(last->is_active_and_enabled());
    last->set_enabled(true);
    world.destroy(child);
    // The flag drops as soon as the object is destroyed. It can be read here because the memory is
    // only freed by the step below.
    EXPECT_FALSE(last->is_active_and_enabled());
    world.step(0.1);
    // P's hooks check it, and one can still run when the world shuts down.
    last = nullptr;  // freed
}

// Sibling order kept by cached slots: a run of creations, destructions, moves and reorders checked
// against a plain list after every step.
TEST(FramePasses, SiblingSlotsFollowEveryChange) {
    World world;
    GameObject* holder = world.create("holder");
    // The holder starts as root 0 and is never moved or destroyed, so the child list keeps its
    // parent throughout.
    std::vector<GameObject*> model_roots{holder}, model_children;
    // A fixed seed makes each run take the same steps, so a failing step number can be reproduced.
    uint32_t seed = 12345;
    auto next = [&seed](size_t n) {
        // The unsigned product wraps at 32 bits by design.
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, the lowest one simply alternating, so
        // they are shifted out before the remainder is taken. An n of 0 gives 0 and avoids a
        // division by zero.
        return n ? (seed >> 8) % n : 0;
    };
    // Looks both ways: the world must give the expected object at each place, and each object must
    // report that place as its own index.
    auto check = [&](int step) {
        ASSERT_EQ(world.root_count(), model_roots.size()) << "step " << step;
        for (size_t i = 0; i < model_roots.size(); ++i) {
            ASSERT_EQ(world.root(i), model_roots[i]) << "step " << step;
            ASSERT_EQ(model_roots[i]->sibling_index(), i) << "step " << step;
        }
        ASSERT_EQ(holder->child_count(), model_children.size()) << "step " << step;
        for (size_t i = 0; i < model_children.size(); ++i) {
            ASSERT_EQ(holder->child(i), model_children[i]) << "step " << step;
            ASSERT_EQ(model_children[i]->sibling_index(), i) << "step " << step;
        }
    };
    for (int step = 0; step < 400; ++step) {
        const bool at_root = next(2) == 0;
        auto& list = at_root ? model_roots : model_children;
        const size_t first = at_root ? 1 : 0;  // the holder stays
        // Number of objects that may be picked; 0 makes the cases below skip their change.
        const size_t n = list.size() - first;
        // Two of the five values create and one destroys, so the lists tend to grow.
        switch (next(5)) {
            case 0:
            case 1:
                list.push_back(world.create("o", at_root ? nullptr : holder));
                break;
            case 2:
                if (n) {
                    const size_t i = first + next(n);
                    // The object must leave the sibling order at once, as check() runs before any
                    // step has freed it.
                    world.destroy(list[i]);
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                }
                break;
            case 3:
                if (n) {
                    const size_t from = first + next(n);
                    // A place in the finished list, after the object has been taken out. Moving x
                    // in [holder, x, y, z] from 1 to 3 gives [holder, y, z] and then [holder, y,
                    // z, x].
                    const size_t to = first + next(n);
                    GameObject* o = list[from];
                    o->set_sibling_index(to);
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
                    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), o);
                }
                break;
            case 4:
                if (n) {
                    const size_t i = first + next(n);
                    GameObject* o = list[i];
                    // Swaps the object between the roots and the holder. It joins the end of its
                    // new list, and the places behind it in the old one close up.
                    o->set_parent(at_root ? holder : nullptr);
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    (at_root ? model_children : model_roots).push_back(o);
                }
                break;
        }
        check(step);
        if (step % 50 == 49) world.step(0.1);  // frees what was destroyed
    }
}

}  // namespace
}  // namespace engine_test
