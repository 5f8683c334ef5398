// Projectiles: the arc under gravity, the homing straight shot, the beam arch and the damage numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/ActorModel.h"
#include "battle/BulletHurts.h"
#include "battle/BulletTrace.h"
#include "battle/CastTrack.h"
#include "battle/LineTrack.h"
#include "battle/WaterColumn.h"
#include "engine/line_renderer.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/render.h"
#include "engine/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Flies projectiles, beams and damage numbers in a hand-stepped world and checks positions,
// callback counts and removal. The tests step in frames of this length unless they pass another,
// so 20 frames make one second and a flight time turns into a frame count. A sum of 0.05 steps is
// not exact in binary, so checks around a deadline leave it a frame of room. Where removal is
// checked, the object is watched through a handle, which turns false when the object goes.
constexpr double kDt = 0.05;

class ProjectileTest : public ::testing::Test {
protected:
    void Step(int frames = 1, double dt = kDt) {
        for (int i = 0; i < frames; ++i) world.step(dt);
    }
    GameObject* Point(const char* name, Vec3 p) {
        GameObject* go = world.create(name);
        go->set_position(p);
        return go;
    }

    // Declared before the world, so it is destroyed after it and is still there while the world is
    // torn down.
    engine::LogCapture log;
    engine::World world;
};

// ---- CastTrack ----

struct ArcCase {
    const char* name;
    // The expected values follow from these three: need_time = distance / speed, start_vy = -g *
    // need_time / 2, and peak = -g * need_time squared / 8. For 10, 10 and -15 this gives 1 s, 7.5
    // and 1.875.
    float distance, speed, g;
    float need_time, start_vy, peak;  // the peak above the straight line at half the flight
};

class CastTrackArc : public ProjectileTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(CastTrackArc, FliesTheArcAndCallsBackOnceAtTheFlightTime) {
    const ArcCase& c = GetParam();
    GameObject* target = Point("target", {c.distance, 0, 0});
    GameObject* bullet = Point("bullet", {});
    int calls = 0;
    auto* track = bullet->add_component<CastTrack>();
    track->Init(target, c.speed, c.g, true, [&] { ++calls; });

    EXPECT_NEAR(track->mNeedTime, c.need_time, 1e-5);
    EXPECT_NEAR(track->mStartSpeed.y, c.start_vy, 1e-5);
    EXPECT_NEAR(track->mRoadPathValue, c.distance, 1e-5);

    // Half the flight in frames: 10, 20 and 5 for the three cases. lround keeps a quotient just
    // under a whole number from losing a frame.
    const int half = static_cast<int>(std::lround(c.need_time / 2 / kDt));
    Step(half);
    EXPECT_NEAR(bullet->position().x, c.distance / 2, 1e-3);
    EXPECT_NEAR(bullet->position().y, c.peak, 1e-3);
    EXPECT_EQ(calls, 0);

    Step(half - 1);
    EXPECT_EQ(calls, 0) << "one frame before the flight time";
    // The total is now 2 * half + 1 frames, so the call is caught whether rounding puts it on the
    // last frame of the flight or on the one after.
    Step(2);
    EXPECT_EQ(calls, 1);
    // The bullet may already be a frame past the target and below the line: at 1.05 s the first
    // case is at 7.5 * 1.05 - 7.5 * 1.05 * 1.05 = -0.39, within its tolerance of 1.
    EXPECT_NEAR(bullet->position().y, 0, 0.1f * c.speed) << "back on the line at the target";
    Step(10);
    EXPECT_EQ(calls, 1) << "called back once; it flies on until the caller destroys it";
    EXPECT_GT(bullet->position().x, c.distance);
}

