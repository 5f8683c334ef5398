// Ray casts against box and sphere colliders: nearest hit, masks, distances, exclusions, transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace engine_test {
namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::Quat;
using engine::Ray;
using engine::RaycastHit;
using engine::SphereCollider;
using engine::Vec3;
using engine::World;

// Compares each component on its own, so a failure shows which axis is off. The default tolerance
// absorbs float rounding from rotations and square roots.
void expect_near(Vec3 got, Vec3 want, float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

struct Scene {
    World world;
    // This reference points into the world, so the world has to be declared first and both live
    // equally long.
    Physics& physics = world.service<Physics>();

    // A new BoxCollider has size 1 on each axis, so it reaches 0.5 from the position to each side.
    // The expected distances in the tests build on that.
    BoxCollider* box(const std::string& name, Vec3 position, int layer = 0) {
        GameObject* o = world.create(name);
        o->set_position(position);
        o->set_layer(layer);
        return o->add_component<BoxCollider>();
    }
    // The default radius is 0.5, which gives the sphere the same reach along an axis as a default
    // box.
    SphereCollider* sphere(const std::string& name, Vec3 position, int layer = 0) {
        GameObject* o = world.create(name);
        o->set_position(position);
        o->set_layer(layer);
        return o->add_component<SphereCollider>();
    }
    // The name of what a ray from origin along dir hits ("" for nothing).
    std::string cast(Vec3 origin, Vec3 dir, float max_distance = INFINITY, int mask = engine::kAllLayers) {
        RaycastHit hit;
        // The hit is read only when raycast returns true; a miss becomes an empty string, so the
        // test tables can hold hits and misses in one column.
        return physics.raycast({origin, dir}, hit, max_distance, mask) ? hit.name() : "";
    }
};

// Three boxes in a row along +z at 5, 10 and 15 on layers 1, 2 and 3; one sphere at 20 on layer 4.
struct Row : Scene {
    // Along z the shapes cover 4.5 to 5.5, 9.5 to 10.5, 14.5 to 15.5 and 19.5 to 20.5. They don't
    // overlap, so the order in which a ray meets them is plain.
    BoxCollider* a = box("a", {0, 0, 5}, 1);
    BoxCollider* b = box("b", {0, 0, 10}, 2);
    BoxCollider* c = box("c", {0, 0, 15}, 3);
    SphereCollider* s = sphere("s", {0, 0, 20}, 4);
};

TEST(Physics, NearestOfSeveral) {
    Row r;
    RaycastHit hit;
    ASSERT_TRUE(r.physics.raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, r.a);
    EXPECT_EQ(hit.game_object(), r.a->game_object());
    EXPECT_EQ(hit.name(), "a");
    // The distance runs to the surface, not the centre: the near face of the box at 5 lies at 4.5.
    // hit.position(), in contrast, is the position of the object.
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    expect_near(hit.point, {0, 0, 4.5f});
    expect_near(hit.normal, {0, 0, -1});
    expect_near(hit.position(), {0, 0, 5});
    // From the far side, the sphere first.
    ASSERT_TRUE(r.physics.raycast({{0, 0, 30}, {0, 0, -1}}, hit));
    EXPECT_EQ(hit.name(), "s");
    // From z = 30 looking back, the sphere's surface at 20.5 comes first, 9.5 away.
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);
    expect_near(hit.normal, {0, 0, 1});

    const auto all = r.physics.raycast_all({{0, 0, 30}, {0, 0, -1}});
    std::string order;
    for (const RaycastHit& h : all) order += h.name();
    // raycast_all returns its hits sorted from near to far, here at 9.5, 14.5, 19.5 and 24.5. The
    // shapes were created in the opposite order, so creation order cannot pass for sorting.
    EXPECT_EQ(order, "scba");
}

