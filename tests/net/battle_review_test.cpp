// The replay recorder's place in dispatch: created once, kept across loads, offered every frame.
#include <gtest/gtest.h>

#include "core/net/NetSession.h"
#include "engine/world.h"
#include "match/BattleReview.h"
#include "tests/net/net_util.h"

namespace {

using net_test::frame;
using net_test::hex;

TEST(BattleReviewTest, CreateMakesOneRecorderKeptAcrossLoads) {
    engine::World world;
    EXPECT_EQ(BattleReview::inst, nullptr);
    BattleReview::Create();
    BattleReview::Create();
    ASSERT_NE(BattleReview::inst, nullptr);
    EXPECT_FALSE(BattleReview::inst->bplaying);
    engine::GameObject* object = world.find("BattleReview");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->get_component<BattleReview>(), BattleReview::inst);
    EXPECT_EQ(world.root_count(), 1u);

    world.destroy_scene_objects();
    world.step(0);
    EXPECT_NE(BattleReview::inst, nullptr);

    world.destroy(object);
    world.step(0);
    EXPECT_EQ(BattleReview::inst, nullptr);
}

TEST(BattleReviewTest, WithoutAWorldNothingIsCreated) {
    ASSERT_EQ(engine::World::current(), nullptr);
    BattleReview::Create();
    EXPECT_EQ(BattleReview::inst, nullptr);
}

// With a recorder in place the handlers still get their whole body, from its first byte.
TEST(BattleReviewTest, HandlersSeeTheBodyAfterTheRecorder) {
    engine::World world;
    BattleReview::Create();
    auto* ns = world.create("net")->add_component<NetSession>();
    NetSession::mMsgL.clear();
    uint32_t value = 0;
    NetSession::mMsgL[33] = [&](NetSession*, ByteStream& body, uint32_t) { value = body.unpack(); };
    const auto bytes = frame(33, hex("AC 02"));
    ns->Feed(bytes.data(), bytes.size());
    ns->DispatchMsg();
    EXPECT_EQ(value, 300u);
    NetSession::mMsgL.clear();
}

}  // namespace
