// The progression pages on their answers: the achievement words and claims, the sign-in state of the
// login answer and its claim with the rating prompt, the mail list and its received items, the redeem
// code's rewards, the wheel's spin and its one draw at a time, and the growth plan's days, bar and rows.
#include <string>

#include "core/app/Playerdata.h"
#include "core/app/Util.h"
#include "engine/platform.h"
#include "heroes/UIheromainpage.h"
#include "progression/AchievementPage.h"
#include "progression/Duihuanma.h"
#include "progression/GrowthplanPage.h"
#include "progression/Mail.h"
#include "progression/QiandaoPage.h"
#include "progression/RecRewards.h"
#include "progression/SmallRedPoint.h"
#include "progression/flower_page.h"
#include "tests/match/match_fixture.h"
#include "core/text/LocalLanguage.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/TipsAlert.h"

namespace match_test {
namespace {

// A word's top three bits mark the claimed stages one to three. The bits below carry the progress
// value, as in kClaimed1 | 50 further down.
constexpr uint32_t kClaimed1 = 1u << 29, kClaimed2 = 1u << 30, kClaimed3 = 1u << 31;

TEST(AchievementWords, ClaimedStagesCountUpFromBit29) {
    // The count stops at the first gap. Bits 29 and 31 without 30 give 1, bits 30 and 31 without
    // 29 give 0, and the low bits do not matter: kClaimed3 | 5 also gives 0.
    const std::pair<uint32_t, uint32_t> words[] = {
        {0, 0}, {kClaimed1, 1}, {kClaimed1 | kClaimed2, 2}, {kClaimed1 | kClaimed2 | kClaimed3, 3},
        {kClaimed2, 0}, {kClaimed1 | kClaimed3, 1}, {kClaimed2 | kClaimed3, 0}, {kClaimed3 | 5, 0}};
    for (auto [w, s] : words) EXPECT_EQ(AchievementPage::ClaimedStages(w), s) << std::hex << w;
    // Kind 8 is a rank to reach: 0 means none yet.
    EXPECT_FALSE(AchievementPage::Complete(8, 0, 1000));
    // The arguments are kind, value and target. For kind 8 a smaller value is better, so 3 passes
    // a target of 10 and 11 does not. Kind 1 is the usual way round: 10 of 10 passes, 9 does not.
    EXPECT_TRUE(AchievementPage::Complete(8, 3, 10));
    EXPECT_FALSE(AchievementPage::Complete(8, 11, 10));
    EXPECT_TRUE(AchievementPage::Complete(1, 10, 10));
    EXPECT_FALSE(AchievementPage::Complete(1, 9, 10));
}

TEST(SpinSteps, IdFiveWithEndCutFive) {
    // The 41 entries are 40 step waits and one last wait before the prize. That is why the stop
    // position below is (41 - 1) modulo the item count: a remainder of 4 is the fifth item counted
    // from zero.
    const auto waits = flower_page::SpinWaits(5, 5, 0.1f, 0.1f, 3);
    ASSERT_EQ(waits.size(), 41u);
    // From index 36 the wait grows by 0.1 a step, the first slow step still having the base wait:
    // 0.1, 0.2, 0.3, 0.4 for indexes 36 to 39. Index 40 does not continue to 0.5 but holds the
    // prize wait.
    EXPECT_FLOAT_EQ(waits[35], 0.1f);
    EXPECT_FLOAT_EQ(waits[36], 0.1f) << "slowing starts five steps before the end";
    EXPECT_FLOAT_EQ(waits[37], 0.2f);
    EXPECT_FLOAT_EQ(waits[38], 0.3f);
    EXPECT_FLOAT_EQ(waits[39], 0.4f);
    EXPECT_FLOAT_EQ(waits[40], flower_page::kPrizeWait);
    EXPECT_EQ((waits.size() - 1) % flower_page::kItems, 4u) << "the fifth item";
}

TEST(GrowthPlanDays, OpenOnlyPastEachDayMark) {
    // Day n opens when the clock is strictly past creation plus (n - 1) days. For day 3 the mark
    // is 172800 seconds: exactly there it is closed, one second later it is open. These are
    // unsigned times, so a clock behind the creation must not wrap into a huge age.
    const uint64_t made = 1'700'000'000;
    EXPECT_FALSE(GrowthplanPage::DayOpen(1, made, made));
    EXPECT_TRUE(GrowthplanPage::DayOpen(1, made + 1, made));
    EXPECT_FALSE(GrowthplanPage::DayOpen(3, made + 2 * 86400, made)) << "at exactly the 2-day mark";
    EXPECT_TRUE(GrowthplanPage::DayOpen(3, made + 2 * 86400 + 1, made));
    EXPECT_FALSE(GrowthplanPage::DayOpen(1, made - 1, made)) << "a clock behind the creation";
    // The bar is not one straight line through zero. 95 points give 95 * 0.0025882353, about
    // 0.246, but 90 points give 0.22 where that factor would give about 0.233. From 330 points on
    // the value stays at 1.
    EXPECT_NEAR(GrowthplanPage::BarValue(95), 95 * 0.0025882353f, 1e-6);
    EXPECT_NEAR(GrowthplanPage::BarValue(90), 0.22f, 1e-6);
    EXPECT_FLOAT_EQ(GrowthplanPage::BarValue(330), 1);
    EXPECT_FLOAT_EQ(GrowthplanPage::BarValue(5000), 1);
}

class ProgressionPages : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        // The clock reads `now` on each call and frames do not advance it, so day borders in these
        // tests move only when a test computes them from `now`.
        world.service<engine::Platform>().set_utc_clock([this] { return double(now); });
        step();
        // Drops what the pages sent while starting, so that a test counts its own requests.
        clear_sent();
    }
    // Feeds an answer in through the normal receive path, under the message id that belongs to its
    // type.
    template <typename R>
    void arrive(const R& r) {
        receive(proto::id_of<R>, encode(r));
    }
    template <typename R>
    R last_sent() {
        auto frames = sent_of(R::id);
        EXPECT_FALSE(frames.empty());
        // A missing frame is already recorded as a failure above. Returning a default request
        // keeps the test going without calling back() on an empty list.
        if (frames.empty()) return {};
        ByteStream in(frames.back().body);
        return proto::read<R>(in);
    }
    // Repeats a successful login answer in which the sign-in word alone is changed, then runs a
    // frame.
    void relogin(uint32_t daysign) {
        auto res = login_test::ok_answer();
        res.daysign_datas = daysign;
        answer(res);
        step();
    }
    // Whole days since the epoch: 1767000000 / 86400 gives 20451. The sign-in word stores its day
    // in the same unit.
    uint32_t today() const { return uint32_t(now / 86400); }

