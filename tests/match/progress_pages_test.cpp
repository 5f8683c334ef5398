// The progress pages in the lobby: the trophy road's greying and claimable rows, its taps and answers;
// the profile's bests; the task page's gifts and answers; the ad-task slider, rows and claims; the lobby's
// countdown texts and windows.
#include <string>
#include <vector>

#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/data/Ctt.h"
#include "core/protocol/ProgressionMsg.h"
#include "engine/platform.h"
#include "progression/DengjiBaoxiang.h"
#include "progression/DjrewardsTip.h"
#include "progression/JueseInfromation.h"
#include "progression/QiandaoPage.h"
#include "progression/TaskPage.h"
#include "shop/AdTask.h"
#include "social/ActivityTabPage.h"
#include "tests/match/match_fixture.h"
#include "ui/common/AdButtonReports.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TouchDownEL.h"

namespace match_test {
namespace {

PvplvlRewardsSD::Record record(int exp, int row, std::vector<int> rt, std::vector<int> rc = {0, 0}) {
    PvplvlRewardsSD::Record r;
    r.exp = exp;
    r.row = row;
    r.rt = std::move(rt);
    r.rc = std::move(rc);
    r.rtid = {0, 0};
    return r;
}

// An arena row at 30, a hero unlock of two heroes at 30, coins and keys at 46, hero cards at 63, coins at 80.
std::vector<PvplvlRewardsSD::Record> small_road() {
    auto hero = [](int sid) {
        PvplvlRewardsSD::Record r = record(30, 2, {3}, {0});
        r.rtid = {sid};
        return r;
    };
    return {record(30, 1, {6, 6}), hero(5), hero(8), record(46, 3, {0, 1}, {200, 10}), record(63, 4, {5, 0}, {4, 400}),
            record(80, 5, {0, 1}, {300, 15})};
}

class ProgressPagesTest : public MatchTest {
protected:
    DengjiBaoxiang& road() { return *DengjiBaoxiang::inst; }
    // The small road in place of the table's, nothing claimed.
    void use_small_road() {
        road().mAllRows = DengjiBaoxiang::BuildRows(small_road());
        road().mAllExp.clear();
        for (const auto& row : road().mAllRows) road().mAllExp.push_back(row.mThisRewardNeedExp);
    }
    std::vector<int> claimable_rows() {
        std::vector<int> rows;
        for (const auto& row : road().mAllRows)
            if (row.has_rewards() && !row.GetDown[0] && Playerdata::Exp >= row.mThisRewardNeedExp) rows.push_back(row.mRow);
        return rows;
    }
    TaskPage& tasks() { return *TaskPage::inst; }
    AdTask& ads() { return *AdTask::inst; }
    UIfightmainpage& lobby() { return *UIfightmainpage::inst; }
};

TEST(TrophyRoadRows, OneRowPerRowNumber) {
    const auto rows = DengjiBaoxiang::BuildRows(small_road());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].kind, DengjijiangliGroup::Kind::Level);
    EXPECT_EQ(rows[0].mType, 0);
    EXPECT_EQ(rows[1].kind, DengjijiangliGroup::Kind::HeroUnlock);
    EXPECT_EQ(rows[1].heroes, (std::vector<int>{5, 8}));
    EXPECT_EQ(rows[1].mType, 3);
    EXPECT_EQ(rows[3].mType, 5);
    EXPECT_EQ(rows[4].mRow, 5);
}

