// The login screen: its picture per channel, the network warning, the quit tip's countdown, the notice
// buttons and the update prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "app/Login_bg.h"
#include "app/OpenAppstoreTip.h"
#include "app/showNotice.h"
#include "core/platform/channel.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/ui/driver.h"
#include "engine/world.h"
#include "progression/DjrewardsTip.h"
#include "social/Notice.h"

namespace {

// Drives the login screen and the pages around it in a bare world, with no server and no SDK:
// make_screen builds the screen, frames are stepped by hand and the page state is read back. The
// channel number is static, so it is set before a screen is built and returned to 1 after each
// test. Tests that build several screens in one world destroy the scene objects and step once with
// zero time in between, so that the next screen starts without the objects of the previous one.
class Bridge : public channel {
public:
    int notices = 0;
    void init() override { mbInitCmpt = true; }
    void gonggao() override { ++notices; }
};

class LoginScreenTest : public testing::Test {
protected:
    void SetUp() override { channel::channelId = 1; }
    void TearDown() override {
        world.destroy_scene_objects();
        world.step(0);
        channel::channelId = 1;
    }

    // The bridge with a config bgId, the grey material's holder, and the login screen with two pictures.
    Login_bg* make_screen(int bgId, uint32_t channel_id) {
        // Set before the components exist, because the screen's picture depends on the channel as
        // well as on bgId.
        channel::channelId = channel_id;
        bridge = world.create("channel")->add_component<Bridge>();
        bridge->cur_config.bgId = bgId;
        // Hidden, as the lobby keeps the road's row popup until a row is tapped.
        world.create("DjrewardsTip")->add_component<DjrewardsTip>()->game_object()->set_active(false);
        // The sprite list is still empty when the component is added and is filled just below, so
        // the picture can only be chosen once step() runs. A step placed before the loop would let
        // the screen choose from no pictures.
        Login_bg* bg = world.create("Login_bg")->add_component<Login_bg>();
        world.create("picture", bg->game_object());
        for (const char* name : {"bg1", "bg2"})
            bg->spr.push_back(std::make_shared<engine::Sprite>(engine::Sprite{name, name, {1080, 1920}, {}}));
        step();
        return bg;
    }

    // One frame is 1/45 second, so 45 frames make one second of game time.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(1.0 / 45);
    }

    // Declared before the world and therefore destroyed after it, so the capture is still there
    // for whatever the world logs while it is torn down.
    engine::LogCapture log;
    engine::World world;
    // The bridge of the latest make_screen call. It goes away with the scene objects, so it must
    // not be used between destroying them and building the next screen.
    Bridge* bridge = nullptr;
};

