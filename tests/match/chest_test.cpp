// The lobby's chests: the slots' views and timers across a relogin and a changed clock, the tap, the
// answers 125, 127 and 164, the reward popup's callbacks and the red points.
#include <string>

#include "core/app/Playerdata.h"
#include "core/data/Ctt.h"
#include "core/data/TboxSD.h"
#include "core/protocol/HeroMsg.h"
#include "core/protocol/RankMsg.h"
#include "engine/platform.h"
#include "engine/ui/driver.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "heroes/UIHeroPopup.h"
#include "progression/BaoxiangAlert.h"
#include "progression/BaoxiangSlot.h"
#include "progression/RecRewards.h"
#include "progression/SmallRedPoint.h"
#include "progression/baoxiangpage.h"
#include "progression/flower_page.h"
#include "tests/match/match_fixture.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TouchDownEL.h"

namespace match_test {
namespace {

using View = BaoxiangSlot::View;

TEST(ChestSlotText, CountdownAndHours) {
    const std::pair<int, const char*> left[] = {{3725, "01:02:04"}, {70, "0:01:9"}, {45, "0:0:44"},
                                                {3600, "00:59:59"}, {60, "0:00:59"}, {1, "0:0:00"}};
    for (auto [seconds, text] : left) EXPECT_EQ(BaoxiangSlot::TimeText(seconds), text) << seconds;
    EXPECT_EQ(BaoxiangSlot::Hours(10800), "3");
    EXPECT_EQ(BaoxiangSlot::Hours(1800), "0.5");
    EXPECT_EQ(BaoxiangSlot::Elapsed(100, 40), 60);
    EXPECT_EQ(BaoxiangSlot::Elapsed(40, 100), 0) << "a start ahead of the clock";
}

class ChestTest : public MatchTest {
protected:
    // A player past the first-battle tutorial: its question does not stand over the slots.
    Protocal::login::res login_answer() const override {
        auto res = login_test::ok_answer();
        res.novice_guild = 1;
        res.daysign_datas = SignedToday();  // and has no day's sign-in waiting over the lobby
        return res;
    }
    void SetUp() override {
        MatchTest::SetUp();
        world.service<engine::Platform>().set_utc_clock([this] { return double(now); });
        lobby = UIfightmainpage::inst;
        step();
    }
    BaoxiangSlot& slot(size_t i) { return *lobby->Slot(i); }
    const TboxSD_Record& kind(int id) { return *TboxSD::inst->find(id); }
    // A login answer with these chests (kind and unlock start) arrives.
    void relogin(std::vector<Protocal::tbox> boxes) {
        auto res = login_answer();
        res.tboxs = std::move(boxes);
        answer(res);
        step();
    }
    template <typename R>
    void arrive(const R& r) {
        receive(R::id, encode(r));
    }

