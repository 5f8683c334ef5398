// The first-battle tutorial in its least form: a new account's tutorial takes the first versus battle as
// its match and ends when the player leaves that battle's settlement, after which the match box's cancel
// goes out again.
#include "match/XSYD.h"
#include "tests/match/match_fixture.h"
#include "ui/common/TipsAlert.h"
#include "core/platform/channel.h"
#include "core/protocol/BattleMsg.h"
#include "match/Manhua.h"
#include "progression/QiandaoPage.h"
#include "progression/baoxiangpage.h"
#include "battle/UIatking.h"
#include "core/protocol/HeroMsg.h"
#include "heroes/HeroPageView.h"
#include "heroes/UIChangeHero.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIHeroPopup.h"
#include "heroes/UIHeroPopup2.h"
#include "heroes/UIHeroSlot.h"
#include "match/UIjiesuanxietong.h"
#include "ui/common/UIselectbtns.h"

namespace match_test {
namespace {

// Drives the tutorial object XSYD with button callbacks, hand-made server records and stepped game
// time, and compares the steps shown, the records sent and the reports noted. The tests cover two
// stretches: the guided versus battle, which ends with its result and settlement, and a second
// chain through the hero pages, a co-op match and the chest page. XSYD::inst is the shared state
// and turns null when the tutorial ends, so running() is checked wherever that may have happened.
// Effects are mostly read after a step(), and clear_sent() opens the window that later sent counts
// measure.
class TutorialTest : public MatchTest {};

TEST_F(TutorialTest, ANewAccountsTutorialEndsWhenItsFirstSettlementIsLeft) {
    ASSERT_TRUE(XSYD::running()) << "the login answer of a new account keeps the tutorial";

    // Leaving a settlement before any tutorial battle ends nothing.
    XSYD::inst->ReturnMainPage_nt();
    step();
    EXPECT_TRUE(XSYD::running());
    // The log is not cleared until the tutorial is over, so the later counts of 338 build on this
    // zero: one after the versus result, two after the settlement is left.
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
    // Leaving the settlement sends the second 338 and moves the tutorial into its second chain. It
    // therefore still runs afterwards, but with isOpenXSYD off.
    UIVictory::inst->OnSure();
    step();
    EXPECT_EQ(sent_count(338), 2u);
    ASSERT_TRUE(XSYD::running()) << "the second chain follows";
    EXPECT_TRUE(XSYD::inst->InSecondChain());
    EXPECT_FALSE(XSYD::inst->isOpenXSYD);
    // Skipping takes two presses: btn_Jump opens the confirmation page and btn_s on that page
    // confirms.
    XSYD::inst->btn_Jump->on_click().invoke();
    XSYD::inst->btn_s->on_click().invoke();
    step();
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

namespace match_test {
namespace {

// Adds the shared road into the guided battle, a game clock that keeps the connection fed, and
// builders for the battle records the guide reacts to.
class GuideTest : public MatchTest {
protected:
    void TearDown() override {
        // The channel is static and would carry over into the next test. Resetting it here also
        // covers a test that stops at a failed ASSERT while the channel is 2.
        channel::channelId = 1;
        MatchTest::TearDown();
    }
    // Dereferences inst unchecked, so call it only while the tutorial runs. Once a skip has gone
    // through, tests read XSYD::inst itself.
    XSYD& tutorial() { return *XSYD::inst; }
    // The guided road to the battle: step 1 over the fight button, step 2 over quick match, the battle.
    void guided_battle() {
        // A failed ASSERT in this helper returns from the helper alone, and the calling test
        // carries on with its next line.
        ASSERT_TRUE(XSYD::running());
        tutorial().mBtn_first_step->on_click().invoke();
        step();
        ASSERT_TRUE(page::shown(versus()));
        ASSERT_TRUE(tutorial().mSecond_step->active_self());
        tutorial().mBtn_second_step->on_click().invoke();
        step();
        ASSERT_TRUE(tutorial().isOpenXSYD);
        // The battle comes up from two records, the fight data and then the entry answer, after
        // which run_routine lets the entry play out. The co-op battle further down is entered with
        // the same pair in the same order.
        receive_record(49, fight_data(0));
        receive_record(23, entry_answer(0));
        run_routine();
        ASSERT_TRUE(tutorial().mThird_step->active_self());
        ASSERT_TRUE(tutorial().Mask->active_self());
    }
    // Frames of 1/45 s for that many seconds of game time, the battle server's keep-alive every second.
    void advance(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
        // number loses no frame: 0.6 s gives 27 frames, and 2.5 s is 112.5 and gives 113.
        for (int i = 0, frames = int(seconds * 45 + 0.5); i < frames; ++i) {
            // Frame 0 counts too, so even a call shorter than a second delivers one keep-alive.
            if (i % 45 == 0) receive(NetSession::kKeepAliveId, {});
            step();
        }
    }
    // Taps the step-3 button every `gap` seconds of game time, `taps` times.
    void summon_taps(int taps, double gap) {
        for (int i = 0; i < taps; ++i) {
            // The wait comes before the tap, so the first tap also keeps its distance from
            // whatever was pressed earlier.
            advance(gap);
            tutorial().mBtn_third_step->on_click().invoke();
        }
    }
    // The one request of that record that went out (a default one, failing, when not one went).
    template <typename T>
    T only_sent() {
        const auto all = sent_of(T::id);
        // ASSERT cannot be used in a function that returns a value, so the count is checked with
        // EXPECT and the early return below keeps all[0] from being read on an empty list.
        EXPECT_EQ(all.size(), 1u) << T::id;
        if (all.size() != 1) return T{};
        ByteStream body(const_cast<uint8_t*>(all[0].body.data()), int(all[0].body.size()));
        return proto::read<T>(body);
    }
    // Keeps only the first half of each report, so tests compare ids and their order and ignore
    // what is stored with them.
    std::vector<int> report_ids() {
        std::vector<int> ids;
        for (const auto& r : tutorial().reports) ids.push_back(r.first);
        return ids;
    }
    // The pid of the login makes the hero the player's own. sid is the kind and eid the single
    // piece: sid 1 with eids 501 and 503 makes a pair, while sid 2 with eid 502 does not match
    // either.
    void own_hero(uint32_t sid, uint32_t eid, uint32_t row, uint32_t col) {
        Protocal::battle_rand_hero_req::res r;
        r.pid = UILogin::loginRes.pid;
        r.sid = sid;
        r.eid = eid;
        r.row = row;
        r.col = col;
        r.sp = 50;
        r.rand_hero_spneed = 20;
        receive_record(33, r);
    }
    // The merged hero is the same whatever went in: kind 2, eid 900, two stars. Callers choose
    // only the two eids that are joined.
    void own_merge(uint32_t from, uint32_t to) {
        Protocal::battle_hero_merge_req::res r;
        r.pid = UILogin::loginRes.pid;
        r.sid = 2;
        r.eid = 900;
        r.stars = 2;
        r.from = from;
        r.to = to;
        receive_record(47, r);
    }
    void result_of_versus() {
        Protocal::battle_result_nt result;
        result.sd.type = 0;
        result.sd.cur_exp = 150;
        receive_record(Protocal::battle_result_nt::id, result);
        step();
    }
};

TEST_F(GuideTest, TheFourSummonsTakeOnlyTapsHalfASecondApart) {
    guided_battle();
    clear_sent();
    struct Tap {
        double after;  // seconds of game time since the tap before
        const char* cost;  // the cost label after it
        bool step_shown;
    };
    // Four of the six taps are accepted. Rows 1, 3 and 5 set the label to 20, 30 and 40, rows 2
    // and 4 leave it as it was, and the last row hides step 3 with the label still at 40.
    const Tap taps[] = {
        {0.6, "20", true}, {0.2, "20", true},  // too soon: only the click
        {0.6, "30", true}, {0.5, "30", true},  // exactly the gap is still too soon
        {0.6, "40", true}, {0.6, "40", false},  // the fourth hides step 3
    };
    int summons = 0;
    for (const Tap& t : taps) {
        SCOPED_TRACE(testing::Message() << "tap after " << t.after << " s, cost " << t.cost);
        // One large step covers all but the last frame and step() adds that frame, so the tap
        // falls the full `after` seconds after the one before: 0.6 s is about 0.578 plus 0.022.
        world.step(t.after - 1.0 / 45);
        step();
        tutorial().mBtn_third_step->on_click().invoke();
        EXPECT_EQ(tutorial().mThird_step_cost->text(), t.cost);
        EXPECT_EQ(tutorial().mThird_step->active_self(), t.step_shown);
        // The count runs from clear_sent() on, so each round overwrites the total instead of
        // adding to it.
        summons = int(sent_count(Protocal::battle_rand_hero_req::id));
    }
    // The refused taps do not move the counter, or six taps would have carried it past the fourth.
    EXPECT_EQ(tutorial().mCurrentOnclickCount, XSYD::OnclickCount::forth);
    EXPECT_EQ(report_ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_LE(summons, 4) << "only accepted taps summon";
    EXPECT_NE(tutorial().mThird_step_tips_text->text().find("<color=red>"), std::string::npos);
}

TEST_F(GuideTest, TheSummonHintsNameTheCostsOfTheNextSummons) {
    EXPECT_EQ(XSYD::SummonCost(XSYD::OnclickCount::first), "20");
    EXPECT_EQ(XSYD::SummonCost(XSYD::OnclickCount::second), "30");
    EXPECT_EQ(XSYD::SummonCost(XSYD::OnclickCount::third), "40");
    EXPECT_EQ(XSYD::SummonHint(XSYD::OnclickCount::first), "我们需要更多的植物，继续点击<color=red>召唤</color>吧！");
    // The comparison is exact: this hint has a space before the closing color tag that the first
    // one lacks.
    EXPECT_EQ(XSYD::SummonHint(XSYD::OnclickCount::third), "我们还能再<color=red>召唤 </color>一次！");
}

TEST_F(GuideTest, TheGuideLeadsToTheMergeAndTheVersusResultEndsTheBattleSteps) {
    guided_battle();
    summon_taps(4, 0.6);
    ASSERT_FALSE(tutorial().mThird_step->active_self());
    clear_sent();
    // The waits add up. Counted from the fourth tap, the checks fall at 2.2, 5.2, 8.2, 16.2 and
    // 21.4 s, each a little after the change it looks for, so a changed duration in the guide
    // shifts all the later ones.
    advance(2.2);
    EXPECT_TRUE(tutorial().mSp_desc_step->active_self());
    advance(3);
    EXPECT_FALSE(tutorial().mSp_desc_step->active_self());
    advance(3);
    EXPECT_TRUE(tutorial().mFourth_step->active_self());
    advance(8);
    EXPECT_TRUE(tutorial().mFifth_step->active_self());
    EXPECT_EQ(sent_count(338), 0u);
    advance(5.2);
    step();
    EXPECT_FALSE(tutorial().Mask->active_self());
    EXPECT_EQ(sent_count(338), 1u) << "the end of the timed guide tells the server";
    EXPECT_TRUE(XSYD::running());

    // Two own heroes of one kind: the drag hint with its finger.
    own_hero(1, 501, 0, 0);
    // A different kind beside the first hero must not bring up the hint; only the third hero,
    // again of kind 1, completes a pair.
    own_hero(2, 502, 0, 1);
    step(2);
    EXPECT_FALSE(tutorial().mSixth_step->active_self()) << "no pair yet";
    own_hero(1, 503, 1, 0);
    step(2);
    ASSERT_TRUE(tutorial().mSixth_step->active_self());
    EXPECT_TRUE(tutorial().mSixth_step->child(0)->active_self());
    EXPECT_FALSE(tutorial().mSixth_step->child(1)->active_self());
    // The merge clears compose by the next frame, but the swap from the drag hint (child 0) to the
    // hint after it (child 1) is checked only after a further 2.5 s.
    own_merge(501, 503);
    step();
    EXPECT_FALSE(tutorial().compose);
    advance(2.5);
    EXPECT_FALSE(tutorial().mSixth_step->child(0)->active_self());
    EXPECT_TRUE(tutorial().mSixth_step->child(1)->active_self());
    EXPECT_EQ(report_ids(), (std::vector<int>{1, 2, 3, 4}));

    result_of_versus();
    EXPECT_EQ(report_ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(tutorial().mSixth_step->active_self());
    // Since the clear after the summons, 338 has gone out at the end of the timed guide and now
    // with the result. Leaving the settlement makes it three.
    EXPECT_EQ(sent_count(338), 2u);
    UIVictory::inst->OnSure();
    step();
    EXPECT_EQ(sent_count(338), 3u);
    ASSERT_TRUE(XSYD::running());
    EXPECT_TRUE(tutorial().InSecondChain());
    step(2);
    EXPECT_TRUE(tutorial().mSeventh_step->active_self()) << "the lobby is up: step 7";
    tutorial().btn_Jump->on_click().invoke();
    tutorial().btn_s->on_click().invoke();
    step();
    EXPECT_EQ(XSYD::inst, nullptr) << "the instance goes with the object";
}

TEST_F(GuideTest, AMergeBeforeTheGuideReachesTheDragHintSkipsIt) {
    guided_battle();
    summon_taps(4, 0.6);
    // The pair is placed and merged right after the summons, long before the timed guide ends, so
    // compose is already off when the guide would get to the drag hint.
    own_hero(1, 501, 0, 0);
    own_hero(1, 502, 0, 1);
    own_merge(501, 502);
    step();
    ASSERT_FALSE(tutorial().compose);
    bool drag_hint = false;
    // Up to 1350 single frames, 30 s of game time, are watched one by one, because a hint shown
    // briefly would be missed by a check at the end. The running() test keeps tutorial() from
    // dereferencing null.
    for (int i = 0; i < 30 * 45 && XSYD::running(); ++i) {
        step();
        drag_hint = drag_hint || (tutorial().mSixth_step->active_self() && tutorial().mSixth_step->child(0)->active_self());
    }
    EXPECT_FALSE(drag_hint);
    EXPECT_EQ(report_ids(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(GuideTest, AVersusResultOutsideTheGuideStillEndsTheBattleSteps) {
    // The tutorial runs but its step 2 was never tapped: a restored versus battle, say.
    start_battle(0);
    clear_sent();
    result_of_versus();
    // The result alone sends 338 and clears the mask and step 3; neither depends on the guided
    // road having been walked.
    EXPECT_EQ(sent_count(338), 1u);
    EXPECT_FALSE(tutorial().Mask->active_self());
    EXPECT_FALSE(tutorial().mThird_step->active_self());
}

TEST_F(GuideTest, TheQuestionAndTheSkipEndTheTutorialAsThePlayerAnswers) {
    struct Case {
        const char* name;
        uint32_t channel;
        // A pointer to member, not a button: several rows end the tutorial and a later one builds
        // a new object, so the button has to be looked up in whichever instance is current.
        engine::ui::Button* XSYD::*button;
        bool day_taken;
        size_t looks;  // 319 sent
        const char* answer;
        bool ends;
    };
    // The rows separate three effects. Channel 2 sends a 319 with "yes" or "no" where channel 1
    // sends none, only btn_new keeps the tutorial going, and the sign-in page opens only when the
    // tutorial ends with the day not yet taken.
    const Case cases[] = {
        {"new, channel 1", 1, &XSYD::btn_new, true, 0, "", false},
        {"new, channel 2", 2, &XSYD::btn_new, true, 1, "yes", false},
        {"old, channel 1, sign-in taken", 1, &XSYD::btn_old, true, 0, "", true},
        {"old, channel 2, sign-in due", 2, &XSYD::btn_old, false, 1, "no", true},
        {"skip, sign-in taken", 1, &XSYD::btn_s, true, 0, "", true},
        {"skip, sign-in due", 1, &XSYD::btn_s, false, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!XSYD::running()) {  // a new main scene's tutorial
            // Rows 2 and 3 go on with the tutorial that the row before left running; rows 4 to 6
            // each follow one that ended and build their own here.
            world.create("XSYD")->add_component<XSYD>();
            step();
            XSYD::inst->Start_XSYD(login_test::ok_answer());
        }
        ASSERT_TRUE(XSYD::running());
        // A sign-in page left open by an earlier row would pass for this row's, so it is hidden
        // before the press.
        page::hide(QiandaoPage::inst);
        QiandaoPage::inst->dayRec = c.day_taken;
        channel::channelId = c.channel;
        clear_sent();
        // The skip button sits behind the confirmation page. The page is first opened and
        // dismissed with btn_c, which must not end the tutorial, and then opened again for the
        // real press.
        if (c.button == &XSYD::btn_s) {
            tutorial().btn_Jump->on_click().invoke();
            EXPECT_TRUE(tutorial().SkipSecondPage->active_self());
            tutorial().btn_c->on_click().invoke();
            EXPECT_FALSE(tutorial().SkipSecondPage->active_self());
            tutorial().btn_Jump->on_click().invoke();
        }
        (tutorial().*c.button)->on_click().invoke();
        step();
        const auto looks = sent_of(319);
        ASSERT_EQ(looks.size(), c.looks);
        if (!looks.empty()) {
            ByteStream body(const_cast<uint8_t*>(looks[0].body.data()), int(looks[0].body.size()));
            EXPECT_EQ(proto::read<xsyd_look_report>(body).result, c.answer);
        }
        EXPECT_EQ(XSYD::running(), !c.ends);
        EXPECT_EQ(sent_count(338), c.ends ? 1u : 0u);
        EXPECT_EQ(page::shown(QiandaoPage::inst), c.ends && !c.day_taken);
        // The tutorial can be dereferenced only in the rows that keep it; in the others inst is
        // already null.
        if (!c.ends) {
            EXPECT_FALSE(tutorial().FirstTipObj->active_self());
        }
    }
}

TEST_F(GuideTest, TheComicClosesOnlyAfterItsClosingTip) {
    Manhua* comic = Manhua::live();
    ASSERT_NE(comic, nullptr);
    comic->Play();
    step();
    EXPECT_TRUE(comic->showing());
    EXPECT_EQ(comic->clip, "manhua");
    // Stops one second short of the tip for the early tap. The 1.1 s step that follows passes the
    // delay by about 0.1 s.
    world.step(Manhua::kTipDelay - 1);
    comic->OnTap();
    step();
    ASSERT_NE(Manhua::live(), nullptr) << "a tap before the tip does nothing";
    EXPECT_FALSE(comic->mEnd);
    world.step(1.1);
    step();
    EXPECT_TRUE(comic->mEnd);
    EXPECT_TRUE(comic->game_object()->child(1)->active_self());
    comic->OnTap();
    step();
    // From here on comic points to an object that is gone, so only the static accessors are read.
    EXPECT_EQ(Manhua::live(), nullptr);
    EXPECT_EQ(Manhua::inst, nullptr) << "the instance goes with the object";
}

TEST_F(GuideTest, TheSecondChainLeadsThroughTheHeroTabACoopMatchAndTheSeedChest) {
    GameMain::inst->Login_bg->set_active(false);  // the lobby is the player's
    // Enters the second chain directly, without a battle before it, which is why the reports in
    // this test start at 6.
    tutorial().StartSeventhStep();
    step(2);
    // Presses a button that must be visible along with its parents, then gives the tutorial two
    // frames. Pass null for next when the following step comes after a delay or waits for server
    // records.
    auto press = [&](engine::ui::Button* b, engine::GameObject* next) {
        ASSERT_TRUE(b->game_object()->active_in_hierarchy());
        b->on_click().invoke();
        step(2);
        if (next) {
            ASSERT_TRUE(next->active_self()) << next->name();
        }
    };
    // The hero steps' fingers: each sits its distance below its button (in the button's parent's units)
    // wherever the button was put, shown, under it and so pointing up at it.
    struct Finger {
        engine::GameObject* XSYD::*step;
        engine::ui::Button* XSYD::*button;
        engine::GameObject* XSYD::*finger;
        float below;
    };
    const Finger fingers[] = {
        {&XSYD::mEighth_step, &XSYD::mBtn_eighth_step, &XSYD::mEight_step_finger, 166},
        {&XSYD::mNighth_step, &XSYD::mBtn_nighth_step, &XSYD::mNighth_step_finger, 121},
        {&XSYD::mTenth_step, &XSYD::mBtn_tenth_step, &XSYD::mTenth_step_finger, 166},
        {&XSYD::mEleven_step, &XSYD::mBtn_eleven_step, &XSYD::mElven_step_finger, 121},
        {&XSYD::mTwelve_step, &XSYD::mBtn_twelve_step, &XSYD::mTwelve_step_finger, 128},
    };
    size_t fingers_seen = 0;
    auto check_fingers = [&] {
        for (const Finger& f : fingers) {
            // Hidden steps are skipped silently, so fingers_seen is compared with the table size
            // at the end to prove that no finger went unchecked.
            if (!(tutorial().*f.step)->active_self()) continue;
            ++fingers_seen;
            const engine::GameObject* button = (tutorial().*f.button)->game_object();
            const engine::GameObject* finger = tutorial().*f.finger;
            SCOPED_TRACE(button->name());
            ASSERT_TRUE(finger->active_in_hierarchy());
            const engine::Vec3 b = button->position(), at = finger->position();
            // Positions are in world space while the distances are in the parent's units, so they
            // are scaled first: at a scale of 0.5, a distance of 166 puts the finger 83 below the
            // button.
            const float units = button->parent()->lossy_scale().y;
            EXPECT_NEAR(at.x, b.x, 0.01f);
            EXPECT_NEAR(at.y, b.y - f.below * units, 0.01f);
        }
    };
    ASSERT_TRUE(tutorial().mSeventh_step->active_self());
    press(tutorial().mBtn_seventh_step, tutorial().mEighth_step);
    check_fingers();
    EXPECT_TRUE(UIselectbtns::inst->UIheroToggle->is_on());
    // Step 8: the first obtained card (hero 8, outside the team) with the table's sixth hero.
    press(tutorial().mBtn_eighth_step, tutorial().mNighth_step);
    ASSERT_TRUE(page::shown(UIHeroPopup2::inst));
    EXPECT_EQ(UIHeroPopup2::inst->r->id, HeroSD::inst->records[5].id);
    EXPECT_EQ(UIHeroPopup2::inst->mCurrentSlot->HeroId(), 8);
    check_fingers();
    press(tutorial().mBtn_nighth_step, tutorial().mTenth_step);
    check_fingers();
    EXPECT_TRUE(page::shown(UIChangeHero::inst));
    clear_sent();
    // Null because step 11 waits half a second: two frames are only about 0.04 s, so it must still
    // be hidden after the press.
    press(tutorial().mBtn_tenth_step, nullptr);
    const auto change = only_sent<Protocal::set_enter_fight_hero_req>();
    EXPECT_EQ(change.from_sid, 8u);
    EXPECT_EQ(change.to_sid, 7u) << "the fifth team card";
    EXPECT_FALSE(tutorial().mEleven_step->active_self());
    advance(0.6);
    ASSERT_TRUE(tutorial().mEleven_step->active_self()) << "half a second after step 10";
    check_fingers();
    press(tutorial().mBtn_eleven_step, tutorial().mTwelve_step);
    EXPECT_TRUE(page::shown(UIHeroPopup::inst));
    check_fingers();
    EXPECT_EQ(fingers_seen, std::size(fingers));
    press(tutorial().mBtn_twelve_step, tutorial().mThirteen_step);
    ASSERT_TRUE(page::shown(UIHeroDetail::inst));
    clear_sent();
    press(tutorial().mBtn_thirtween_step, nullptr);
    // The expected hero is read from the open detail page's own slot, so the check holds for
    // whichever hero the chain put there.
    EXPECT_EQ(only_sent<Protocal::game_hero_lvlup_req>().h_sid,
              uint32_t(UIHeroDetail::inst->mtSlot->get_component<UIHeroSlot>()->HeroId()));
    EXPECT_EQ(report_ids(), (std::vector<int>{6, 7, 8}));
    advance(2.1);
    EXPECT_FALSE(page::shown(UIHeroDetail::inst));
    EXPECT_TRUE(tutorial().mColletPlantsTeamObj->active_self());
    advance(5.1);
    EXPECT_TRUE(tutorial().mFourteen_step->active_self());
    advance(5.1);
    ASSERT_TRUE(tutorial().mFiftween_step->active_self());

    // The fight tab, the co-op dialog and its quick match.
    press(tutorial().mBtn_fiftween_step, tutorial().mSixtween_step);
    EXPECT_TRUE(UIselectbtns::inst->UIfightToggle->is_on());
    press(tutorial().mBtn_sistween_step, tutorial().mSeventween_step);
    EXPECT_TRUE(page::shown(coop()));
    press(tutorial().mBtn_seventween_step, nullptr);
    EXPECT_EQ(report_ids(), (std::vector<int>{6, 7, 8, 9}));
    receive_record(49, fight_data(1));
    receive_record(23, entry_answer(0));
    run_routine();
    ASSERT_TRUE(page::shown(UIatking::inst));
    EXPECT_FALSE(tutorial().mThird_step->active_self()) << "the chain's battles are not guided";
    // Step 18's three hints in turn.
    const std::pair<double, size_t> hints[] = {{1.2, 0}, {5, 1}, {5, 2}};
    // The waits are relative, which puts the checks at 1.2, 6.2 and 11.2 s. Each time exactly one
    // of the three children may be active.
    for (const auto& [after, child] : hints) {
        advance(after);
        ASSERT_TRUE(tutorial().mEightween_step->active_self());
        for (size_t c = 0; c < 3; ++c) EXPECT_EQ(tutorial().mEightween_step->child(c)->active_self(), c == child) << c;
    }
    advance(3);
    EXPECT_FALSE(tutorial().mEightween_step->active_self());
    Protocal::battle_result_nt result;
    // Type 1 makes this a co-op result, which opens UIjiesuanxietong where type 0 led to
    // UIVictory.
    result.sd.type = 1;
    receive_record(Protocal::battle_result_nt::id, result);
    step(2);
    EXPECT_EQ(report_ids(), (std::vector<int>{6, 7, 8, 9})) << "no battle report for the co-op result";
    ASSERT_TRUE(page::shown(UIjiesuanxietong::inst));
    UIjiesuanxietong::inst->btnFirst->on_click().invoke();
    step(3);
    ASSERT_TRUE(tutorial().mNightween_step->active_self());
    advance(3.1);
    ASSERT_TRUE(tutorial().mTwenty_step->active_self());
    press(tutorial().mBtn_twenty_step, nullptr);
    EXPECT_TRUE(page::shown(baoxiangpage::inst));
    EXPECT_EQ(baoxiangpage::inst->curTboxId, 5);
    EXPECT_EQ(baoxiangpage::inst->mCurrentTboxIndex, 5);
    EXPECT_FALSE(XSYD::running());
}

TEST_F(GuideTest, TheHeroStepsArePassedOverWithoutTheirHeroOrCard) {
    struct Case {
        const char* name;
        bool short_table;  // the hero table ends before index 5
        bool no_card;      // no owned hero outside the team
    };
    for (const Case& c : {Case{"short table", true, false}, Case{"no obtained card", false, true}}) {
        SCOPED_TRACE(c.name);
        if (!XSYD::running()) {
            world.create("XSYD")->add_component<XSYD>();
            step();
            XSYD::inst->Start_XSYD(login_test::ok_answer());
        }
        // The hero table is shared through its instance, so it is copied before being cut. Only
        // EXPECTs stand between here and the restore, so a failed check still puts it back.
        std::vector<HeroSD::Record> kept = HeroSD::inst->records;
        // Leaves indexes 0 to 4, so the sixth hero that step 8 shows does not exist.
        if (c.short_table) HeroSD::inst->records.resize(5);
        if (c.no_card) HeroPageView::inst->mAllGethero.clear();
        tutorial().StartSeventhStep();
        step(2);
        tutorial().mBtn_seventh_step->on_click().invoke();
        step(2);
        EXPECT_FALSE(tutorial().mEighth_step->active_self());
        EXPECT_TRUE(tutorial().mColletPlantsTeamObj->active_self()) << "on to the team hint";
        // Spans the team hint and step 14, about 5 s each, to arrive at step 15.
        advance(10.3);
        EXPECT_TRUE(tutorial().mFiftween_step->active_self());
        HeroSD::inst->records = kept;
        tutorial().btn_Jump->on_click().invoke();
        tutorial().btn_s->on_click().invoke();
        step();
    }
}

}  // namespace
}  // namespace match_test
