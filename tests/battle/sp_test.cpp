// The SP counter: the real and the shown SP, and the orbs that fly from a kill to the HUD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ActorModel.h"
#include "battle/CommonEff.h"
#include "battle/SceneCam.h"
#include "battle/SpCollect.h"
#include "battle/UIatking.h"
#include "core/app/GameMain.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr const char* kOrb = "eff/sp/SpSphere";
constexpr double kFrame = 1.0 / 45;

// These values are static and outlive the world. SpUIShake would otherwise still refer to a tween
// of a world that is gone.
void ResetSp() {
    SpCollect::mCurSp = 0;
    SpCollect::mCurTextSp = 0;
    SpCollect::SpUIShake = {};
}

// Builds the least an orb needs: a template to make it from, a HUD with the SP text, and a counter
// to fly to. No cameras are created here, so start points are used as world positions unless a
// test adds both cameras.
class SpTest : public ::testing::Test {
protected:
    SpTest() {
        ResetSp();
        world.service<engine::Resources>().register_template(kOrb, [](GameObject&) {});
        GameObject* common = world.create("CommonEff");
        common->add_component<CommonEff>(CommonEff::Settings{"", kOrb, ""});
        GameObject* hud = world.create("hud");
        hud_ = hud->add_component<UIatking>();
        GameObject* text = world.create("sp", hud);
        hud_->allNengliang = text->add_component<engine::ui::Text>();
        GameObject* counter = world.create("SpPosition", hud);
        counter->set_position(kCounter);
        hud_->UISpPosition = counter;
        world.step(kFrame);  // the HUD's first start (it sets the starting SP), long before a battle
        // The step above let the HUD set its starting SP, so the counters go back to 0 once more.
        ResetSp();
    }
    ~SpTest() override { ResetSp(); }

    // Orbs are root objects. The alive test leaves out those that are destroyed but still listed.
    std::vector<SpOrb*> Orbs() const {
        std::vector<SpOrb*> out;
        for (size_t i = 0; i < world.root_count(); ++i)
            if (SpOrb* o = world.root(i)->get_component<SpOrb>(); o && world.root(i)->alive()) out.push_back(o);
        return out;
    }
    std::string Shown() const { return hud_->allNengliang->text(); }
    // Frames of real time adding up to seconds of game time at the current time scale.
    void StepGame(double seconds) {
        const double scale = world.clock().time_scale();
        // Rounds to the nearest whole frame. At scale 2 a frame is 2/45 s of game time, so 0.5 s
        // gives 11.25 and runs 11 frames; the checks leave room for that.
        const int frames = static_cast<int>(seconds / (kFrame * scale) + 0.5);
        for (int i = 0; i < frames; ++i) world.step(kFrame);
    }

    static constexpr Vec3 kCounter{5, 8, 0};
    engine::LogCapture log;
    // Mutable so that const helpers such as Orbs() can walk the roots.
    mutable engine::World world;
    UIatking* hud_ = nullptr;
};

// ---- the orb split ----

struct SplitCase {
    uint32_t count;
    std::vector<uint32_t> chunks;
};

class SpSplit : public ::testing::TestWithParam<SplitCase> {};

// Below 120 the orbs carry 20 each and a last one takes the rest: 45 gives 20, 20, 5. From 120 on
// a fifth of the count is used: 131 / 5 = 26, five times, and 1 left. The last orb is made even
// for a rest of 0, so 40 gives three orbs. No SP may be lost, hence the sum.
TEST_P(SpSplit, SplitsIntoAtMostSixOrbs) {
    const SplitCase& c = GetParam();
    const std::vector<uint32_t> chunks = SpCollect::SplitOrbs(c.count);
    EXPECT_EQ(chunks, c.chunks);
    uint32_t sum = 0;
    for (uint32_t v : chunks) sum += v;
    EXPECT_EQ(sum, c.count);
    EXPECT_LE(chunks.size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Counts, SpSplit,
                         ::testing::Values(SplitCase{45, {20, 20, 5}}, SplitCase{40, {20, 20, 0}}, SplitCase{10, {10}},
                                           SplitCase{119, {20, 20, 20, 20, 20, 19}},
                                           SplitCase{120, {24, 24, 24, 24, 24, 0}},
                                           SplitCase{131, {26, 26, 26, 26, 26, 1}},
                                           SplitCase{4000000000u, {800000000u, 800000000u, 800000000u, 800000000u,
                                                                   800000000u, 0}}));

// ---- the two numbers ----

struct SetCase {
    const char* name;
    uint32_t real_before, shown_before, real_after;
    uint32_t shown_after;
};

class SpSetters : public SpTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SpSetters, LossShowsAtOnceGainWaits) {
    const SetCase& c = GetParam();
    // The real SP goes first, because the shown SP is capped at it: with the real SP at 0, setting
    // 70 would leave 0.
    SpCollect::SetCurSp(c.real_before);
    SpCollect::SetCurTextSp(c.shown_before);
    // A loss sets the shown SP to the new real SP, even upwards: from 80 real and 30 shown, a loss
    // to 50 shows 50. A gain leaves the shown number for the orbs to raise.
    SpCollect::SetCurSp(c.real_after);
    EXPECT_EQ(SpCollect::CurSp(), c.real_after);
    EXPECT_EQ(SpCollect::CurTextSp(), c.shown_after);
    EXPECT_EQ(Shown(), std::to_string(c.shown_after));
}

