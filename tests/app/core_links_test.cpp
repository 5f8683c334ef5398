// The seams through which the bridge, the server manager and the texts reach the main object, the login
// and the bridge above them: unfilled, the start-up says so and every ask answers nothing with an error;
// filled, the asks go through.
#include <gtest/gtest.h>

#include <functional>

#include "core/app/CoreLinks.h"
#include "core/app/GameMain.h"
#include "core/app/MainLink.h"
#include "core/platform/channel.h"
#include "core/text/LocalLanguage.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

// Starts each test with both seams empty and fills them again afterwards. The seams are static and
// outlive the test's world, so whatever runs next in the same process finds them connected.
class CoreLinksTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        MainLink::seam.clear();
        LocalLanguage::sdk.clear();
    }
    void TearDown() override {
        CoreLinks::Connect();
        // A language choice in a test stays in this static, so it goes back to 0 before the next
        // test.
        LocalLanguage::mLocalLanguageType = 0;
        AppTest::TearDown();
    }
};

TEST_F(CoreLinksTest, StartUpReportsTheUnfilledSeams) {
    world.create("main")->add_component<GameMain>();
    step();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "start-up: seam not filled: main object and login (MainLink)"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "start-up: seam not filled: texts' platform SDK"));

    CoreLinks::Connect();
    EXPECT_TRUE(MainLink::seam.filled());
    EXPECT_TRUE(LocalLanguage::sdk.filled());
}

TEST_F(CoreLinksTest, EveryAskOfAnUnfilledSeamAnswersNothingWithAnError) {
    channel* bridge = world.create("channel")->add_component<channel>();
    GameMain* main = world.create("main")->add_component<GameMain>();
    // A marker: it must still read "before" once the unanswered asks are done.
    main->mStat_tip = "before";
    struct Case {
        const char* what;
        std::function<void()> ask;
        const char* error;
    };
    const Case cases[] = {
        {"the bridge's ad report", [&] { bridge->ShowAdDefault(); }, "seam not filled: main object and login"},
        {"the role report", [&] { EXPECT_EQ(bridge->getinfo().roleid, 0u); }, "seam not filled: main object and login"},
        {"a language choice", [] { LocalLanguage::ModifyStaticText(1); }, "seam not filled: texts' platform SDK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first two cases expect the same text, so without this clearing the first one's error
        // would satisfy the second one's check.
        log.clear();
        c.ask();
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.error));
    }
    EXPECT_EQ(main->mStat_tip, "before");
    // The refused choice of language 1 left no trace: the bridge still answers 0.
    EXPECT_EQ(bridge->Locallanguage(), 0);

    CoreLinks::Connect();
    // The loop above left "seam not filled" errors in the log, and they would fail the last check.
    log.clear();
    LocalLanguage::ModifyStaticText(1);
    EXPECT_EQ(bridge->Locallanguage(), LocalLanguage::SdkIndex(1));
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "seam not filled"));
}

}  // namespace
}  // namespace app_test
