// The chest dialog (preview, countdown, speed-up answers, the seed and card-pool buttons) and the chest
// reveal (items tap by tap behind their gates, the summary, open-all and open-next), with the lobby and
// the collection they hand over to.
#include <cmath>
#include <string>

#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/data/TboxSD.h"
#include "core/data/tbox_h.h"
#include "core/protocol/HeroMsg.h"
#include "engine/particles.h"
#include "engine/prefs.h"
#include "engine/platform.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UIheromainpage.h"
#include "progression/BaoxiangAlert.h"
#include "progression/BaoxiangSlot.h"
#include "progression/GrowthplanPage.h"
#include "progression/baoxiangpage.h"
#include "shop/BuyAlert.h"
#include "shop/UIshopmainpage.h"
#include "match/BuyAlert1.h"
#include "social/UIdashiShop.h"
#include "core/text/ModifyLanguage.h"
#include "progression/RecRewards.h"
#include "tests/match/match_fixture.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIParticleBurst.h"

namespace match_test {
namespace {

using Result = Protocal::tbox_open_new_req::res;

// Drives the chest dialog, the chest reveal and the buy dialogs with taps, server answers and
// clock steps, and checks the texts, the requests sent and the page left standing. The first two
// tests call pure text functions; the rest share a fixture that holds the lobby, the dialog and
// the reveal. Its device clock stands still at one moment, so time passes only through step(), at
// 45 steps a second. Most reveal checks follow one path: a result opens the reveal, each tap must
// wait for a gate, the last item leads to a summary and one more tap closes it. Pages and tables
// are shared instances, so tests hide or restore what they changed.
TEST(ChestPreview, CardsKeysAndTheExtraCard) {
    const std::pair<float, const char*> cards[] = {{0.4f, "1"}, {0, "0"}, {2.7f, "2"}, {1, "1"}, {-3, "0"}};
    // A fraction between 0 and 1 is raised to 1 so that a possible card does not read as none;
    // larger values are cut down (2.7 gives 2) and negative ones become 0.
    for (auto [v, text] : cards) EXPECT_EQ(baoxiangpage::CardText(v), text) << v;

    TboxSD_Record box;
    box.coin = {40, 50};
    box.hcc = {10, 12};
    // The card texts are the column entry times each factor: 10 * 1.0 gives 10, 10 * 0.04 = 0.4 is
    // raised to 1, and the missing third factor gives 0.
    box.hccs = {1.0f, 0.04f};  // a chest with only two factors
    box.ddr = 0.05f;
    box.hc_extral_client = 0.001f;
    // Levels count from 1 and columns from 0, so level 1 reads the coin entry 40 and level 2 reads
    // 50. Levels outside the column are held to its ends: 0 reads the first entry and 30 the last.
    struct Case {
        const char* what;
        int sid, level;
        baoxiangpage::Preview preview;
    } cases[] = {
        {"a timer chest shows the key chance", 1, 1, {"X40", "5%", {"10", "1", "0"}, "0.1%"}},
        {"from id 5 no key chance", 5, 2, {"X50", "", {"12", "1", "0"}, "0.1%"}},
        {"level 0 takes the first column entry", 1, 0, {"X40", "5%", {"10", "1", "0"}, "0.1%"}},
        {"a level past the columns takes the last", 1, 30, {"X50", "5%", {"12", "1", "0"}, "0.1%"}},
    };
    for (const Case& c : cases) {
        const auto p = baoxiangpage::PreviewOf(box, c.sid, c.level);
        EXPECT_EQ(p.coins, c.preview.coins) << c.what;
        EXPECT_EQ(p.key, c.preview.key) << c.what;
        EXPECT_EQ(p.cards, c.preview.cards) << c.what;
        EXPECT_EQ(p.extra, c.preview.extra) << c.what;
    }
    // With hct3 set the extra text is a card count instead of the 0.1% chance.
    box.hct3 = 1;
    EXPECT_EQ(baoxiangpage::PreviewOf(box, 7, 1).extra, "1") << "a certain extra card";
    // Without entries there is no end to hold the level to, so the preview must fall back to zero
    // and not index the column.
    box.coin.clear();
    box.hcc.clear();
    EXPECT_EQ(baoxiangpage::PreviewOf(box, 1, 3).coins, "X0") << "empty columns";
}

TEST(BuyAlertPrice, ByModeAndChannel) {
    using P = BuyAlert::Price;
    // Only the daily slot multiplies: 3 * 20 gives X60, while the coin pack shows its price of 50
    // whatever its count. A price of 0 replaces the icon and number with the free text.
    struct Case {
        const char* what;
        int type, count;
        double price;
        uint32_t channel;
        P price_shown;
    } cases[] = {
        {"a daily slot of 3 at 20", 1, 3, 20, 1, {"coin", "X60", false, false}},
        {"a free slot", 1, 5, 0, 1, {"", "免费", true, false}},
        {"a coin pack for keys", 4, 1000, 50, 1, {"gem", "X50", false, false}},
        {"a diamond pack on channel 1", 3, 60, 6.5, 1, {"", "￥6.5", false, true}},
        {"a diamond pack at 6 on channel 1", 3, 60, 6, 1, {"", "￥6", false, true}},
        {"a diamond pack on channel 2 shows the store's text", 3, 60, 6, 2, {"", "HK$ 8", false, true}},
    };
    // The store's text is passed for the channel 1 rows as well, which shows that it is ignored
    // there.
    for (const Case& c : cases)
        EXPECT_EQ(BuyAlert::PriceOf(c.type, c.count, c.price, c.channel, "HK$ 8"), c.price_shown) << c.what;
    // 5.99 has no exact binary form, so the text must be rounded to the short decimal and not show
    // the stored digits.
    EXPECT_EQ(BuyAlert::Decimal(5.99), "5.99");
}

class ChestDialogTest : public MatchTest {
protected:
    void SetUp() override {
        // Comes first because the lines below use the world and the page instances.
        MatchTest::SetUp();
        // The lambda reads the member at each call, so the clock follows any later change to now.
        world.service<engine::Platform>().set_utc_clock([this] { return double(now); });
        lobby = UIfightmainpage::inst;
        page = baoxiangpage::inst;
        reveal = BaoxiangAlert::inst;
        step();
    }
    // Replaces the lobby's chests by way of a login answer, each given as its kind and unlock
    // start. The step lets the lobby take them up before a test looks.
    void relogin(std::vector<Protocal::tbox> boxes) {
        auto res = login_test::ok_answer();
        res.tboxs = std::move(boxes);
        answer(res);
        step();
    }
    // Sends the answer in its encoded form under its own message id, so the decoding and the
    // registered handler are tested along with the page.
    template <typename R>
    void arrive(const R& r) {
        receive(R::id, encode(r));
    }
    // Steps until the reveal's tap gate has passed.
    void wait_gate() { step(int(BaoxiangAlert::kTapGap * 45) + 2); }
    // The from value names the source of the chest and decides how the reveal treats it: 1 is a
    // lobby slot, 2 the seed chest, 3 the shop. The box index stays at its default unless a test
    // sets it.
    Result chest(std::vector<Protocal::tbox_reward::hero> heroes, uint32_t coins, uint32_t keys, uint32_t from = 1) {
        Result r;
        r.from = from;
        r.rewards.heros = std::move(heroes);
        r.rewards.coins = coins;
        r.rewards.diamond = keys;
        return r;
    }
    // The unlock time of chest kind 1 in seconds, read from the table so that the tests follow its
    // data.
    int wood() { return TboxSD::inst->find(1)->opent; }

