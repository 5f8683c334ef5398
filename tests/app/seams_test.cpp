// Every seam that a lower layer calls up through is filled by the app's start-up, and one that nobody
// filled is an error in the log when the main object starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PageHooks.h"
#include "app/StartScenes.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "engine/scene.h"
#include "engine/seam.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

class SeamsTest : public AppTest {
protected:
    // Starts as td-client does: the scenes registered, the splash loaded, the main object started.
    void start_app() {
        StartScenes::Register(world, [](engine::GameObject& o) { o.add_component<OfflineBridge>(); });
        world.service<engine::Scenes>().load_scene_async(StartScenes::kSplash);
        for (int i = 0; i < 30 && !(GameMain::inst && Servers::inst); ++i) step();
        ASSERT_NE(Servers::inst, nullptr) << "the main object started";
    }
    void TearDown() override {
        AppTest::TearDown();
        PageHooks::Connect();  // the other tests run with every seam filled
    }
};

TEST_F(SeamsTest, TheAppsStartUpFillsEverySeam) {
    engine::Seams::ClearAll();
    ASSERT_FALSE(engine::Seams::unfilled().empty());
    start_app();
    EXPECT_EQ(engine::Seams::unfilled(), std::vector<std::string>{});
    EXPECT_FALSE(log.contains("seam not filled"));
    // The seams of every layer are among them.
    std::vector<std::string> names;
    for (const engine::SeamBase* seam : engine::Seams::all()) names.emplace_back(seam->name());
    for (const char* name : {"Servers", "channel", "GameMain", "UILogin", "TipsAlert", "UIselectbtns", "Menupage",
                             "scenesManager::Outcome", "UIatking::Pages", "UIheromainpage::Pages", "Notice",
                             "JueseInfromation"}) {
        bool found = false;
        for (const std::string& n : names) found = found || n.find(name) != std::string::npos;
        EXPECT_TRUE(found) << name;
    }
}

TEST_F(SeamsTest, AnUnfilledSeamIsAnErrorAtStartUpAndWhereItIsCalled) {
    PageHooks::Connect();
    scenesManager::outcome.clear();
    UIatking::pages.clear();
    log.clear();
    EXPECT_FALSE(engine::Seams::Check());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "start-up: seam not filled: battle outcome"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "start-up: seam not filled: battle HUD pages"));
    EXPECT_EQ(engine::Seams::unfilled().size(), 2u);

    log.clear();
    EXPECT_EQ(UIatking::pages.get(), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "seam not filled: battle HUD pages"));
}

}  // namespace
}  // namespace app_test
