// The test bridge: built-in config, invented or fixed user id, and the start-up straight to the login.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/app/GameMain.h"
#include "core/platform/qweqwe.h"
#include "engine/platform.h"
#include "tests/platform/platform_fixture.h"

namespace {

using platform_test::BridgeTest;

TEST_F(BridgeTest, TestBridgeTakesItsBuiltInConfigWhenCreated) {
    // The host has to be set before the bridge exists, because the config is filled on creation
    // and then read back without a single frame being run.
    qweqwe::TestHost = "10.0.0.5";
    auto* bridge = make_bridge<qweqwe>();
    EXPECT_EQ(bridge->cur_config.bgId, 2);
    EXPECT_EQ(bridge->cur_config.openQQtext, 1);
    EXPECT_EQ(bridge->cur_config.serversHost, "10.0.0.5");
    EXPECT_EQ(bridge->cur_config.adBtn, 1);
    EXPECT_EQ(bridge->cur_config.gift_code, 0);
    EXPECT_EQ(bridge->getServerHost(), "10.0.0.5");
    EXPECT_EQ(bridge->getServerPort(), 30004);
    // The log line joins the five config values with '|' in the order checked above: bgId 2,
    // openQQtext 1, the host, adBtn 1, gift_code 0.
    EXPECT_TRUE(log.contains("get config message : 2|1|10.0.0.5|1|0"));
    EXPECT_EQ(channel::inst, bridge);
}

TEST_F(BridgeTest, TestBridgeStartsUpWithAFixedUid) {
    qweqwe::FixedUid = 4242;
    // Starts from a value other than the expected 1, so that the check at the end proves the
    // start-up wrote the channel id.
    channel::channelId = 2;
    auto* main = world.create("main")->add_component<GameMain>();
    auto* bridge = make_bridge<qweqwe>();
    std::vector<std::string> shown{main->mStat_tip};
    // Stops at the login line or after ten frames, so a start-up that never gets there fails the
    // next check instead of looping forever.
    for (int i = 0; i < 10 && line_index("login uid : 4242") < 0; ++i) {
        step();
        // The tip is sampled once a frame and stored only when it changed. A text that is set and
        // replaced within one frame does not appear in `shown`.
        if (shown.back() != main->mStat_tip) shown.push_back(main->mStat_tip);
    }
    EXPECT_GE(line_index("login uid : 4242"), 0);
    // The SDK steps complete at once: no waiting texts.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "login_cmpt... ...", ""}));
    EXPECT_EQ(line_index("while_in_uid== "), -1);
    EXPECT_GE(line_index("while_out_uid== 4242"), 0);
    EXPECT_TRUE(bridge->mbInitCmpt);
    EXPECT_EQ(channel::channelId, 1u);
    EXPECT_EQ(bridge->uid(), "4242");
}

TEST_F(BridgeTest, TestBridgeInventsAUidInRange) {
    auto* bridge = make_bridge<qweqwe>();
    for (int i = 0; i < 200; ++i) {
        // Empties the id left by the round before, so that what is checked below was set by this
        // round's login().
        bridge->uid("");
        bridge->login();
        const std::string& uid = bridge->uid();
        ASSERT_FALSE(uid.empty());
        ASSERT_NE(uid.front(), '0') << uid;
        const uint64_t value = std::stoull(uid);
        ASSERT_GE(value, qweqwe::kUidMin);
        ASSERT_LE(value, qweqwe::kUidMax);
        // stoull also accepts leading blanks, a sign and trailing characters. Converting the
        // number back and comparing rules these out, so the id is pure decimal digits.
        ASSERT_EQ(std::to_string(value), uid);
    }

    // The id comes from the platform's random source.
    auto& random = world.service<engine::Platform>().random();
    std::string first;
    for (int i = 0; i < 2; ++i) {
        // Seeding with the same number before both logins restarts the random sequence, so both
        // draw the same id.
        random.seed(99);
        bridge->login();
        if (i == 0) first = bridge->uid();
    }
    EXPECT_EQ(bridge->uid(), first);
}

TEST_F(BridgeTest, TestBridgeLogsTheRoleString) {
    auto* bridge = make_bridge<qweqwe>();
    channel::roleinfo info;
    info.roleid = 7;
    info.rolename = "a";
    info.rolelevel = 3;
    info.serverid = "1";
    info.servername = "1";
    info.coin = 100;
    bridge->login_data(info);
    EXPECT_TRUE(log.contains("_______7,a,3,1,1,0,100,0"));
}

}  // namespace

