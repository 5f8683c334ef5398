// The Android bridge over the headless stand-in activity: SDK calls by name, callbacks by name, the
// comma-joined role and payment strings, and the start-up through the SDK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/GameMain.h"
#include "core/platform/AdMgr.h"
#include "core/platform/HeadlessActivity.h"
#include "core/platform/SdkFields.h"
#include "engine/scene.h"
#include "tests/platform/platform_fixture.h"
#include "ui/common/TipsAlert.h"

namespace {

using platform_test::BridgeTest;

// A role with fixed values in which the name alone varies, so the joined string is known in
// advance: "a" gives 7,a,3,1,1,0,100,0.
channel::roleinfo role(std::string name) {
    channel::roleinfo r;
    r.roleid = 7;
    r.rolename = std::move(name);
    r.rolelevel = 3;
    r.serverid = "1";
    r.servername = "1";
    r.viplevel = 0;
    r.coin = 100;
    r.power = 0;
    return r;
}

// A field is known by its position alone. Later tests rely on this order: index 1 is the name, 2
// the level, 6 the coins and 7 the power.
TEST(SdkFields, RoleStringJoinsTheEightFields) {
    EXPECT_EQ(sdk::role_string(role("a")), "7,a,3,1,1,0,100,0");
}

// The percent sign has to be escaped along with the comma. If it were not, a name typed as "%2C"
// would come back as a comma; as "%252C" it returns unchanged. Each value is also sent between two
// neighbours and split again, which shows that they keep their places.
TEST(SdkFields, AFieldHoldingTheSeparatorDoesNotShiftTheOthers) {
    const struct {
        std::string field;
        std::string escaped;
    } cases[] = {
        {"plain", "plain"}, {"a,b", "a%2Cb"},   {",", "%2C"},         {"", ""},
        {"100%", "100%25"}, {"%2C", "%252C"},   {"a%25b", "a%2525b"}, {",,%,", "%2C%2C%25%2C"},
        {"名字,二", "名字%2C二"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(sdk::escape_field(c.field), c.escaped);
        const std::vector<std::string> fields{"x", c.field, "y"};
        EXPECT_EQ(sdk::split_fields(sdk::join_fields(fields)), fields);
    }

    // Unescaped, the comma in this name would make nine parts and push the level from index 2 to
    // 3.
    const auto fields = sdk::split_fields(sdk::role_string(role("Tom, the 2nd")));
    ASSERT_EQ(fields.size(), sdk::kRoleFields);
    EXPECT_EQ(fields[1], "Tom, the 2nd");
    EXPECT_EQ(fields[2], "3");
    EXPECT_EQ(fields[7], "0");
}

// Two escapes are known, %2C in either letter case and %25; anything else is kept literally, even
// a valid-looking %41. The text is decoded in one pass, so "%25%" becomes "%%" and the result is
// not decoded again.
TEST(SdkFields, UnknownEscapesStayAsTheyAre) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"50%x", "50%x"}, {"%", "%"}, {"a%2", "a%2"}, {"%2c", ","}, {"%41", "%41"}, {"%25%", "%%"}};
    for (const auto& c : cases) EXPECT_EQ(sdk::unescape_field(c.in), c.out) << c.in;
}

// Adds the headless activity to the bridge fixture. It records the calls made to the SDK in
// `calls` and answers them in a later step, so a test can look at the state between request and
// answer.
class AdMgrTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        activity = HeadlessActivity::Install(world);
    }

    // The bridge after its start-up went through the headless SDK.
    AdMgr* started_bridge() {
        // The loop is bounded, so a start-up that hangs fails the check below instead of running
        // forever. That check is an EXPECT because a fatal ASSERT cannot be used in a function
        // that returns a value.
        auto* bridge = make_bridge<AdMgr>();
        for (int i = 0; i < 20 && line_index("login uid : " + activity->user_id) < 0; ++i) step();
        EXPECT_GE(line_index("login uid : " + activity->user_id), 0);
        return bridge;
    }

    std::vector<std::string> methods() const {
        std::vector<std::string> m;
        for (const auto& c : activity->calls) m.push_back(c.method);
        return m;
    }

    // A plain pointer into the world. It must not be used once the activity's object is destroyed,
    // as the test without an activity does.
    HeadlessActivity* activity = nullptr;
};

