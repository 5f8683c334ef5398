// The base bridge: config string, language number, role info, rewarded ads, logout and start-up.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/platform/channel.h"
#include "engine/scene.h"
#include "match/Manhua.h"
#include "tests/platform/platform_fixture.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/TouchDownEL.h"

namespace {

using platform_test::BridgeTest;

// One message for Config(), whether it should be accepted whole, and the five fields as they
// should stand afterwards. Fields behind the stopping point are expected at their start values.
struct ConfigCase {
    const char* message;
    bool complete;
    channel::config expected;  // from the start values 9, 9, "old", 9, 9
};

// Fields are written one by one as they are read, so a bad message leaves a partly updated config.
// For "2|x|h|1|0" bgId becomes 2, then x is no integer, and the remaining four fields stay 9,
// "old", 9 and 9. Extra fields after the fifth are ignored, and an empty host is accepted.
TEST_F(BridgeTest, ConfigStringFillsTheFieldsInOrderAndStopsAtABadOne) {
    const ConfigCase cases[] = {
        {"2|1|test.host|1|0", true, {2, 1, "test.host", 1, 0}},
        {"7|8|h|1|1|extra|more", true, {7, 8, "h", 1, 1}},
        {"3|4||0|1", true, {3, 4, "", 0, 1}},
        {"-1|0|h|0|0", true, {-1, 0, "h", 0, 0}},
        // three fields: the host is set, adBtn and gift_code keep their values
        {"5|6|h3", false, {5, 6, "h3", 9, 9}},
        {"5|6|h3|1", false, {5, 6, "h3", 1, 9}},
        {"5", false, {5, 9, "old", 9, 9}},
        // a non-integer in the middle stops there
        {"2|x|h|1|0", false, {2, 9, "old", 9, 9}},
        {"2|1|h|1.5|0", false, {2, 1, "h", 9, 9}},
        {"2|1|h|1|0x", false, {2, 1, "h", 1, 9}},
        {"2 |1|h|1|0", false, {9, 9, "old", 9, 9}},
        {"99999999999|1|h|1|0", false, {9, 9, "old", 9, 9}},
        {"", false, {9, 9, "old", 9, 9}},
    };
    auto* bridge = make_bridge<channel>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // No message here writes a 9 or "old", so a field that still holds its start value was
        // certainly left alone.
        bridge->cur_config = {9, 9, "old", 9, 9};
        // The log gathers lines across cases; without clearing it, an earlier case could satisfy
        // or spoil the two checks on it.
        log.clear();
        EXPECT_EQ(bridge->Config(c.message), c.complete);
        const auto& got = bridge->cur_config;
        EXPECT_EQ(got.bgId, c.expected.bgId);
        EXPECT_EQ(got.openQQtext, c.expected.openQQtext);
        EXPECT_EQ(got.serversHost, c.expected.serversHost);
        EXPECT_EQ(got.adBtn, c.expected.adBtn);
        EXPECT_EQ(got.gift_code, c.expected.gift_code);
        // A message is logged either as accepted or as an error, and both checks run for each case
        // so that the two cannot appear together.
        EXPECT_EQ(log.contains(engine::LogLevel::Info, std::string("get config message : ") + c.message), c.complete);
        EXPECT_EQ(log.contains(engine::LogLevel::Error, "config message"), !c.complete);
    }
}