    uint64_t now = 1'767'000'000;
};

TEST_F(ProgressionPages, AchievementRowsFollowTheirWordsAndTheBadgeCountsTheClaimable) {
    AchievementPage& page = *AchievementPage::inst;
    ASSERT_EQ(page.mAllRedata.size(), 10u);
    // One word per achievement kind, at index kind - 1. Two of the ten are claimable, kinds 2 and
    // 8. Kind 3 has its three stages claimed and the rest stand at 0, so the badge shows 2.
    std::vector<uint32_t> words(10, 0);
    words[1] = kClaimed1 | 50;                           // kind 2: stage 2 (target 50) reached
    words[2] = kClaimed1 | kClaimed2 | kClaimed3 | 999;  // kind 3: all done
    words[7] = 3;                                        // kind 8: rank 3 within 1000
    arrive(get_achievement_datas::res{words});
    EXPECT_EQ(page.redPointCounts, 2);
    EXPECT_TRUE(SmallRedPoint::inst->Shown(5));
    EXPECT_EQ(SmallRedPoint::inst->Count(5), "2");
    AchievementGroup& two = *page.mAllRedata[1];
    // One claimed stage makes stage 2 the current one and fills one star. The progress of 50 meets
    // its target, so the row can be claimed.
    EXPECT_EQ(two.cur_td->order, 2);
    EXPECT_EQ(two.mBtnStata, 0);
    EXPECT_EQ(two.mStars[0]->sprite(), two._startSprite);
    EXPECT_NE(two.mStars[1]->sprite(), two._startSprite);
    AchievementGroup& done = *page.mAllRedata[2];
    EXPECT_FALSE(done.btn_Reward.button->game_object()->active_self());
    EXPECT_TRUE(done.mAllrightImage->active_self());
    EXPECT_FLOAT_EQ(done.mSlider.fraction(), 1);
    // Claimable rows on top (the last processed first), the finished one at the bottom.
    EXPECT_EQ(page.mAllRewards[7]->sibling_index(), 0u);
    EXPECT_EQ(page.mAllRewards[1]->sibling_index(), 1u);
    EXPECT_EQ(page.mAllRewards[2]->sibling_index(), 9u);
    // A short answer leaves the rows past it as they were.
    arrive(get_achievement_datas::res{{0}});
    EXPECT_EQ(page.mAllRedata[1]->cur_td->order, 2);

    clear_sent();
    two.btn_Reward.button->on_click().invoke();
    const auto req = last_sent<receve_achievement_rewards>();
    // Both request fields count from zero: typeIndex 1 is kind 2, and stage 1 is the row whose
    // order is 2.
    EXPECT_EQ(req.typeIndex, 1u);
    EXPECT_EQ(req.stage, 1u);
}