// bgId counts from 1 into the sprite list: 1 gives bg1 and 2 gives bg2. With two sprites, 0 and 3
// are out of range and leave the image without a sprite. Channel 2 ignores bgId, so even 1 and 2
// set nothing there.
TEST_F(LoginScreenTest, PictureOfTheChannel) {
    struct Case {
        int bgId;
        uint32_t channel_id;
        std::optional<std::string> picture;  // nothing: the scene's own
    } cases[] = {{1, 1, "bg1"}, {2, 1, "bg2"}, {0, 1, {}}, {3, 1, {}}, {1, 2, {}}, {2, 2, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bgId " << c.bgId << " channel " << c.channel_id);
        Login_bg* bg = make_screen(c.bgId, c.channel_id);
        ASSERT_NE(bg->img, nullptr);
        if (c.picture) {
            ASSERT_TRUE(bg->img->sprite());
            EXPECT_EQ(bg->img->sprite()->name, *c.picture);
        } else {
            EXPECT_FALSE(bg->img->sprite());
        }
        world.destroy_scene_objects();
        world.step(0);
    }
}

TEST_F(LoginScreenTest, NetworkWarningOnlyWithoutNetwork) {
    Login_bg* online = make_screen(0, 1);
    const std::string scene_text = online->mTiptext->text();
    EXPECT_NE(scene_text, "当前网络不可用，请检查网络设置");
    world.destroy_scene_objects();
    world.step(0);

    // The first screen is gone by now; the new one meets the changed reachability during its first
    // frame.
    world.service<engine::Platform>().set_internet_reachable(false);
    Login_bg* offline = make_screen(0, 1);
    EXPECT_EQ(offline->mTiptext->text(), "当前网络不可用，请检查网络设置");
}

TEST_F(LoginScreenTest, QuitTipCountsDownAndQuits) {
    Login_bg* bg = make_screen(0, 1);
    EXPECT_FALSE(bg->tip_open());
    bg->OpenLoginbgTip();
    ASSERT_TRUE(bg->tip_open());
    auto* button_image = bg->Tip_btn->game_object()->get_component<engine::ui::Image>();
    // The button wears the grey material while the countdown runs and loses it at the end. The
    // material is reached through DjrewardsTip::inst, which is why make_screen creates that popup.
    EXPECT_EQ(button_image->material(), DjrewardsTip::inst->mBlackWhite);
    EXPECT_EQ(bg->mNumText->text(), "3");

    // One number per second of game time: 3, 2, 1, 0, then it goes.
    const char* expected[] = {"3", "2", "1", "0"};
    // Each pass steps 22 + 23 = 45 frames, one second, and reads the number part way through. The
    // readings fall on frames 22, 67, 112 and 157, well inside the spans in which 3, 2, 1 and 0
    // are shown.
    for (int second = 0; second < 4; ++second) {
        step(22);  // just short of the next whole second
        EXPECT_EQ(bg->mNumText->text(), expected[second]) << second;
        step(23);
    }
    // The loop has used up 180 frames, exactly four seconds; a few more let the end of the
    // countdown hide the number and restore the button's material.
    step(3);
    EXPECT_FALSE(bg->mNumText->game_object()->active_self());
    EXPECT_NE(button_image->material(), DjrewardsTip::inst->mBlackWhite);

    // Opening it again starts the countdown over; at time scale 0 it stands, but the button quits.
    bg->OpenLoginbgTip();
    // The 200 frames that follow are more than four seconds of steps, enough for a whole
    // countdown. The number staying at 3 shows that it follows the scaled clock, while the tap
    // still works with that clock standing.
    world.clock().set_time_scale(0);
    step(200);
    EXPECT_EQ(bg->mNumText->text(), "3");
    EXPECT_TRUE(bg->mNumText->game_object()->active_self());
    engine::ui::Driver ui(world);
    ASSERT_TRUE(ui.tap(bg->Tip_btn->game_object()));
    step();
    EXPECT_TRUE(world.service<engine::Platform>().quit_requested());
    world.clock().set_time_scale(1);
}

// Hiding the screen already closes the tip, and showing the screen again does not bring it back;
// only another OpenLoginbgTip call opens it.
TEST_F(LoginScreenTest, ShowingTheScreenAgainHidesTheTip) {
    Login_bg* bg = make_screen(0, 1);
    bg->OpenLoginbgTip();
    bg->game_object()->set_active(false);
    EXPECT_FALSE(bg->tip_open());
    bg->game_object()->set_active(true);
    EXPECT_FALSE(bg->tip_open());
}

TEST_F(LoginScreenTest, NoticeButtons) {
    Login_bg* bg = make_screen(0, 1);
    Notice* notice = world.create("Notice")->add_component<Notice>();
    // Both notice pages start hidden, so finding one active later proves that something opened it.
    notice->game_object()->set_active(false);
    showNotice* second = world.create("showNotice")->add_component<showNotice>();
    second->game_object()->set_active(false);
    step();
    EXPECT_FALSE(bg->btn_gg->game_object()->active_self());  // until a notice arrives

    notice->Login_faild("公告", "内容|重点");
    EXPECT_TRUE(bg->btn_gg->game_object()->active_self());
    // The arriving notice may have opened the page itself, so it is hidden again to make the tap
    // the only possible cause of the next check.
    notice->game_object()->set_active(false);
    engine::ui::Driver ui(world);
    ASSERT_TRUE(ui.tap(bg->btn_gg->game_object()));
    step();
    EXPECT_TRUE(notice->game_object()->active_self());
    notice->game_object()->set_active(false);

    ASSERT_TRUE(ui.tap(bg->shownotice->game_object()));
    step(2);
    EXPECT_TRUE(second->game_object()->active_self());
    // Opening the second notice page is expected to leave a log line that reads exactly "1", so
    // the whole text is compared instead of searched for a digit.
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [](const auto& l) { return l.text == "1"; }));
    ASSERT_TRUE(ui.tap(second->mBtn_close->game_object()));
    step();
    EXPECT_FALSE(second->game_object()->active_self());
}

