// The HUD's timed and informational parts: the boss countdown, the master-tournament countdown and its
// resync, the round banners (57), the boss panel, the replay speed control and the co-op chat.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/BossDesc.h"
#include "battle/RoundShow.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/BattleMsg.h"
#include "engine/animation.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "core/net/Frame.h"
#include "tests/battle/battle_fixture.h"
#include "tests/net/fake_servers.h"
#include "ui/common/TouchDownEL.h"

namespace {

using namespace battle_test;
using engine::GameObject;
using engine::ui::Text;

// Builds a HUD by hand from small world objects, drives it through battle messages, direct calls
// and clock steps, and reads back texts and active flags. SetUp wires the fields of the HUD, the
// banner and the boss panel. Message 82 feeds the boss timer and the panel, 57 the round banner.
// Several tests run a table of cases on one HUD, so a case clears what the one before left behind.
// RoundBossTest stands apart, with a world of its own.
class HudTimersTest : public BattleFixture {
protected:
    // The parts are created and assigned before the first frame, so the HUD's start finds its
    // fields filled. The map is loaded last; if that fails, the ASSERT ends SetUp and the test
    // body does not run.
    void SetUp() override {
        for (auto& r : monsters->records)
            if (r.id == kBoss) {
                r.name = "大王";
                r.desc = "会喷火";
            }
        hud = MakeHud();
        GameObject* page = hud->game_object();
        hud->NextBossText = world.create("NextBossText", page)->add_component<Text>();
        boss_text_anim = hud->NextBossText->game_object()->add_component<engine::Animation>();
        boss_text_anim->add_clip(engine::AnimationClip{"bosstext", 1.0f, false, {}});
        hud->dashiTime = world.create("dashiTime", page)->add_component<Text>();
        hud->timeBg = world.create("timeBg", page);
        GameObject* fast = world.create("Mask_fastForward", page);
        hud->Mask_fastForward = fast->add_component<engine::ui::Button>();
        // FastLabel() reads child(0) of the button, so the label has to stay its first child.
        world.create("label", fast)->add_component<Text>();
        hud->Pve_round_text = world.create("Pve_round_text", page)->add_component<Text>();
        hud->Pve_jf_text = world.create("Pve_jf_text", page)->add_component<Text>();
        // Chat.
        hud->mConversationPage = world.create("mConversationPage", page);
        hud->mScrollView = world.create("mScrollView", hud->mConversationPage.get());
        hud->mConv_text = world.create("mConv_text", hud->mConversationPage.get())->add_component<engine::ui::InputField>();
        hud->mBtn_send = world.create("mBtn_send", hud->mConversationPage.get());
        hud->mBtn_send->add_component<engine::ui::Button>();
        hud->mEnemyAlert = world.create("mEnemyAlert", page);
        world.create("text", hud->mEnemyAlert.get())->add_component<Text>();
        // Registers a minimal bubble template: a root holding "box", which holds "text".
        // BubbleText() walks that path by child index, and the root is named like its path so that
        // ChatBubbles can tell which template an item came from.
        auto bubble = [&](const char* path) {
            prefabs.add(path, {{"name", path},
                               {"children", json::array({{{"name", "box"},
                                                          {"children", json::array({{{"name", "text"},
                                                                                     {"components", json::array({{{"type", "Text"}}})}}})}}})}});
        };
        bubble(hud->talk_mine.c_str());
        bubble(hud->talk_other.c_str());
        // Banners and the boss panel.
        GameObject* round = world.create("RoundShow", page);
        banner = round->add_component<RoundShow>();
        banner->pvp = world.create("pvp", round);
        banner->pve = world.create("pve", round);
        banner->mPveTitle = world.create("title", round)->add_component<Text>();
        round->set_active(false);
        GameObject* desc = world.create("BossDesc", page);
        panel = desc->add_component<BossDesc>();
        panel->text_Name = world.create("name", desc)->add_component<Text>();
        panel->text_Desc = world.create("desc", desc)->add_component<Text>();

        wire = std::make_shared<net_test::Wire>();
        net_test::attach_fake_servers(world.create("servers"), wire);
        Step();  // the HUD's first start
        ASSERT_NE(LoadMap(), nullptr);
    }

