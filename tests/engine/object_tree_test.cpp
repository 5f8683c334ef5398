// The object tree: active flags, handles, sibling order, paths, transforms, scene unloading.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "probe.h"

namespace engine_test {
namespace {

using engine::GameObject;
using engine::Handle;
using engine::Quat;
using engine::Vec3;
using engine::World;

// a / b / c, and a / d
struct Tree {
    // Members are initialised in the order of declaration: the world must come first, and each
    // parent before its children. Reordering them would use pointers that are not set yet.
    World world;
    GameObject* a = world.create("a");
    GameObject* b = world.create("b", a);
    GameObject* c = world.create("c", b);
    GameObject* d = world.create("d", a);
};

struct ActiveCase {
    const char* name;
    std::vector<std::pair<char, bool>> set;  // set_active calls in order
    std::string expected;                     // active_in_hierarchy of a, b, c, d as 1/0
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ActiveCase& c, std::ostream* os) { *os << c.name; }

class ActiveInHierarchy : public ::testing::TestWithParam<ActiveCase> {};

TEST_P(ActiveInHierarchy, Propagates) {
    Tree t;
    // Any letter other than a, b or c means d.
    auto node = [&](char n) { return n == 'a' ? t.a : n == 'b' ? t.b : n == 'c' ? t.c : t.d; };
    for (auto [n, active] : GetParam().set) node(n)->set_active(active);
    std::string got;
    for (char n : std::string("abcd")) got += node(n)->active_in_hierarchy() ? '1' : '0';
    EXPECT_EQ(got, GetParam().expected);
}

// An object counts as active only if its own flag and those of all its ancestors are set. In
// HiddenChildStaysHidden, hiding and showing a leaves b's own flag off, so b and c stay 0 and the
// result is 1001. In ShowRootAfterChildShown, c's flag was set while a was hidden and takes effect
// once a is shown.
const ActiveCase kActiveCases[] = {
    {"AllActive", {}, "1111"},
    {"HideRoot", {{'a', false}}, "0000"},
    {"HideMiddle", {{'b', false}}, "1001"},
    {"HideLeaf", {{'c', false}}, "1101"},
    {"HideRootThenShow", {{'a', false}, {'a', true}}, "1111"},
    {"HiddenChildStaysHidden", {{'b', false}, {'a', false}, {'a', true}}, "1001"},
    {"ShowChildUnderHiddenRoot", {{'a', false}, {'c', false}, {'c', true}}, "0000"},
    {"ShowRootAfterChildShown", {{'a', false}, {'c', false}, {'c', true}, {'a', true}}, "1111"},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Engine, ActiveInHierarchy, ::testing::ValuesIn(kActiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObjectTree, CreatedUnderHiddenParentIsInactiveInHierarchy) {
    Tree t;
    t.a->set_active(false);
    GameObject* e = t.world.create("e", t.c);
    // The own flag is untouched by the hidden ancestor; only the combined state is false.
    EXPECT_TRUE(e->active_self());
    EXPECT_FALSE(e->active_in_hierarchy());
}

TEST(ObjectTree, ReparentingUpdatesActiveAndRunsHooks) {
    Events events;  // outlives the world, whose shut-down runs hooks
    Tree t;
    t.d->set_active(false);
    t.c->add_component<Probe>(events, "C");
    // Drops what adding the component logged, so that the final comparison sees just the two
    // moves.
    events.clear();
    // d is inactive, so moving c below it has to disable the probe, and moving it to the root
    // enables it again. The exact list also proves that neither hook ran twice.
    t.c->set_parent(t.d);
    EXPECT_FALSE(t.c->active_in_hierarchy());
    t.c->set_parent(nullptr);
    EXPECT_TRUE(t.c->active_in_hierarchy());
    EXPECT_EQ(events, (Events{"C.on_disable", "C.on_enable"}));
}

TEST(ObjectTree, HandlesFailAtOnceAfterDestroy) {
    Events events;  // outlives the world, whose shut-down runs hooks
    Tree t;
    auto* probe = t.c->add_component<Probe>(events, "C");
    Handle<GameObject> b(t.b), c(t.c), d(t.d);
    Handle<Probe> p(probe);
    // A handle converts to one of the base type, and both must fail together.
    Handle<engine::Component> as_base = p;

    // Destroying b takes its child c and the probe on c with it, while the sibling d is
    // unaffected.
    t.world.destroy(t.b);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_FALSE(p);
    EXPECT_FALSE(as_base);
    EXPECT_EQ(p.get(), nullptr);
    EXPECT_TRUE(d);
    // Reading through the raw pointers is allowed only until the step below, which frees the
    // memory; after it the test uses nothing but handles.
    EXPECT_FALSE(t.c->alive());
    EXPECT_FALSE(probe->alive());
    // Gone from the tree at once, although the memory lives to the end of the frame.
    EXPECT_EQ(t.a->child_count(), 1u);
    EXPECT_EQ(t.a->child(0), t.d);
    EXPECT_EQ(t.world.find("a/b"), nullptr);
    EXPECT_EQ(t.a->get_component_in_children<Probe>(), nullptr);
    t.world.step(0.1);
    EXPECT_FALSE(c);
    // The hook has run by the end of the step, and no other event follows it.
    EXPECT_EQ(events.back(), "C.on_destroy");
}

TEST(ObjectTree, DestroyedComponentLeavesItsObject) {
    Events events;  // outlives the world, whose shut-down runs hooks
    Tree t;
    auto* first = t.a->add_component<Probe>(events, "1");
    auto* second = t.a->add_component<Probe>(events, "2");
    t.world.destroy(first);
    EXPECT_EQ(t.a->component_count(), 1u);
    EXPECT_EQ(t.a->get_component<Probe>(), second);
    // The remaining probe is found, so the arguments for a new one go unused.
    EXPECT_EQ(t.a->get_or_add_component<Probe>(events, "3"), second);
}

TEST(ObjectTree, GetOrAddAddsOnce) {
    Tree t;
    Host* h = t.a->get_or_add_component<Host>();
    EXPECT_EQ(t.a->get_or_add_component<Host>(), h);
    EXPECT_EQ(t.a->component_count(), 1u);
    // The search climbs from c past b, which has no Host, up to a.
    EXPECT_EQ(t.c->get_component_in_parent<Host>(), h);
    EXPECT_EQ(t.a->get_components_in_children<Host>().size(), 1u);
    t.c->add_component<Host>();
    // Hiding b makes c inactive as well, so the default search finds just the Host on a; passing
    // true includes the inactive one on c.
    t.b->set_active(false);
    EXPECT_EQ(t.a->get_components_in_children<Host>().size(), 1u);
    EXPECT_EQ(t.a->get_components_in_children<Host>(true).size(), 2u);
}

TEST(ObjectTree, AddingToADestroyedObjectRunsNothing) {
    Events events;  // outlives the world, whose shut-down runs hooks
    Tree t;
    t.world.destroy(t.a);
    // The call still returns a pointer, not null, but the component is dead from the start. The
    // step then shows that not even a destroy hook runs for it.
    auto* p = t.a->add_component<Probe>(events, "late");
    EXPECT_FALSE(p->alive());
    t.world.step(0.1);
    EXPECT_TRUE(events.empty());
}

struct SiblingCase {
    const char* name;
    // Gets the raw pointers in creation order; after the action that order need not match the tree
    // any more.
    std::function<void(std::vector<GameObject*>&)> act;  // on children 0..3 of a root
    std::string expected;
};

void PrintTo(const SiblingCase& c, std::ostream* os) { *os << c.name; }

class SiblingOrder : public ::testing::TestWithParam<SiblingCase> {};

TEST_P(SiblingOrder, Reorders) {
    World world;
    GameObject* root = world.create("root");
    std::vector<GameObject*> kids;
    for (const char* n : {"0", "1", "2", "3"}) kids.push_back(world.create(n, root));
    GetParam().act(kids);
    std::string got;
    for (size_t i = 0; i < root->child_count(); ++i) {
        got += root->child(i)->name();
        // The index an object reports has to agree with its place in the parent's list after each
        // kind of move.
        EXPECT_EQ(root->child(i)->sibling_index(), i);
    }
    EXPECT_EQ(got, GetParam().expected);
}

// The target index counts in the list without the moved object. MoveForward takes 0 out, leaving
// 123, and inserts it at index 2: 1203. MoveBack takes 3 out, leaving 012, and inserts it at 1:
// 0312. An index past the end means the last place, so 99 turns 023 into 0231.
const SiblingCase kSiblingCases[] = {
    {"CreationOrder", [](auto&) {}, "0123"},
    {"MoveForward", [](auto& k) { k[0]->set_sibling_index(2); }, "1203"},
    {"MoveBack", [](auto& k) { k[3]->set_sibling_index(1); }, "0312"},
    {"SameIndex", [](auto& k) { k[2]->set_sibling_index(2); }, "0123"},
    {"PastTheEndClamps", [](auto& k) { k[1]->set_sibling_index(99); }, "0231"},
    {"First", [](auto& k) { k[2]->set_as_first_sibling(); }, "2013"},
    {"Last", [](auto& k) { k[0]->set_as_last_sibling(); }, "1230"},
    {"ReparentGoesLast",
     [](auto& k) {
         // Fetched through a sibling, because k[1] has no parent left once it is detached.
         GameObject* root = k[0]->parent();
         k[1]->set_parent(nullptr);
         k[1]->set_parent(root);
     },
     "0231"},
    {"DestroyLeavesAtOnce", [](auto& k) { k[1]->world().destroy(k[1]); }, "023"},
};

INSTANTIATE_TEST_SUITE_P(Engine, SiblingOrder, ::testing::ValuesIn(kSiblingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObjectTree, FindsByPath) {
    Tree t;
    // A path names each level from a root down, so a/c fails although c exists deeper. Empty parts
    // match nothing, which rules out a doubled, leading or trailing slash and the empty path.
    const struct {
        const char* path;
        GameObject* expected;
    } cases[] = {{"a", t.a},      {"a/b", t.b},      {"a/b/c", t.c},   {"a/d", t.d},       {"a/c", nullptr},
                 {"x", nullptr},  {"", nullptr},     {"a//b", nullptr}, {"a/b/", nullptr}, {"/a", nullptr}};
    for (const auto& c : cases) EXPECT_EQ(t.world.find(c.path), c.expected) << c.path;
    // On an object the path is relative and starts with the name of a child, not with the object's
    // own name.
    EXPECT_EQ(t.a->find("b/c"), t.c);
    EXPECT_EQ(t.b->find("c"), t.c);
}

TEST(ObjectTree, RefusesCyclesAndDeadParents) {
    engine::LogCapture log;
    Tree t;
    // c lies below a, so this would close a loop; the next line is the shortest loop, an object
    // under itself. Both calls leave the tree as it was and log one message each.
    t.a->set_parent(t.c);
    t.a->set_parent(t.a);
    EXPECT_EQ(t.a->parent(), nullptr);
    EXPECT_EQ(t.c->parent(), t.b);
    EXPECT_EQ(log.count("set_parent"), 2u);

    t.world.destroy(t.d);
    // d is dead but its memory is still there until the next step. The move is refused and c keeps
    // its parent.
    t.c->set_parent(t.d);
    EXPECT_EQ(t.c->parent(), t.b);
    // Creating does not fail with a dead parent: the new object is alive and becomes a root.
    GameObject* orphan = t.world.create("orphan", t.d);
    EXPECT_EQ(orphan->parent(), nullptr);
    EXPECT_TRUE(orphan->alive());
    EXPECT_TRUE(t.c->is_child_of(t.a));
    // An object counts as a child of itself here, which callers looking for strict descendants
    // have to allow for.
    EXPECT_TRUE(t.c->is_child_of(t.c));
    EXPECT_FALSE(t.a->is_child_of(t.c));
}

TEST(ObjectTree, ScenesUnloadAllButKeptRoots) {
    World world;
    GameObject* scene = world.create("scene");
    GameObject* kept = world.create("kept");
    GameObject* kept_child = world.create("kept_child", scene);
    world.keep_across_loads(kept);
    world.keep_across_loads(kept_child);  // moved to the root first
    EXPECT_EQ(kept_child->parent(), nullptr);
    // Removes the roots that are not marked. kept_child survives only because marking it detached
    // it from the scene object, which would otherwise have taken it along.
    world.destroy_scene_objects();
    world.step(0.1);
    // Fatal on failure, since the lines below index the roots. The detached child comes after the
    // older root.
    ASSERT_EQ(world.root_count(), 2u);
    EXPECT_EQ(world.root(0), kept);
    EXPECT_EQ(world.root(1), kept_child);
    EXPECT_TRUE(kept->kept_across_loads());
    EXPECT_EQ(world.find("scene"), nullptr);
}

// Transforms

constexpr float kTol = 1e-4f;

void expect_near(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kTol) << what;
    EXPECT_NEAR(got.y, want.y, kTol) << what;
    EXPECT_NEAR(got.z, want.z, kTol) << what;
}

void expect_same_rotation(Quat got, Quat want, const std::string& what) {
    // q and -q are the same rotation: compare their action on two axes.
    expect_near(got * Vec3{1, 0, 0}, want * Vec3{1, 0, 0}, what + " (x axis)");
    // Two axes are enough: a rotation carries the third along as their cross product.
    expect_near(got * Vec3{0, 1, 0}, want * Vec3{0, 1, 0}, what + " (y axis)");
}

// Parent at (10, 0, 0), turned 90 degrees about z, scaled (2, 3, 1); child at local (1, 1, 0).
struct Rig {
    // Declared first because the objects below are created from it.
    World world;
    GameObject* parent = world.create("parent");
    GameObject* child = world.create("child", parent);
    Rig() {
        parent->set_local_position({10, 0, 0});
        parent->set_local_rotation(Quat::axis_angle({0, 0, 1}, 90));
        parent->set_local_scale({2, 3, 1});
        child->set_local_position({1, 1, 0});
    }
};

TEST(Transform, WorldFromRotatedScaledParent) {
    Rig r;
    // Scaled to (2, 3, 0), then turned: (x, y) -> (-y, x).
    expect_near(r.child->position(), {7, 2, 0}, "child position");
    struct {
        Vec3 local, world;
    } points[] = {{{0, 0, 0}, {10, 0, 0}}, {{1, 0, 0}, {10, 2, 0}}, {{0, 1, 0}, {7, 0, 0}}, {{0, 0, 5}, {10, 0, 5}}};
    // A point is scaled, turned, then moved: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then
    // (10, 2, 0). The inverse has to undo these in reverse order, or the unequal scales would land
    // on the wrong axes.
    for (const auto& p : points) {
        expect_near(r.parent->transform_point(p.local), p.world, "transform_point");
        expect_near(r.parent->inverse_transform_point(p.world), p.local, "inverse_transform_point");
    }
    // The child's own scale is 1, so the product along the chain is the parent's scale.
    expect_near(r.child->lossy_scale(), {2, 3, 1}, "lossy scale");
    expect_same_rotation(r.child->rotation(), Quat::axis_angle({0, 0, 1}, 90), "child rotation");
    // Directions are turned but neither scaled nor moved: the result has length 1, not 2.
    expect_near(r.child->transform_direction({1, 0, 0}), {0, 1, 0}, "direction");
}

TEST(Transform, SetWorldValuesRoundTrip) {
    Rig r;
    // The setter takes a world value, so it has to be converted through the parent's offset, turn
    // and unequal scale before it is stored as a local one.
    r.child->set_position({3, 4, 5});
    expect_near(r.child->position(), {3, 4, 5}, "set_position");
    const Quat target = Quat::euler(10, 20, 30);
    r.child->set_rotation(target);
    expect_same_rotation(r.child->rotation(), target, "set_rotation");
}

TEST(Transform, ReparentKeepsWorldOrLocal) {
    for (bool keep : {true, false}) {
        Rig r;
        GameObject* other = r.world.create("other");
        other->set_local_position({-5, 0, 0});
        other->set_local_rotation(Quat::axis_angle({0, 1, 0}, 45));
        // Taken before the move, as they serve as the expected values for the keeping mode.
        const Vec3 position = r.child->position();
        const Quat rotation = r.child->rotation();
        r.child->set_parent(other, keep);
        if (keep) {
            expect_near(r.child->position(), position, "kept position");
            expect_same_rotation(r.child->rotation(), rotation, "kept rotation");
            // The new parent is unscaled, so the child has to take over the old parent's scale to
            // look the same.
            expect_near(r.child->lossy_scale(), {2, 3, 1}, "kept scale");
        } else {
            expect_near(r.child->local_position(), {1, 1, 0}, "local position unchanged");
            expect_near(r.child->position(), other->transform_point({1, 1, 0}), "moved with the new parent");
        }
        // World values are kept in both rounds, but only the first has an original position to
        // return to; in the second the child had already moved with its new parent.
        r.child->set_parent(nullptr, true);
        if (keep) expect_near(r.child->position(), position, "back at the root");
    }
}

TEST(Transform, ZeroScaleMapsBackToZero) {
    World world;
    GameObject* o = world.create("flat");
    o->set_local_scale({0, 1, 1});
    // The x axis is squashed flat, so its original value cannot be recovered. The result is 0
    // where dividing by the scale would give infinity, and the other axes come back unchanged.
    expect_near(o->inverse_transform_point({5, 2, 3}), {0, 2, 3}, "flat axis");
}

}  // namespace
}  // namespace engine_test