namespace {

// A prompt that keeps what it was asked and its answer.
struct KeptPrompt : qweqwe::PayPrompt {
    std::vector<qweqwe::PayRequest> asked;
    // Holds one answer callback, the latest: the next Ask overwrites it. A test that wants to
    // answer an earlier payment must copy this first.
    std::function<void(bool)> answer;
    void Ask(const qweqwe::PayRequest& request, std::function<void(bool)> a) override {
        asked.push_back(request);
        answer = std::move(a);
    }
};

class TestBridgePay : public BridgeTest {
protected:
    // Both settings are static and would carry over into the next test. The prompt is a local of a
    // test body, so its pointer in particular must not stay set.
    void TearDown() override {
        qweqwe::HeadlessPay = qweqwe::PayOutcome::success;
        qweqwe::Prompt = nullptr;
        BridgeTest::TearDown();
    }
    // Pays once; the callbacks write "paid" or "failed" into `ended`.
    void pay(qweqwe& bridge) {
        // The callbacks run in a later frame, after this call has returned, so they write to a
        // member of the fixture and not to a local.
        bridge.pay({}, "pid", "name", "desc", 650, 1, "order", "site", "sign", "server", "url", "pname",
                   [this] { ended.push_back("paid"); }, [this] { ended.push_back("failed"); });
    }
    std::vector<std::string> ended;
};

TEST_F(TestBridgePay, HeadlessThePaymentEndsAsTheSettingSaysOneFrameLater) {
    auto* bridge = make_bridge<qweqwe>();
    // There are three outcomes but two callbacks, so a cancelled payment reports through the same
    // callback as a failed one.
    const std::pair<qweqwe::PayOutcome, const char*> cases[] = {
        {qweqwe::PayOutcome::success, "paid"},
        {qweqwe::PayOutcome::failure, "failed"},
        {qweqwe::PayOutcome::cancel, "failed"},
    };
    for (const auto& [outcome, expected] : cases) {
        ended.clear();
        qweqwe::HeadlessPay = outcome;
        pay(*bridge);
        EXPECT_TRUE(ended.empty()) << qweqwe::Name(outcome) << ": never inside the call";
        // Two frames are enough for an end that is due one frame after the call. Comparing the
        // whole list also catches a callback that ran twice or both callbacks running.
        step(2);
        EXPECT_EQ(ended, std::vector<std::string>{expected}) << qweqwe::Name(outcome);
    }
    EXPECT_EQ(qweqwe::ParsePayOutcome("cancel"), qweqwe::PayOutcome::cancel);
    // An unknown word yields no outcome at all, not a default one, so the caller can tell a
    // mistyped setting from a valid one.
    EXPECT_FALSE(qweqwe::ParsePayOutcome("refund"));
}

TEST_F(TestBridgePay, InAWindowThePromptDecidesAndOnlyTheLatestPaymentsAnswerCounts) {
    auto* bridge = make_bridge<qweqwe>();
    KeptPrompt prompt;
    // With a prompt set, the payment stays open until its answer comes: three frames pass below
    // without an end, where the headless case needed no more than two.
    qweqwe::Prompt = &prompt;
    pay(*bridge);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].productname, "name");
    EXPECT_EQ(prompt.asked[0].amount, 650);
    step(3);
    EXPECT_TRUE(ended.empty()) << "waits for the person";
    prompt.answer(false);
    step();
    EXPECT_EQ(ended, std::vector<std::string>{"failed"}) << "cancel";

    ended.clear();
    pay(*bridge);
    // Copied before the second pay(), whose Ask replaces prompt.answer.
    auto first = prompt.answer;
    pay(*bridge);
    // Even a "yes" must have no effect once a newer payment has taken over. If it counted, `ended`
    // would hold "paid" here and twice at the end.
    first(true);  // the replaced prompt's answer
    step();
    EXPECT_TRUE(ended.empty());
    prompt.answer(true);
    step();
    EXPECT_EQ(ended, std::vector<std::string>{"paid"});
}

}  // namespace
