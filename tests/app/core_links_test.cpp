// The links through which the bridge, the server manager and the texts reach the main object, the login
// and the bridge above them: unconnected, the start-up says so and every ask answers nothing with one
// error; connected, the asks go through.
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

class CoreLinksTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        MainLink::Fill(nullptr);
        LocalLanguage::FillSdk(nullptr);
    }
    void TearDown() override {
        CoreLinks::Connect();
        LocalLanguage::mLocalLanguageType = 0;
        AppTest::TearDown();
    }
};

TEST_F(CoreLinksTest, StartUpReportsTheUnconnectedLinks) {
    EXPECT_FALSE(CoreLinks::Connected());
    world.create("main")->add_component<GameMain>();
    step();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "the links of the core's lower parts are not connected"));

    CoreLinks::Connect();
    EXPECT_TRUE(CoreLinks::Connected());
}

TEST_F(CoreLinksTest, EveryAskOfAnUnconnectedLinkAnswersNothingWithOneError) {
    channel* bridge = world.create("channel")->add_component<channel>();
    GameMain* main = world.create("main")->add_component<GameMain>();
    main->mStat_tip = "before";
    struct Case {
        const char* what;
        std::function<void()> ask;
        const char* error;
    };
    const Case cases[] = {
        {"the bridge's ad report", [&] { bridge->ShowAdDefault(); }, "ad report: the link to the main object"},
        {"the role report", [&] { EXPECT_EQ(bridge->getinfo().roleid, 0u); }, "role report: the link"},
        {"a language choice", [] { LocalLanguage::ModifyStaticText(1); }, "language choice: the texts' link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainLink::Fill(nullptr);
        LocalLanguage::FillSdk(nullptr);
        log.clear();
        c.ask();
        c.ask();  // asked again: no second error
        EXPECT_EQ(log.count(c.error), 1u);
    }
    EXPECT_EQ(main->mStat_tip, "before");
    EXPECT_EQ(bridge->Locallanguage(), 0);

    CoreLinks::Connect();
    log.clear();
    LocalLanguage::ModifyStaticText(1);
    EXPECT_EQ(bridge->Locallanguage(), LocalLanguage::SdkIndex(1));
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "not connected"));
}

}  // namespace
}  // namespace app_test