TEST_F(ProgressPagesTest, TheRoadGreysWhatIsOutOfReachAndListsRewardRowsOnly) {
    struct Case {
        const char* what;
        int exp, exp_max;
        std::vector<int> claimed;  // rows whose free reward was taken
        int reindex;
        size_t claimable;
        std::vector<bool> greyed;  // of the reward rows 3, 4, 5
    } cases[] = {
        {"below every row", 10, 10, {}, 0, 0, {true, true, true}},
        // A reached arena or hero row is no reward: nothing to remind of.
        {"the arena and hero rows reached", 30, 30, {}, 2, 0, {true, true, true}},
        {"the first reward row", 50, 50, {}, 3, 1, {false, true, true}},
        // Above the trophies but within the best: neither grey nor claimable.
        {"row 4 within the best", 50, 70, {}, 3, 1, {false, false, true}},
        {"row 3 claimed", 70, 70, {3}, 4, 1, {false, false, true}},
        // The second reward does not count for the list.
        {"everything reached, row 3 free claimed", 90, 90, {3}, 5, 2, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use_small_road();
        Playerdata::Exp = c.exp;
        Playerdata::Exp_max = c.exp_max;
        for (int row : c.claimed) road().FindRowByNumber(row)->GetDown[0] = true;
        road().refreshCanOpenRewards();
        EXPECT_EQ(road().ReIndex, c.reindex);
        EXPECT_EQ(road().mCanOpenRewards.size(), c.claimable);
        for (int row = 3; row <= 5; ++row) EXPECT_EQ(road().FindRowByNumber(row)->greyed, c.greyed[size_t(row - 3)]) << row;
    }
}

TEST_F(ProgressPagesTest, RoadTapsAnswerLocallyOrClaim) {
    use_small_road();
    Ctt::ctts[20] = 2;  // the diamond economy: the second rewards want VIP
    road().OpenVipTip(false);
    Playerdata::Exp = Playerdata::Exp_max = 50;
    road().FindRowByNumber(3)->GetDown[0] = true;
    struct Case {
        const char* what;
        size_t index;
        int slot;
        const char* toast;  // empty: the claim goes out
    } cases[] = {
        {"too few trophies", 3, 0, "奖杯数不足，对战模式可以提升奖杯!"},
        {"claimed", 2, 0, "奖励已领取!"},
        {"locked", 2, 1, "请先解锁Vip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageAlert::Show("");
        road().OnSlotTap(c.index, c.slot);
        EXPECT_EQ(MessageAlert::shown(), c.toast);
    }
    EXPECT_EQ(sent_of(130).size(), 0u);
    road().OpenVipTip(true);  // a VIP purchase unlocks at once
    road().OnSlotTap(2, 1);
    EXPECT_EQ(sent_of(130).size(), 1u);
}

TEST_F(ProgressPagesTest, RoadAnswersMarkOnlyRowsThePageHas) {
    use_small_road();
    Playerdata::Exp = Playerdata::Exp_max = 50;
    const int coins = Playerdata::Coins;
    pvp_lvl_reward_req::res res;
    res.row = 999;  // no such row: the grant shows, nothing is marked
    res.rt = 0;
    res.rc = 200;
    receive_record(131, res);
    EXPECT_EQ(Playerdata::Coins, coins + 200);
    res.row = 3;
    res.is_ad = 7;  // no third slot
    receive_record(131, res);
    EXPECT_FALSE(road().FindRowByNumber(3)->GetDown[0]);
    res.is_ad = 0;
    receive_record(131, res);
    EXPECT_TRUE(road().FindRowByNumber(3)->GetDown[0]);
    EXPECT_TRUE(road().mCanOpenRewards.empty());
    res.error = 4;
    receive_record(131, res);
    EXPECT_EQ(MessageAlert::shown(), "奖杯数不足，对战模式可以提升奖杯");
}

// A reward row's background opens its popup: the free reward by the get button, the second after an ad.
TEST_F(ProgressPagesTest, TheRowPopupClaimsBothRewardsOfItsRow) {
    road().Login();
    DjrewardsTip& tip = *DjrewardsTip::inst;
    const DengjijiangliGroup* row = nullptr;
    for (const auto& r : road().mAllRows)
        if (r.has_rewards() && r.mBg_S_groupbtn && r.rt.size() >= 2 && r.mThisRewardNeedExp > 0) {
            row = &r;
            break;
        }
    ASSERT_NE(row, nullptr);
    page::show(&road());
    step();
    Playerdata::Exp = row->mThisRewardNeedExp - 1;
    row->mBg_S_groupbtn->on_click().invoke();
    step();
    ASSERT_TRUE(page::shown(&tip));
    EXPECT_EQ(tip.tRow, row->mRow);
    EXPECT_EQ(tip.mSlots[0].count->text(), "X" + std::to_string(row->rc[0]));
    auto* report = tip.mDoubleGetBtn.button->game_object()->get_component<AdButtonReport>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->reports, 1);
    EXPECT_EQ(report->last.ad_position, "级奖励翻倍");

    bridge->cur_config.adBtn = 1;  // ads granted without showing one
    tip.mDoubleGetBtn.button->on_click().invoke();
    EXPECT_EQ(MessageAlert::shown(), "奖杯数不足，对战模式可以提升奖杯!");
    Playerdata::Exp = row->mThisRewardNeedExp;
    tip.mGetBtn.button->on_click().invoke();
    tip.mDoubleGetBtn.button->on_click().invoke();
    const auto claims = sent_of(130);
    ASSERT_EQ(claims.size(), 2u);
    auto decoded = [](const Sent& s) {
        net_test::Bytes body = s.body;
        ByteStream in(body);
        return proto::read<pvp_lvl_reward_req>(in);
    };
    EXPECT_EQ(decoded(claims[0]).row, uint32_t(row->mRow));
    EXPECT_EQ(decoded(claims[0]).is_ad, 0u);
    EXPECT_EQ(decoded(claims[1]).is_ad, 1u);

    // A successful claim closes the popup; reopened, the received reward answers locally.
    pvp_lvl_reward_req::res res;
    res.row = uint32_t(row->mRow);
    res.rt = uint32_t(row->rt[0]);
    res.rc = uint32_t(row->rc[0]);
    receive_record(131, res);
    EXPECT_FALSE(page::shown(&tip));
    row->mBg_S_groupbtn->on_click().invoke();
    EXPECT_TRUE(tip.open[0]);
    tip.mGetBtn.button->on_click().invoke();
    EXPECT_EQ(MessageAlert::shown(), "奖励已领取!");
    EXPECT_EQ(sent_of(130).size(), 2u);
    EXPECT_EQ(tip.mGetBtn.background->material(), tip.mBlackWhite);
}

TEST_F(ProgressPagesTest, TheLoginBitArraysAreBoundedByRowsAndWords) {
    use_small_road();
    Protocal::login::res res;
    res.recv_records.words = {0b10100};  // rows 3 and 5 (bit 2 and bit 4)
    res.recv_records.set(300);           // far past the road
    res.recv_records2.words = {};        // none
    road().LoginRrfreshRewards(res);
    EXPECT_TRUE(road().FindRowByNumber(3)->GetDown[0]);
    EXPECT_TRUE(road().FindRowByNumber(5)->GetDown[0]);
    EXPECT_FALSE(road().FindRowByNumber(4)->GetDown[0]);
    EXPECT_FALSE(road().FindRowByNumber(3)->GetDown[1]);
}

// Login builds the rows at once; the login answer's marks land 0.85 s later and the lobby may open the road
// (and is reminded of it) only at 2 s. A second login restarts both.
TEST_F(ProgressPagesTest, TheLoginBuildRunsOnGameTime) {
    size_t k = 0;
    while (k < road().mAllRows.size() && !road().mAllRows[k].has_rewards()) ++k;
    ASSERT_LT(k, road().mAllRows.size());
    const DengjijiangliGroup& row = road().mAllRows[k];
    UILogin::loginRes.recv_records.set(k);
    world.step(0.5);
    road().Login();
    lobby().mAlertTip1->set_active(false);
    lobby().mAlertTip2->set_active(false);
    world.step(0.8);
    EXPECT_FALSE(row.GetDown[0]);
    world.step(0.1);
    EXPECT_TRUE(row.GetDown[0]);
    world.step(1.0);
    EXPECT_FALSE(road().isOk);
    lobby().mMiddleIcon->on_click().invoke();
    EXPECT_FALSE(page::shown(DengjiBaoxiang::inst));
    EXPECT_FALSE(lobby().mAlertTip1->active_self() || lobby().mAlertTip2->active_self());
    world.step(0.15);
    EXPECT_TRUE(road().isOk);
    EXPECT_TRUE(lobby().mAlertTip1->active_self() || lobby().mAlertTip2->active_self());
    lobby().mMiddleIcon->on_click().invoke();
    EXPECT_TRUE(page::shown(DengjiBaoxiang::inst));
}

// Opening the road slides the list up to the reached row: from 1000 below at 60 trophies, from 2000 at 240;
// below 60 it is placed at once.
TEST_F(ProgressPagesTest, OpeningTheRoadSlidesToTheReachedRow) {
    struct Case {
        int exp;
        float below, seconds;
    } cases[] = {{0, 0, 0}, {59, 0, 0}, {60, 1000, 0.4f}, {239, 1000, 0.4f}, {240, 2000, 0.5f}, {5000, 2000, 0.5f}};
    world.step(2.1);  // the login build is over
    auto* content = road().mContant->get_component<engine::ui::RectTransform>();
    auto y = [content] { return content->anchored_position().y; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        Playerdata::Exp = c.exp;
        // Where the reached row sits: the end of a first opening.
        page::show(&road());
        world.step(1.0);
        const float target = y();
        page::hide(&road());

        page::show(&road());
        EXPECT_FLOAT_EQ(y(), target - c.below);
        if (c.seconds > 0) {
            world.step(c.seconds - 0.05);
            EXPECT_LT(y(), target);
            EXPECT_GT(y(), target - c.below);
        }
        world.step(0.06);
        EXPECT_FLOAT_EQ(y(), target);
        page::hide(&road());
    }
}

TEST(TrophyRoadBar, FindLength) {
    const std::vector<int> E{30, 30, 46, 63};
    const std::vector<float> P{0, 200, 400, 600};
    struct Case {
        int exp;
        float length;
    } cases[] = {
        {0, 0},      // below the first row
        {30, 200},   // equal thresholds: no division by zero, the later row reached
        {38, 300},   // half of the next segment
        {63, 600},   // the last row
        {5000, 600}, // beyond the last
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(DengjiBaoxiang::FindLength(E, P, c.exp), c.length) << c.exp;
    EXPECT_EQ(DengjiBaoxiang::FindLength({}, {}, 10), 0);
    EXPECT_EQ(DengjiBaoxiang::findRow(small_road(), 10), 0);
    EXPECT_EQ(DengjiBaoxiang::findRow(small_road(), 50), 3);
    EXPECT_EQ(DengjiBaoxiang::findRow(small_road(), 500), 5);
}

TEST_F(ProgressPagesTest, TheProfileKeepsItsBests) {
    JueseInfromation& profile = *JueseInfromation::inst;
    profile.RefreshExp_on_AdResult(profile.mMostExp + 50);
    const uint32_t best = profile.mMostExp;
    EXPECT_EQ(profile.mExpMax, std::to_string(best));
    Protocal::battle_result_nt res;
    res.sd.cur_exp = best - 10;  // a battle below the best
    res.sd.fight_times = 3;
    res.sd.fight_win_times = 1;
    profile.RefreshData(res);
    EXPECT_EQ(profile.mMostExp, best);
    EXPECT_EQ(profile.mWinRate, "33.33%");
    EXPECT_EQ(profile.mLosses, "2");
}

// ---- tasks ----

tasklist_req::res task_list(uint32_t version, std::vector<uint32_t> sids, uint32_t stat = 0) {
    tasklist_req::res res;
    res.daily_reward_stat = 7;
    res.version = version;
    for (uint32_t sid : sids) res.tasks.push_back({sid, 0, 3, stat});
    return res;
}

TEST_F(ProgressPagesTest, GiftStatesComeWithEveryListAnswer) {
    receive_record(149, task_list(4, {1, 2}));
    ASSERT_EQ(tasks().mAllGroup.size(), 2u);
    EXPECT_EQ(tasks().version, 4u);
    // Unchanged: the rows stay, the gifts follow (5: coins and cards still to take, keys taken).
    tasklist_req::res same;
    same.daily_reward_stat = 5;
    same.error = 2;
    receive_record(149, same);
    EXPECT_EQ(tasks().mAllGroup.size(), 2u);
    EXPECT_EQ(tasks().mGiftOpen, (std::array<bool, 3>{true, false, true}));
    EXPECT_FALSE(tasks().mGiftTaken[0]->game_object()->active_self());
    EXPECT_TRUE(tasks().mGiftTaken[1]->game_object()->active_self());
    // A taken gift says so and opens nothing.
    MessageAlert::Show("");
    tasks().OnGiftTap(1);
    EXPECT_EQ(MessageAlert::shown(), "奖励已领取");
    EXPECT_FALSE(tasks().mGiftTip.root->active_self());
    tasks().OnGiftTap(0);
    EXPECT_TRUE(tasks().mGiftTip.root->active_self());
    EXPECT_EQ(tasks().mGiftTip.numText->text(), "X" + std::to_string(Ctt::GetInt(11)));
}

TEST_F(ProgressPagesTest, ClaimsAndReplacementsOfRows) {
    receive_record(149, task_list(1, {1, 999, 2}));  // 999 is not in the task table: left out
    ASSERT_EQ(tasks().mAllGroup.size(), 2u);
    recv_task_reward_req::res claim;
    claim.sid = 1;  // no reward record: the row is marked and nothing else
    const int coins = Playerdata::Coins;
    receive_record(153, claim);
    EXPECT_TRUE(tasks().mAllGroup[0].claimed);
    EXPECT_EQ(Playerdata::Coins, coins);
    claim.sid = 77;  // no row shows it
    claim.rewards = {{1, 200, 0}};
    receive_record(153, claim);
    EXPECT_EQ(Playerdata::Coins, coins);
    refresh_task_req::res replaced;
    replaced.pre_sid = 2;
    replaced.new_sid = 3;
    replaced.count = 9;  // the answer's count, not the table's
    receive_record(151, replaced);
    EXPECT_EQ(tasks().mAllGroup[1].sid, 3);
    EXPECT_EQ(tasks().mAllGroup[1].shown.count, 9);
    EXPECT_EQ(tasks().mAllGroup[1].shown.progress, 0);
    EXPECT_EQ(TaskGroup::BarValue(3, 0), 0);
    EXPECT_STREQ(TaskGroup::RewardIcon(3), "cards");
}

// ---- ad tasks ----

TEST(AdTaskSlider, PiecesAndSteps) {
    struct Case {
        uint32_t stars;
        float value;
    } cases[] = {{0, 0},       {30, 0.215f},   {31, 0.2265f}, {50, 0.445f},   {51, 0.451f},
                 {70, 0.66f},  {71, 0.67125f}, {89, 0.87375f}, {90, 1},       {5000, 1}};
    for (const Case& c : cases) EXPECT_NEAR(AdTask::SliderValue(c.stars), c.value, 1e-6) << c.stars;
}

TEST_F(ProgressPagesTest, AdTaskRowsFollowTheCounters) {
    ASSERT_FALSE(ads().groupDs.empty());
    const Ad_group& first = ads().groupDs[0];
    ASSERT_EQ(first.id, 5);
    const uint32_t count = uint32_t(first.mSd->count);
    ad_task_datalist res;
    res.rewards_index = (1u << 1) | (1u << 3);  // milestones 1 and 3 claimed
    res.re_task = count + 6;                     // capped at the target
    receive_record(269, res);
    EXPECT_TRUE(ads().Re_mask[0]->game_object()->active_self());
    EXPECT_FALSE(ads().Re_mask[1]->game_object()->active_self());
    EXPECT_TRUE(ads().Re_mask[2]->game_object()->active_self());
    EXPECT_EQ(ads().groupDs[0].progress, count);
    EXPECT_TRUE(ads().groupDs[0].claimable);
    EXPECT_EQ(ads().RedPointsCount, 1);
    res.rewards_index |= 1u << 5;
    receive_record(269, res);
    EXPECT_TRUE(ads().groupDs[0].claimed);
    EXPECT_EQ(ads().RedPointsCount, 0);
    EXPECT_EQ(AdTask::Counter(res, 10), 0u);
    // A claim of a row the page does not have (two pairs: stars first) flies nothing and shows the reward.
    ad_task_rec::res claim;
    claim.id = 40;
    claim.cur_coin = 777;
    claim.rt = {9, 1};
    claim.rc = {3, 200};
    receive_record(271, claim);
    EXPECT_EQ(Playerdata::Coins, 777);
    claim.error = 2;
    receive_record(271, claim);
    EXPECT_EQ(MessageAlert::shown(), "已领取");
}

// ---- lobby countdowns ----

TEST(LobbyCountdownTexts, ClockDayAndMaster) {
    EXPECT_EQ(UIfightmainpage::ClockText(3725), "01:02:05");
    EXPECT_EQ(UIfightmainpage::ClockText(86400), "24:00:00");
    EXPECT_EQ(UIfightmainpage::ClockText(90000), "1 天");
    EXPECT_EQ(UIfightmainpage::DayText(2 * 86400 + 5 * 3600), "2 天 5 小时");
    EXPECT_EQ(UIfightmainpage::DayText(3725), "1:2:5");
    EXPECT_EQ(UIfightmainpage::MasterText(0, 1, 4), "01:04");
    EXPECT_EQ(UIfightmainpage::MasterText(2, 3, 4), "02:03:04");
    EXPECT_EQ(UIfightmainpage::SeasonText(1'700'000'000, 8 * 3600), "赛季结束：2023/11/15");
    EXPECT_EQ(UIfightmainpage::SeasonText(1'700'000'000, 0), "赛季结束：2023/11/14");
}

TEST_F(ProgressPagesTest, CountdownWindowsCloseTheirButtons) {
    auto& platform = world.service<engine::Platform>();
    const uint64_t midnight = 1'700'006'400;  // a UTC midnight (19,676 days)
    platform.set_utc_time(double(midnight - 30));
    lobby().start_Ad_task();
    step();
    EXPECT_EQ(lobby().ad_btn_text->text(), "00:00:30");

    // Created 7 days and 1 second ago: the second week's button.
    const int64_t now = int64_t(midnight) - 30;
    lobby().Star_GrowthPlanTime(now - 7 * 86400 - 1);
    step();
    EXPECT_FALSE(lobby().mNewLeigou_btn->game_object()->active_self());
    EXPECT_TRUE(lobby().mNewLeichong_btn->game_object()->active_self());
    EXPECT_EQ(lobby().lc_time_text->text(), "6 天 23 小时");
    EXPECT_TRUE(lobby().mGrowplan_btn->game_object()->active_self());

    // A device clock behind the creation time: a new account, every window open.
    lobby().Star_GrowthPlanTime(now + 60);
    step();
    EXPECT_TRUE(lobby().mGrowplan_btn->game_object()->active_self());
    EXPECT_TRUE(lobby().mNewLeigou_btn->game_object()->active_self());
    EXPECT_EQ(lobby().gp_time->text(), "10 天 0 小时");

    // An end already past hides its button on the first update.
    lobby().start_turntable(midnight - 31);
    step();
    EXPECT_FALSE(lobby().turntable_btn->game_object()->active_self());
    lobby().turntable_btn->game_object()->set_active(true);
    lobby().start_turntable(midnight + 3725 - 30);
    step();
    EXPECT_EQ(lobby().turntable_text->text(), "01:02:05");

    // The master schedule counts down from its total: 65 s open shows 01:04 at once.
    lobby().showTime(65, 1);
    step();
    EXPECT_EQ(lobby().dashiTime->text(), "01:04");
}

// The activity tab's sign-in tile opens the sign-in page whatever today's state.
TEST_F(ProgressPagesTest, TheActivityPagesSignInTileOpensTheSignIn) {
    page::hide(QiandaoPage::inst);
    page::show(UIspecialMainpage::inst);
    step();
    TouchDownEL* tile = TouchDownEL::get(UIspecialMainpage::inst->mNewhandRewards);
    ASSERT_TRUE(tile->onClick);
    tile->onClick();
    step();
    EXPECT_TRUE(page::shown(QiandaoPage::inst));
}

// The windows come from the answers: the growth plan's creation time (247), the wheel's end (282), the
// purchase activity's (231) and the cumulative recharge's (273); each button closes with its window.
TEST_F(ProgressPagesTest, CountdownsRunFromTheAnswersWindows) {
    auto& platform = world.service<engine::Platform>();
    const uint64_t now = 1'700'006'400 - 30;
    platform.set_utc_time(double(now));
    get_data_list plan;
    plan.create_account_t = uint32_t(now - 7 * 86400 - 1);
    receive_record(247, plan);
    get_activity_time wheel;
    wheel.end_time = now + 3725;
    receive_record(282, wheel);
    get_activity_time purchase;
    purchase.end_time = now + 90000;
    receive_record(231, purchase);
    get_activity_time cumulative;
    cumulative.end_time = now + 60;
    receive_record(273, cumulative);
    step();
    EXPECT_EQ(lobby().gp_time->text(), "2 天 23 小时");
    EXPECT_TRUE(lobby().mNewLeichong_btn->game_object()->active_self());
    EXPECT_FALSE(lobby().mNewLeigou_btn->game_object()->active_self());
    EXPECT_EQ(lobby().turntable_text->text(), "01:02:05");
    EXPECT_TRUE(lobby().btn_buy_active->game_object()->active_self());
    EXPECT_EQ(lobby().buy_active_time->text(), "1 天");
    EXPECT_TRUE(lobby().leijiPay_btn->game_object()->active_self());

    // A minute on: the cumulative window has closed; an hour on, the wheel's too.
    platform.set_utc_time(double(now + 61));
    step(50);
    EXPECT_FALSE(lobby().leijiPay_btn->game_object()->active_self());
    EXPECT_TRUE(lobby().turntable_btn->game_object()->active_self());
    EXPECT_EQ(lobby().turntable_text->text(), "01:01:04");
    platform.set_utc_time(double(now + 3725));
    step(50);
    EXPECT_FALSE(lobby().turntable_btn->game_object()->active_self());
    EXPECT_TRUE(lobby().btn_buy_active->game_object()->active_self());
    // Ten days after the creation the growth plan's buttons close.
    platform.set_utc_time(double(plan.create_account_t + 864000));
    step(50);
    EXPECT_FALSE(lobby().mGrowplan_btn->game_object()->active_self());
    EXPECT_FALSE(lobby().mFirstPayPage_btn->game_object()->active_self());
}

}  // namespace
}  // namespace match_test