// Numbers from 0 to 3 are stored as they are. Anything outside becomes 2 and is logged, and that
// includes negative numbers: -1 ends as 2 just like 4 and 7.
TEST_F(BridgeTest, LanguageNumberAboveThreeBecomesTwo) {
    const struct {
        int set;
        int stored;
        bool logged;
    } cases[] = {{0, 0, false}, {1, 1, false}, {3, 3, false}, {4, 2, true}, {7, 2, true}, {-1, 2, true}};
    auto* bridge = make_bridge<channel>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // Set directly, past the setter and its check, so that the value read back comes from the
        // call under test.
        bridge->language = 0;
        log.clear();
        bridge->Locallanguage(c.set);
        EXPECT_EQ(bridge->Locallanguage(), c.stored);
        EXPECT_EQ(log.contains("LocalLanguage==: 2"), c.logged);
    }

    log.clear();
    bool completed = false;
    // 5 goes through the same correction and is stored as 2, while the log line still shows the
    // index asked for. The completion callback is not run by the base bridge.
    bridge->changelanguage(5, [&] { completed = true; });
    EXPECT_TRUE(log.contains("ChangeLangeuage... index:5"));
    EXPECT_TRUE(log.contains("LocalLanguage==: 2"));
    EXPECT_EQ(bridge->Locallanguage(), 2);
    EXPECT_FALSE(completed);
}

// The player id has 64 bits and the role id 32, so the upper half is dropped: (1 << 32) + 7 gives
// 7, the same as player 7, and 1 << 32 gives 0. A role id therefore does not identify a player
// uniquely.
TEST_F(BridgeTest, RoleInfoCarriesTheLowBitsOfThePlayerId) {
    const struct {
        uint64_t pid;
        uint32_t roleid;
    } cases[] = {{7, 7}, {(1ull << 32) + 7, 7}, {(1ull << 40) | 0xFFFFFFFFull, 0xFFFFFFFFu}, {1ull << 32, 0}};
    auto* bridge = make_bridge<channel>();
    bridge->sid = 12;
    UILogin::loginRes.nick = "nick";
    UILogin::loginRes.is_vip = 3;
    Playerdata::Coins = 250;
    Playerdata::Exp = 4000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pid);
        UILogin::loginRes.pid = c.pid;
        const auto info = bridge->getinfo();
        EXPECT_EQ(info.roleid, c.roleid);
        EXPECT_EQ(info.rolename, "nick");
        EXPECT_EQ(info.rolelevel, 1);  // no level table loaded: level 1
        EXPECT_EQ(info.serverid, "12");
        // The server name stays "1" although sid is 12; sid shows up in serverid alone.
        EXPECT_EQ(info.servername, "1");
        EXPECT_EQ(info.viplevel, 3);
        EXPECT_EQ(info.coin, 250);
        EXPECT_EQ(info.power, 0);
    }
}

// Of these cases just one, channel 1 with adBtn 1, grants the reward at once. The others stop at
// the loading box and keep the two texts in ad_from and ad_rewards.
TEST_F(BridgeTest, RewardedAdByChannelAndAdButtonSwitch) {
    const struct {
        uint32_t channel_id;
        int adBtn;
        bool granted;  // reward and 189 at once, nothing shown
    } cases[] = {{1, 1, true}, {1, 0, false}, {2, 1, false}, {2, 0, false}, {3, 1, false}};
    connect_logic_session();
    auto* bridge = make_bridge<channel>();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel_id << " adBtn " << c.adBtn);
        channel::channelId = c.channel_id;
        bridge->cur_config.adBtn = c.adBtn;
        // A case that shows the box leaves both texts set, and the box itself stays open.
        // Everything is put back here so that the granted case's empty values do not depend on the
        // order of the table.
        bridge->ad_from.reset();
        bridge->ad_rewards.reset();
        wire->sent.clear();
        TipsAlert::Close();

        int rewards = 0;
        // Stays empty if the reward callback does not run, so comparing it with 0 below fails in
        // that case too.
        std::optional<size_t> sent_at_reward;
        bridge->ShowAd(
            [&] {
                ++rewards;
                sent_at_reward = wire->sent.size();
            },
            "shop", "10 keys");

        if (c.granted) {
            EXPECT_EQ(rewards, 1);
            EXPECT_EQ(sent_at_reward, 0u);  // the reward comes before 189
            EXPECT_EQ(sent_ids(), std::vector<uint32_t>{189});
            EXPECT_EQ(TipsAlert::shown(), "");
            EXPECT_FALSE(bridge->ad_from.has_value());
        } else {
            // The base bridge shows no ad: only the loading box, no reward, nothing sent.
            EXPECT_EQ(rewards, 0);
            EXPECT_TRUE(wire->sent.empty());
            EXPECT_EQ(TipsAlert::shown(), "广告加载中");
            EXPECT_EQ(bridge->ad_from, "shop");
            EXPECT_EQ(bridge->ad_rewards, "10 keys");
        }
    }
}

