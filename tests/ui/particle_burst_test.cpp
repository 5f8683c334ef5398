// A particle system shown on a canvas: sparks only while it plays, spreading and fading over a cycle,
// never in the way of a tap, and kept on the object it follows.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/particles.h"
#include "engine/ui/graphic.h"
#include "engine/world.h"
#include "ui/common/UIParticleBurst.h"
#include "ui/common/Widgets.h"

namespace {

// Plays a one-second particle system on a canvas and checks the images that stand for its sparks.
// The fixture makes the burst and its system, and each step then updates both, so what is shown is
// read only after a step. The first spark's distance and alpha serve as samples for spreading and
// fading.
class ParticleBurstTest : public testing::Test {
protected:
    void SetUp() override {
        ui = world.create("UI");
        widgets::ensure_canvas(ui, 0);
        burst = widgets::rect(ui, "fx", {100, 100})->add_component<UIParticleBurst>();
        ps = burst->Make(nullptr, engine::ui::Color::white());
        ps->set_duration(1);
    }
    void step(double dt = 0.05) { world.step(dt); }
    // Counts through the hierarchy, so a spark under a hidden parent does not count as shown.
    int shown() const {
        int n = 0;
        for (const engine::ui::Image* s : burst->Sparks()) n += s->game_object()->active_in_hierarchy();
        return n;
    }
    float spread() const {
        const engine::Vec3 p = burst->Sparks().front()->game_object()->local_position();
        return std::hypot(p.x, p.y);
    }

    engine::World world;
    engine::GameObject* ui = nullptr;
    UIParticleBurst* burst = nullptr;
    engine::ParticleSystem* ps = nullptr;
};

TEST_F(ParticleBurstTest, SparksShowOnlyWhileTheSystemPlaysAndSpreadOverACycle) {
    ASSERT_EQ(burst->Sparks().size(), size_t(UIParticleBurst::kSparks));
    for (const engine::ui::Image* s : burst->Sparks()) EXPECT_FALSE(s->raycast_target()) << "taps go through";
    step();
    ASSERT_TRUE(ps->is_playing()) << "a shown system plays";
    EXPECT_EQ(shown(), UIParticleBurst::kSparks);
    const float early = spread();
    const float faded = burst->Sparks().front()->color().a;
    // With the step above this makes 16 x 0.05 = 0.8 s, still within the one-second cycle.
    for (int i = 0; i < 15; ++i) step();
    EXPECT_GT(spread(), early);
    EXPECT_LT(burst->Sparks().front()->color().a, faded);
    // Six more steps reach 1.1 s, just past the end of the cycle.
    for (int i = 0; i < 6; ++i) step();
    EXPECT_FALSE(ps->is_playing()) << "one cycle, not looping";
    EXPECT_EQ(shown(), 0);
    ps->play();
    step();
    EXPECT_EQ(shown(), UIParticleBurst::kSparks) << "played again";
    ps->stop();
    step();
    EXPECT_EQ(shown(), 0) << "stopped";
}

TEST_F(ParticleBurstTest, ItKeepsToTheObjectItFollowsUntilThatIsGone) {
    engine::GameObject* chest = widgets::rect(ui, "chest", {50, 50}, {120, 300});
    // The burst starts elsewhere, so matching positions after one step can only come from
    // following.
    burst->follow = chest;
    step();
    const auto at = [&] { return burst->game_object()->position(); };
    EXPECT_FLOAT_EQ(at().x, chest->position().x);
    EXPECT_FLOAT_EQ(at().y, chest->position().y);
    chest->set_position(chest->position() + engine::Vec3{-40, 25, 0});
    step();
    EXPECT_FLOAT_EQ(at().x, chest->position().x);
    EXPECT_FLOAT_EQ(at().y, chest->position().y);
    const engine::Vec3 last = at();
    world.destroy(chest);
    step();
    // A second frame makes sure the burst also updates after the chest is gone.
    step();
    EXPECT_FLOAT_EQ(at().x, last.x) << "stays where the chest was";
}

}  // namespace