INSTANTIATE_TEST_SUITE_P(Cases, SpSetters,
                         ::testing::Values(SetCase{"loss_below_shown", 80, 70, 60, 60},
                                           SetCase{"gain_waits", 60, 60, 90, 60},
                                           SetCase{"loss_above_shown", 80, 30, 50, 50},
                                           SetCase{"same", 40, 40, 40, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpTest, ShownSpIsCappedAtTheRealSp) {
    SpCollect::SetCurSp(50);
    SpCollect::SetCurTextSp(30);
    GameObject* orb = world.create("orb");
    auto* sp = orb->add_component<SpOrb>(40);
    // 30 + 40 would be 70, more than the real 50, so the landing stops at 50.
    sp->Land();
    EXPECT_EQ(SpCollect::CurTextSp(), 50u);
    EXPECT_EQ(Shown(), "50");
    sp->Land();
    EXPECT_EQ(SpCollect::CurTextSp(), 50u) << "an orb lands once";
    // The cap is in the setter too and not just in the landing.
    SpCollect::SetCurTextSp(UINT32_MAX);
    EXPECT_EQ(SpCollect::CurTextSp(), 50u);
}

// ---- flights ----

TEST_F(SpTest, NoOrbForNothingOrAGoneModel) {
    GameObject* model = world.create("model");
    // A count of 0 makes no orb even with a live model, although a split by itself ends with an
    // orb for the rest.
    SpCollect::CollectSps(0, model);
    SpCollect::CollectSps(0, Vec3{});
    EXPECT_TRUE(Orbs().empty());

    engine::Handle<GameObject> gone(world.create("gone"));
    scenesManager::Entity e(nullptr, nullptr, 1);
    // The entity still exists while its model is destroyed, as when a kill removes the model
    // before the SP is collected.
    e.go = gone;
    world.destroy(gone.get());
    SpCollect::CollectSps(30, &e);
    SpCollect::CollectSps(30, static_cast<const scenesManager::Entity*>(nullptr));
    EXPECT_TRUE(Orbs().empty());

    // The same entity with a live model gives 20 + 10, two orbs, so the refusal above was due to
    // the model.
    e.go = model;
    SpCollect::CollectSps(30, &e);
    EXPECT_EQ(Orbs().size(), 2u);
}

TEST_F(SpTest, OrbsStartAboveTheModel) {
    GameObject* model = world.create("model");
    model->set_position({3, 0, 4});
    model->set_local_scale({2, 2, 2});
    ActorModel::Settings s;
    // The height of 1.5 times the scale of 2 puts the start at y = 3.
    s.ActorHeight = 1.5f;
    model->add_component<ActorModel>(s);
    SpCollect::CollectSps(10, model);
    const auto orbs = Orbs();
    ASSERT_EQ(orbs.size(), 1u);
    const Vec3 p = orbs[0]->game_object()->position();
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5) << "TopPosOffset scaled by the model's local scale";
    EXPECT_NEAR(p.z, 4, 1e-5);
    EXPECT_NEAR(orbs[0]->game_object()->local_scale().x, 0.2f, 1e-6);
}

TEST_F(SpTest, OrbsJumpThenFlyToTheCounterAndLand) {
    // Without real SP the shown SP would stay capped at 0 when the orbs land.
    SpCollect::SetCurSp(45);
    const Vec3 start{0, 0, 0};
    SpCollect::CollectSps(45, start);
    auto orbs = Orbs();
    ASSERT_EQ(orbs.size(), 3u);
    // Handles, because the orbs are destroyed before the last checks.
    std::vector<engine::Handle<GameObject>> objs;
    for (SpOrb* o : orbs) objs.emplace_back(o->game_object());

    StepGame(0.5);
    for (const auto& o : objs) EXPECT_GT(o->position().y, start.y + 0.4f) << "the hop is in the air";
    StepGame(0.55);  // the jump is over; they head for the counter
    for (const auto& o : objs) {
        EXPECT_NEAR(o->local_scale().x, 1, 0.05f);
        // The counter is about 9.4 away, so orbs within 2 of the start have barely begun the
        // second leg.
        EXPECT_LE((o->position() - start).length(), 2.0f);
    }
    EXPECT_EQ(SpCollect::CurTextSp(), 0u);
    // About 2.05 s after the start the SP is already counted, although the objects live on until
    // their move ends.
    StepGame(1.0);  // shrunk: landed
    EXPECT_EQ(SpCollect::CurTextSp(), 45u);
    EXPECT_EQ(Shown(), "45");
    EXPECT_TRUE(SpCollect::SpUIShake.active()) << "the counter shakes, and the shake is kept";
    StepGame(0.2);
    for (const auto& o : objs) EXPECT_FALSE(o) << "destroyed when its move is over";
    EXPECT_TRUE(SpCollect::SpUIShake.active());
}

TEST_F(SpTest, ShakeIsMadeOnceAndRestarted) {
    SpCollect::SetCurSp(100);
    SpCollect::CollectSps(10, Vec3{});
    StepGame(2.2);
    // A copy that refers to the same tween, so it shows whether the second landing uses that one
    // again.
    engine::Tween first = SpCollect::SpUIShake;
    ASSERT_TRUE(first.active());
    StepGame(1.0);
    // Finished but still active: the shake has to stay alive to be restarted.
    EXPECT_TRUE(first.is_complete());
    SpCollect::CollectSps(10, Vec3{});
    StepGame(2.02);
    EXPECT_TRUE(first.active());
    EXPECT_TRUE(first.is_playing()) << "restarted, not replaced";
    // Kills what is bound to the counter and returns the number: 1 means that no second shake was
    // made.
    EXPECT_EQ(world.service<engine::Tweens>().kill(hud_->UISpPosition.get()), 1u);
}

class SpTimeScale : public SpTest, public ::testing::WithParamInterface<double> {};

TEST_P(SpTimeScale, OrbsLandBeforeTheirFallbackDestroy) {
    world.clock().set_time_scale(GetParam());
    SpCollect::SetCurSp(131);
    SpCollect::CollectSps(131, Vec3{1, 1, 1});
    ASSERT_EQ(Orbs().size(), 6u);
    StepGame(1.9);
    EXPECT_EQ(Orbs().size(), 6u) << "still flying";
    EXPECT_EQ(SpCollect::CurTextSp(), 0u);
    // At scale 4 a frame is about 0.09 s of game time, so 0.35 s leaves four frames for the
    // landing.
    StepGame(0.35);  // a frame of slack: the second leg starts on the frame after the jump ends
    EXPECT_EQ(SpCollect::CurTextSp(), 131u) << "every orb landed";
    StepGame(0.3);
    // After about 2.55 s the orbs are gone by their own end, ahead of the fallback at about 3 s.
    EXPECT_TRUE(Orbs().empty());
}

INSTANTIATE_TEST_SUITE_P(Scales, SpTimeScale, ::testing::Values(1.0, 2.0, 4.0));

TEST_F(SpTest, FallbackDestroysAStuckOrb) {
    world.clock().set_time_scale(2);
    SpCollect::SetCurSp(10);
    SpCollect::CollectSps(10, Vec3{});
    // With its tweens killed the orb neither moves nor lands, so the fallback alone can remove it.
    world.service<engine::Tweens>().kill_all();
    // The fallback follows game time: at scale 2 the orb is still there after 2.9 s of it and gone
    // by 3.1 s.
    StepGame(2.9);
    EXPECT_EQ(Orbs().size(), 1u);
    StepGame(0.2);
    EXPECT_TRUE(Orbs().empty());
    EXPECT_EQ(SpCollect::CurTextSp(), 0u) << "the board's periodic adjustment catches up";
}

TEST_F(SpTest, StartPointGoesThroughBothCameras) {
    GameObject* cam = world.create("BattleCamera");
    cam->set_position({0, 0, -10});
    cam->add_component<engine::Camera>();
    cam->add_component<SceneCam>();
    GameObject* ui = world.create("UICamera");
    ui->set_position({100, 0, -10});
    ui->add_component<engine::Camera>();
    GameObject* main = world.create("main");
    // Switched off before GameMain is added, because the test needs nothing from it but the
    // UIcamera field.
    main->set_active(false);
    auto* gm = main->add_component<GameMain>();
    gm->UIcamera = ui;

    SpCollect::CollectSps(5, Vec3{1, 2, 0});
    const auto orbs = Orbs();
    ASSERT_EQ(orbs.size(), 1u);
    const Vec3 p = orbs[0]->game_object()->position();
    // Both cameras look the same way from the same distance, 100 apart in x. The point keeps its
    // place on the screen, so (1, 2, 0) becomes (101, 2, 0).
    EXPECT_NEAR(p.x, 101, 1e-3);
    EXPECT_NEAR(p.y, 2, 1e-3);
    EXPECT_NEAR(p.z, 0, 1e-3);
}

}  // namespace
