// The reward fly-to-counter animation: sprite counts and timing per kind, the spiral's landing and the
// counter's shake, and a new flight ending the one before.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/ui_fixture.h"
#include "ui/common/FlyCoinKey.h"
#include "ui/common/UIselectbtns.h"

namespace {

// Plays reward flights in a test world and checks the sprites, sounds and counter shake they
// cause. The fixture places the coin and key targets apart from each other and from the button
// where a burst starts. Flights begin through the static OpenFly, and the tests then move time
// with step or run. A sprite's handle leaves AllObjs when it lands, while its record in mGroups
// stays until a clean, so the first tells what is still flying and the second what was made.
class FlyCoinKeyTest : public ui_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        bar = world.create("UIselectbtns")->add_component<UIselectbtns>();
        fly = world.create("FlyCoinKey")->add_component<FlyCoinKey>();
        fly->mPoints[FlyCoinKey::kCoin]->set_position({500, 1800, 0});
        fly->mPoints[FlyCoinKey::kKey]->set_position({800, 1800, 0});
        start = world.create("button");
        start->set_position({540, 400, 0});
        step();
    }

    // Sprites made so far: in flight now plus landed.
    size_t InFlight() const { return fly->AllObjs.size(); }

    UIselectbtns* bar = nullptr;
    FlyCoinKey* fly = nullptr;
    engine::GameObject* start = nullptr;
};

TEST_F(FlyCoinKeyTest, SpriteCountsByKind) {
    struct Case {
        int kind, num;
        size_t sprites;  // whose burst ended, landed or not
    };
    // Kind 1 asked for 40 sprites makes 15, so a burst is capped. Kind 3 with 5 makes 10, five
    // coins and five diamonds. A zero or negative number and the unknown kind 9 make none.
    for (const Case& c : {Case{1, 0, 0}, Case{1, -3, 0}, Case{1, 40, 15}, Case{2, 5, 5}, Case{3, 5, 10}, Case{6, 5, 10},
                          Case{9, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " num " << c.num);
        // The list of sounds grows across the cases, so each case compares with its own starting
        // size.
        const size_t sounds = one_shots().size();
        FlyCoinKey::OpenFly(c.kind, start, c.num);
        EXPECT_EQ(one_shots().size(), sounds + 1) << "the reward sound plays for every kind";
        run(3);  // every burst has ended
        size_t total = 0;
        // The records are summed rather than AllObjs, because early sprites may have landed within
        // the 3 s.
        for (const auto& g : fly->mGroups) total += g.size();
        EXPECT_EQ(total, c.sprites);
        // Landed records would otherwise still be there when the next case is counted.
        FlyCoinKey::CleanAll();
    }
}

TEST_F(FlyCoinKeyTest, CoinsThenDiamondsLeaveOnTheirTimes) {
    FlyCoinKey::OpenFly(3, start, 5);
    // Coins at 0.0 .. 0.4 s, diamonds at 0.6 .. 1.0 s.
    run(0.5);
    EXPECT_EQ(InFlight(), 5u);
    run(0.3);
    // By 0.8 s the diamonds of 0.6 and 0.7 have left and the one of 0.8 may have, so 7 or 8 are
    // expected; the lower bound leaves room for one late frame.
    EXPECT_GE(InFlight(), 6u);
    EXPECT_LE(InFlight(), 8u);
}

TEST_F(FlyCoinKeyTest, SpritesSpiralIntoTheCounterAndShakeIt) {
    FlyCoinKey::OpenFly(1, start, 3);
    bool shook = false;
    // 80 steps of 0.05 s make 4 s, enough for three sprites to leave, circle and land.
    for (int i = 0; i < 80; ++i) {
        step(0.05);
        // Latched on every frame, since the clip may be over again by the end of the loop.
        shook = shook || bar->GodShake->is_playing(UIselectbtns::kShakeClip);
        for (const auto& c : fly->mGroups[FlyCoinKey::kCoin])
            if (const engine::GameObject* s = c.coinModel.get()) {
                const engine::Vec3 p = s->position();
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "frame " << i;
            }
    }
    EXPECT_TRUE(shook);
    EXPECT_TRUE(fly->AllObjs.empty()) << "every sprite landed";
    EXPECT_EQ(fly->mGroups[FlyCoinKey::kCoin].size(), 3u) << "landed records stay until the next clean";
}

TEST_F(FlyCoinKeyTest, ASpriteOnItsTargetLandsAtOnceWithoutNaN) {
    // The burst ends where the target is: no direction to normalise.
    FlyCoinKey::Coin coin;
    engine::GameObject* sprite = world.create("sprite", fly->game_object());
    sprite->set_position(fly->mPoints[FlyCoinKey::kCoin]->position());
    coin.coinModel = sprite;
    coin.distanceFormTarget = 0;
    fly->AllObjs.emplace_back(sprite);
    // The record is pushed only once it is filled in, because the vector stores a copy.
    fly->mGroups[FlyCoinKey::kCoin].push_back(coin);
    fly->Spiral(0.02f);
    EXPECT_TRUE(fly->AllObjs.empty());
    EXPECT_TRUE(bar->GodShake->is_playing(UIselectbtns::kShakeClip));

    // A sprite still on its circle but at the target's centre stays finite.
    FlyCoinKey::Coin still;
    engine::GameObject* s2 = world.create("sprite2", fly->game_object());
    s2->set_position(fly->mPoints[FlyCoinKey::kKey]->position());
    still.coinModel = s2;
    // With a radius of 5 left the sprite is not due to land, so this takes the circling path with
    // a zero-length direction.
    still.distanceFormTarget = 5;
    fly->mGroups[FlyCoinKey::kKey].push_back(still);
    fly->Spiral(0.02f);
    EXPECT_TRUE(std::isfinite(s2->position().x));
}

TEST_F(FlyCoinKeyTest, ASecondFlightEndsTheFirstAndAHiddenAnimatorOnlyPlaysTheSound) {
    FlyCoinKey::OpenFly(1, start, 10);
    run(0.3);
    // A copy of the handles, because the next OpenFly changes AllObjs itself.
    const auto first = fly->AllObjs;
    // With no sprites in flight the loop below would pass without checking anything.
    ASSERT_FALSE(first.empty());
    FlyCoinKey::OpenFly(2, start, 2);
    step();
    for (const auto& h : first) EXPECT_EQ(h.get(), nullptr) << "the first flight's sprites are gone";
    // Sprites removed by a new flight do not count as landed, so the counter stays still.
    EXPECT_FALSE(bar->GodShake->is_playing(UIselectbtns::kShakeClip));

    fly->game_object()->set_active(false);
    const size_t sounds = one_shots().size();
    FlyCoinKey::OpenFly(1, start, 5);
    EXPECT_EQ(one_shots().size(), sounds + 1);
    // The two sprites of the kind 2 flight must be gone as well, not just the new five never made.
    EXPECT_TRUE(fly->AllObjs.empty());
}

}  // namespace