// Both channels log the line, but a message goes out on channel 2 alone. The two texts are filled
// in first, as ShowAd would have left them.
TEST_F(BridgeTest, DefaultAdReportsAFailureOnChannelTwoOnly) {
    connect_logic_session();
    world.create("main")->add_component<GameMain>();
    auto* bridge = make_bridge<channel>();
    bridge->ad_from = "task";
    bridge->ad_rewards = "x2";
    for (uint32_t id : {1u, 2u}) {
        SCOPED_TRACE(id);
        channel::channelId = id;
        wire->sent.clear();
        log.clear();
        bridge->ShowAdDefault();
        EXPECT_TRUE(log.contains("look ad default"));
        EXPECT_EQ(sent_ids(), id == 2 ? std::vector<uint32_t>{225} : std::vector<uint32_t>{});
    }
}

// With false nothing may reach the wire; with true a single message 245 does.
TEST_F(BridgeTest, BundledAccountSendsOnlyWhenAsked) {
    connect_logic_session();
    auto* bridge = make_bridge<channel>();
    bridge->bundled_account(false);
    EXPECT_TRUE(wire->sent.empty());
    channel::channelId = 2;
    bridge->bundled_account(true);
    EXPECT_EQ(sent_ids(), std::vector<uint32_t>{245});
}

// A variant whose SDK login answers one frame after it is asked, with a new id each time.
class LateLoginBridge : public channel {
public:
    // Counts the call and does not set mbInitCmpt, so the start-up routine waits until a test sets
    // that flag itself.
    void init() override { ++inits; }
    void login() override { ++logins; }
    int inits = 0;
    int logins = 0;

protected:
    void update() override {
        // A request is open while logins is ahead of answered. Copying the counter first makes
        // each request yield one id: the first login gives "user1", the second "user2".
        if (logins > answered) {
            answered = logins;
            uid("user" + std::to_string(logins));
        }
    }

private:
    int answered = 0;
};

TEST_F(BridgeTest, AccountLogoutReturnsToTheLoginBackgroundAndLogsInAgain) {
    auto* main = world.create("main")->add_component<GameMain>();
    main->Login_bg = world.create("Login_bg");
    engine::GameObject* bg_child = world.create("picture", main->Login_bg);
    // Hidden beforehand, so that finding it active after exitAccount() means the logout showed it.
    main->Login_bg->set_active(false);
    bool tapped = false;
    // A click handler from before the logout. It has to be dropped when the background returns, or
    // a tap there would still run the old action.
    TouchDownEL::get(main->Login_bg)->onClick = [&] { tapped = true; };
    auto* login = world.create("login")->add_component<UILogin>();
    UILogin::LoginCmpt = true;
    world.create("comic")->add_component<Manhua>();
    auto* bridge = make_bridge<LateLoginBridge>();
    // LateLoginBridge does not report its start-up, so without this the routine would wait and no
    // login would be asked for.
    bridge->mbInitCmpt = true;
    step(4);
    // The rest of the test needs a finished first login, so it stops here if there is none.
    ASSERT_EQ(bridge->uid(), "user1");

    bridge->exitAccount();
    // All of this holds right after the call, before any step: the background is back without its
    // child picture, and the old uid and the login flag are cleared.
    EXPECT_TRUE(main->Login_bg->active_self());
    EXPECT_FALSE(bg_child->active_self());
    EXPECT_FALSE(TouchDownEL::get(main->Login_bg)->onClick);
    // Either outcome is fine: the instance pointer may be reset, or it may still point to a
    // component that is no longer alive.
    EXPECT_TRUE(Manhua::inst == nullptr || !Manhua::inst->alive());
    EXPECT_TRUE(login->logOut_);
    EXPECT_EQ(bridge->uid(), "");
    EXPECT_FALSE(UILogin::LoginCmpt);

    // The second login is asked for and answered over several frames. The loop ends at the
    // routine's closing log line, or after ten steps if that line does not come.
    for (int i = 0; i < 10 && line_index("logout uid : user2") < 0; ++i) step();
    EXPECT_GE(line_index("logout uid : user2"), 0);
    EXPECT_EQ(bridge->logins, 2);
    EXPECT_FALSE(login->logOut_);
    // The background is there just for the time between the accounts; once the new uid has arrived
    // it is hidden again.
    EXPECT_FALSE(main->Login_bg->active_self());
    EXPECT_EQ(TipsAlert::shown(), "提示");
    EXPECT_FALSE(tapped);
}