INSTANTIATE_TEST_SUITE_P(Arcs, CastTrackArc,
                         ::testing::Values(ArcCase{"ten_units", 10, 10, -15, 1, 7.5f, 1.875f},
                                           ArcCase{"long_slow", 20, 10, -10, 2, 10, 5},
                                           ArcCase{"no_gravity", 4, 8, 0, 0.5f, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, CastTrackShiftsTheArcByTheTargetsMove) {
    GameObject* target = Point("target", {10, 0, 0});
    GameObject* bullet = Point("bullet", {});
    int calls = 0;
    auto* track = bullet->add_component<CastTrack>();
    track->Init(target, 10, -15, true, [&] { ++calls; });

    Step(10);  // 0.5 s: on the peak of the unshifted arc
    // The move goes into the offset at once and in full: on the next frame z is 2, not a step
    // towards it. x is 11 * 0.05 * 10 = 5.5, as without the move, and the callback still comes by
    // frame 21, so neither the speed nor the flight time changes.
    target->set_position({10, 0, 2});
    Step(1);
    EXPECT_NEAR(track->offset.z, 2, 1e-5);
    EXPECT_NEAR(bullet->position().z, 2, 1e-4) << "the whole arc moves with the target";
    EXPECT_NEAR(bullet->position().x, 5.5f, 1e-3);

    Step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(bullet->position().z, 2, 1e-4);
    Step(5);
    EXPECT_EQ(calls, 1);
}

// With a speed of 0, distance / speed has no finite value. Both tracks call back on the first
// frame instead, and the arc's position stays finite.
TEST_F(ProjectileTest, TracksWithoutSpeedLandOnTheirFirstFrame) {
    GameObject* target = Point("target", {3, 0, 0});
    GameObject* arc = Point("arc", {});
    GameObject* line = Point("line", {});
    int calls = 0;
    auto* cast = arc->add_component<CastTrack>();
    cast->Init(target, 0, -15, true, [&] { ++calls; });
    line->add_component<LineTrack>()->InitSpeed(target, 0, true, [&] {
        ++calls;
        world.destroy(line);
    });
    EXPECT_EQ(cast->mNeedTime, 0);
    Step();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(std::isfinite(arc->position().x) && std::isfinite(arc->position().y));
}

TEST_F(ProjectileTest, CastTrackToAPointTurnsAlongItsFlight) {
    GameObject* bullet = Point("bullet", {});
    auto* track = bullet->add_component<CastTrack>();
    track->InitS({10, 0, 0}, 10, -15, true, nullptr);
    // Launch direction: (1, 7.5, 0) normalised.
    const Vec3 f = bullet->forward();
    EXPECT_NEAR(f.y / f.x, 7.5f, 1e-3);
    // 15 of the flight's 20 frames: the vertical speed is 7.5 - 15 * 0.75 = -3.75, and the null
    // callback is not yet due.
    Step(15);  // past the peak: heading down
    EXPECT_LT(bullet->forward().y, 0);
    EXPECT_GT(bullet->forward().x, 0);
}

TEST_F(ProjectileTest, CallbackThatDestroysTheProjectileEndsIt) {
    GameObject* target = Point("target", {2, 0, 0});
    GameObject* bullet = Point("bullet", {});
    int calls = 0;
    // The flight lasts 2 / 10 = 0.2 s, about four frames. The callback destroys the object that
    // carries the running track, and the frames left over show that nothing calls again.
    bullet->add_component<CastTrack>()->Init(target, 10, -15, true, [&] {
        ++calls;
        world.destroy(bullet);
    });
    engine::Handle<GameObject> h(bullet);
    Step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h);
}

// ---- launches at a target that is gone (both tracks) ----

struct GoneCase {
    const char* name;
    bool line;       // LineTrack, else CastTrack
    bool destroyed;  // a destroyed object, else no object at all
};

class GoneTarget : public ProjectileTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneTarget, CallsBackAtOnceAndRemovesTheProjectile) {
    const GoneCase& c = GetParam();
    // Stays empty in the "none" cases. In the others it is set while the object lives, so the
    // track gets a handle whose object has since been destroyed.
    engine::Handle<GameObject> target;
    if (c.destroyed) {
        GameObject* t = Point("target", {5, 0, 0});
        target = t;
        world.destroy(t);
    }
    GameObject* bullet = Point("bullet", {});
    engine::Handle<GameObject> h(bullet);
    int calls = 0;
    if (c.line)
        bullet->add_component<LineTrack>()->InitSpeed(target, 10, true, [&] { ++calls; });
    else
        bullet->add_component<CastTrack>()->Init(target, 10, -15, true, [&] { ++calls; });
    // Checked before any frame: the callback runs and the bullet is destroyed inside the launch
    // call, so a caller must not touch the track or the bullet afterwards without asking a handle.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h);
    Step(3);
    EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Tracks, GoneTarget,
                         ::testing::Values(GoneCase{"cast_destroyed", false, true}, GoneCase{"cast_none", false, false},
                                           GoneCase{"line_destroyed", true, true}, GoneCase{"line_none", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- LineTrack ----

TEST_F(ProjectileTest, LineTrackTakesTheAttackersBulletSpeed) {
    GameObject* target = Point("target", {10, 0, 0});
    GameObject* attacker = Point("attacker", {});
    ActorModel::Settings s;
    s.mBulletSpeed = 20;
    attacker->add_component<ActorModel>(s);
    GameObject* bullet = Point("bullet", {});
    auto* track = bullet->add_component<LineTrack>();
    // No frame is stepped: the speed, the flight time (10 / 20 = 0.5 s) and the heading are set by
    // Init itself.
    track->Init(target, attacker, true, nullptr);
    EXPECT_FLOAT_EQ(track->mHeroBulletSpeed, 20);
    EXPECT_NEAR(track->mNeedTime, 0.5f, 1e-5);
    EXPECT_NEAR(bullet->forward().x, 1, 1e-5);
}

TEST_F(ProjectileTest, LineTrackHomesOnAMovingTargetAndHitsAtTheFixedTime) {
    GameObject* target = Point("target", {10, 0, 0});
    GameObject* bullet = Point("bullet", {});
    int calls = 0;
    bullet->add_component<LineTrack>()->InitSpeed(target, 10, true, [&] {
        ++calls;
        world.destroy(bullet);
    });
    Step(5);
    // The target is now farther away, but the time stays at the 10 / 10 = 1 s taken at launch: no
    // call after 19 frames, one by frame 21.
    target->set_position({10, 0, 5});
    Step(1);
    EXPECT_GT(bullet->position().z, 0) << "turns towards the target";
    Step(13);
    EXPECT_EQ(calls, 0);
    Step(2);
    EXPECT_EQ(calls, 1) << "hit when the launch-time flight is over";
    Step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(ProjectileTest, LineTrackWhoseTargetDiesFliesOnAndCallsBackUntilDestroyed) {
    constexpr double dt = 0.0625;  // exact in binary: the flight of 1 s ends on frame 16
    GameObject* target = Point("target", {0, 0, 10});
    GameObject* bullet = Point("bullet", {});
    int calls = 0;
    bullet->add_component<LineTrack>()->InitSpeed(target, 10, true, [&] { ++calls; });
    Step(4, dt);
    world.destroy(target);
    const Vec3 at = bullet->position();
    Step(4, dt);
    EXPECT_NEAR(bullet->position().x, 0, 1e-5);
    EXPECT_NEAR(bullet->position().z - at.z, 4 * dt * 10, 1e-4) << "straight on in its last direction";
    // These make 16 frames, exactly 1 s, and still no call: the time has to be passed, not just
    // reached. The first call comes on frame 17, and frames 18 and 19 add two.
    Step(8, dt);
    EXPECT_EQ(calls, 0);
    Step(1, dt);
    EXPECT_EQ(calls, 1);
    Step(2, dt);
    EXPECT_EQ(calls, 3) << "a stored callback runs every frame until the caller destroys the projectile";
}

// ---- WaterColumn ----

struct BeamCase {
    const char* name;
    int points;
    int probe;          // a point to check
    // The raise follows half a sine wave with a quarter of the length at its top. For 12 units the
    // middle point is raised by 3 and the point at a quarter by 3 * 0.7071 = 2.12. With two points
    // there are just the ends, so the beam is straight.
    float raise_share;  // its height over the straight line, as a share of the beam's length
};

class Beam : public ProjectileTest, public ::testing::WithParamInterface<BeamCase> {
protected:
    // Gives the renderer two materials, one with an extra "_Detail" slot at another scale, so that
    // the tiling check covers more than the main texture. The materials are in place before
    // WaterColumn is added.
    WaterColumn* MakeBeam(int points) {
        GameObject* root = world.create("beam");
        auto* renderer = root->add_component<engine::MeshRenderer>();
        engine::Material a, b;
        a.set_main_texture_scale({1, 1});
        b.set_main_texture_scale({1, 1});
        b.set_texture_scale("_Detail", {2, 2});
        renderer->materials = {a, b};
        GameObject* splash = world.create("shuihua", root);
        GameObject* line_node = world.create("line", root);
        auto* line = line_node->add_component<engine::LineRenderer>();
        line->set_position_count(points);
        return root->add_component<WaterColumn>(splash, line);
    }
};

TEST_P(Beam, ArchesOverItsPoints) {
    const BeamCase& c = GetParam();
    WaterColumn* beam = MakeBeam(c.points);
    GameObject* from = Point("from", {0, 1, 0});
    GameObject* to = Point("to", {12, 1, 0});
    beam->Set(from, to);
    Step();
    const engine::LineRenderer* line = beam->lr.get();
    ASSERT_EQ(line->position_count(), c.points);
    EXPECT_NEAR(line->position(0).y, 1, 1e-4);
    EXPECT_NEAR(line->position(c.points - 1).y, 1, 1e-4);
    EXPECT_NEAR(line->position(c.points - 1).x, 12, 1e-4);
    const float t = float(c.probe) / float(c.points - 1);
    EXPECT_NEAR(line->position(c.probe).x, 12 * t, 1e-4);
    EXPECT_NEAR(line->position(c.probe).y, 1 + 12 * c.raise_share, 1e-4);

    EXPECT_NEAR(beam->shuihua->position().x, 12, 1e-5) << "the splash sits on the target";
    const auto* renderer = beam->game_object()->get_component<engine::MeshRenderer>();
    for (const engine::Material& m : renderer->materials)
        for (const auto& [slot, tex] : m.textures) {
            // A 12-unit beam brings each slot to (4, 1), "_Detail" included, although that one
            // began at (2, 2).
            EXPECT_NEAR(tex.scale.x, 4, 1e-5) << slot;
            EXPECT_NEAR(tex.scale.y, 1, 1e-5) << slot;
        }
}

INSTANTIATE_TEST_SUITE_P(Points, Beam,
                         ::testing::Values(BeamCase{"two_straight", 2, 1, 0}, BeamCase{"five_middle", 5, 2, 0.25f},
                                           BeamCase{"five_quarter", 5, 1, 0.25f * 0.70710678f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, BeamFollowsItsEndsAndHidesWhenOneIsGone) {
    GameObject* root = world.create("beam");
    GameObject* line_node = world.create("line", root);
    auto* line = line_node->add_component<engine::LineRenderer>();
    line->set_position_count(3);
    auto* beam = root->add_component<WaterColumn>(nullptr, line);
    GameObject* from = Point("from", {1, 0, 0});
    GameObject* to = Point("to", {1, 0, 6});
    beam->Set(from, to);
    // Checked before any step: Set itself moves the root.
    EXPECT_NEAR(root->position().x, 1, 1e-6) << "moved to the start";
    Step();
    to->set_position({1, 0, 8});
    Step();
    EXPECT_NEAR(line->position(2).z, 8, 1e-5);
    // The middle is raised by a quarter of the new length, 8 / 4 = 2.
    EXPECT_NEAR(line->position(1).y, 2, 1e-5);

    world.destroy(to);
    Step();
    EXPECT_FALSE(root->active_self());
    GameObject* to2 = Point("to2", {4, 0, 0});
    beam->Set(from, to2);
    EXPECT_TRUE(root->active_self()) << "the next beam attack shows it again";
    Step();
    EXPECT_NEAR(line->position(2).x, 4, 1e-5);
}

TEST_F(ProjectileTest, BeamInLocalSpaceGetsLocalPoints) {
    GameObject* root = Point("beam", {0, 0, 5});
    GameObject* line_node = world.create("line", root);
    auto* line = line_node->add_component<engine::LineRenderer>();
    line->set_use_world_space(false);
    auto* beam = root->add_component<WaterColumn>(nullptr, line);
    beam->Set(Point("from", {0, 0, 5}), Point("to", {0, 0, 9}));
    Step();
    const auto world_points = line->world_positions();
    // The root stands at z = 5, so the end must be stored as local 4 to come out at 9; a world 9
    // stored as it is would come out at 14.
    EXPECT_NEAR(world_points.back().z, 9, 1e-5);
}

TEST_F(ProjectileTest, BeamTemplateFactoryReadsSplashAndLine) {
    auto& prefabs = world.service<engine::Prefabs>();
    WaterColumn::RegisterPrefab(prefabs);
    // The values of "shuihua" and "lr" are child names, which the factory turns into the splash
    // object and the LineRenderer of the built tree.
    prefabs.add("eff/test_beam",
                {{"components", {{{"type", "MeshRenderer"}, {"materials", {{{"name", "m"}}}}},
                                 {{"type", "WaterColumn"}, {"shuihua", "shuihua"}, {"lr", "line"}}}},
                 {"children",
                  {{{"name", "shuihua"}},
                   {{"name", "line"},
                    {"components", {{{"type", "LineRenderer"}, {"positions", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}}}}}}}}});
    GameObject* go = prefabs.instantiate("eff/test_beam");
    ASSERT_NE(go, nullptr);
    auto* beam = go->get_component<WaterColumn>();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->shuihua.get(), go->find("shuihua"));
    ASSERT_TRUE(beam->lr);
    EXPECT_EQ(beam->lr->position_count(), 3);
    EXPECT_EQ(beam->mats.size(), 1u);
}

// ---- BulletHurts and BulletTrace ----

TEST_F(ProjectileTest, DamageNumberRemovesItselfOneSecondAfterEachActivation) {
    engine::Handle<GameObject> number(world.create("hurts"));
    number->add_component<BulletHurts>();
    // 19 frames are 0.95 s and 21 are 1.05 s, so the checks stand on both sides of the one second.
    Step(19);
    EXPECT_TRUE(number);
    Step(2);
    EXPECT_FALSE(number);

    engine::Handle<GameObject> hidden(world.create("hidden"));
    // Hidden before the component is added, so its second has not begun. The 1.5 s spent hidden do
    // not count; the time starts with the activation.
    hidden->set_active(false);
    hidden->add_component<BulletHurts>();
    Step(30);
    EXPECT_TRUE(hidden) << "a hidden number waits";
    hidden->set_active(true);
    Step(21);
    EXPECT_FALSE(hidden);
}

TEST_F(ProjectileTest, DamageNumberTemplateCarriesBulletHurts) {
    auto& prefabs = world.service<engine::Prefabs>();
    BulletHurts::RegisterPrefab(prefabs);
    prefabs.add("eff/test_hurts", {{"components", {{{"type", "BulletHurts"}}}}, {"children", {{{"name", "text"}}}}});
    engine::Handle<GameObject> go(prefabs.instantiate("eff/test_hurts"));
    ASSERT_TRUE(go);
    EXPECT_NE(go->get_component<BulletHurts>(), nullptr);
    Step(21);
    EXPECT_FALSE(go);
}

TEST_F(ProjectileTest, BulletTraceWithoutTargetRemovesItself) {
    engine::Handle<GameObject> lone(world.create("trace"));
    lone->add_component<BulletTrace>();
    engine::Handle<GameObject> aimed(world.create("aimed"));
    GameObject* target = world.create("target");
    // Set before the first step, because a trace without a target goes away on its first frame.
    aimed->add_component<BulletTrace>()->target = target;
    Step();
    EXPECT_FALSE(lone);
    EXPECT_TRUE(aimed);
    world.destroy(target);
    Step();
    EXPECT_FALSE(aimed);
}

}  // namespace