    uint64_t now = 1'700'000'000;
    UIfightmainpage* lobby = nullptr;
    // Shares its name with the namespace page. Both work in one expression, as in
    // page::shown(page), because a name before :: is looked up among namespaces and types only.
    baoxiangpage* page = nullptr;
    BaoxiangAlert* reveal = nullptr;
};

TEST_F(ChestDialogTest, TheCountdownFollowsTheUnlockStart) {
    struct Case {
        const char* what;
        // Seconds since the unlock began. Zero means not started, and a negative value puts the
        // start ahead of the clock.
        int64_t started_ago;
        bool shown;
        std::string clock;
    } cases[] = {
        {"not started: the start button", 0, true, ""},
        {"running: hours and minutes left", 3725, true, "1小时57分钟"},
        {"run out: the dialog hides at once", 20000, false, ""},
        // A start ahead of the device clock has the whole time left, not a run-out one.
        {"ahead of the clock", -500, true, "3小时0分钟"},
    };
    for (const Case& c : cases) {
        // Zero must be passed on as it is, since it marks a chest that was not started. The signed
        // subtraction lets -500 become a start 500 seconds ahead. For 3725 the three hours leave
        // 10800 - 3725 = 7075 seconds, shown as 1 hour 57 minutes.
        const uint64_t start = c.started_ago == 0 ? 0 : uint64_t(int64_t(now) - c.started_ago);
        relogin({{1, start}});
        page->InitPage(1, start, 0, false);
        EXPECT_EQ(page::shown(page), c.shown) << c.what;
        if (c.started_ago == 0) {
            EXPECT_TRUE(page->mStartOnclickBtn.background->game_object()->active_self()) << c.what;
            EXPECT_EQ(page->mStartHours->text(), "3小时") << c.what;
        } else if (c.shown) {
            EXPECT_TRUE(page->mDaojishiPage->active_self()) << c.what;
            EXPECT_FALSE(page->mStartOnclickBtn.background->game_object()->active_self()) << c.what;
            EXPECT_EQ(page->mTimeDaojishi->text(), c.clock) << c.what;
        }
        // Hidden after each case so that the next one cannot pass on a dialog left open.
        page::hide(page);
    }
    // Five seconds left: the dialog closes when they have run.
    relogin({{1, now - uint64_t(wood()) + 5}});
    // The device clock does not move here, so the five seconds run down by steps alone: after 180
    // steps (4 s) the dialog still stands, and after 275 (about 6.1 s) it has closed.
    page->InitPage(1, now - uint64_t(wood()) + 5, 0, false);
    step(45 * 4);
    EXPECT_TRUE(page::shown(page));
    step(45 * 2 + 5);
    EXPECT_FALSE(page::shown(page));
}

TEST_F(ChestDialogTest, SpeedUpAnswers) {
    relogin({{1, now - 100}});
    page->InitPage(1, now - 100, 0, false);
    for (const auto& [error, text] : {std::pair<uint32_t, std::string>{1, "该位置没有宝箱"}, {2, "钻石不够"}}) {
        Protocal::ad_dec_opentime_req::res bad;
        bad.error = error;
        arrive(bad);
        EXPECT_EQ(MessageAlert::shown(), text) << error;
    }
    Protocal::ad_dec_opentime_req::res ok;
    // Moves the start from 100 to 3700 seconds ago, which takes an hour off the wait.
    ok.unlock_t = now - 3700;
    ok.diamond = 40;
    arrive(ok);
    BaoxiangSlot& slot = *lobby->Slot(0);
    EXPECT_EQ(slot.mStartTime, now - 3700);
    EXPECT_EQ(slot.startTime, now - 3700) << "the slot's countdown follows";
    EXPECT_EQ(Playerdata::Keys, 40);
    // Whole hours by integer division: (10800 - 3700) / 3600 gives 1.
    EXPECT_EQ(page->mHour, (wood() - 3700) / 3600);

    // A late answer after the dialog moved on to a shop chest (position 6) changes no slot.
    page->InitPage(6, 0, 6, false);
    ok.unlock_t = now - 5000;
    arrive(ok);
    EXPECT_EQ(slot.mStartTime, now - 3700);
    EXPECT_TRUE(log.contains("which is no lobby slot"));
}

TEST_F(ChestDialogTest, ActionsByKindAndTheirRequests) {
    page->InitPage(5, 0, 5, false);
    EXPECT_TRUE(page->mZhongziBtn->active_self());
    EXPECT_FALSE(page->mCoinAndKeyPage->active_self()) << "the seed chest shows no key chance";
    // Drops earlier messages so that the counts below cover this click alone.
    clear_sent();
    page->mBtnZhongzi->on_click().invoke();
    ASSERT_EQ(sent_of(126).size(), 1u);
    // The key begins with the player id, so the marker belongs to one account and not to the whole
    // device.
    const std::string marker = std::to_string(UILogin::loginRes.pid) + baoxiangpage::kSeedMarker;
    EXPECT_EQ(world.prefs().get_int(marker), 1) << "stored even before the answer";

    page->InitPage(6, 0, 6, false);
    EXPECT_TRUE(page->mShopOnclickBtn.background->game_object()->active_self());
    EXPECT_EQ(page->mShopOnclickBtn.label->text(), "X500");

    // The last argument turns the id into a card pool: this is pool 2 and not chest kind 2.
    page->InitPage(2, 0, 2, true);
    EXPECT_TRUE(page->mCardpoolBtn.background->game_object()->active_self());
    EXPECT_FALSE(page->mValue1->active_self());
    EXPECT_TRUE(page->mValue2->child(1)->active_self()) << "pool 2's six heroes";
    clear_sent();
    page->mCardpoolBtn.button->on_click().invoke();
    EXPECT_EQ(sent_of(222).size(), 1u);

    // The cards of a pool go to the reveal, as a card-pool result from the shop.
    tbox_h_result cards;
    cards.boxid = 2;
    cards.heros = {{19, 8}, {20, 8}};
    arrive(cards);
    ASSERT_TRUE(page::shown(reveal));
    EXPECT_TRUE(reveal->ShopCardPool);
    EXPECT_EQ(reveal->mFromPage, 3u);
    EXPECT_EQ(reveal->ItemCount(), 2) << "no coin or key item";
    // Counts the items still to come, so with two heroes and the first on show it is 1.
    EXPECT_EQ(reveal->mCountShown, 1);

    // Without the pool rows the dialog and the reveal still stand: no picture of their own.
    auto kept = tbox_h::inst->records;
    // The pool table is one shared instance. It is emptied only for the checks below and put back
    // at the end, or later tests would find no pools.
    tbox_h::inst->records.clear();
    page->InitPage(2, 0, 2, true);
    EXPECT_TRUE(page::shown(page));
    // Closes the reveal from the first answer, so that the check below judges the second one
    // alone.
    page::hide(reveal);
    arrive(cards);
    EXPECT_FALSE(page::shown(reveal)) << "no pool to show";
    tbox_h::inst->records = kept;
}

TEST_F(ChestDialogTest, TheRevealCountsItemsDownBehindItsTapGate) {
    struct Case {
        const char* what;
        Result result;
        bool pool;
        // What is left after each item, starting with the first. Three heroes, coins and keys make
        // five items and so 4 down to 0. An amount of 0 makes no item, which is why a result
        // without keys has no entry for them.
        std::vector<int> counts;
        std::vector<std::string> texts;
    } cases[] = {
        {"three heroes, coins and keys", chest({{1, 10}, {2, 2}, {3, 1}}, 40, 2), false, {4, 3, 2, 1, 0},
         {"X10", "X2", "X1", "X40", "X2"}},
        {"coins only", chest({{1, 10}}, 40, 0), false, {1, 0}, {"X10", "X40"}},
        {"a card pool: heroes only", chest({{13, 40}, {14, 40}, {15, 40}, {16, 40}}, 0, 0, 3), true, {3, 2, 1, 0},
         {"X40", "X40", "X40", "X40"}},
        {"no heroes: the coin item first", chest({}, 40, 3), false, {1, 0}, {"X40", "X3"}},
    };
    for (const Case& c : cases) {
        Result r = c.result;
        r.boxidx = c.pool ? 1 : 0;
        reveal->OnOpenResult(r, c.pool);
        ASSERT_TRUE(page::shown(reveal)) << c.what;
        // The first item appears with the result itself, before any tap, so both lists begin with
        // it.
        std::vector<int> counts{reveal->mCountShown};
        std::vector<std::string> texts{reveal->mCardsText};
        // A refused tap must not move the reveal on, or the counts collected below would miss an
        // item.
        EXPECT_FALSE(reveal->OnTap()) << c.what << ": within 1.5 s";
        // touchcounts already includes the item on show, so the loop taps once less than there are
        // items.
        while (reveal->touchcounts < reveal->ItemCount()) {
            wait_gate();
            ASSERT_TRUE(reveal->OnTap()) << c.what;
            counts.push_back(reveal->mCountShown);
            texts.push_back(reveal->mCardsText);
        }
        EXPECT_EQ(counts, c.counts) << c.what;
        EXPECT_EQ(texts, c.texts) << c.what;
        wait_gate();
        // This tap comes after the last item and brings the summary instead of another item.
        reveal->OnTap();
        EXPECT_TRUE(reveal->OnclickEnd) << c.what;
        EXPECT_EQ(reveal->mSummary.size(), c.texts.size()) << c.what;
        // The second target point takes what goes beyond four: five items leave one there. The
        // condition also keeps the unsigned subtraction from wrapping for shorter lists.
        EXPECT_EQ(reveal->targetpoints[1]->child_count(), c.texts.size() > 4 ? c.texts.size() - 4 : 0) << c.what;
        wait_gate();
        reveal->OnTap();
        EXPECT_FALSE(page::shown(reveal)) << c.what << ": the next tap closes";
        EXPECT_TRUE(c.pool ? page::shown(UIshopmainpage::inst) : page::shown(lobby)) << c.what << ": back where it came from";
    }
    // The hero cards reached the collection.
    EXPECT_GE(UIheromainpage::instance->FindHeroCards(13), 40u);
}

// The chest's effect: over the chest from the start and while the chest moves, hidden by a tap that
// brings an item and back 0.8 s later; the summary keeps it; a close stops it and drops a pending replay.
TEST_F(ChestDialogTest, TheChestEffectPlaysOverTheChestBetweenTheItems) {
    engine::ParticleSystem* fx = reveal->mEffect_box;
    ASSERT_NE(fx, nullptr);
    // Both are needed: a system can still play under a hidden parent, and a visible one can have
    // stopped.
    const auto on = [&] { return fx->game_object()->active_in_hierarchy() && fx->is_playing(); };
    // Counts the spark images that are really on screen, so the check covers what is drawn and not
    // just the state of the particle system.
    const auto sparks = [&] {
        int n = 0;
        for (const engine::ui::Image* s : reveal->mEffectView->Sparks()) n += s->game_object()->active_in_hierarchy();
        return n;
    };
    const auto over_chest = [&] {
        const engine::Vec3 a = fx->game_object()->position(), b = reveal->Model->position();
        return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
    };
    reveal->OnOpenResult(chest({{1, 10}, {2, 2}}, 40, 0), false);
    step();
    ASSERT_TRUE(on()) << "plays as the reveal shows";
    EXPECT_EQ(sparks(), UIParticleBurst::kSparks);
    // Has to hold before over_chest reads the model's position.
    ASSERT_TRUE(reveal->Model);
    EXPECT_TRUE(over_chest());
    // Moves the chest's anchor by hand, so that following it is tested without relying on an
    // animation.
    reveal->mBaoxiangPoint->set_position(reveal->mBaoxiangPoint->position() + engine::Vec3{60, -30, 0});
    step();
    EXPECT_TRUE(over_chest()) << "follows the chest";
    // Runs a little past one full cycle, where an effect that does not loop would have ended.
    step(int(BaoxiangAlert::kEffectCycle * 45) + 5);
    EXPECT_TRUE(on()) << "loops while the item is on show";

    wait_gate();
    ASSERT_TRUE(reveal->OnTap());
    step();
    EXPECT_FALSE(on()) << "the tap that brings item 2 hides it";
    EXPECT_EQ(sparks(), 0);
    // With the step above this makes 34 steps, about 0.76 s after the tap and just short of the
    // delay. The four steps that follow reach 38, about 0.84 s.
    step(int(BaoxiangAlert::kEffectDelay * 45) - 3);
    EXPECT_FALSE(on()) << "not before 0.8 s";
    step(4);
    EXPECT_TRUE(on()) << "0.8 s after the tap";
    // A replay that resumed the old cycle would show a larger time; a fresh one has run for only a
    // few steps.
    EXPECT_LT(fx->time(), 0.1f) << "from the start of its cycle";
    EXPECT_TRUE(over_chest());

    // Closed within the delay: stopped, and the pending replay never comes.
    wait_gate();
    ASSERT_TRUE(reveal->OnTap());
    // Closes the page while the replay for the third item is still waiting.
    page::hide(reveal);
    EXPECT_FALSE(fx->is_playing());
    EXPECT_FALSE(reveal->is_invoking("Boxeffect"));
    // Waits out the whole delay, so a replay that was not cancelled would have fired by now.
    step(int(BaoxiangAlert::kEffectDelay * 45) + 5);
    EXPECT_FALSE(fx->game_object()->active_self()) << "no replay of a closed reveal";

    // The next reveal plays it again; open-all and the summary keep it; the close stops it.
    reveal->OnOpenResult(chest({{1, 10}}, 40, 0), false);
    step();
    EXPECT_TRUE(on());
    reveal->OpenAll();
    step();
    EXPECT_TRUE(on()) << "over the summary";
    wait_gate();
    reveal->OnTap();
    ASSERT_FALSE(page::shown(reveal));
    EXPECT_FALSE(fx->is_playing());
}

TEST_F(ChestDialogTest, OpenAllIsOfferedAfterOneRevealByTaps) {
    const std::string marker = std::to_string(UILogin::loginRes.pid) + BaoxiangAlert::kOpenAllMarker;
    reveal->OnOpenResult(chest({{1, 10}}, 40, 0), false);
    EXPECT_FALSE(reveal->Btn_.background->game_object()->active_self()) << "the first reveal on the device";
    reveal->OpenAll();
    EXPECT_TRUE(reveal->OnclickEnd);
    // Only a reveal tapped through to its summary counts; skipping with open-all leaves the stored
    // value at its default of 0.
    EXPECT_EQ(world.prefs().get_int(marker), 0) << "open-all does not set the marker";
    wait_gate();
    reveal->OnTap();
    // Tap by tap to the summary sets it.
    reveal->OnOpenResult(chest({{1, 10}}, 40, 0), false);
    // The result has two items: the first tap brings the coins, and the second brings the summary
    // that stores the marker.
    for (int i = 0; i < 2; ++i) {
        wait_gate();
        reveal->OnTap();
    }
    EXPECT_EQ(world.prefs().get_int(marker), 1);
    wait_gate();
    reveal->OnTap();
    reveal->OnOpenResult(chest({{1, 10}}, 40, 0), false);
    EXPECT_TRUE(reveal->Btn_.background->game_object()->active_self());
    page::hide(reveal);
}

TEST_F(ChestDialogTest, OpenNextWithTheSeedPointsLeft) {
    // The offer begins at exactly 40 points, so the cases stand on either side of that limit.
    struct Case {
        int points;
        bool offered;
    } cases[] = {{39, false}, {40, true}};
    for (const Case c : cases) {
        lobby->mCurrentpve_jifen = c.points;
        reveal->OnOpenResult(chest({{1, 6}}, 20, 0, 2), false);
        reveal->OpenAll();
        EXPECT_EQ(reveal->openNext.background->game_object()->active_self(), c.offered) << c.points;
        page::hide(reveal);
    }
    // Open-next: a tap within 0.7 s sends nothing; the new chest replaces the summary, and the first
    // chest's heroes are in the collection.
    const uint32_t before = UIheromainpage::instance->FindHeroCards(2);
    reveal->OnOpenResult(chest({{2, 6}}, 20, 0, 2), false);
    reveal->OpenAll();
    clear_sent();
    // The summary has only just appeared, so a second tap meant for the reveal does not open
    // another chest.
    EXPECT_FALSE(reveal->OnOpenNext());
    step(int(BaoxiangAlert::kNextGap * 45) + 2);
    EXPECT_TRUE(reveal->OnOpenNext());
    EXPECT_EQ(sent_of(126).size(), 1u);
    reveal->OnOpenResult(chest({{3, 7}}, 25, 1, 2), false);
    // The chest opened from the summary goes straight to a new summary without taps. Its three
    // entries are the hero, 25 coins and 1 key.
    EXPECT_TRUE(reveal->OnclickEnd);
    ASSERT_EQ(reveal->mSummary.size(), 3u);
    EXPECT_EQ(reveal->mSummary[0].count, "X7");
    EXPECT_EQ(UIheromainpage::instance->FindHeroCards(2), before + 6) << "handed over before the lists cleared";
    page::hide(reveal);
}

// The page underneath is moved sideways and not hidden, so its local x is what tells whether it is
// in view. It must return to the exact place, both when the reveal does not open and when it
// closes.
TEST_F(ChestDialogTest, AResultThatShowsNothingBringsTheMovedPagesBack) {
    page::show(GrowthplanPage::inst);
    engine::GameObject* growth = GrowthplanPage::inst->game_object();
    const float home = growth->local_position().x;
    reveal->OnOpenResult(chest({{1, 1}}, 1, 0, 9), false);  // a source that shows nothing
    EXPECT_FALSE(page::shown(reveal));
    EXPECT_EQ(growth->local_position().x, home);
    // A shown reveal keeps the page out of view until it closes.
    reveal->OnOpenResult(chest({{1, 1}}, 1, 0, 2), false);
    EXPECT_NE(growth->local_position().x, home);
    reveal->OpenAll();
    wait_gate();
    reveal->OnTap();
    EXPECT_EQ(growth->local_position().x, home);
    page::hide(GrowthplanPage::inst);
}

TEST_F(ChestDialogTest, BuyAlertRequestsBehindTheirGates) {
    BuyAlert* buy = BuyAlert::inst;
    ASSERT_NE(buy, nullptr);
    buy->SetSlot(0, std::nullopt, "ui/icons/gem", 60, 6, 3);
    clear_sent();
    EXPECT_TRUE(buy->OnBuy());
    // No purchase result has arrived, so the first purchase still blocks the second.
    EXPECT_FALSE(buy->OnBuy()) << "a purchase is in progress";
    EXPECT_EQ(sent_of(205).size(), 1u);
    buy->SetSlot(1, std::nullopt, "ui/icons/coin", 1000, 50, 4);
    EXPECT_TRUE(buy->OnBuy());
    EXPECT_FALSE(buy->OnBuy()) << "within the click gate's 0.5 s";
    EXPECT_EQ(sent_of(207).size(), 1u);
    // No step runs between the purchases, so the click gate of the item before must not hold back
    // one that was newly set.
    buy->SetSlot(2, Protocal::hero_pd{3, 1, 0}, {}, 5, 30, 1);
    ASSERT_NE(buy->mCardCount, nullptr);
    EXPECT_EQ(buy->mCardCount->text(), "0/1");
    // A daily slot multiplies count and price: 5 * 30 gives 150.
    EXPECT_EQ(buy->mPrice.text, "X150");
    EXPECT_TRUE(buy->OnBuy());
    ASSERT_EQ(sent_of(136).size(), 1u);
    page::hide(buy);
}

TEST_F(ChestDialogTest, TheMasterShopsItemsOpenTheDialogOfTheirKind) {
    page::show(UIdashiShop::inst);
    step();
    // Finds an item by its current id and gives null when there is none. It searches anew at each
    // call, so it also finds the item whose id is changed below.
    auto item_of = [](int id) -> DashiCardShopItem* {
        for (DashiCardShopItem* item : UIdashiShop::inst->items)
            if (item->itemid == id) return item;
        return nullptr;
    };
    // The shop holds no chest for its preview: one of its items stands in for chest 1.
    DashiCardShopItem* preview = item_of(24);
    ASSERT_NE(preview, nullptr);
    preview->itemid = 1;
    struct Case {
        int id;
        // Held by the common base class, because the dialogs are of different types.
        engine::Component* dialog;
    } cases[] = {{20, BuyAlert1::inst}, {23, BuyAlert1::inst}, {27, Buy_active_alert6::inst}, {1, baoxiangpage::inst}};
    for (const Case& c : cases) {
        DashiCardShopItem* item = item_of(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        item->OnTap();
        EXPECT_TRUE(page::shown(c.dialog)) << c.id;
        page::hide(c.dialog);
    }
    // Opens each dialog again, since the loop only checked that it was shown and these checks read
    // the item it was opened for.
    item_of(23)->OnTap();
    EXPECT_EQ(BuyAlert1::inst->mSlotNum, 23);
    EXPECT_EQ(BuyAlert1::inst->btn_Buy.label->text(), std::to_string(TboxSD::inst->find(23)->dcount));
    page::hide(BuyAlert1::inst);
    item_of(27)->OnTap();
    EXPECT_EQ(Buy_active_alert6::inst->cur_idx, 27);
    page::hide(Buy_active_alert6::inst);
    item_of(1)->OnTap();
    EXPECT_EQ(page->curTboxId, 1);
    EXPECT_EQ(page->mCurrentTboxIndex, 1);
    // The shop's items outlive this test, so the borrowed one gets its own id back.
    preview->itemid = 24;
    page::hide(page);
    page::hide(UIdashiShop::inst);
}

TEST_F(ChestDialogTest, TheMasterShopsItemsKeepTheirNamesHiddenAndShowTheirAmounts) {
    page::show(UIdashiShop::inst);
    step();
    // Without this the loop below would pass on a shop that is missing items.
    ASSERT_EQ(UIdashiShop::inst->items.size(), UIdashiShop::kItems.size());
    for (const DashiCardShopItem* item : UIdashiShop::inst->items) {
        SCOPED_TRACE(item->itemid);
        ASSERT_NE(item->nameTxt, nullptr);
        const ModifyLanguage* name = item->nameTxt->game_object()->get_component<ModifyLanguage>();
        if (item->itemid == 27) {
            // Its price alone, whatever its chest record says.
            EXPECT_EQ(item->mPrice->text(), "8000");
            EXPECT_EQ(item->mCount->text(), "");
            EXPECT_TRUE(name == nullptr || name->key.empty());
            continue;
        }
        const TboxSD::Record* r = TboxSD::inst->find(item->itemid);
        ASSERT_NE(r, nullptr);
        // The name object is inactive but still carries its language key, so the two are checked
        // apart.
        EXPECT_FALSE(item->nameTxt->game_object()->active_self());
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->key, r->name);
        EXPECT_EQ(item->mPrice->text(), std::to_string(r->dcount));
        // Item 20 gives coins and takes its amount from the coin column; the others here take
        // theirs from the card column. at() throws on an empty column instead of reading past its
        // end.
        const int amount = item->itemid == 20 ? r->coin.at(0) : r->hcc.at(0);
        EXPECT_EQ(item->count, amount);
        EXPECT_EQ(item->mCount->text(), "X" + std::to_string(amount));
    }
    page::hide(UIdashiShop::inst);
}

TEST_F(ChestDialogTest, TheMasterShopsDialogs) {
    // An item for master coins: buy opens its chest; the lobby's answer hides the dialog.
    BuyAlert1* item = BuyAlert1::inst;
    ASSERT_NE(item, nullptr);
    item->SetSlot(23, 300, 1000, 6, 1);
    EXPECT_EQ(item->btn_Buy.label->text(), "1000");
    clear_sent();
    item->OnBuy();
    ASSERT_EQ(sent_of(126).size(), 1u);
    Result opened = chest({{1, 300}}, 0, 0, 6);
    opened.boxidx = 23;
    // The master coins left after the purchase, which the shop must take over as its new balance.
    opened.curCount = 500;
    arrive(opened);
    EXPECT_FALSE(page::shown(item));
    EXPECT_EQ(UIdashiShop::inst->mycoin, 500);
    // Closed so that the check after the self-select answer cannot pass on a popup left from this
    // one.
    page::hide(RecRewards::inst);

    // The self-select chest: nothing goes out without a choice, and a reopened dialog has none.
    Buy_active_alert6* pick = Buy_active_alert6::inst;
    pick->Init(0, 1, false, 27);
    ASSERT_FALSE(pick->mCards.empty());
    clear_sent();
    pick->OnOpen();
    EXPECT_EQ(MessageAlert::shown(), "请选择一个英雄");
    pick->Set_effect(pick->mCards[0]->game_object(), 13);
    pick->OnOpen();
    // The messages were last cleared before the attempt without a choice, so a count of 1 also
    // proves that the attempt sent nothing.
    EXPECT_EQ(sent_of(595).size(), 1u);
    page::hide(pick);
    pick->Init(0, 1, false, 27);
    // Without this reset a reopened dialog could send the hero chosen the time before.
    EXPECT_EQ(pick->cur_sid, 0u);
    dashigethero::res got;
    got.heroid = 13;
    got.addCount = 30;
    got.coin = 120;
    arrive(got);
    EXPECT_FALSE(page::shown(pick));
    EXPECT_TRUE(page::shown(RecRewards::inst));
    EXPECT_EQ(UIdashiShop::inst->mycoin, 120);
}

}  // namespace
}  // namespace match_test