TEST_F(ProgressionPages, AchievementClaimsAddCoinsOrTheOwnedCardsPlusTheGain) {
    const int coins = Playerdata::Coins;
    clear_sent();
    receve_achievement_rewards::res coin;
    // rt chooses what rc counts: with 1 it is coins, with 3 it is cards of the hero named by sid.
    coin.rt = 1;
    coin.rc = 300;
    arrive(coin);
    EXPECT_EQ(Playerdata::Coins, coins + 300);
    EXPECT_FALSE(RecRewards::inst->mShowsHero);
    EXPECT_EQ(sent_count(187), 1u) << "the rows refresh";
    const uint32_t sid = UILogin::loginRes.heros.at(0).sid;
    // Read before the answer arrives, because the reward page shows the total after the gain and
    // not the gain alone: with `owned` cards before, it must show owned + 20.
    const uint32_t owned = UIheromainpage::inst->FindHeroCards(sid);
    receve_achievement_rewards::res hero;
    hero.rt = 3;
    hero.rc = 20;
    hero.sid = sid;
    arrive(hero);
    EXPECT_TRUE(RecRewards::inst->mShowsHero);
    EXPECT_EQ(RecRewards::inst->mHero.cards, owned + 20);
    EXPECT_EQ(UIheromainpage::inst->FindHeroCards(sid), owned + 20);
    receve_achievement_rewards::res refused;
    refused.error = 1;
    arrive(refused);
    EXPECT_EQ(MessageAlert::shown(), LocalLanguage::L("条件未达成"));
}

TEST_F(ProgressionPages, SignInStateOfTheLoginAnswer) {
    struct Case {
        const char* what;
        uint32_t daysign;
        int index;
        bool claimable;  // cell index - 1 claimable, badges on
    };
    // The low 8 bits hold the number of signed days and the bits above hold the day of the latest
    // one. 3 | (20451 << 8) means three days, the last one today. The next cell is day 4 in both
    // later cases, but it can be claimed only if the latest day is not today.
    const Case cases[] = {{"nothing signed", 0, 1, true},
                          {"three days, the latest today", 3 | (today() << 8), 4, false},
                          {"three days, the latest yesterday", 3 | ((today() - 1) << 8), 4, true}};
    for (const Case& c : cases) {
        // Set to the opposite of what the claimable cases expect, so that they pass only if the
        // login answer really rewrites it.
        QiandaoPage::inst->dayRec = true;
        relogin(c.daysign);
        QiandaoPage& page = *QiandaoPage::inst;
        EXPECT_EQ(page.mRewardsIndex, c.index) << c.what;
        EXPECT_EQ(page.dayRec, !c.claimable) << c.what;
        EXPECT_EQ(SmallRedPoint::inst->Shown(4), c.claimable) << c.what;
        ASSERT_EQ(page.mAllGroupDate.size(), 30u);
        // Cells count from zero while the index counts days from one. For index 4, cells 0 to 2
        // are claimed, cell 3 is the one in question and cell 4 is still to come.
        for (int i = 0; i < c.index - 1; ++i) EXPECT_EQ(page.mAllGroupDate[size_t(i)]->mLook, QiandaoGroup::Look::Claimed);
        EXPECT_EQ(page.mAllGroupDate[size_t(c.index - 1)]->mLook,
                  c.claimable ? QiandaoGroup::Look::Claimable : QiandaoGroup::Look::Future) << c.what;
        EXPECT_EQ(page.mAllGroupDate[size_t(c.index)]->mLook, QiandaoGroup::Look::Future) << c.what;
    }
}

