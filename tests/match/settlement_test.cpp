// The versus and arena settlement: the rewards shown, the ad-bonus button rule and the bonus, the chest
// blocks, the roads back to the lobby, and a result from a replay that credits nothing.
#include <string>

#include "battle/UIatking.h"
#include "core/app/Playerdata.h"
#include "core/platform/channel.h"
#include "social/UIBattleRandFight.h"
#include "tests/match/match_fixture.h"
#include "ui/common/FlyCoinKey.h"
#include "ui/common/UIselectbtns.h"

namespace match_test {
namespace {

// The base result for these tests: a versus win unless type says otherwise. The opponent has
// fought no battles, which makes the win rate a division by zero unless the page guards against
// it.
Protocal::battle_result_nt won(uint32_t type = 0) {
    Protocal::battle_result_nt r;
    r.sd.type = type;
    r.sd.fight_times = 3;
    r.sd.fight_win_times = 2;
    r.sd.cur_exp = 150;
    r.sd.cur_diamond = 66;
    r.sd.o_exp = 90;
    r.fail = 0;
    r.reward_exp_base = 20;
    r.reward_exp_keep = 10;
    r.reward_exp_ad = 0;
    r.reward_coin_base = 50;
    r.reward_coin_keep = 5;
    r.reward_coin_ad = 0;
    r.reward_diamond = 1;
    r.o_fight_times = 0;
    return r;
}

// Starts from the win and changes only what a loss needs. The trophies are 108 after losing 12, so
// 120 is the value before the battle, which the bonus test below returns to.
Protocal::battle_result_nt lost() {
    Protocal::battle_result_nt r = won();
    r.fail = 1;
    r.fail_exp = 12;
    r.sd.cur_exp = 108;
    r.o_fight_times = 7;
    r.o_win_times = 5;
    return r;
}

class SettlementTest : public MatchTest {
protected:
    UIjiesuan& page() { return *UIjiesuan::inst; }
    UIVictory& panel() { return *UIVictory::inst; }