    std::string BossText() const { return hud->NextBossText->text(); }
    std::string FastLabel() const {
        return hud->Mask_fastForward->game_object()->child(0)->get_component<Text>()->text();
    }
    static std::string BubbleText(const UIatking::GoHandle& b) {
        return b->child(0)->child(0)->get_component<Text>()->text();
    }
    void ShowHud(bool shown) {
        hud->game_object()->set_active(shown);
        Step();
    }

    UIatking* hud = nullptr;
    engine::Animation* boss_text_anim = nullptr;
    RoundShow* banner = nullptr;
    BossDesc* panel = nullptr;
    std::shared_ptr<net_test::Wire> wire;
};

// ---------------------------------------------------------------- boss countdown

TEST_F(HudTimersTest, BossCountdownTexts) {
    struct Step_ {
        double after;  // seconds since the warning
        const char* text;
    };
    // cd is the number sent in message 82. layout goes to Pvp_Pve, where 1 gives the countdown and
    // 2 the round text. running_at_end tells whether the repeating call "Ontime" is still
    // registered after the last step.
    struct Case {
        const char* name;
        int layout;
        uint32_t cd;
        std::vector<Step_> steps;
        bool running_at_end;
    };
    // The first text is already one second below cd: 30 gives 00:29, and 24 s later 29 - 24 = 5
    // gives 00:05. With 700 the count starts at 699; after 99 s it is 600 and still unwritten,
    // after 100 s it is 599, written as 09:59. In the co-op layout the same number is a round, so
    // the text stays put and no timer runs.
    const std::vector<Case> cases = {
        {"30 s in versus", 1, 30, {{0, "00:29"}, {1, "00:28"}, {24, "00:05"}, {29, "00:00"}, {40, "00:00"}}, false},
        {"700 s: nothing above 9 minutes", 1, 700, {{0, ""}, {99, ""}, {100, "09:59"}, {101, "09:58"}}, true},
        {"one step a second through a minute", 1, 62, {{0, "01:01"}, {1, "01:00"}, {2, "00:59"}, {3, "00:58"}}, true},
        {"co-op: the boss's round", 2, 5, {{0, "Round5"}, {3, "Round5"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An old text would spoil the 700 case, which expects an empty string until the count
        // drops below ten minutes.
        hud->NextBossText->set_text("");
        hud->Pvp_Pve(c.layout);
        Dispatch(82, Encode(battle_boss_warning_nt{kBoss, c.cd}));
        double at = 0;
        for (const Step_& s : c.steps) {
            StepFor(s.after - at);
            at = s.after;
            EXPECT_EQ(BossText(), s.text) << "after " << s.after << " s";
        }
        EXPECT_EQ(hud->is_invoking("Ontime"), c.running_at_end);
        hud->Result_nt();
    }
}

// The boss effect and the clip "bosstext" come when 00:05 is written.
TEST_F(HudTimersTest, BossCountdownWarnsAtFiveSeconds) {
    hud->Pvp_Pve(1);
    Dispatch(82, Encode(battle_boss_warning_nt{kBoss, 10}));
    // With a cd of 10 the count starts at 9. At 3.9 s three ticks have passed (9 - 3 = 6), at 4.9
    // s four. Checking 0.1 s before a tick keeps frame rounding from moving a tick across the
    // check.
    StepFor(3.9);
    EXPECT_EQ(BossText(), "00:06");
    EXPECT_FALSE(hud->mEffect_bosstip->active_self());
    EXPECT_FALSE(boss_text_anim->is_playing("bosstext"));
    StepFor(1.0);
    EXPECT_EQ(BossText(), "00:05");
    EXPECT_TRUE(hud->mEffect_bosstip->active_self());
    EXPECT_TRUE(boss_text_anim->is_playing("bosstext"));
}

// 82 fills the boss panel; the boss timer's click shows it, a click on the panel hides it, and showing
// the HUD hides it. A restore without a boss warning changes neither the timer nor the panel.
TEST_F(HudTimersTest, BossPanel) {
    hud->Pvp_Pve(1);
    Dispatch(82, Encode(battle_boss_warning_nt{kBoss, 30}));
    EXPECT_EQ(panel->text_Name->text(), "大王");
    EXPECT_EQ(panel->text_Desc->text(), "会喷火");
    panel->game_object()->set_active(false);
    TouchDownEL::get(hud->timeBg.get())->onClick();
    EXPECT_TRUE(panel->game_object()->active_self());
    TouchDownEL::get(panel->game_object())->onClick();
    EXPECT_FALSE(panel->game_object()->active_self());
    // Shown again, since the hide by click would otherwise mask the one that comes from showing
    // the HUD.
    panel->game_object()->set_active(true);
    ShowHud(false);
    ShowHud(true);
    EXPECT_FALSE(panel->game_object()->active_self());

    Protocal::battle_restore_req::res res;
    // A sid of 0 means no warning. The 99 is there to be ignored: taken as a countdown, it would
    // change the text.
    res.warning_boss_sid = 0;
    res.boss_cd = 99;
    const std::string before = BossText();
    panel->RestoreReq(res);
    hud->RestoreReq(res);
    EXPECT_EQ(BossText(), before);
    EXPECT_EQ(panel->text_Name->text(), "大王");
}

// ---------------------------------------------------------------- master countdown

TEST_F(HudTimersTest, MasterCountdownSteps) {
    struct Case {
        int min, s;
        const char* text;
        bool stops;
    };
    // A tick takes one second off and borrows from the minutes: 1:00 becomes 00:59. 10:06 becomes
    // 10:05, so this timer is written above nine minutes too, unlike the boss's. Going from 0:01
    // to 00:00 keeps the timer registered; the next tick, starting from 0:00, cancels it.
    const Case cases[] = {
        {1, 0, "00:59", false},  {10, 6, "10:05", false}, {9, 6, "09:05", false},
        {0, 8, "00:07", false},  {0, 1, "00:00", false},  {0, 0, "00:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        hud->dashiMin = c.min;
        hud->dashiS = c.s;
        // Registers an empty call under the timer's name, to give DashiOntime() something to
        // cancel; is_invoking() then tells whether it did. No frame is stepped in this loop, so
        // the empty call does not run.
        hud->invoke_repeating("DashiOntime", 100, 100, [] {});
        hud->DashiOntime();
        EXPECT_EQ(hud->dashiTime->text(), c.text);
        EXPECT_EQ(!hud->is_invoking("DashiOntime"), c.stops);
        hud->cancel_invoke("DashiOntime");
    }
}

// The local master countdown keeps its value up to 3 s away from the server's and is reset at 4 s.
TEST_F(HudTimersTest, MasterResync) {
    struct Case {
        int off;
        bool reset;
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{4, true}, Case{-2, false}, Case{-4, true}}) {
        SCOPED_TRACE(c.off);
        hud->dashiMin = 5;
        hud->dashiS = 0;  // 300 s locally
        // off = 3 sends 304, which stands for 303, and the local 300 stays. off = 4 sends 305,
        // which stands for 304, and the local time becomes 5:04.
        hud->DashiResync(uint32_t(300 + c.off + 1));  // the server's value is cd - 1
        EXPECT_EQ(hud->dashiMin * 60 + hud->dashiS, c.reset ? 300 + c.off : 300);
    }
}

// ---------------------------------------------------------------- round banners

TEST_F(HudTimersTest, RoundStart) {
    struct Case {
        int gametype;
        bool shown, pvp, pve;
    };
    const Case cases[] = {{0, true, true, false}, {1, true, false, true}, {2, true, true, false}, {3, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gametype);
        // Cleared for each case, so a flag or text found after 57 was set by this case's message.
        banner->pvp->set_active(false);
        banner->pve->set_active(false);
        hud->Pve_round_text->set_text("");
        hud->mCurrentGametype = c.gametype;
        Dispatch(57, Encode(Protocal::battle_start_round_nt{3, 120}));
        EXPECT_EQ(banner->game_object()->active_self(), c.shown);
        EXPECT_EQ(banner->pvp->active_self(), c.pvp);
        EXPECT_EQ(banner->pve->active_self(), c.pve);
        EXPECT_EQ(hud->Pve_round_text->text(), c.gametype == 1 ? "Round 3" : "");
        if (c.gametype == 1) {
            EXPECT_EQ(banner->mPveTitle->text(), "ROUND 3");
            EXPECT_EQ(hud->Pve_jf_text->text(), "120");
        }
        // Also leaves the banner hidden for the next case; type 3 needs that, since it expects an
        // inactive banner.
        StepFor(1.35);
        EXPECT_FALSE(banner->game_object()->active_self()) << "the banner hides itself after 1.3 s";
    }
}

// The boss banner shows for 2 s, hides for 0.5 s and shows again, putting its pieces back each time.
TEST(RoundBossTest, RepeatsEveryTwoAndAHalfSeconds) {
    engine::World world;
    GameObject* parent = world.create("parent");
    GameObject* o = world.create("RoundBoss", parent);
    auto* rb = o->add_component<RoundBoss>();
    rb->Heros = world.create("Heros", o);
    rb->QuesetionMark = world.create("QuesetionMark", o);
    rb->A = 3;
    // The component joined an active object before its fields were set. Switching the object off
    // and on begins a fresh run with both pieces in place.
    o->set_active(false);
    o->set_active(true);
    // At 45 frames a second the hide is due at frame 90 and the return at about 112.5. Stepping
    // 85, then 10, then 23 frames puts the checks at 85, 95 and 118, each about five frames clear
    // of a switch.
    for (int i = 0; i < 45 * 2 - 5; ++i) world.step(1.0 / 45);
    EXPECT_TRUE(o->active_self());
    EXPECT_NEAR(rb->Heros->position().x, 90, 0.5f);
    EXPECT_NEAR(rb->Heros->position().y, 38, 0.5f);
    EXPECT_NEAR(rb->QuesetionMark->position().x, -110, 0.5f);
    for (int i = 0; i < 10; ++i) world.step(1.0 / 45);
    EXPECT_FALSE(o->active_self());
    EXPECT_EQ(rb->Heros->position(), engine::Vec3{});
    for (int i = 0; i < 23; ++i) world.step(1.0 / 45);
    EXPECT_TRUE(o->active_self());
}

// ---------------------------------------------------------------- replay speed

TEST_F(HudTimersTest, ReplaySpeed) {
    ShowHud(false);
    ShowHud(true);
    EXPECT_EQ(FastLabel(), "X2");
    // The label names the speed that the next click will give, not the current one: at speed 1 it
    // reads X2, and the click sets 2 and writes X4. Five clicks make one full round of three and
    // two more, so the HUD is hidden at 4.
    const std::pair<double, const char*> clicks[] = {{2, "X4"}, {4, "X1"}, {1, "X2"}, {2, "X4"}, {4, "X1"}};
    for (const auto& [scale, label] : clicks) {
        hud->Mask_fastForward->on_click().invoke();
        EXPECT_EQ(world.clock().time_scale(), scale);
        EXPECT_EQ(FastLabel(), label);
    }
    ShowHud(false);
    EXPECT_EQ(world.clock().time_scale(), 1) << "hiding the HUD at 4 gives 1";
    ShowHud(true);
    EXPECT_EQ(FastLabel(), "X2");
    hud->Mask_fastForward->on_click().invoke();
    EXPECT_EQ(world.clock().time_scale(), 2);
}

// ---------------------------------------------------------------- co-op chat

TEST_F(HudTimersTest, ChatBubbles) {
    // The first argument picks the bubble: 2 is the player's own side here, 1 the partner's, and 3
    // belongs to neither and adds nothing.
    hud->SetConversation(2, "你好");
    hud->SetConversation(1, "hi");
    hud->SetConversation(3, "nobody");
    ASSERT_EQ(hud->mItems.size(), 2u);
    EXPECT_EQ(hud->mItems[0]->name(), hud->talk_mine);
    EXPECT_EQ(BubbleText(hud->mItems[0]), "你好");
    EXPECT_EQ(hud->mItems[1]->name(), hud->talk_other);
    EXPECT_EQ(BubbleText(hud->mItems[1]), "hi");
    EXPECT_EQ(hud->mItems[0]->parent(), hud->mScrollView.get());
    EXPECT_TRUE(hud->mEnemyAlert->active_self());
    EXPECT_EQ(hud->mEnemyAlert->child(0)->get_component<Text>()->text(), "hi");

    // A second partner line 2 s later keeps the alert until 3 s after it.
    StepFor(2);
    hud->SetConversation(1, "again");
    // This is 4.5 s after the first partner line, whose own 3 s are over, but 2.5 s after the
    // second. Another 0.6 s makes 3.1 s, and the alert is gone.
    StepFor(2.5);
    EXPECT_TRUE(hud->mEnemyAlert->active_self());
    StepFor(0.6);
    EXPECT_FALSE(hud->mEnemyAlert->active_self());

    // Copied before the hide, which empties mItems; the handles turn false once their objects are
    // destroyed.
    std::vector<engine::Handle<GameObject>> bubbles(hud->mItems.begin(), hud->mItems.end());
    ShowHud(false);
    for (const auto& b : bubbles) EXPECT_FALSE(b) << "hiding the HUD destroys the bubbles";
    EXPECT_TRUE(hud->mItems.empty());
    ShowHud(true);
    EXPECT_FALSE(hud->mEnemyAlert->active_self());
    EXPECT_FALSE(hud->mConversationPage->active_self());
}

// The send button sends a non-empty input as 95 and clears it; an empty input sends nothing.
TEST_F(HudTimersTest, ChatSend) {
    // Decodes what the client has sent so far, from the start of the stream, and returns the
    // contents of the chat messages. Other messages are skipped by their length, so they may lie
    // in between.
    auto sent = [&] {
        std::vector<std::string> out;
        size_t at = 0;
        // The sum stands on the left because the sizes are unsigned: subtracting the head size
        // from a short or empty buffer would wrap around to a huge number.
        while (at + NetSession::MSG_HEAD_SIZE <= wire->sent.size()) {
            const auto head = net::read_head(wire->sent.data() + at);
            if (head.msgid == battle_conv_req::id) {
                ByteStream body(wire->sent.data() + at + NetSession::MSG_HEAD_SIZE, int(head.size));
                out.push_back(proto::read<battle_conv_req>(body).content);
            }
            at += NetSession::MSG_HEAD_SIZE + head.size;
        }
        return out;
    };
    hud->OpenConversation();
    EXPECT_TRUE(hud->mConversationPage->active_self());
    hud->mConv_text->set_text("");
    hud->SendConversation();
    EXPECT_TRUE(sent().empty());
    hud->mConv_text->set_text("加油");
    hud->SendConversation();
    // sent() returns the whole history, so a single entry also shows that the earlier empty input
    // left no message.
    EXPECT_EQ(sent(), std::vector<std::string>{"加油"});
    EXPECT_EQ(hud->mConv_text->text(), "");
    hud->CloseConversation();
    EXPECT_FALSE(hud->mConversationPage->active_self());
}

}  // namespace
