// The lobby: its refresh by the login and by a result's ad bonus, the experience line at the top level,
// the level backgrounds, the chat ticker and the trophy-road reminder.
#include <string>

#include "core/app/Playerdata.h"
#include "core/data/AccountLvl.h"
#include "progression/DengjiBaoxiang.h"
#include "tests/match/match_fixture.h"
#include "ui/common/UIselectbtns.h"

namespace match_test {
namespace {

// Changes the lobby through the login and record 223, as a server would, or by calling its methods
// and setting the trophy road's fields directly, then reads the texts, sprites and visibility that
// result. The set-up's login has already given the player 120 experience before a test body
// starts. Timed behaviour is reached by stepping the world, so the number and size of the steps
// decide what is visible.
class LobbyTest : public MatchTest {
protected:
    UIfightmainpage& lobby() { return *UIfightmainpage::inst; }
};

TEST_F(LobbyTest, TheLoginFillsTheLobby) {
    // The need is the threshold of the level after the one 120 falls in. It counts from zero, not
    // from the current level's start, so the slider is 120 / need.
    const int need = AccountLvl::GetNeedExpByLvl(AccountLvl::GetRecordByExp(120)->lvl + 1);
    EXPECT_EQ(lobby().mExpValue, "120 / " + std::to_string(need));
    EXPECT_EQ(lobby().mCurrentLvl, AccountLvl::GetRecordByExp(120)->lvl);
    EXPECT_FLOAT_EQ(lobby().mExpSlider, 120.0f / float(need));
    EXPECT_EQ(Playerdata::Exp, 120);
    EXPECT_EQ(lobby().mPveCountText, "7/10");
    EXPECT_EQ(lobby().mDuanweiImage->sprite(), lobby().mLevelIcons[size_t(lobby().mCurrentLvl - 1)]);
}

TEST_F(LobbyTest, TheAdBonusOfAResultSetsTrophiesAndCoins) {
    receive_record(223, Over_ad{4321, 700});
    EXPECT_EQ(Playerdata::Exp, 700);
    EXPECT_EQ(Playerdata::Coins, 4321);
    EXPECT_EQ(lobby().mCurrentLvl, AccountLvl::GetRecordByExp(700)->lvl);
    // Searching backwards from position 0 can only match at the start, so the check leaves the
    // need open.
    EXPECT_EQ(lobby().mExpValue.rfind("700 / ", 0), 0u);
}

TEST_F(LobbyTest, TheTopLevelShowsItsOwnThresholdAsNeed) {
    const auto& records = AccountLvl::inst->records;
    // The last record has no level after it, so its own threshold serves as the need and the
    // slider is at least full.
    const int top = records.back().id;
    lobby().OnExpUpdate(top + 500);
    EXPECT_EQ(lobby().mExpValue, std::to_string(top + 500) + " / " + std::to_string(top));
    EXPECT_GE(lobby().mExpSlider, 1.0f);
}

struct BgCase {
    int level;
    size_t index;  // of 22 backgrounds
};

class MiddleBackgrounds : public testing::TestWithParam<BgCase> {};

// The index is level - 1 until the last background: 21 gives 20, 22 gives 21, and 40 stays at 21.
TEST_P(MiddleBackgrounds, TwentyOneLevelsBeforeTheLast) {
    EXPECT_EQ(UIfightmainpage::MiddleBgIndex(GetParam().level, 22), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Levels, MiddleBackgrounds,
                         testing::Values(BgCase{1, 0}, BgCase{20, 19}, BgCase{21, 20}, BgCase{22, 21}, BgCase{40, 21}));

TEST_F(LobbyTest, TheTickerShowsOnlyTheLatestLineEveryThreeSeconds) {
    // These 137 steps are three seconds of 45 frames and two more. The lines then arrive early in
    // the next wait, so the first check still sees the old text.
    for (int i = 0; i < 3 * 45 + 2; ++i) step();  // past one tick
    lobby().ShowDownTips("a: one");
    lobby().ShowDownTips("b: two");
    EXPECT_NE(lobby().mDownTipsText, "b: two");
    for (int i = 0; i < 3 * 45 + 2; ++i) step();
    EXPECT_EQ(lobby().mDownTipsText, "b: two");
}

TEST_F(LobbyTest, TheTrophyRoadReminder) {
    DengjiBaoxiang* road = DengjiBaoxiang::inst;
    world.step(DengjiBaoxiang::kLoginShowSeconds + 0.1);  // past the login's own reminder
    // Three entries, so the text below must be 3: it counts entries and does not add up their
    // numbers.
    road->mCanOpenRewards = {{1, 10}, {0, 5}, {5, 2}};
    lobby().setAlerttip();
    ASSERT_TRUE(lobby().mAlertTip1->active_self());
    EXPECT_FALSE(lobby().mAlertTip2->active_self());
    EXPECT_EQ(lobby().mAlertTip1->child(1)->get_component<engine::ui::Image>()->sprite(), lobby().mKey);
    EXPECT_EQ(lobby().mAlertTip1->child(3)->get_component<engine::ui::Text>()->text(), "3");
    // Each pass steps a whole second, 299 in all. The reminder must still be up then and gone 1.5
    // seconds later, at 300.5.
    for (int i = 0; i < 299 * 45; i += 45) world.step(1.0);
    EXPECT_TRUE(lobby().mAlertTip1->active_self());
    world.step(1.5);
    EXPECT_FALSE(lobby().mAlertTip1->active_self());

    road->mCanOpenRewards.clear();
    road->mAllRewards = {{0, 1}, {5, 1}};
    // With nothing left to open, index 1 picks {5, 1}, whose picture is the cards. This second tip
    // is gone after 3.1 seconds, where the first one lasted minutes.
    road->ReIndex = 1;
    lobby().setAlerttip();
    ASSERT_TRUE(lobby().mAlertTip2->active_self());
    EXPECT_EQ(lobby().mAlertTip2->child(1)->get_component<engine::ui::Image>()->sprite(), lobby().mCards);
    world.step(3.1);
    EXPECT_FALSE(lobby().mAlertTip2->active_self());

    road->ReIndex = 2;  // past the list: no reminder
    lobby().setAlerttip();
    EXPECT_FALSE(lobby().mAlertTip1->active_self());
    EXPECT_FALSE(lobby().mAlertTip2->active_self());
}

TEST_F(LobbyTest, TheTrophyRoadIconWaitsForTheRoad) {
    DengjiBaoxiang::inst->isOk = false;
    lobby().mMiddleIcon->on_click().invoke();
    EXPECT_TRUE(page::shown(UIfightmainpage::inst));
    DengjiBaoxiang::inst->isOk = true;
    lobby().mMiddleIcon->on_click().invoke();
    EXPECT_FALSE(page::shown(UIfightmainpage::inst));
    EXPECT_TRUE(page::shown(DengjiBaoxiang::inst));
}

TEST_F(LobbyTest, TheFightButtonOpensTheVersusDialog) {
    lobby().fightBtn->on_click().invoke();
    EXPECT_TRUE(page::shown(versus()));
    EXPECT_EQ(AlertFight::inst, versus());
    EXPECT_TRUE(GameMain::mSecPage);
    versus()->ClosePage();
    EXPECT_FALSE(page::shown(versus()));
    EXPECT_FALSE(GameMain::mSecPage);
}

}  // namespace
}  // namespace match_test
