// The random arena pages: lock and taken marks, the bar at 0 and 9 wins, the buttons by `fail`, the
// refresh buttons by the refreshes used, and the tip of an unearned reward.
#include <gtest/gtest.h>

#include "core/app/GameMain.h"
#include "core/data/HeroSD.h"
#include "heroes/UIHeroDetail.h"
#include "social/ActivityTabPage.h"
#include "social/UIBattleRandFight.h"
#include "social/UIsuijiCheckHero.h"
#include "tests/ui/ui_fixture.h"

namespace {

// Both pages sit on kept objects and get their data through direct SetData, OnPick and similar
// calls, so each test chooses the exact state it looks at. SetUp connects first, then adds the
// hero records and the pages, and the closing step lets them start before a test touches their
// fields.
class ArenaTest : public ui_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        connect();
        // The hero ids the tests hand over, apart from 0 for an empty place, lie in 1 to 6. A test
        // that uses a higher id needs its record added here.
        for (int id : {1, 2, 3, 4, 5, 6}) heroes.records.emplace_back().id = id;
        pick = kept("UIsuijiCheckHero")->add_component<UIsuijiCheckHero>();
        arena = kept("UIBattleRandFight")->add_component<UIBattleRandFight>();
        step();
    }
    // An answer with a full team and no candidates. Bit i of `rewards` marks reward i as taken, so
    // 0b101 means rewards 0 and 2. A test that needs the refresh count sets ad_times on the result
    // itself.
    static get_rand_arena_datas_req::res state(uint32_t wins, uint32_t fail, uint32_t rewards = 0) {
        get_rand_arena_datas_req::res s;
        s.wt = wins;
        s.heros = {1, 2, 3, 4, 5};
        s.heros_for_rand = {};
        s.ra_rewards = rewards;
        s.fail = fail;
        return s;
    }
    static bool on(const engine::GameObject* o) { return o->active_self(); }
    bool start_shown() const { return on(arena->btn_Start->game_object()); }
    bool retry_shown() const { return on(arena->btn_LookLG->game_object()); }

    HeroSD heroes;
    UIsuijiCheckHero* pick = nullptr;
    UIBattleRandFight* arena = nullptr;
};

TEST_F(ArenaTest, MarksAndTheBarFollowTheWins) {
    // With 3 wins and 0b101, the locks stay from index 3 on, and the taken marks show on 0 and 2
    // but not on 1. The bar is then expected at 2.9 / 9, about 0.32, while 0 and 9 wins give
    // exactly 0 and 1.
    struct Case {
        uint32_t wins, rewards;
        float bar;
    } cases[] = {{0, 0, 0}, {3, 0b101, 2.9f / 9}, {9, 0x1FF, 1}};
    for (const Case& c : cases) {
        // Reset so that no case starts from the win count the previous one left.
        arena->winLasttimes = 0;
        arena->SetData(state(c.wins, 0, c.rewards));
        for (int i = 0; i < UIBattleRandFight::kRewards; ++i) {
            EXPECT_EQ(on(arena->mRewards[size_t(i)]->child(2)), uint32_t(i) >= c.wins) << c.wins << " wins, reward " << i;
            EXPECT_EQ(on(arena->mRewards[size_t(i)]->child(1)), bool((c.rewards >> i) & 1)) << c.wins << " wins, reward " << i;
        }
        // The bar gets to its place through repeated calls, so it is compared only after forty of
        // them, and with a tolerance.
        for (int f = 0; f < 40; ++f) arena->MoveSlider();
        EXPECT_NEAR(arena->mSlider, c.bar, 0.02f) << c.wins << " wins";
        EXPECT_EQ(arena->mWinTip->text(), std::to_string(c.wins) + "/9");
    }
}

TEST_F(ArenaTest, TheButtonsFollowFail) {
    // Each row forces the retry button to `retry_before` first. Fail 1 shows it from hidden and
    // fail 0 hides it from shown, which proves that SetData changed it. At 9 wins the start button
    // stays hidden even with fail 0.
    struct Case {
        uint32_t wins, fail;
        bool retry_before;
        bool start, retry;
    } cases[] = {
        {3, 1, false, false, true},  {3, 0, true, true, false}, {9, 0, false, false, false},
        {9, 1, false, false, true},  {3, 7, true, true, true},  // another value keeps the retry as it was
    };
    for (const Case& c : cases) {
        arena->btn_LookLG->game_object()->set_active(c.retry_before);
        arena->SetData(state(c.wins, c.fail));
        EXPECT_EQ(start_shown(), c.start) << c.wins << " wins, fail " << c.fail;
        EXPECT_EQ(retry_shown(), c.retry) << c.wins << " wins, fail " << c.fail;
    }
    // A bought retry brings the start back.
    arena->SetData(state(3, 1));
    // The state just set has the start hidden and the retry shown, so both changes checked below
    // come from this call.
    arena->OnRetry({0, 40});
    EXPECT_TRUE(start_shown());
    EXPECT_FALSE(retry_shown());
}