TEST(Physics, MaskDistanceAndExclusions) {
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture and must reach
        // everything through the Row. A null pointer leaves the row as built.
        void (*prepare)(Row&);
        float max_distance;
        // Bit n stands for layer n, and -1 has each bit set. Layer 40 has no bit in a 32-bit mask,
        // so that object is skipped even with -1. The distance limit is inclusive: 4.5 reaches a's
        // face and 4.4 does not.
        int mask;
        const char* want;
    } cases[] = {
        {"all", nullptr, INFINITY, engine::kAllLayers, "a"},
        {"mask skips layer 1", nullptr, INFINITY, ~(1 << 1), "b"},
        {"mask of layer 3 only", nullptr, INFINITY, 1 << 3, "c"},
        {"mask of layer 4 only", nullptr, INFINITY, 1 << 4, "s"},
        {"mask of an empty layer", nullptr, INFINITY, 1 << 9, ""},
        {"mask zero", nullptr, INFINITY, 0, ""},
        {"max distance short of a", nullptr, 4.4f, engine::kAllLayers, ""},
        {"max distance at a's face", nullptr, 4.5f, engine::kAllLayers, "a"},
        {"max distance with mask", nullptr, 9.0f, 1 << 2, ""},
        {"negative max distance", nullptr, -1, engine::kAllLayers, ""},
        {"hidden object", [](Row& r) { r.a->game_object()->set_active(false); }, INFINITY, -1, "b"},
        {"disabled collider", [](Row& r) { r.a->set_enabled(false); }, INFINITY, -1, "b"},
        {"destroyed collider", [](Row& r) { r.world.destroy(r.a); }, INFINITY, -1, "b"},
        {"destroyed object", [](Row& r) { r.world.destroy(r.a->game_object()); }, INFINITY, -1, "b"},
        {"hidden parent",
         [](Row& r) {
             GameObject* p = r.world.create("p");
             r.a->game_object()->set_parent(p);
             // Only the parent is switched off; a keeps its own active flag and must still drop
             // out of the ray cast.
             p->set_active(false);
         },
         INFINITY, -1, "b"},
        {"layer out of range matches no mask", [](Row& r) { r.a->game_object()->set_layer(40); }, INFINITY, -1, "b"},
        {"trigger still hit", [](Row& r) { r.a->is_trigger = true; }, INFINITY, -1, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new row for each case keeps hidden or destroyed objects from leaking into the next
        // one.
        Row r;
        if (c.prepare) c.prepare(r);
        // No world.step lies between the change and the cast, so hiding, disabling and destroying
        // must take effect for rays at once.
        EXPECT_EQ(r.cast({0, 0, 0}, {0, 0, 1}, c.max_distance, c.mask), c.want);
    }
}

TEST(Physics, FreedCollidersLeaveThePhysics) {
    Row r;
    EXPECT_EQ(r.physics.collider_count(), 4u);
    r.world.destroy(r.a->game_object());
    // This destroys the collider component alone, while the line before destroys a whole object.
    // Both ways must take the collider off the list.
    r.world.destroy(r.s);
    // The count is checked after a step, which gives the world a frame in which to free what was
    // destroyed. Of four colliders, b and c remain.
    r.world.step(0.02);
    EXPECT_EQ(r.physics.collider_count(), 2u);
    EXPECT_EQ(r.cast({0, 0, 0}, {0, 0, 1}), "b");
}

TEST(Physics, RayDirectionsAndStartsInside) {
    // Distances are in world units whatever the length of dir: (0, 0, 7) still gives 4.5. A ray
    // exactly on the edge at 0.5 hits, and a start inside a shape gives distance 0. The diagonal
    // case is the length from (0, 3, 17) to (0, 0, 20), the root of 18, less the radius.
    const struct {
        const char* name;
        Vec3 origin, dir;
        const char* want;
        float distance;
    } cases[] = {
        {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, "a", 4.5f},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, "", 0},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, "", 0},
        {"missing to the side", {0, 0.6f, 0}, {0, 0, 1}, "", 0},
        {"grazing the edge", {0, 0.5f, 0}, {0, 0, 1}, "a", 4.5f},
        {"inside a box", {0, 0.2f, 5.1f}, {0, 0, 1}, "a", 0},
        {"inside a box looking back", {0, 0, 5}, {0, 0, -1}, "a", 0},
        {"inside the sphere", {0, 0, 20.2f}, {0, 0, -1}, "s", 0},
        {"diagonal onto the sphere", {0, 3, 17}, {0, -1, 1}, "s", std::sqrt(18.0f) - 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Row r;
        RaycastHit hit;
        const bool got = r.physics.raycast({c.origin, c.dir}, hit);
        EXPECT_EQ(got ? hit.name() : "", c.want);
        if (got) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            // This holds for starts inside a shape too: with distance 0 the normal must still be a
            // unit vector, not zero.
            EXPECT_NEAR(hit.normal.length(), 1, 1e-4f);
        }
    }
}