// A notice needs both a title and a content, otherwise nothing is filled in. The enable flag
// decides only whether the page is shown: with 0 the fields are filled but the page stays hidden.
// The content is split at the bars into body and special text, and further parts are dropped, so
// "|重点|多余" gives an empty body and 重点.
TEST_F(LoginScreenTest, NoticeOfTheLoginAnswer) {
    make_screen(0, 1);
    Notice* notice = world.create("Notice")->add_component<Notice>();
    notice->game_object()->set_active(false);
    struct Case {
        std::string title, content;
        uint32_t enable;
        bool filled, shown;
        std::string body, special;
    } cases[] = {
        {"", "内容", 1, false, false, "", ""},
        {"标题", "", 1, false, false, "", ""},
        {"标题", "内容", 0, true, false, "内容", ""},
        {"标题", "内容|重点", 1, true, true, "内容", "重点"},
        {"标题", "|重点|多余", 1, true, true, "", "重点"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + "/" + c.content);
        // One notice page serves all the cases, so a title or visibility left by the case before
        // would be taken for the result of this one.
        notice->mTitle.clear();
        notice->game_object()->set_active(false);
        Protocal::login::res res;
        res.title = c.title;
        res.content = c.content;
        res.enable_gonggao = c.enable;
        notice->mLogin(res);
        EXPECT_EQ(notice->mTitle, c.filled ? c.title : "");
        EXPECT_EQ(notice->game_object()->active_self(), c.shown);
        if (c.filled) {
            EXPECT_EQ(notice->mContent, c.body);
            EXPECT_EQ(notice->mSpecial, c.special);
        }
    }
}

// On channel 2 the update button opens the store address and the other button asks the bridge for
// the notice; on channel 1 both taps are accepted but do neither.
TEST_F(LoginScreenTest, UpdatePromptButtonsAct) {
    for (uint32_t channel_id : {1u, 2u}) {
        SCOPED_TRACE(channel_id);
        make_screen(0, channel_id);
        OpenAppstoreTip* prompt = world.create("OpenAppstoreTip")->add_component<OpenAppstoreTip>();
        step();
        engine::ui::Driver ui(world);
        ASSERT_TRUE(ui.tap(prompt->mUpdate_appstore_btn->game_object()));
        step();
        ASSERT_TRUE(ui.tap(prompt->mCannotUpdate_btn->game_object()));
        step();
        auto& urls = world.service<engine::Platform>().opened_urls();
        // The list belongs to the world's platform service and is not cleared between the passes,
        // so channel 1, which expects it empty, has to run before channel 2.
        EXPECT_EQ(urls.size(), channel_id == 2 ? 1u : 0u);
        if (channel_id == 2) {
            EXPECT_EQ(urls[0], bridge->get_appStore_url());
        }
        // make_screen adds a new bridge in each pass, so this count starts from zero, unlike the
        // list of addresses.
        EXPECT_EQ(bridge->notices, channel_id == 2 ? 1 : 0);
        EXPECT_TRUE(prompt->game_object()->active_self());  // it has no close of its own
        world.destroy_scene_objects();
        world.step(0);
    }
}

}  // namespace
