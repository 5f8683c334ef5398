// The small visual helpers: the safe-area fit, the alpha gradient, the texture scroll, the spinner, the
// economy icon, the self-removing effect, the timed sub-effects, the screen-size fit, the two swept
// flights and the test mesh.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/DelayPlaySubEffect.h"
#include "core/data/Ctt.h"
#include "engine/particles.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "ui/common/VisualHelpers.h"
#include "ui/common/Widgets.h"

namespace {

// Each test gets its own world from a new fixture, so a screen size, time scale or object left by
// one test cannot reach the next.
class VisualHelpersTest : public testing::Test {
protected:
    // The default frame is 1/45 s, so the plain step() loops below turn into time as frames / 45:
    // 20 frames are 0.44 s, 90 frames are 2 s.
    void step(double dt = 1.0 / 45) { world.step(dt); }
    engine::World world;
};

// The screen is 540 px wide and the canvas 1080 units, so one pixel is two units. The 60 px
// missing at the top (960 - 900) become an offset of -120, which lowers the top edge and leaves
// the right edge alone.
TEST_F(VisualHelpersTest, TheSafeAreaPutsThePanelBelowTheNotch) {
    auto& screen = world.service<engine::ui::Screen>();
    screen.set_size(540, 960);
    screen.set_safe_area({0, 0, 540, 900});  // 60 px lost at the top
    engine::GameObject* ui = world.create("UI");
    widgets::ensure_canvas(ui, 0);  // 1080 reference width
    engine::GameObject* panel = widgets::rect(ui, "top", {100, 100});
    auto* rect = panel->get_component<engine::ui::RectTransform>();
    const float x = rect->offset_max().x;
    auto* fit = panel->add_component<UISafeArea>();
    fit->UICanvas = ui->get_component<engine::ui::Canvas>();
    step();
    EXPECT_FLOAT_EQ(rect->offset_max().x, x);
    EXPECT_FLOAT_EQ(rect->offset_max().y, -120) << "1080 / 540 x 60";
    // Giving the whole screen back after the first fit would move the edge again if the component
    // read the safe area every frame.
    screen.set_safe_area({0, 0, 540, 960});
    step();
    EXPECT_FLOAT_EQ(rect->offset_max().y, -120) << "the fit is not repeated";
}

// The gradient runs from alpha 0 to alpha 1, so the alpha read equals the fraction used: a curtime
// of 2.25 is read at 0.25.
TEST_F(VisualHelpersTest, TheGradientIsReadAtTheFractionOfTheTime) {
    engine::GameObject* o = world.create("pulse");
    auto* image = o->add_component<engine::ui::Image>();
    image->set_color({0.2f, 0.4f, 0.6f, 1});
    auto* pulse = o->add_component<UIColorGradientAni>();
    pulse->gradient.keys = {{0, 0}, {1, 1}};
    pulse->curtime = 2.25f;
    // A frame of zero length applies the gradient without moving curtime on, which keeps the
    // expected alpha exact.
    step(0);
    EXPECT_FLOAT_EQ(image->color().a, 0.25f);
    EXPECT_FLOAT_EQ(image->color().r, 0.2f) << "only the alpha changes";
    pulse->speed = 2;
    // The time grows by dt x speed, 2.25 + 0.1 x 2 = 2.45. curtime itself keeps its whole part;
    // only the gradient lookup wraps.
    step(0.1);
    EXPECT_NEAR(pulse->curtime, 2.45f, 1e-5);
}

TEST_F(VisualHelpersTest, TheTextureScrollFollowsGameOrRealTimeAndWraps) {
    struct Case {
        bool pauseTimer;
        double time_scale;
        float expected_x;
    };
    // With pauseTimer the scroll uses game time and stands still at time scale 0; without it real
    // time drives it, and half a second at speed 0.5 gives 0.25 even then. At time scale 1 both
    // clocks give the same offset.
    for (const Case& c : {Case{true, 0, 0}, Case{false, 0, 0.25f}, Case{true, 1, 0.25f}}) {
        engine::GameObject* o = world.create("uv");
        auto* raw = o->add_component<engine::ui::RawImage>();
        auto* uv = o->add_component<ui_uv_ani>();
        uv->image = raw;
        uv->Bind();
        uv->uvOffsetSpeed = {0.5f, 0};
        uv->pauseTimer = c.pauseTimer;
        world.clock().set_time_scale(c.time_scale);
        step(0.5);
        EXPECT_FLOAT_EQ(raw->material()->main_texture_offset.x, c.expected_x) << c.pauseTimer << " " << c.time_scale;
        world.destroy(o);
    }
    // The wrap check needs running time, so it sets the scale itself and does not depend on which
    // case came last.
    world.clock().set_time_scale(1);
    engine::GameObject* o = world.create("wrap");
    auto* raw = o->add_component<engine::ui::RawImage>();
    auto* uv = o->add_component<ui_uv_ani>();
    uv->image = raw;
    uv->Bind();
    uv->uvOffsetSpeed = {1, 0};
    uv->m_offset = {0.95f, 0};
    // 0.95 + 1 x 0.25 = 1.2, which passes 1 and must already be wrapped when this frame ends.
    step(0.25);
    EXPECT_NEAR(uv->m_offset.x, 0.2f, 1e-5) << "1.2 becomes 0.2 in the same frame";
}

// Nine frames of five degrees make 45, and the minus sign gives the direction about z. The test
// compares the angle between the two rotations, with a small tolerance for the error that nine
// multiplications add up.
TEST_F(VisualHelpersTest, TheSpinnerTurnsFiveDegreesAFrame) {
    engine::GameObject* o = world.create("spin");
    o->add_component<rotation>();
    for (int i = 0; i < 9; ++i) step();
    const engine::Quat expected = engine::Quat::axis_angle({0, 0, 1}, -45);
    EXPECT_NEAR(engine::Quat::angle(o->local_rotation(), expected), 0, 0.01);
}

// Only version 1 selects the advert text; 2, 3 and 0 all fall to the diamond. The fields are
// filled by hand before Apply, as it writes straight into them.
TEST_F(VisualHelpersTest, TheEconomyIconFollowsTheDataVersion) {
    engine::GameObject* o = world.create("icon");
    auto* change = o->add_component<ChangeIcon>();
    change->mIcon = o->add_component<engine::ui::Image>();
    change->mDesc = world.create("desc", o)->add_component<engine::ui::Text>();
    change->mGuanggao = std::make_shared<engine::Sprite>();
    change->mDiamond = std::make_shared<engine::Sprite>();
    change->mGuanggaoText = "ad";
    change->mDiamondText = "diamond";
    struct Case {
        int version;
        const char* text;
    };
    for (const Case& c : {Case{1, "ad"}, Case{2, "diamond"}, Case{3, "diamond"}, Case{0, "diamond"}}) {
        change->Apply(c.version);
        EXPECT_EQ(change->mDesc->text(), c.text) << c.version;
    }
    // The sprite is checked once, after the last case (version 0), so it covers the diamond branch
    // only.
    EXPECT_EQ(change->mIcon->sprite(), change->mDiamond);
}

// The duration of 0.5 s is set on a particle system in a child, while the object that must go is
// the parent carrying DestroyPlay.
TEST_F(VisualHelpersTest, AParticleEffectRemovesItselfAfterItsDuration) {
    engine::GameObject* o = world.create("effect");
    auto* ps = world.create("ps", o)->add_component<engine::ParticleSystem>();
    ps->set_duration(0.5f);
    // A handle reads as null once its object is destroyed, where the raw pointer o would dangle.
    engine::Handle<engine::GameObject> h(o);
    o->add_component<DestroyPlay>();
    // Eight frames of 0.05 s reach 0.4 s, short of the duration; the four after them reach 0.6 s.
    // The margin on both sides keeps rounding and the exact frame of removal out of the result.
    for (int i = 0; i < 8; ++i) step(0.05);
    EXPECT_NE(h.get(), nullptr);
    for (int i = 0; i < 4; ++i) step(0.05);
    EXPECT_EQ(h.get(), nullptr);
}

// The owner starts inactive so that Prepare can hide the sub-effect before any showing. Both
// delays count from the moment the owner is shown: the stop at 1.0 s is not added to the start at
// 0.5 s.
TEST_F(VisualHelpersTest, SubEffectsShowBetweenTheirDelaysAfterEachShowing) {
    engine::GameObject* o = world.create("owner");
    o->set_active(false);
    engine::GameObject* effect = world.create("sub", o);
    auto* driver = o->add_component<DelayPlaySubEffect>();
    SubEffect e;
    e.effect = effect;
    e.delay_play = 0.5f;
    e.delay_stop = 1.0f;
    driver->allSubEffect.push_back(e);
    driver->Prepare();
    EXPECT_FALSE(effect->active_self());
    // The second round must give the same sequence as the first, which proves that the timer
    // restarts when the owner is shown again.
    for (int showing = 0; showing < 2; ++showing) {
        o->set_active(true);
        std::vector<bool> seen;
        for (int i = 0; i < 6; ++i) {  // 0.25 .. 1.5 s
            step(0.25);
            seen.push_back(effect->active_self());
        }
        // The samples are at 0.25, 0.5, 0.75, 1.0, 1.25 and 1.5 s. The effect is on at both
        // limits, 0.5 and 1.0, and off from 1.25. Steps of 0.25 are exact in binary, so the
        // comparisons at the limits do not depend on rounding.
        EXPECT_EQ(seen, (std::vector<bool>{false, true, true, true, false, false})) << "showing " << showing;
        o->set_active(false);
    }
}

TEST_F(VisualHelpersTest, ScreenSizeFactors) {
    struct Case {
        float a, b;
        bool applies;
        float x, y;
    };
    const Case cases[] = {
        {1, 1, false, 1, 1},          // 1080 x 1920
        {1, 1.25f, true, 1, 1.25f},   // 1080 x 2400
        {1, 1.1f, true, 1, 1.2f},     //
        {1, 1.5f, true, 1, 1.25f},    //
        {1.2f, 1, true, 1.1f, 1},     //
        {1.5f, 1.3f, false, 1, 1},    // too wide
        {0.5f, 0.5f, false, 1, 1},    // both small
    };
    for (const Case& c : cases) {
        float x = 1, y = 1;
        EXPECT_EQ(ScreenSize_::Factors(c.a, c.b, x, y), c.applies) << c.a << " x " << c.b;
        if (c.applies) {
            EXPECT_FLOAT_EQ(x, c.x) << c.a << " x " << c.b;
            EXPECT_FLOAT_EQ(y, c.y) << c.a << " x " << c.b;
        }
    }
    world.service<engine::ui::Screen>().set_size(1080, 2400);
    engine::GameObject* o = world.create("panel");
    o->set_local_position({10, 100, 5});
    // At 1080 x 2400 the factors are 1 and 1.25: x stays 10, y goes from 100 to 125, and z is set
    // to 0 whatever it was.
    o->add_component<ScreenSize_>()->s2();
    EXPECT_EQ(o->local_position(), (engine::Vec3{10, 125, 0}));
}

// The flight waits its delay, then follows the child made on the target as it swings out while the
// target shrinks; when the target has shrunk the flyer is gone, and the child after its swing.
TEST_F(VisualHelpersTest, MoveFlyPathFollowsItsChildUntilTheTargetHasShrunk) {
    engine::GameObject* target = world.create("target");
    target->set_position({300, 200, 0});
    engine::GameObject* flyer = world.create("flyer");
    flyer->set_position({100, 0, 0});
    auto* fly = flyer->add_component<MoveFlyPath>();
    fly->Set(target, 0.5f);
    // The child exists as soon as Set returns, before any frame has run. Its world x of 100 under
    // a target at 300 means a local x of -200.
    ASSERT_NE(fly->targetChild.get(), nullptr);
    EXPECT_EQ(fly->targetChild->parent(), target);
    EXPECT_NEAR(fly->targetChild->position().x, 100, 1e-3) << "made where the flyer is";
    // Both objects are destroyed during the test, so they are watched through handles.
    engine::Handle<engine::GameObject> child = fly->targetChild.get(), self = flyer;
    for (int i = 0; i < 20; ++i) step();  // 0.44 s: still waiting
    EXPECT_NEAR(target->local_scale().x, 1, 1e-5);
    EXPECT_NEAR(flyer->position().x, 100, 1e-3);
    // 40 frames in all are 0.89 s, less the 0.5 s delay. The flyer is compared with the child in
    // world space, because the shrinking target also scales the child's offset.
    for (int i = 0; i < 20; ++i) step();  // about 0.4 s into the flight
    ASSERT_TRUE(self);
    EXPECT_LT(target->local_scale().x, 1);
    EXPECT_LT(child->local_position().x, -100) << "swinging out";
    EXPECT_NEAR(flyer->position().x, child->position().x, 1e-3);
    EXPECT_NEAR(flyer->position().y, child->position().y, 1e-3);
    // 70 frames are 1.56 s, or 1.06 s of flight. The target outlives the flight and stays at scale
    // 0.
    for (int i = 0; i < 30; ++i) step();  // past 1 s of flight
    EXPECT_FALSE(self) << "the flyer is destroyed once the target has shrunk";
    EXPECT_FALSE(child);
    EXPECT_NEAR(target->local_scale().x, 0, 1e-5);
}

// The path grows in, waits, swings its end point's first child while the end point shrinks over 2 s, then
// puts the end point back to scale 1 and goes.
TEST_F(VisualHelpersTest, MovePathFollowsTheEndPointsChildAndRestoresTheEndPoint) {
    engine::GameObject* end = world.create("end");
    end->set_position({50, 50, 0});
    engine::GameObject* lead = world.create("lead", end);
    lead->set_local_position({10, 0, 0});
    engine::GameObject* path = world.create("path");
    // The path starts at scale 0 so that reaching 1 below shows the growth.
    path->set_local_scale({0, 0, 0});
    engine::Handle<engine::GameObject> self = path;
    auto* move = path->add_component<MovePath>();
    move->Show(0.2f, end);
    // The lead starts at local x 10, so a smaller value shows that it has begun to swing, and an
    // end scale below 1 that the shrinking runs alongside.
    for (int i = 0; i < 15; ++i) step();  // 0.33 s: grown, moving for about 0.13 s
    EXPECT_NEAR(path->local_scale().x, 1, 1e-5);
    EXPECT_NEAR(path->position().x, lead->position().x, 1e-3) << "it keeps to the end point's child";
    EXPECT_LT(lead->local_position().x, 10);
    EXPECT_LT(end->local_scale().x, 1);
    // 105 frames in all are 2.33 s; without the 0.2 s wait that is 2.13 s, just past the 2 s of
    // shrinking.
    for (int i = 0; i < 90; ++i) step();  // 2 s more
    EXPECT_FALSE(self);
    EXPECT_NEAR(end->local_scale().x, 1, 1e-5) << "the end point is put back";
}

TEST_F(VisualHelpersTest, TheTestMeshCoversTwoSquaresAlongZ) {
    engine::GameObject* o = world.create("mesh");
    o->set_position({2, 0, 3});
    auto* test = o->add_component<meshTest>();
    // The material is named before the first frame, and the object made during the test must carry
    // it on its renderer.
    test->mat.name = "soil";
    step();
    engine::GameObject* made = world.find("Tiramisu");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->position(), (engine::Vec3{2, 0, 3}));
    const auto* mesh = made->get_component<engine::MeshFilter>();
    ASSERT_NE(mesh, nullptr);
    // The count is asserted, not just expected, since the lines below index the vertices directly.
    ASSERT_EQ(mesh->vertices.size(), 12u);
    EXPECT_EQ(mesh->vertices[7], (engine::Vec3{0, 0, 2}));
    // Each triangle has its own three vertices, so the indices simply count up and the area loop
    // can walk the vertices in threes.
    EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    float area = 0;
    for (size_t t = 0; t < 12; t += 3) {
        const engine::Vec3 a = mesh->vertices[t], b = mesh->vertices[t + 1], c = mesh->vertices[t + 2];
        // Half the cross product in the xz plane is a triangle's area, 0.5 for half a unit square.
        // fabs drops the sign, so the winding is not tested.
        area += std::fabs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)) / 2;
    }
    EXPECT_FLOAT_EQ(area, 2) << "four triangles over two unit squares";
    const auto* renderer = made->get_component<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->material()->name, "soil");
}

}  // namespace