    uint64_t now = 1'700'000'000;
    UIfightmainpage* lobby = nullptr;
};

TEST_F(ChestTest, SlotsShowTheirTimersAcrossARelogin) {
    const int wood = kind(1).opent, gold = kind(3).opent;
    relogin({{1, 0}, {1, now - 100}, {3, now - uint64_t(gold) + 200}, {1, now + 500}, {2, 0}});
    EXPECT_TRUE(log.contains("5 chests for 4 slots"));
    EXPECT_EQ(slot(0).mView, View::locked);
    EXPECT_EQ(slot(0).mUnlockText, "点击解锁3小时");
    EXPECT_EQ(slot(0).mNameText, kind(1).name);
    EXPECT_EQ(slot(1).mView, View::counting);
    EXPECT_EQ(slot(1).mTimetext, BaoxiangSlot::TimeText(wood - 100));
    EXPECT_EQ(slot(2).mView, View::counting);
    EXPECT_EQ(slot(2).CurrentTime, 200);
    // A start ahead of the device clock counts as now: the whole time is left, the chest is not ready.
    EXPECT_EQ(slot(3).mView, View::counting);
    EXPECT_EQ(slot(3).CurrentTime, wood);
    EXPECT_FALSE(slot(0).mDengjiTboxText.empty());

    // The app stops; the gold chest's time runs out before the next login.
    now += 300;
    relogin({{1, 0}, {1, now - 400}, {3, now - uint64_t(gold) - 100}, {0, 0}});
    EXPECT_EQ(slot(2).mView, View::ready);
    EXPECT_EQ(slot(2).CurrentTime, 0);
    clear_sent();
    TouchDownEL::get(slot(2).game_object())->onClick();
    ASSERT_EQ(sent_of(126).size(), 1u) << "a ready chest opens at the tap";
    net_test::Bytes body = sent_of(126)[0].body;
    ByteStream in(body);
    const auto req = proto::read<Protocal::tbox_open_new_req>(in);
    EXPECT_EQ(req.from, 1u);
    EXPECT_EQ(req.boxidx, 2u);
    EXPECT_EQ(BaoxiangAlert::inst->TboxIndex, 2);

    // The clock is set back before the start of slot 1: the countdown shows the whole time again.
    now -= 1000;
    step(50);
    EXPECT_EQ(slot(1).mView, View::counting);
    EXPECT_EQ(slot(1).CurrentTime, wood);
}

TEST_F(ChestTest, TheTapOpensOnlyOnceTheTimeHasStrictlyPassed) {
    relogin({{1, now - 10}});
    const int wood = kind(1).opent;
    now += uint64_t(wood - 10);  // elapsed == opent
    step(50);
    EXPECT_EQ(slot(0).mView, View::ready);
    clear_sent();
    TouchDownEL::get(slot(0).game_object())->onClick();
    EXPECT_TRUE(sent_of(126).empty());
    // The chest dialog is asked instead, and it closes at once: the timer has run out.
    EXPECT_EQ(baoxiangpage::inst->curTboxId, 1);
    EXPECT_FALSE(page::shown(baoxiangpage::inst));
    now += 1;
    TouchDownEL::get(slot(0).game_object())->onClick();
    EXPECT_EQ(sent_of(126).size(), 1u);

    // An emptied slot ignores taps.
    slot(0).ReceviedRewards();
    clear_sent();
    TouchDownEL::get(slot(0).game_object())->onClick();
    EXPECT_TRUE(sent_of(126).empty());
    EXPECT_FALSE(page::shown(baoxiangpage::inst));
}

// What each slot shows follows its state, and a tap on the screen at a ready slot opens its chest.
TEST_F(ChestTest, TheSlotsViewsFollowTheirStateAndATapOnTheScreenReachesThem) {
    const int wood = kind(1).opent;
    relogin({{1, 0}, {1, now - 100}, {1, now - uint64_t(wood) - 1}});
    struct Case {
        size_t slot;
        bool open, timer, unlock, name;
        float alpha;
    };
    for (const Case c : {Case{0, false, false, true, true, 1}, Case{1, false, true, false, false, 1},
                         Case{2, true, false, false, false, 1}, Case{3, false, false, false, false, 0}}) {
        SCOPED_TRACE(c.slot);
        BaoxiangSlot& s = slot(c.slot);
        ASSERT_NE(s.mBg, nullptr);
        EXPECT_EQ(s.mOpen->active_self(), c.open);
        EXPECT_EQ(s.mTimeshow->active_self(), c.timer);
        EXPECT_EQ(s.OnclickOpen->active_self(), c.unlock);
        EXPECT_EQ(s.BaoxiangName->active_self(), c.name);
        EXPECT_EQ(s.mBg->color().a, c.alpha) << "an empty slot shows nothing";
        EXPECT_EQ(s.mDengjiView->text(), s.mDengjiTboxText);
    }
    EXPECT_EQ(slot(0).mUnlockView->text(), "点击解锁3小时");
    EXPECT_EQ(slot(0).mNameView->text(), kind(1).name);
    step(50);
    EXPECT_EQ(slot(1).mTimetextView->text(), slot(1).mTimetext);
    EXPECT_FALSE(slot(1).mTimetext.empty());

    clear_sent();
    engine::ui::Driver ui(world);
    // The first tap takes the login background away; the second reaches the slot.
    for (int i = 0; i < 2 && sent_of(126).empty(); ++i) {
        ASSERT_TRUE(ui.tap(slot(2).game_object()));
        step(2);
    }
    EXPECT_EQ(sent_of(126).size(), 1u);
}

TEST_F(ChestTest, AChestWonAsksForItsTimerAndTheAnswerStartsIt) {
    // What the battle's chest notice (63) does with the slot it names.
    slot(1).GetTbox(&kind(2), 2, 1);
    EXPECT_EQ(slot(1).mView, View::locked);
    ASSERT_EQ(sent_of(124).size(), 1u);

    Protocal::tbox_unlock_res res;
    res.boxidx = 1;
    res.opent = now;
    arrive(res);
    EXPECT_EQ(slot(1).mView, View::counting);
    EXPECT_EQ(slot(1).mTimetext, BaoxiangSlot::TimeText(kind(2).opent));

    // Errors are only logged.
    Protocal::tbox_unlock_res refused;
    refused.error = 3;
    arrive(refused);
    EXPECT_TRUE(log.contains("当前位置没有宝箱"));
}

TEST_F(ChestTest, OpenAnswersEmptyTheSlotSetTheCountersAndReveal) {
    relogin({{1, 0}, {1, 0}, {1, now - 20000}});
    Protocal::tbox_open_new_req::res res;
    res.from = 1;
    res.boxidx = 2;
    res.rewards.coins = 40;
    res.rewards.curCoins = 1234;
    res.rewards.heros = {{1, 10}};
    arrive(res);
    EXPECT_EQ(slot(2).mView, View::empty);
    EXPECT_EQ(slot(2).sid, 0u);
    EXPECT_EQ(Playerdata::Coins, 1234);
    EXPECT_TRUE(page::shown(BaoxiangAlert::inst));
    ASSERT_TRUE(BaoxiangAlert::inst->mResult);
    EXPECT_EQ(BaoxiangAlert::inst->mResult->boxidx, 2u);
    page::hide(BaoxiangAlert::inst);

    // The seed chest: the points left and the red point.
    lobby->OnJifenUpdate(35, false);
    lobby->OnJifenUpdate(10, true);
    EXPECT_EQ(lobby->mPve_jifenText, "45/40");
    EXPECT_TRUE(SmallRedPoint::inst->Shown(2));
    res = {};
    res.from = 2;
    res.curCount = 5;
    arrive(res);
    EXPECT_EQ(lobby->mPve_jifenText, "5/40");
    EXPECT_FALSE(SmallRedPoint::inst->Shown(2));

    // A shop chest without diamonds gained leaves the keys at what is left.
    res = {};
    res.from = 3;
    res.curCount = 17;
    res.rewards.curDiamond = 99;
    arrive(res);
    EXPECT_EQ(Playerdata::Keys, 17);

    // Errors are toasts.
    const std::pair<uint32_t, std::string> errors[] = {{4, "宝箱未解锁"}, {6, "钻石不够"},
                                                       {7, "您现在的种子不足，协同模式可以获得种子哦"}};
    for (const auto& [error, text] : errors) {
        Protocal::tbox_open_new_req::res bad;
        bad.error = error;
        arrive(bad);
        EXPECT_EQ(MessageAlert::shown(), text) << error;
    }
}

TEST_F(ChestTest, MasterItemsAndWheelChestsRevealLater) {
    Protocal::tbox_open_new_req::res res;
    res.from = 6;
    res.boxidx = 21;
    res.rewards.coins = 3;
    arrive(res);
    EXPECT_FALSE(page::shown(lobby));
    EXPECT_FALSE(page::shown(BaoxiangAlert::inst));
    step(30);  // 0.67 s
    ASSERT_TRUE(page::shown(BaoxiangAlert::inst));
    EXPECT_EQ(BaoxiangAlert::inst->mResult->from, 4u);
    page::hide(BaoxiangAlert::inst);

    // With the wheel's skip option the reveal comes at once.
    flower_page::inst->Jump = true;
    res.from = 5;
    arrive(res);
    EXPECT_TRUE(page::shown(BaoxiangAlert::inst));
    flower_page::inst->Jump = false;

    // A hero item that names no hero shows nothing and breaks nothing.
    res.boxidx = 24;
    res.from = 6;
    arrive(res);
    EXPECT_TRUE(log.contains("gave no hero"));
    res.rewards.heros = {{2, 5}};
    arrive(res);
    EXPECT_TRUE(page::shown(RecRewards::inst));
    EXPECT_EQ(RecRewards::inst->mCount, "X5");
}

TEST_F(ChestTest, AnExtraCoopTryAfterAnAd) {
    Protocal::ad_dec_pve_res res;
    res.curtime = Protocal::ad_dec_pve_res::tries_full;
    arrive(res);
    EXPECT_EQ(MessageAlert::shown(), "当前次数已满");
    res.curtime = Protocal::ad_dec_pve_res::extra_used;
    arrive(res);
    EXPECT_EQ(MessageAlert::shown(), "增加次数已用尽");
    clear_sent();
    res.curtime = 2;
    res.maxcount = 3;
    arrive(res);
    EXPECT_EQ(lobby->mPveCountText, "1/3");
    EXPECT_EQ(RecRewards::inst->mName, "协同次数");
    EXPECT_EQ(sent_of(262).size(), 1u);
}

TEST_F(ChestTest, ThePopupsCallbacksRunOnceAndAReset) {
    RecRewards& popup = *RecRewards::inst;
    int first = 0, second = 0;
    popup.Set(popup.mCoinSprite, "金币", 10, [&] { ++first; });
    popup.Set(popup.mKeySprite, "钥匙", 2);  // no callback: the first one's stays
    EXPECT_EQ(popup.mName, Ctt::data_version() == 2 ? "钻石" : "钥匙") << "keys are diamonds in that economy";
    popup.OnOk();
    EXPECT_EQ(first, 1);
    popup.Set(popup.mCoinSprite, "金币", 1);
    page::show(UIHeroPopup::inst);
    popup.OnOk();
    EXPECT_EQ(first, 1) << "run once";
    EXPECT_FALSE(page::shown(UIHeroPopup::inst)) << "OK without a callback closes the hero popups";

    popup.Set(popup.mCoinSprite, "金币", 1, {}, [&] { ++second; });
    popup.Reset();
    popup.OnOk();
    EXPECT_EQ(second, 0) << "cleared on reset";

    // A hero the player does not own: its base level and the gained cards only.
    popup.Set(8888, 4);
    EXPECT_EQ(popup.mHero.cards, 4u);
    EXPECT_EQ(popup.mCount, "X4");
}

TEST_F(ChestTest, RedPointsByType) {
    SmallRedPoint& rp = *SmallRedPoint::inst;
    struct Case {
        int type;
        bool check;
        int num;
        bool shown;
        std::string count;
    };
    const Case cases[] = {{1, true, 3, true, "3"}, {1, true, 0, false, ""}, {5, false, 2, false, ""},
                          {6, true, 7, true, "7"}, {2, true, 0, true, ""},  {2, false, 9, false, ""}};
    for (const Case& c : cases) {
        rp.SetRP(c.type, c.check, c.num);
        EXPECT_EQ(rp.Shown(c.type), c.shown) << c.type << " " << c.num;
        if (c.shown && !c.count.empty()) {
            EXPECT_EQ(rp.Count(c.type), c.count);
        }
    }
    rp.SetRP(9, true, 1);  // nothing
}

}  // namespace
}  // namespace match_test