TEST_F(AdMgrTest, StartUpGoesThroughTheSdkWithTheStatusLineInOrder) {
    // The SDK's answers are set before the bridge exists, so the start-up already finds them. The
    // config string reads as bgId 1, openQQtext 1, host cfg.example, adBtn 0 and gift_code 1.
    activity->user_id = "555";
    activity->host = "logic.example";
    activity->config_string = "1|1|cfg.example|0|1";
    // The scene has to be registered under this exact spelling, since that is the name the bridge
    // loads. The check inside runs while the scene is being built, the one moment that shows the
    // SDK has not been called yet.
    world.service<engine::Scenes>().register_scene("lanuch", [&](engine::World& w) {
        EXPECT_TRUE(activity->calls.empty()) << "the SDK started before the main scene loaded";
        w.create("main")->add_component<GameMain>();
    });
    auto* bridge = make_bridge<AdMgr>();

    std::vector<std::string> shown{""};
    // GameMain::inst is null until the scene is loaded; that counts as an empty status line.
    auto shown_now = [] { return GameMain::inst ? GameMain::inst->mStat_tip : std::string(); };
    for (int i = 0; i < 20 && line_index("login uid : 555") < 0; ++i) {
        step();
        // Only changes are recorded, so the list does not depend on how many frames each stage
        // lasts. A text replaced within the same step would not show up.
        if (shown.back() != shown_now()) shown.push_back(shown_now());
    }
    EXPECT_NE(GameMain::inst, nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"", "init... ...", "login... ...", "login_cmpt... ...", ""}));
    EXPECT_EQ(methods(), (std::vector<std::string>{"SDKServiceInit", "login"}));
    EXPECT_EQ(bridge->uid(), "555");
    EXPECT_TRUE(bridge->mbInitCmpt);
    EXPECT_EQ(bridge->host, "logic.example");
    EXPECT_EQ(bridge->getServerHost(), "logic.example");
    EXPECT_EQ(bridge->cur_config.serversHost, "cfg.example");
    EXPECT_EQ(bridge->cur_config.gift_code, 1);
    EXPECT_EQ(channel::token, "headless-token");
    EXPECT_FALSE(log.contains("headless-token"));  // the token's value is never logged

    // line_index is negative for a missing line. Checking the first index against 0 and then each
    // one against the next proves both that all four lines exist and that they come in this order.
    const int out = line_index("while_out_uid== ");
    const int in = line_index("while_in_uid== ");
    const int cmpt = line_index("while_cmpt");
    const int done = line_index("login uid : 555");
    EXPECT_GE(out, 0);
    EXPECT_LT(out, in);
    EXPECT_LT(in, cmpt);
    EXPECT_LT(cmpt, done);
}

TEST_F(AdMgrTest, RewardedAdIsGrantedOnceThenTheBoxCloses) {
    connect_logic_session();
    auto* bridge = started_bridge();
    // With adBtn at 0 the bridge goes through the SDK; the channel tests show a case where 1
    // grants the reward without an ad.
    bridge->cur_config.adBtn = 0;
    wire->sent.clear();
    int rewards = 0;
    // Starts at a value the test does not expect, so the 0 checked below must come from the
    // callback. It shows that the reward runs before message 189 is sent.
    size_t sent_at_reward = 99;
    bridge->ShowAd(
        [&] {
            ++rewards;
            sent_at_reward = wire->sent.size();
        },
        "task", "x2");
    EXPECT_EQ(methods().back(), "PlayerTP");
    EXPECT_EQ(TipsAlert::shown(), "广告加载中");
    EXPECT_EQ(rewards, 0);  // the SDK answers in the next frame

    step();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(sent_at_reward, 0u);
    EXPECT_EQ(sent_ids(), std::vector<uint32_t>{189});
    EXPECT_EQ(TipsAlert::shown(), "");

    // A late second reward from the SDK grants nothing.
    bridge->OnCallback("Result_nt");
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(sent_ids(), std::vector<uint32_t>{189});
}

