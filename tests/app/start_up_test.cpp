// The app's start: the splash scene, the main scene built once with its main object, what survives the
// later scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "app/Login_bg.h"
#include "app/StartScenes.h"
#include "app/splash.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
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

// In a window the pages wait until the login screen has been drawn: the scene's first picture is the
// whole login screen, and the pages, built before the next frame, start as they would have.
TEST_F(AppTest, TheMainSceneShowsTheLoginScreenBeforeItsPagesAreBuilt) {
    std::function<void()> pages;
    StartScenes::Register(
        world, [](engine::GameObject& o) { o.add_component<OfflineBridge>(); },
        [&pages](std::function<void()> build) { pages = std::move(build); });
    auto& scenes = world.service<engine::Scenes>();
    scenes.load_scene_async(StartScenes::kSplash);
    for (int i = 0; i < 30 && scenes.active_scene() != StartScenes::kMain; ++i) step();
    ASSERT_EQ(scenes.active_scene(), StartScenes::kMain);

    // The login screen, whole, before any page has started.
    ASSERT_NE(Login_bg::inst, nullptr);
    engine::GameObject* bg = Login_bg::inst->game_object();
    EXPECT_EQ(bg, world.find("GameMain/Login_bg"));
    EXPECT_EQ(bg->child(0)->name(), "picture");  // the scene's own first child stays first
    EXPECT_NE(bg->get_component<engine::ui::Canvas>(), nullptr);
    for (const engine::Component* part : {static_cast<const engine::Component*>(Login_bg::inst->mTiptext),
                                          static_cast<const engine::Component*>(Login_bg::inst->shownotice),
                                          static_cast<const engine::Component*>(Login_bg::inst->btn_gg)})
        EXPECT_NE(part, nullptr);
    EXPECT_NE(Login_bg::inst->Tip, nullptr);
    EXPECT_EQ(world.find("GameMain/UIfightmainpage"), nullptr);
    EXPECT_EQ(GameMain::inst, nullptr);

    ASSERT_TRUE(pages);
    pages();
    ASSERT_NE(GameMain::inst, nullptr);
    EXPECT_EQ(GameMain::inst->Login_bg, bg);
    EXPECT_NE(world.find("GameMain/UIfightmainpage/tbox4/point"), nullptr);
    step(10);
    EXPECT_TRUE(log.contains("login uid : 1234"));
    EXPECT_EQ(roots_named(world, "GameMain"), 1u);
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