TEST_F(ProgressionPages, ClaimingDayTwoAsksForARatingOnceTheSignInCloses) {
    // One day signed, the latest yesterday: day 2 is next and can be claimed.
    relogin(1 | ((today() - 1) << 8));
    QiandaoPage& page = *QiandaoPage::inst;
    page::show(&page);
    step();
    clear_sent();
    // Any cell's button sends the page's next day, a claimed one's too.
    page.mAllGroupDate[0]->mBtnRec.button->on_click().invoke();
    EXPECT_EQ(last_sent<get_daysign_rewards>().progress, 2u);
    get_daysign_rewards::res res;
    res.progress = 2;
    // The first number is the kind and the second the amount. In this answer kind 1 adds to the
    // coins and kind 2 to the keys.
    res.rewards = {{1, 300, 0}, {2, 5, 0}};
    const int coins = Playerdata::Coins, keys = Playerdata::Keys;
    arrive(res);
    EXPECT_EQ(page.mAllGroupDate[1]->mLook, QiandaoGroup::Look::Claimed);
    EXPECT_EQ(Playerdata::Coins, coins + 300);
    EXPECT_EQ(Playerdata::Keys, keys + 5);
    EXPECT_FALSE(SmallRedPoint::inst->Shown(4));
    // The claim stores the flag at once, but the rating question appears only when the page is
    // hidden.
    EXPECT_EQ(world.prefs().get_int(QiandaoPage::RateKey()), 1);
    page::hide(&page);
    EXPECT_EQ(TipsAlert::shown(), LocalLanguage::L("评价我们"));
    // A claim beyond the cells marks no cell; another day stores 0 and asks nothing.
    res.progress = 45;
    arrive(res);
    EXPECT_EQ(world.prefs().get_int(QiandaoPage::RateKey()), 0);
}

TEST_F(ProgressionPages, MailListsTheLastFirstAndItsItemsAllCount) {
    page::show(Mail::inst);
    step();
    mail_get_list::res list;
    for (uint64_t id : {1, 2, 3}) list.mails.push_back({id, id == 2 ? 1u : 0u, "t" + std::to_string(id), "c", {}});
    // Gives items to mail 3 alone, which the list puts at the top. The attachment mark checked on
    // the top row depends on this.
    list.mails[2].items = {{1, 10, 0}};
    arrive(list);
    Mail& mail = *Mail::inst;
    ASSERT_EQ(mail.all_mails.size(), 3u);
    EXPECT_EQ(mail.all_mails[0]->get_component<Mailgroup>()->mMailmes.id, 3u);
    EXPECT_EQ(mail.all_mails[2]->get_component<Mailgroup>()->mMailmes.id, 1u);
    Mailgroup& top = *mail.all_mails[0]->get_component<Mailgroup>();
    EXPECT_TRUE(top.mAffix->active_self());
    clear_sent();
    TouchDownEL::get(mail.all_mails[0]->find("row"))->onClick();
    EXPECT_EQ(last_sent<mail_read>().rewards, 1u);
    EXPECT_TRUE(page::shown(MailDetail::inst));
    // The row's red point goes out on the tap itself: no answer to the read request has arrived
    // yet.
    EXPECT_FALSE(top.mRedPoint->active_self());

    // Six, seven and eight items: six shown, every one added.
    for (size_t n : {6u, 7u, 8u}) {
        mail_rec::res res;
        res.mail_id = 3;
        for (size_t i = 0; i < n; ++i) res.get_items.push_back({1, 10, 0});
        // Read anew each round, since the answers add up. Eight items add 80 coins although two of
        // them have no slot to appear in.
        const int coins = Playerdata::Coins;
        arrive(res);
        EXPECT_EQ(Playerdata::Coins, coins + int(10 * n)) << n;
        EXPECT_TRUE(mail.rec_page->active_self()) << n;
        size_t shown = 0;
        for (size_t a = 0; a < Mail::kShownItems; ++a) shown += mail.SlotAt(a)->shown() ? 1 : 0;
        EXPECT_EQ(shown, 6u) << n;
        EXPECT_EQ(mail.SlotAt(6), nullptr);
    }
    // A hero that is not in the table adds nothing to the collection.
    mail_rec::res unknown;
    // Kind 3 is hero cards, with the hero in the third number. An unknown hero still takes up a
    // slot, but its four cards must not enter the collection.
    unknown.get_items = {{3, 4, 0}, {3, 4, 99999}};
    arrive(unknown);
    EXPECT_TRUE(mail.SlotAt(0)->shown());
    EXPECT_FALSE(UIheromainpage::inst->FindHeroCards(99999));
}

