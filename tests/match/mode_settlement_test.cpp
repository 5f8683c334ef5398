// The co-op and master-tournament settlements: their fields from a result, live against replayed, and
// the continue button.
#include <string>

#include "core/app/Playerdata.h"
#include "match/UIjiesuandashi.h"
#include "match/UIjiesuanxietong.h"
#include "tests/match/match_fixture.h"
#include "ui/common/FlyCoinKey.h"
#include "ui/common/UIselectbtns.h"

namespace match_test {
namespace {

// Feeds hand-made battle results to the co-op and master-tournament settlement pages and checks
// the texts they build, then shows a page, presses continue and checks what is on screen. Results
// are applied both as a replay and live: a replay may only fill the page, while a live result also
// writes the player's data. Those values outlive a SetData call, so the tests set known ones
// first.
Protocal::battle_result_nt coop_result() {
    Protocal::battle_result_nt r;
    r.sd.type = 1;
    r.sd.nick = "小豆芽";
    r.sd.o_exp = 321;
    // Two wins in three battles are 66.67%, shown cut down to 66%.
    r.sd.fight_times = 3;
    r.sd.fight_win_times = 2;
    r.sd.pve_points = 27;
    r.sd.pve_points_add = 12;
    r.sd.rounds = 14;
    r.o_fight_times = 0;
    r.o_win_times = 4;  // no battles: 0% whatever the wins say
    return r;
}

// A fail of 0 is a win and 1 a loss. The rewards and the penalty are filled in either way, so the
// panel must choose: a win shows 20 + 10 as +30, a loss shows -12.
Protocal::battle_result_nt master_result(uint32_t fail) {
    Protocal::battle_result_nt r;
    r.sd.type = 3;
    r.fail = fail;
    r.sd.cur_exp = 150;
    r.sd.cur_diamond = 66;
    r.sd.o_exp = 90;
    r.sd.pve_points = 300;
    r.sd.pve_points_add = 25;
    r.fail_exp = 12;
    r.reward_exp_base = 20;
    r.reward_exp_keep = 10;
    r.o_win_times = 3;
    r.o_fight_times = 7;
    return r;
}

class ModeSettlementTest : public MatchTest {};

TEST_F(ModeSettlementTest, CoopFieldsLiveAndReplayed) {
    struct Case {
        bool live;
        int points_after;  // the lobby's bar
        int round_max;
    };
    for (const Case c : {Case{false, 5, 0}, Case{true, 27, 14}}) {
        SCOPED_TRACE(c.live ? "live" : "replayed");
        // The bar and Round_max go back to values that differ from the result's, so a replay that
        // wrote 27 or 14 would show.
        UIfightmainpage::inst->OnJifenUpdate(5, false);
        Playerdata::Round_max = 0;
        // This local does not get in the way of page::show below: before :: only namespaces, types
        // and templates are looked up.
        UIjiesuanxietong& page = *UIjiesuanxietong::inst;
        page.Looking_LG = !c.live;
        page.SetData(coop_result(), c.live ? Servers::inst->logicServer() : nullptr);
        EXPECT_EQ(page.mName, "小豆芽");
        EXPECT_EQ(page.dExp, "321");
        EXPECT_EQ(page.mLvlShenglv, "66%");
        EXPECT_EQ(page.dLvlShenglv, "0%");
        EXPECT_EQ(page.mJifenText, "X12");
        EXPECT_EQ(page.mRoundCounts, "回合 14");
        EXPECT_EQ(page.jf_num, 12);
        // Starting from 5, adding the result's 12 or 27 would give 17 or 32.
        EXPECT_EQ(UIfightmainpage::inst->mCurrentpve_jifen, c.points_after) << "the result's total, not added";
        EXPECT_EQ(Playerdata::Round_max, c.round_max);

        page::show(&page);
        step();
        page.btnFirst->on_click().invoke();
        step();
        EXPECT_FALSE(page::shown(&page));
        // In a replay the right side is false, so no such line may have been logged.
        EXPECT_EQ(log.contains("sprites of kind 4"), c.live && page::shown(FlyCoinKey::inst))
            << "points fly after a live battle only";
        if (c.live && page::shown(FlyCoinKey::inst)) {
            bool shook = false;
            for (int i = 0; i < 45 * 3 && !shook; ++i) {
                step();
                shook = UIfightmainpage::inst->JfShake->is_playing(UIselectbtns::kShakeClip);
            }
            EXPECT_TRUE(shook) << "the points bar never shook as the points landed";
        }
        // A line left from one case would otherwise count in the next.
        log.clear();
    }
}

TEST_F(ModeSettlementTest, MasterFieldsLiveAndReplayed) {
    UIjiesuandashi& page = *UIjiesuandashi::inst;
    UIdashiVictory& panel = *UIdashiVictory::inst;
    Playerdata::Keys = 5;
    page.SetData(master_result(0), true);
    panel.SetData(master_result(0));
    EXPECT_EQ(Playerdata::Keys, 5) << "a replayed result leaves the diamonds";
    EXPECT_TRUE(page.mMineWin);
    EXPECT_EQ(page.mEnemyExp, "90");
    EXPECT_EQ(page.mEnemyJindu, "3(+7)");
    EXPECT_EQ(panel.mJingdu, "300(+25)");
    EXPECT_EQ(panel.mExp, "150(+30)");
    EXPECT_EQ(panel.mlnum, "2");

    // The same pages take the live loss next. Keys moves from 5 to the result's 66, while the
    // points line stays 300(+25) as on the win.
    page.SetData(master_result(1), false);
    panel.SetData(master_result(1));
    EXPECT_EQ(Playerdata::Keys, 66) << "a live result sets the diamonds";
    EXPECT_TRUE(page.mMineLose);
    EXPECT_EQ(panel.mExp, "150(-12)");
    EXPECT_EQ(panel.mJingdu, "300(+25)");

    page::show(&page);
    step();
    // The test showed only the page; the panel has to come up with it.
    EXPECT_TRUE(page::shown(&panel));
    page.btnFirst->on_click().invoke();
    step();
    EXPECT_FALSE(page::shown(&page));
    EXPECT_TRUE(page::shown(UIselectbtns::inst)) << "straight back to the lobby";
}

}  // namespace
}  // namespace match_test
