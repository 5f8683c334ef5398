// The app's start: the splash scene, the main scene built once with its main object, what survives the
// later scene loads.
#include <gtest/gtest.h>

#include <string>

#include "app/StartScenes.h"
#include "app/splash.h"
#include "engine/scene.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

size_t roots_named(const engine::World& w, std::string_view name) {
    size_t n = 0;
    for (size_t i = 0; i < w.root_count(); ++i)
        if (w.root(i)->name() == name) ++n;
    return n;
}

TEST_F(AppTest, SplashThenTheMainSceneOnceWithItsMainObject) {
    StartScenes::Register(world, [](engine::GameObject& o) { o.add_component<OfflineBridge>(); });
    auto& scenes = world.service<engine::Scenes>();
    scenes.load_scene_async(StartScenes::kSplash);

    bool port_seen = false;
    for (int i = 0; i < 30; ++i) {
        step();
        // The splash names the port before anything asks the bridge.
        if (Servers::LogicServerPort == splash::kLogicServerPort && !Servers::inst) port_seen = true;
        ASSERT_LE(roots_named(world, "GameMain"), 1u) << "frame " << i;
    }
    EXPECT_TRUE(port_seen);
    EXPECT_EQ(scenes.active_scene(), "lanuch");
    EXPECT_TRUE(log.contains("login uid : 1234"));
    EXPECT_EQ(roots_named(world, "GameMain"), 1u);
    EXPECT_EQ(roots_named(world, "splash"), 0u);
    EXPECT_EQ(roots_named(world, "channel"), 1u);
    ASSERT_NE(GameMain::inst, nullptr);
    ASSERT_NE(Servers::inst, nullptr);
    EXPECT_EQ(Servers::inst->game_object(), GameMain::inst->game_object());
    EXPECT_EQ(GameMain::inst->Login_bg, world.find("GameMain/Login_bg"));
    EXPECT_EQ(GameMain::inst->mAllExpLvlIcon.size(), size_t(StartScenes::kLevelIcons));
    EXPECT_EQ(GameMain::inst->GetLvlIconByExp(0), GameMain::inst->mAllExpLvlIcon[0]);
    EXPECT_TRUE(log.contains("connect servers"));  // waiting for a host

    // The battle maps and "empty" replace the scene around the main object.
    GameMain* main = GameMain::inst;
    Servers* manager = Servers::inst;
    const auto load = scenes.load_scene_async(StartScenes::kEmpty);
    for (int i = 0; i < 5 && !load->is_done(); ++i) step();
    ASSERT_TRUE(load->is_done());
    EXPECT_FALSE(load->failed());
    EXPECT_EQ(GameMain::inst, main);
    EXPECT_EQ(Servers::inst, manager);
    EXPECT_NE(channel::inst, nullptr);
    for (const char* name : {"GameMain", "channel", "dbconfig", "CommonEff"}) EXPECT_EQ(roots_named(world, name), 1u) << name;
    EXPECT_TRUE(world.find("GameMain/UIfightmainpage/tbox4/point"));
}

TEST_F(AppTest, SplashLeavesTheMainSceneToALoadAlreadyUnderWay) {
    StartScenes::Register(world, [](engine::GameObject& o) { o.add_component<OfflineBridge>(); });
    auto& scenes = world.service<engine::Scenes>();
    scenes.load_scene_async(StartScenes::kMain);
    world.create("splash")->add_component<splash>();
    step();
    EXPECT_EQ(Servers::LogicServerPort, splash::kLogicServerPort);
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(scenes.active_scene(), "lanuch");
    EXPECT_EQ(roots_named(world, "GameMain"), 1u);
    EXPECT_FALSE(scenes.loading());
}

}  // namespace
}  // namespace app_test