TEST(Physics, BoxesHonourRotationScaleAndCentre) {
    // Half the size times the scale gives the reach: scale 4 on x reaches 2, so a ray from -5
    // travels 3. The centre is scaled as well: centre 1 at scale 2 sits at 2 with reach 1, so the
    // near face is at 1 and the distance is 6.
    const struct {
        const char* name;
        Vec3 euler, scale, center, size;
        Vec3 origin, dir;
        bool hit;
        float distance;
        Vec3 normal;
    } cases[] = {
        {"plain", {}, {1, 1, 1}, {}, {1, 1, 1}, {-5, 0, 0}, {1, 0, 0}, true, 4.5f, {-1, 0, 0}},
        {"scaled x", {}, {4, 1, 1}, {}, {1, 1, 1}, {-5, 0, 0}, {1, 0, 0}, true, 3, {-1, 0, 0}},
        {"scaled y reaches higher", {}, {1, 2, 1}, {}, {1, 1, 1}, {-5, 0.9f, 0}, {1, 0, 0}, true, 4.5f,
         {-1, 0, 0}},
        {"size", {}, {1, 1, 1}, {}, {3, 1, 1}, {-5, 0, 0}, {1, 0, 0}, true, 3.5f, {-1, 0, 0}},
        {"centre scaled", {}, {2, 2, 2}, {1, 0, 0}, {1, 1, 1}, {-5, 0, 0}, {1, 0, 0}, true, 6, {-1, 0, 0}},
        // A long thin box turned 90 degrees about y lies along z.
        {"rotated long box hit along z", {0, 90, 0}, {1, 1, 1}, {}, {6, 1, 1}, {0, 0, -10}, {0, 0, 1}, true, 7,
         {0, 0, -1}},
        {"rotated long box missed where it used to be", {0, 90, 0}, {1, 1, 1}, {}, {6, 1, 1}, {2, 0, -10}, {0, 0, 1},
         false, 0, {}},
        // Turned 45 degrees about y: the corner points at -x, sqrt(0.5) from the centre.
        {"rotated 45", {0, 45, 0}, {1, 1, 1}, {}, {1, 1, 1}, {-5, 0, 0}, {1, 0, 0}, true, 5 - std::sqrt(0.5f),
         {-0.70710678f, 0, -0.70710678f}},
        {"rotated and scaled", {0, 90, 0}, {3, 1, 1}, {}, {1, 1, 1}, {0, 0, -5}, {0, 0, 1}, true, 3.5f, {0, 0, -1}},
        {"mirrored scale", {}, {-2, 1, 1}, {}, {1, 1, 1}, {-5, 0, 0}, {1, 0, 0}, true, 4, {-1, 0, 0}},
        {"zero scale hits nothing", {}, {0, 1, 1}, {}, {1, 1, 1}, {-5, 0, 0}, {1, 0, 0}, false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        BoxCollider* b = s.box("b", {});
        b->game_object()->set_rotation(Quat::euler(c.euler.x, c.euler.y, c.euler.z));
        // A negative scale counts by its absolute value, so -2 reaches 1, and the normal must
        // still face the ray. A scale of 0 on one axis makes the box impossible to hit.
        b->game_object()->set_local_scale(c.scale);
        b->center = c.center;
        b->size = c.size;
        RaycastHit hit;
        ASSERT_EQ(s.physics.raycast({c.origin, c.dir}, hit), c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        expect_near(hit.normal, c.normal);
        // The formula works because the directions in this table have length 1; a longer dir would
        // overshoot the hit point.
        expect_near(hit.point, c.origin + c.dir * c.distance);
    }
}

TEST(Physics, BoxUnderScaledRotatedParent) {
    Scene s;
    GameObject* parent = s.world.create("parent");
    parent->set_position({10, 0, 0});
    parent->set_rotation(Quat::euler(0, 90, 0));
    parent->set_local_scale({2, 2, 2});
    BoxCollider* b = s.box("child", {});
    // With false the child keeps its local values instead of its world placement, so it takes on
    // the parent's rotation and scale. The local position is set after this.
    b->game_object()->set_parent(parent, false);
    b->game_object()->set_local_position({1, 0, 0});  // world (10, 0, -2)
    b->size = {1, 1, 3};                              // local z: world x, 6 units long
    RaycastHit hit;
    ASSERT_TRUE(s.physics.raycast({{0, 0, -2}, {1, 0, 0}}, hit));
    // Local z is 3 times scale 2, so the box covers 7 to 13 along world x, and a ray starting at x
    // = 0 meets it after 7.
    EXPECT_NEAR(hit.distance, 7, 1e-4f);
    // Across world z the box is 1 times 2 wide around -2, so it ends at -1. The ray at -0.9 passes
    // beside it and the next one at -1.1 hits.
    EXPECT_FALSE(s.physics.raycast({{0, 0, -0.9f}, {1, 0, 0}}, hit));
    ASSERT_TRUE(s.physics.raycast({{0, 0, -1.1f}, {1, 0, 0}}, hit));
}

// A sphere stays round under uneven scale and takes the largest absolute factor: (1, 4, 1) with
// radius 0.5 becomes radius 2, hit at 8 from -10. The centre offset is scaled too: 1 at scale 2
// moves it to 2 with radius 1, so 10 + 2 - 1 = 11.
TEST(Physics, SpheresScaleByTheirLargestAxis) {
    const struct {
        Vec3 scale;
        float radius;
        Vec3 center;
        float distance;  // along +x from (-10, 0, 0); < 0 = miss
    } cases[] = {
        {{1, 1, 1}, 0.5f, {}, 9.5f},
        {{1, 4, 1}, 0.5f, {}, 8},
        {{-3, 1, 1}, 1, {}, 7},
        {{1, 1, 1}, 2, {1, 0, 0}, 9},
        {{2, 2, 2}, 0.5f, {1, 0, 0}, 11},
        {{1, 1, 1}, 0.5f, {0, 1, 0}, -1},
    };
    for (const auto& c : cases) {
        Scene s;
        SphereCollider* sp = s.sphere("s", {});
        sp->game_object()->set_local_scale(c.scale);
        sp->radius = c.radius;
        sp->center = c.center;
        RaycastHit hit;
        const bool got = s.physics.raycast({{-10, 0, 0}, {1, 0, 0}}, hit);
        // A negative distance in the table marks a miss. In that row the centre is 1 above the ray
        // and the radius is 0.5.
        EXPECT_EQ(got, c.distance >= 0);
        if (got) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        }
    }
}

// 15 stand points on layer 9 named "1".."15"; a ray from the camera through one box's screen point hits it.
TEST(Physics, StandGridPickedThroughTheCamera) {
    World world;
    // The conversions between world and screen further down depend on the screen size, so it is
    // set before the camera is used.
    world.service<engine::ui::Screen>().set_size(1080, 1920);
    GameObject* grid = world.create("grid");
    grid->set_position({0, 0, 4});
    grid->set_rotation(Quat::euler(0, 10, 0));
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col) {
            // Names count row by row from 1: row 2, column 1 becomes "8" at local (0, 0, 2.4).
            GameObject* o = world.create(std::to_string(row * 3 + col + 1), grid);
            o->set_local_position({(col - 1) * 1.2f, 0, row * 1.2f});
            o->set_layer(9);
            // The boxes are 1 wide on a 1.2 grid, which leaves a gap of 0.2, so neighbours don't
            // overlap.
            o->add_component<BoxCollider>()->size = {1, 0.2f, 1};
        }
    // Something in front on another layer that the mask must skip.
    GameObject* blocker = world.create("blocker");
    blocker->set_position({0, 3, 6});
    // Scaled to 20 by 0.1 by 20, this is a thin plate at height 3, between the camera at height 8
    // and the grid at height 0.
    blocker->set_local_scale({20, 0.1f, 20});
    blocker->add_component<BoxCollider>();

    GameObject* cam_object = world.create("camera");
    cam_object->set_position({0, 8, -4});
    cam_object->set_rotation(Quat::euler(50, 0, 0));
    auto* cam = cam_object->add_component<engine::Camera>();
    const int mask = 1 << 9;
    for (int i = 1; i <= 15; ++i) {
        SCOPED_TRACE(i);
        const GameObject* target = grid->find(std::to_string(i));
        const Vec3 sp = cam->world_to_screen_point(target->position());
        // Only x and y of the screen point go back in. The ray must pass through the target's
        // centre again, which tests both conversions against each other under a tilted camera.
        const Ray ray = cam->screen_point_to_ray({sp.x, sp.y});
        RaycastHit hit;
        ASSERT_TRUE(world.service<Physics>().raycast(ray, hit, 10000, mask));
        EXPECT_EQ(hit.name(), std::to_string(i));
        EXPECT_EQ(std::stoi(hit.name()) - 1, i - 1);
        RaycastHit unmasked;
        ASSERT_TRUE(world.service<Physics>().raycast(ray, unmasked, 10000));
        // The same ray without the mask stops at the plate. This proves that the plate is really
        // in the way and that the mask did the work above.
        EXPECT_EQ(unmasked.name(), "blocker");
    }
}

}  // namespace
}  // namespace engine_test