    // What the battle end does with a versus or arena result.
    void show(const Protocal::battle_result_nt& r, bool replay = false) {
        // The replay flag is set before SetData, so the panel already knows where the result comes
        // from when it takes it in.
        panel().Looking_LG = replay;
        panel().SetData(r);
        page().SetData(r, replay);
        // The name before :: is looked up among namespaces and types only, so page::show still
        // finds the namespace although the fixture has a method called page().
        page::show(&page());
        step();
    }
    static std::string text(const engine::ui::Text* t) { return t ? t->text() : "<none>"; }
};

TEST_F(SettlementTest, AWinShowsItsRewardsAndTurnsIntoTheRewardView) {
    Playerdata::Keys = 5;
    show(won());
    // Rates are cut, not rounded: 2 wins in 3 fights are 66%. The experience gained is 20 + 10 + 0
    // = 30 and the coins are 50 + 5 + 0 = 55.
    EXPECT_EQ(text(panel().mJingdu), "66%");
    EXPECT_EQ(text(panel().mExp), "150(+30)");
    EXPECT_EQ(text(panel().mAllExp), "30");
    EXPECT_EQ(text(panel().mAllcoins), "55");
    EXPECT_EQ(text(panel().mlnum), "2");
    EXPECT_EQ(text(page().mEnemyJindu), "0%");
    EXPECT_EQ(text(page().mEnemyExp), "90");
    EXPECT_TRUE(page().mMineWinIcon->active_self());
    EXPECT_FALSE(page().mMineLoseIcon->active_self());
    EXPECT_EQ(Playerdata::Keys, 66) << "a live result sets the diamonds";

    // After a versus win, continue does not close the page but swaps in the rewards and the second
    // button. Only that button leads back to the lobby.
    page().btnFirst->on_click().invoke();
    step();
    EXPECT_TRUE(page::shown(&page())) << "a versus win stays for the rewards";
    EXPECT_TRUE(panel().mMidleData->active_self());
    EXPECT_TRUE(panel().btnSure->game_object()->active_self());
    EXPECT_FALSE(page().btnFirst->game_object()->active_self());
    EXPECT_TRUE(panel().mBaoxiangNull->active_self()) << "no chest notice came";

    panel().btnSure->on_click().invoke();
    step();
    EXPECT_FALSE(page::shown(&page()));
    EXPECT_TRUE(page::shown(UIselectbtns::inst));
    EXPECT_FALSE(page::shown(UIatking::inst));
    EXPECT_EQ(FlyCoinKey::inst->mFlights, (std::vector<FlyCoinKey::Flight>{{6, 5}}));
    // The coins land on the top bar and the experience on the lobby's bar: both counters shake.
    bool coins = false, exp = false;
    // The two shakes may start at different times and be over before the other begins, so each is
    // remembered once seen. The loop ends early when both have come, or after 4 seconds.
    for (int i = 0; i < 45 * 4 && !(coins && exp); ++i) {
        step();
        coins = coins || UIselectbtns::inst->GodShake->is_playing(UIselectbtns::kShakeClip);
        exp = exp || UIfightmainpage::inst->ExpShake->is_playing(UIselectbtns::kShakeClip);
    }
    EXPECT_TRUE(coins);
    EXPECT_TRUE(exp) << "the experience bar never shook";
}

TEST_F(SettlementTest, AChestNoticeShowsTheChestAfterContinue) {
    Protocal::fight_result_save::res chest;
    chest.sid = 1;
    // The chest notice comes before the result here, so the panel has to keep it until continue is
    // pressed.
    panel().GetBox(chest);
    show(won());
    page().btnFirst->on_click().invoke();
    EXPECT_TRUE(panel().mBaoxiang->active_self());
    EXPECT_FALSE(panel().mBaoxiangNull->active_self());
    EXPECT_NE(panel().BaoxiangModel.get(), nullptr);
}

TEST_F(SettlementTest, ALossShowsTheTrophiesLostAndLeadsBackToTheLobby) {
    show(lost());
    EXPECT_EQ(text(panel().mExp), "108(-12)");
    // 5 wins in 7 fights are 71.4%, cut to 71%.
    EXPECT_EQ(text(page().mEnemyJindu), "71%");
    EXPECT_TRUE(page().mMineLoseIcon->active_self());
    EXPECT_TRUE(page().mEnemyWinIcon->active_self());
    page().btnFirst->on_click().invoke();
    step();
    EXPECT_FALSE(page::shown(&page()));
    EXPECT_TRUE(page::shown(UIfightmainpage::inst));
}

TEST_F(SettlementTest, AnArenaWinGoesStraightToTheArena) {
    show(won(2));
    EXPECT_FALSE(page().btn_ad->game_object()->active_self()) << "never after an arena battle";
    // Drops what was sent while the page opened, so that the one 177 found below belongs to the
    // click.
    clear_sent();
    page().btnFirst->on_click().invoke();
    step();
    EXPECT_FALSE(page::shown(&page()));
    EXPECT_TRUE(page::shown(UIBattleRandFight::inst));
    EXPECT_EQ(sent_of(177).size(), 1u);
}

struct AdCase {
    int exp;
    int draw;
    bool shown;
};

class AdButtonRule : public testing::TestWithParam<AdCase> {};

TEST_P(AdButtonRule, ByTrophiesAndDraw) {
    EXPECT_EQ(UIjiesuan::AdButtonShown(GetParam().exp, GetParam().draw), GetParam().shown);
}

// At 600 trophies or fewer the button shows even for the high draws tested. At 601 the draw
// decides: 49 shows it and 50 does not.
INSTANTIATE_TEST_SUITE_P(Cases, AdButtonRule,
                         testing::Values(AdCase{600, 99, true}, AdCase{0, 80, true}, AdCase{601, 49, true},
                                         AdCase{601, 50, false}, AdCase{5000, 99, false}));

TEST_F(SettlementTest, TheConfigCanHideTheAdButton) {
    // Set before show(), so the page meets the setting when it opens. The same win without it has
    // the button available.
    bridge->cur_config.adBtn = 1;
    show(won());
    EXPECT_FALSE(page().btn_ad->game_object()->active_self());
}

TEST_F(SettlementTest, TheAdBonusOfAWinAddsForty) {
    show(won());
    // The notice carries the new totals of coins and trophies. The trophies go from 150 to 190, so
    // the gain grows from 30 to 70, and the coins won grow from 55 to 95. The button disappears,
    // so the bonus is taken once.
    receive_record(223, Over_ad{999, 190});
    EXPECT_EQ(text(panel().mExp_ad), "+40");
    EXPECT_EQ(text(panel().mCoin_ad), "+40");
    EXPECT_EQ(text(panel().mAllcoins), "+95");
    EXPECT_EQ(text(panel().mAllExp), "+70");
    EXPECT_EQ(text(panel().mExp), "190(+70)");
    EXPECT_EQ(text(panel().mExp_base), "20") << "the base column keeps its plain number";
    EXPECT_EQ(page().cur_adbtn_content, "双倍奖杯");
    EXPECT_FALSE(page().btn_ad->game_object()->active_self());
    EXPECT_EQ(Playerdata::Coins, 999);
}

TEST_F(SettlementTest, TheAdBonusOfALossKeepsTheTrophies) {
    show(lost());
    receive_record(223, Over_ad{999, 120});
    // The total of 120 is the 108 after the battle plus the 12 that were lost, so the loss shown
    // becomes 0.
    EXPECT_EQ(text(panel().mExp), "120(-0)");
    EXPECT_EQ(page().cur_adbtn_content, "不扣奖杯");
}

TEST_F(SettlementTest, AResultFromAReplayCreditsNothing) {
    Playerdata::Keys = 5;
    show(won(), true);
    EXPECT_EQ(Playerdata::Keys, 5) << "the diamonds stay";
    // The same two clicks as after a live win, which would start the coins flying; here the replay
    // flag has to hold them back.
    page().btnFirst->on_click().invoke();
    panel().btnSure->on_click().invoke();
    step();
    EXPECT_TRUE(FlyCoinKey::inst->mFlights.empty()) << "no coins fly from a replay";
}

TEST_F(SettlementTest, AnOutcomeThatIsNeitherWinNorLossShowsNothing) {
    auto r = won();
    // Only 0 and 1 are outcomes the page knows. With 3, neither icon lights up and continue leaves
    // the page where it is.
    r.fail = 3;
    show(r);
    EXPECT_FALSE(page().mMineWinIcon->active_self());
    EXPECT_FALSE(page().mMineLoseIcon->active_self());
    page().btnFirst->on_click().invoke();
    EXPECT_TRUE(page::shown(&page()));
}

}  // namespace
}  // namespace match_test