TEST_F(ArenaTest, AnUnearnedRewardsTipOpensAndCloses) {
    arena->SetData(state(1, 0));
    wire->sent.clear();
    // One win earns only index 0, so index 4 is still locked and a tap explains it instead of
    // claiming.
    arena->OnRewardTap(4);
    EXPECT_TRUE(on(arena->mTipAlert));
    arena->OnRewardTap(4);
    EXPECT_FALSE(on(arena->mTipAlert));
    EXPECT_EQ(arena->mTipIndex, -1);
    arena->OnRewardTap(4);
    // The timer hides the tip but leaves mTipIndex at 4. The next tap therefore counts as the
    // closing one, and it takes a second tap to open the tip again.
    run(3.2);
    EXPECT_FALSE(on(arena->mTipAlert)) << "hidden after 3 s";
    arena->OnRewardTap(4);  // only clears the index
    EXPECT_FALSE(on(arena->mTipAlert));
    arena->OnRewardTap(4);
    EXPECT_TRUE(on(arena->mTipAlert));
    // An earned one is claimed.
    wire->sent.clear();
    arena->OnRewardTap(0);
    step();
    // Comparing the whole list also proves that the tap sent nothing besides the claim.
    EXPECT_EQ(sent_ids(), std::vector<uint32_t>{ra_recv_reward_req::msg_id});
}

TEST_F(ArenaTest, RefreshButtonsHideByTheRefreshesUsed) {
    auto s = state(0, 0);
    s.heros = {1, 0, 0, 0, 0};
    s.heros_for_rand = {2, 3, 0};
    s.ad_times = 4;
    // In SetData a count of 4 already hides both buttons, while 3 further down leaves the refresh
    // button shown.
    pick->SetData(s);
    EXPECT_FALSE(on(pick->btn_refresh->game_object()));
    EXPECT_FALSE(on(pick->btn_adRefresh->game_object()));
    EXPECT_TRUE(on(pick->mAllSelectRightHeros[0]->game_object()));
    EXPECT_FALSE(on(pick->mAllSelectRightHeros[1]->game_object())) << "a pick id 0 hides its card";
    EXPECT_FALSE(on(pick->mSelectHeros[2]->game_object())) << "a candidate id 0 leaves its card";
    s.ad_times = 3;
    pick->SetData(s);
    EXPECT_TRUE(on(pick->btn_refresh->game_object()));
    // The client's count from the last pick: the buttons hide when it reaches 5.
    rand_arena_select_hero_req::res picked{0, {4, 5, 6}, 3, {1, 2, 0, 0, 0}};
    // The pick brings the count 3. The first refresh makes it 4 and the button stays, the second
    // makes it 5 and the button goes.
    pick->OnPick(picked);
    pick->OnRefresh({0, {4, 5, 6}, 0});
    EXPECT_TRUE(on(pick->btn_refresh->game_object()));
    pick->OnRefresh({0, {4, 5, 6}, 0});
    EXPECT_FALSE(on(pick->btn_refresh->game_object()));
    // The fifth pick goes to the arena with the start button.
    pick->OnPick({0, {}, 3, {1, 2, 3, 4, 5}});
    EXPECT_FALSE(page::shown(pick));
    EXPECT_TRUE(page::shown(arena));
    EXPECT_TRUE(start_shown());
}

TEST_F(ArenaTest, TheBackKeyLeadsBackToTheActivityPage) {
    auto* tab = kept("UIspecialMainpage")->add_component<UIspecialMainpage>();
    auto* detail = kept("UIHeroDetail")->add_component<UIHeroDetail>();
    page::hide(detail);
    // Two steps follow the key so that the pages have reacted before anything is checked.
    auto back = [this] {
        driver.back();
        step();
        step();
    };
    // The activity page: only its open rules close.
    page::show(tab);
    step();
    back();
    EXPECT_TRUE(page::shown(tab));
    tab->RandFightShuoming_btn->on_click().invoke();
    // mSecPage is set while the rules are open, and the back key has to clear it as well as hide
    // them.
    EXPECT_TRUE(GameMain::mSecPage);
    back();
    EXPECT_FALSE(on(tab->RandFightShuoming));
    EXPECT_FALSE(GameMain::mSecPage);
    EXPECT_TRUE(page::shown(tab));
    // The pick page and the arena page go back to it, the arena not while the hero details are over it.
    for (engine::Component* p : {static_cast<engine::Component*>(pick), static_cast<engine::Component*>(arena)}) {
        page::hide(tab);
        page::show(p);
        step();
        if (p == arena) {
            page::show(detail);
            step();
            back();
            EXPECT_TRUE(page::shown(arena)) << "the details are closed first";
            // Hidden by hand, so that the next back key is meant for the arena.
            page::hide(detail);
            step();
        }
        back();
        EXPECT_FALSE(page::shown(p)) << p->game_object()->name();
        EXPECT_TRUE(page::shown(tab)) << p->game_object()->name();
    }
}

TEST(ArenaTexts, TheResetTime) {
    engine::World world;
    auto* tab = world.create("UIspecialMainpage")->add_component<UIspecialMainpage>();
    // The argument is in minutes: 125 / 60 gives 2 hours and the remainder is 5, shown without a
    // leading zero.
    tab->SetResetTime(125);
    EXPECT_EQ(tab->mTime_hour->text(), "2");
    EXPECT_EQ(tab->mTime_minutes->text(), "5");
}

}  // namespace