// The counts in the table are running totals. The reward callback is used up by its first call, so
// a second Result_nt leaves it at 1, while the close callback is kept and reaches 2. OnAdError
// runs none of the three.
TEST_F(AdMgrTest, AdCallbacksRewardOnceCloseAndSkipEveryTime) {
    auto* bridge = make_bridge<AdMgr>();
    int reward = 0, close = 0, skip = 0;
    bridge->ShowAdImplement([&] { ++reward; }, [&] { ++close; }, [&] { ++skip; });
    const struct {
        const char* callback;
        int reward, close, skip;
    } steps[] = {
        {"Result_nt", 1, 0, 0},    {"Result_nt", 1, 0, 0}, {"OnAdComplete", 1, 1, 0}, {"OnAdComplete", 1, 2, 0},
        {"OnAdSkip", 1, 2, 1},     {"OnAdError", 1, 2, 1}, {"NoSuchCallback", 1, 2, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.callback);
        bridge->OnCallback(s.callback);
        EXPECT_EQ(reward, s.reward);
        EXPECT_EQ(close, s.close);
        EXPECT_EQ(skip, s.skip);
    }
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "unknown callback NoSuchCallback"));

    // A new ad brings a new reward.
    bridge->ShowAdImplement([&] { reward += 10; }, nullptr, nullptr);
    bridge->OnCallback("Result_nt");
    bridge->OnCallback("OnAdComplete");  // no close callback: log only
    // The first ad left the count at 1 and the new reward adds 10. A repeat of the old callback
    // would give 12.
    EXPECT_EQ(reward, 11);
    EXPECT_EQ(close, 2);
}

// Any argument other than "1" or "0" keeps the current value. That is why "2" appears twice: it
// leaves false after "0" and true after "1".
TEST_F(AdMgrTest, PlatformSwitchTakesOnlyOneOrZero) {
    auto* bridge = make_bridge<AdMgr>();
    const struct {
        const char* arg;
        bool need_open;
    } steps[] = {{"0", false}, {"2", false}, {"", false}, {"1", true}, {"2", true}, {"yes", true}, {"0", false}};
    EXPECT_TRUE(bridge->needOpenQQ());
    for (const auto& s : steps) {
        bridge->OnCallback("OnPlatform", s.arg);
        EXPECT_EQ(bridge->needOpenQQ(), s.need_open) << "after OnPlatform(\"" << s.arg << "\")";
    }
}

TEST_F(AdMgrTest, SmallCallbacksSetTheirValues) {
    auto* bridge = make_bridge<AdMgr>();
    bridge->OnCallback("OnGetSite", "site-7");
    EXPECT_EQ(channel::site, "site-7");
    bridge->OnCallback("OnServerInit", "1|0|cfg|1|0");
    EXPECT_EQ(bridge->cur_config.serversHost, "cfg");
    // getServerHost() follows this callback, whereas the host in the config string goes to
    // cur_config.serversHost.
    bridge->OnCallback("OnServerName", "named.host");
    EXPECT_EQ(bridge->getServerHost(), "named.host");
    bridge->OnCallback("LoadingLG_fail", "12");
    EXPECT_TRUE(log.contains("LoadingLG_fail 12"));
    // Text that is no number must end in a logged error, not in an exception out of the callback.
    bridge->OnCallback("LoadingLG_fail", "twelve");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "LoadingLG_fail: not an error code: twelve"));
}

TEST_F(AdMgrTest, RoleReportsReachTheSdkWithEveryField) {
    auto* bridge = started_bridge();
    bridge->createrole_data(role("a"));
    bridge->login_data(role("a,b"));
    bridge->roleupgrade_data(role("100%"));
    // Two calls from the start-up, SDKServiceInit and login, come before the three reports, hence
    // the offset of 2 below.
    ASSERT_EQ(activity->calls.size(), 5u);
    const struct {
        const char* method;
        const char* arg;
        const char* name;
    } expected[] = {{"roleCreate", "7,a,3,1,1,0,100,0", "a"},
                    {"roleLogin", "7,a%2Cb,3,1,1,0,100,0", "a,b"},
                    {"roleUpgrade", "7,100%25,3,1,1,0,100,0", "100%"}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& call = activity->calls[2 + i];
        SCOPED_TRACE(expected[i].method);
        EXPECT_EQ(call.method, expected[i].method);
        // arg is the joined string as sent, still escaped; fields holds the values after the SDK
        // side has split and unescaped them.
        EXPECT_EQ(call.arg, expected[i].arg);
        ASSERT_EQ(call.fields.size(), sdk::kRoleFields);
        EXPECT_EQ(call.fields[1], expected[i].name);
        EXPECT_EQ(call.fields[6], "100");
    }
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "fields, expected"));
}