TEST_F(ProgressionPages, NewMailWhileShownAsksForTheListAndWhileHiddenLightsTheBadges) {
    Mail::inst->Init();  // as the main object does at its start
    page::show(Mail::inst);
    step();
    // Opening the page may send requests of its own. Clearing here makes the single 241 below the
    // effect of the notice 240.
    clear_sent();
    receive(240, {});
    EXPECT_EQ(sent_count(241), 1u);
    page::hide(Mail::inst);
    clear_sent();
    receive(240, {});
    EXPECT_EQ(sent_count(241), 0u);
    EXPECT_TRUE(UIselectbtns::inst->mMailSmallredPoint->active_self());
}

TEST_F(ProgressionPages, RedeemCodeRewardsFillTheirSlotsAndAllCount) {
    Duihuanma& page = *Duihuanma::inst;
    page::show(&page);
    step();
    clear_sent();
    // The empty code is stopped before anything is sent. A single space is not empty and goes out
    // unchanged, without trimming.
    page.Send();
    EXPECT_EQ(sent_count(238), 0u) << "an empty code";
    EXPECT_EQ(MessageAlert::shown(), "兑换码不能为空");
    page.mInputText->set_text(" ");
    page.Send();
    EXPECT_EQ(last_sent<rec_dhm>().cdkey, " ");
    EXPECT_EQ(page.mInputText->character_limit(), Duihuanma::kCodeLimit);

    rec_dhm::res res;
    // This answer numbers its kinds differently from the mail and sign-in ones: 5 is coins and 6
    // is keys. The entry of kind 0 leaves its slot hidden but keeps its place, so the keys appear
    // in slot 2, not in slot 1.
    res.rewards = {{5, 100, 0}, {0, 0, 0}, {6, 7, 0}};
    const int coins = Playerdata::Coins, keys = Playerdata::Keys;
    arrive(res);
    EXPECT_TRUE(page.SlotAt(0)->shown());
    EXPECT_FALSE(page.SlotAt(1)->shown());
    EXPECT_TRUE(page.SlotAt(2)->shown());
    EXPECT_EQ(Playerdata::Coins, coins + 100);
    EXPECT_EQ(Playerdata::Keys, keys + 7);
    // Eight: seven shown, the eighth still added; a shorter one after leaves none of the first.
    res.rewards.assign(8, {5, 1, 0});
    arrive(res);
    // `coins` dates from before the first answer, so the sum is 100 from that one plus eight times
    // 1.
    EXPECT_EQ(Playerdata::Coins, coins + 108);
    EXPECT_TRUE(page.SlotAt(6)->shown());
    EXPECT_EQ(page.SlotAt(7), nullptr);
    res.rewards = {{6, 1, 0}};
    arrive(res);
    // One reward fills slot 0. The slots left over from the answer with eight must be hidden
    // again.
    EXPECT_FALSE(page.SlotAt(1)->shown());
    rec_dhm::res refused;
    refused.error = 2;
    arrive(refused);
    EXPECT_EQ(MessageAlert::shown(), LocalLanguage::L("兑换码已过期"));
}

TEST_F(ProgressionPages, OneWheelDrawAtATimeAndTheSpinShowsThePrize) {
    flower_page& wheel = *flower_page::inst;
    get_activity_time window;
    // The window ends an hour after the test clock. The draws below rely on the version it sets,
    // hence the ASSERT.
    window.end_time = now + 3600;
    receive(283, encode(window));
    ASSERT_EQ(wheel.Version, 2);
    page::show(&wheel);
    step();
    clear_sent();
    wheel.btn_diam.button->on_click().invoke();
    wheel.btn_diam.button->on_click().invoke();
    EXPECT_EQ(sent_count(279), 1u) << "a second tap waits for the answer";
    get_rewards_fp::res res;
    res.id = 13;
    // `value` is the prize, while c_coin and c_daimond are new totals. Coins therefore end at
    // exactly 9000 and not at the old amount plus 1500, and the diamond total goes into
    // Playerdata::Keys.
    res.item_type = 1;
    res.value = 1500;
    res.c_coin = 9000;
    res.c_daimond = 150;
    arrive(res);
    EXPECT_TRUE(wheel.isMoving);
    wheel.btn_diam.button->on_click().invoke();
    EXPECT_EQ(sent_count(279), 1u) << "nor does a tap during the spin";
    EXPECT_FALSE(page::shown(RecRewards::inst));
    // 450 frames, enough for the whole spin and the wait before the prize. The reward page must
    // stay hidden until then.
    step(45 * 10);
    EXPECT_FALSE(wheel.isMoving);
    EXPECT_TRUE(wheel.items[0]->lit()) << "stopped on the first item";
    EXPECT_TRUE(page::shown(RecRewards::inst));
    EXPECT_EQ(Playerdata::Coins, 9000);
    EXPECT_EQ(Playerdata::Keys, 150);
    // Skipping the spin shows the prize with the answer.
    page::hide(RecRewards::inst);
    // No frame runs between this answer and the checks, so with Jump set the prize page has to
    // open while the answer is being handled.
    wheel.Jump = true;
    arrive(res);
    EXPECT_FALSE(wheel.isMoving);
    EXPECT_TRUE(page::shown(RecRewards::inst));
    wheel.Jump = false;
}

