// The first-battle tutorial in its least form: a new account's tutorial takes the first versus battle as
// its match and ends when the player leaves that battle's settlement, after which the match box's cancel
// goes out again.
#include "match/XSYD.h"
#include "tests/match/match_fixture.h"
#include "ui/common/TipsAlert.h"

namespace match_test {
namespace {

class TutorialTest : public MatchTest {};

TEST_F(TutorialTest, ANewAccountsTutorialEndsWhenItsFirstSettlementIsLeft) {
    ASSERT_TRUE(XSYD::running()) << "the login answer of a new account keeps the tutorial";

    // Leaving a settlement before any tutorial battle ends nothing.
    XSYD::inst->ReturnMainPage_nt();
    step();
    EXPECT_TRUE(XSYD::running());
    EXPECT_EQ(sent_count(338), 0u);

    start_battle(0);
    ASSERT_TRUE(XSYD::inst && XSYD::inst->isOpenXSYD);
    Protocal::battle_result_nt result;
    result.sd.type = 0;
    result.sd.cur_exp = 150;
    receive_record(Protocal::battle_result_nt::id, result);
    step();
    EXPECT_EQ(sent_count(338), 1u) << "the versus result tells the server the tutorial battle is over";
    EXPECT_TRUE(XSYD::running()) << "the tutorial stays until its settlement is left";

    ASSERT_NE(UIVictory::inst, nullptr);
    UIVictory::inst->OnSure();
    step();
    EXPECT_EQ(sent_count(338), 2u);
    EXPECT_FALSE(XSYD::running());

    // With the tutorial over, cancelling a match goes out.
    clear_sent();
    TipsAlert::Pipei(0);
    step();
    ASSERT_NE(TipsAlert::inst, nullptr);
    TipsAlert::inst->mBtnPipeiCancle->on_click().invoke();
    step();
    EXPECT_EQ(sent_count(Protocal::battle_enter_cancel_id), 1u);
}

}  // namespace
}  // namespace match_test