// Runs the start-up twice, the second time with the main scene already requested by someone else.
// Both must build the scene once and pass through the same status texts.
TEST_F(BridgeTest, StartUpLoadsTheMainSceneOnceThenStartsTheSdk) {
    for (const bool splash_asks_too : {false, true}) {
        SCOPED_TRACE(splash_asks_too ? "the splash asks for the main scene too" : "the bridge alone");
        // Each pass gets a world of its own, so scenes, bridge and build count start from nothing.
        engine::World w;
        auto& scenes = w.service<engine::Scenes>();
        int builds = 0;
        // Captured by reference and filled in further down. The scene builder reads it, which
        // works because loading finishes in a later step, even when the splash asks for the scene
        // before the bridge is created.
        LateLoginBridge* bridge = nullptr;
        scenes.register_scene("lanuch", [&](engine::World& in) {
            ++builds;
            EXPECT_EQ(bridge->inits, 0);
            in.create("main")->add_component<GameMain>();
        });
        if (splash_asks_too) scenes.load_scene_async("lanuch");
        bridge = w.create("channel")->add_component<LateLoginBridge>();
        // The bridge's object has to survive the scene load that it asks for, since its start-up
        // routine goes on afterwards.
        EXPECT_TRUE(w.find("channel")->kept_across_loads());

        std::vector<std::string> shown{""};
        auto shown_now = [] { return GameMain::inst ? GameMain::inst->mStat_tip : std::string(); };
        for (int i = 0; i < 10; ++i) {
            w.step(1.0 / 45);
            if (shown.back() != shown_now()) shown.push_back(shown_now());
        }
        EXPECT_EQ(builds, 1);
        EXPECT_EQ(bridge->inits, 1);
        EXPECT_EQ(bridge->logins, 0);
        // Base init() never reports completion: the routine waits.
        EXPECT_EQ(shown, (std::vector<std::string>{"", "init... ..."}));

        // The second pass would otherwise find "login uid : user1" from the first one and end the
        // loop before its first step.
        log.clear();
        bridge->mbInitCmpt = true;  // the SDK reports its start-up
        for (int i = 0; i < 10 && line_index("login uid : user1") < 0; ++i) {
            w.step(1.0 / 45);
            if (shown.back() != shown_now()) shown.push_back(shown_now());
        }
        // The list carries on from the first loop, so it shows the whole start-up, including the
        // empty text at the end when the status line is cleared.
        EXPECT_EQ(shown, (std::vector<std::string>{"", "init... ...", "login... ...", "login_cmpt... ...", ""}));
        const int out = line_index("while_out_uid== ");
        const int in = line_index("while_in_uid== ");
        const int cmpt = line_index("while_cmpt");
        const int done = line_index("login uid : user1");
        EXPECT_GE(out, 0);
        EXPECT_LT(out, in);
        EXPECT_LT(in, cmpt);
        EXPECT_LT(cmpt, done);
        // Checked again after the login, since a second request for the scene could also have been
        // carried out late.
        EXPECT_EQ(builds, 1);
    }
}

}  // namespace