TEST_F(ProgressionPages, GrowthPlanRowsCountTheirTasksAndType15ReadsItsFlag) {
    GrowthplanPage& plan = *GrowthplanPage::inst;
    get_data_list res;
    // The account is three days and five seconds old. Day 4 opens past three days and is open; day
    // 5 needs more than four days and is still closed.
    res.create_account_t = now - 3 * 86400 - 5;
    res.use_ym_hero = 1;
    res.gp_jf_count = 95;
    arrive(res);
    EXPECT_NEAR(plan.mSlider.fraction(), 95 * 0.0025882353f, 1e-5);
    const NovicetaskSD_Record& ym = *NovicetaskSD::inst->find(33);  // type 15, count 43
    const NovicetaskSD_Record& fl = *NovicetaskSD::inst->find(24);  // type 15, count 39
    // Both records are of type 15, but the answer sets one flag, use_ym_hero. Record 33 reads it
    // and is complete at 1 of 1, while record 24 stays incomplete, so the type alone does not
    // decide.
    EXPECT_EQ(GrowthPlan_group::Progress(ym, res), (std::pair<uint32_t, uint32_t>{1, 1}));
    EXPECT_TRUE(GrowthPlan_group::ChecCmpt(ym, res));
    EXPECT_FALSE(GrowthPlan_group::ChecCmpt(fl, res));
    EXPECT_TRUE(plan.OpenDaysOnclick(4));
    EXPECT_FALSE(plan.OpenDaysOnclick(5));
    // Day 1's login task is claimable: its row's red point, the day's and the lobby's.
    page::show(&plan);
    step();
    EXPECT_TRUE(plan.btns_redPoint[0].shown());
    EXPECT_TRUE(UIfightmainpage::inst->mGrowthplan_redpoint.shown());
    EXPECT_TRUE(plan.groups[0]->redPoint.shown());
    clear_sent();
    plan.groups[0]->rec_btn.button->on_click().invoke();
    EXPECT_EQ(last_sent<Rec_rewards>().task_id, 6u);
    // Day 5 is not open: its tab keeps day 1 shown.
    plan.btns.select(4);
    EXPECT_EQ(plan.cur_page_index, 0);
    EXPECT_EQ(MessageAlert::shown(), LocalLanguage::L("暂未开启"));
    // A claim without a reward record shows nothing and still refreshes.
    clear_sent();
    Rec_rewards::res empty;
    empty.task_id = 6;
    arrive(empty);
    EXPECT_EQ(sent_count(246), 1u);
    res.gp_jf_count = 330;
    arrive(res);
    EXPECT_FLOAT_EQ(plan.mSlider.fraction(), 1);
}

TEST(GrowthPlanTime, TheCountdownTexts) {
    // 90000 seconds are one day and one hour. The units come from the language table, so the
    // search builds its text from the same table.
    EXPECT_NE(GrowthplanPage::TimeText(86400 + 3600).find("1 " + LocalLanguage::L("天") + " 1 "), std::string::npos);
    // 7322 seconds are 2 hours, 2 minutes and 2 seconds. With less than a day left the text goes
    // down to the seconds.
    const std::string short_left = GrowthplanPage::TimeText(2 * 3600 + 2 * 60 + 2);
    EXPECT_NE(short_left.find(" 2 " + LocalLanguage::L("小时") + " 2 " + LocalLanguage::L("分钟") + " 2 "), std::string::npos)
        << short_left;
}

}  // namespace
}  // namespace match_test