TEST_F(AdMgrTest, PaymentSucceedsThroughTheHeadlessSdk) {
    auto* bridge = started_bridge();
    int ok = 0, failed = 0;
    bridge->pay(role("buyer, rich"), "gem_100", "Gems, large", "100 gems", 600, 10, "order-1", "site", "sign",
                "server 1", "https://pay.example/notify", "pkg", [&] { ++ok; }, [&] { ++failed; });
    const auto& call = activity->calls.back();
    EXPECT_EQ(call.method, "pay");
    // Seven role fields and eleven for the order make 18. Three of the values contain a comma, so
    // the count also shows that they were escaped.
    EXPECT_EQ(call.fields.size(), sdk::kPayFields);
    const std::vector<std::string> expected{
        "7", "buyer, rich", "3", "1", "1", "0", "100",  // role part: no power
        "gem_100", "Gems, large", "100 gems", "600", "10", "order-1", "site", "sign", "server 1",
        "https://pay.example/notify", "pkg"};
    EXPECT_EQ(call.fields, expected);
    // pay() returns before the SDK has answered; the success callback comes with the next step.
    EXPECT_EQ(ok, 0);
    step();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(failed, 0);

    // A failure report from the SDK runs the kept failure callback; both stay kept.
    bridge->OnCallback("PayFail", "cancelled");
    bridge->OnCallback("PaySuc", "late");
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ok, 2);

    // An order that lost fields on the way is refused by the SDK side.
    activity->call("pay", "only,three,fields");
    step();
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(ok, 2);
}

TEST_F(AdMgrTest, PaymentWithoutAnActivityFails) {
    // The activity is removed before the bridge is made, so the bridge has nothing to call from
    // its first frame on.
    world.destroy(activity->game_object());
    auto* bridge = make_bridge<AdMgr>();
    step(2);
    int ok = 0, failed = 0;
    bridge->pay(role("a"), "p", "n", "d", 1, 1, "o", "s", "c", "sv", "u", "pn", [&] { ++ok; }, [&] { ++failed; });
    EXPECT_EQ(ok, 0);
    // The failure is reported inside pay() itself, without another step, so the caller is not left
    // waiting for an answer.
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "AdMgr: no activity for pay"));
}

TEST_F(AdMgrTest, ExitGoesToTheSdkAndComesBackAsTheGamesExitPanel) {
    started_bridge();
    TipsAlert::ExitGame(2);
    EXPECT_EQ(methods().back(), "exitgame");
    // The game shows nothing of its own yet: the panel appears once the SDK has called back in the
    // next step.
    EXPECT_EQ(TipsAlert::shown(), "");
    step();
    EXPECT_TRUE(log.contains("OnExit"));
    EXPECT_EQ(TipsAlert::shown(), "提示");
}

TEST_F(AdMgrTest, SdkReloginLogsOutAndInAgain) {
    auto* bridge = started_bridge();
    // A different id, so that the uid found at the end cannot be left over from the first login.
    activity->user_id = "777";
    bridge->OnCallback("OnRelogin", "session expired");
    EXPECT_EQ(bridge->uid(), "");
    // The relogin path ends with its own log line, "logout uid", which sets it apart from the
    // start-up's "login uid".
    for (int i = 0; i < 10 && line_index("logout uid : 777") < 0; ++i) step();
    EXPECT_GE(line_index("logout uid : 777"), 0);
    EXPECT_EQ(bridge->uid(), "777");
    // The SDK is started once; logging in again repeats the login call alone.
    EXPECT_EQ(methods(), (std::vector<std::string>{"SDKServiceInit", "login", "login"}));
}

}  // namespace
