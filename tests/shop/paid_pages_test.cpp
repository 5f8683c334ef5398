// The paid-activity pages: which cells a login opens, what a purchase answer's rewards show (and what
// waits for the chest reveal), the first purchase's days, money as written, the cumulative bar and row
// order, the purchase gate and the page a cell's request goes out for, the self-select fills, and the
// claims whose popups must show once.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/Util.h"
#include "core/data/EconomyTables.h"
#include "core/data/HeroSD.h"
#include "core/platform/channel.h"
#include "core/protocol/Record.h"
#include "shop/CumelativePay.h"
#include "shop/FirstPayPage.h"
#include "shop/PaidKit.h"
#include "shop/PaidLinks.h"
#include "shop/PayMgr.h"
#include "shop/buy_active.h"
#include "tests/ui/ui_fixture.h"

namespace {

using net_test::Bytes;
using Popup = PayActiveRewards::Popup;

TEST(PayActiveRowTest, CellsOpenedByALogin) {
    constexpr uint64_t kToday = 20000;
    // what labels the failure message, bits holds one bit for each bought cell, and last_day is a
    // day number on the same scale as kToday.
    struct Case {
        const char* what;
        uint32_t bits;
        uint64_t last_day;
        std::array<bool, 5> open;
        int rec_index;
    };
    // The expected open cells run from 0 without a gap up to the highest bought cell, plus one
    // more when the last purchase was before today. So 0b101 has cell 2 as its highest and opens
    // 0-3, although cell 1 was never bought. rec_index is that highest cell, less one when it was
    // bought today: 0b111 gives 2 from an earlier day but 1 from today, and 0b1 bought today gives
    // -1, the same as nothing bought.
    const Case cases[] = {
        {"nothing bought: cell 0 open", 0, 0, {1, 0, 0, 0, 0}, -1},
        {"0-2 bought, the last today: cell 3 stays covered", 0b111, kToday, {1, 1, 1, 0, 0}, 1},
        {"0-2 bought before today: cell 3 opens", 0b111, kToday - 1, {1, 1, 1, 1, 0}, 2},
        {"0 and 2 bought, none today: cells 0-3", 0b101, kToday - 3, {1, 1, 1, 1, 0}, 2},
        {"all five before today: nothing past cell 4", 0b11111, kToday - 1, {1, 1, 1, 1, 1}, 4},
        {"cell 0 bought today: only it", 0b1, kToday, {1, 0, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        const PayActiveRow r = PayActiveRow::AtLogin(c.bits, c.last_day, kToday);
        EXPECT_EQ(r.open, c.open) << c.what;
        EXPECT_EQ(r.rec_index, c.rec_index) << c.what;
    }
}

TEST(PayActiveRewardsTest, TheSixPairsAndTheOddOnes) {
    struct Case {
        uint32_t rt1, rt2;
        bool valid, leaves;
        std::vector<std::pair<Popup, uint32_t>> now, deferred;
        std::optional<uint32_t> hero_now;
    };
    // Counts: rc1 = 11, rc2 = 22.
    const Case cases[] = {
        {1, 2, true, false, {{Popup::coins, 11}, {Popup::hero, 22}}, {}, std::nullopt},
        {1, 3, true, true, {}, {{Popup::coins, 11}}, std::nullopt},
        {2, 1, true, false, {{Popup::coins, 22}, {Popup::hero, 11}}, {}, 11u},
        {2, 3, true, true, {}, {{Popup::hero, 11}}, 11u},
        {3, 1, true, true, {}, {{Popup::coins, 22}}, std::nullopt},
        {3, 2, true, true, {}, {{Popup::hero, 22}}, 22u},
        {1, 1, true, false, {}, {}, std::nullopt},
        {3, 3, true, false, {}, {}, std::nullopt},
        {1, 4, false, false, {}, {}, std::nullopt},
        {0, 2, false, false, {}, {}, std::nullopt},
    };
    // Flattens the popups to comparable pairs and keeps their order, so the vector comparison
    // below also checks which popup comes first: 2/1 must show coins (22) before the hero (11),
    // though the hero is the first reward.
    auto pairs = [](const std::vector<PayActiveRewards::Shown>& v) {
        std::vector<std::pair<Popup, uint32_t>> out;
        for (const auto& s : v) out.emplace_back(s.popup, s.count);
        return out;
    };
    // Type 1 ends in the coins popup and type 2 in the hero popup. A single type 3 takes the page
    // out of view and moves the other reward from now to deferred. An equal pair is valid but
    // shows nothing, while 0 or 4 on either side makes the answer invalid.
    for (const Case& c : cases) {
        const auto r = PayActiveRewards::Of(c.rt1, 11, c.rt2, 22);
        const std::string what = std::to_string(c.rt1) + "/" + std::to_string(c.rt2);
        EXPECT_EQ(r.valid, c.valid) << what;
        EXPECT_EQ(r.leaves_view, c.leaves) << what;
        EXPECT_EQ(pairs(r.now), c.now) << what;
        EXPECT_EQ(pairs(r.deferred), c.deferred) << what;
        EXPECT_EQ(r.hero_now, c.hero_now) << what;
    }
}

TEST(PaidFiguresTest, DaysMoneyBarAndOrder) {
    // A multiple of 86400, so it is the first second of a UTC day and the cases below can step
    // over the boundary by a minute.
    const uint64_t midnight = 20000ull * 86400;
    EXPECT_EQ(FirstPayPage::DayOf(0, midnight), -1) << "not started";
    EXPECT_EQ(FirstPayPage::DayOf(86399, midnight), -1) << "below a day's seconds";
    // Days are counted by calendar date, not by elapsed time. From 60 seconds before midnight, one
    // second before midnight is still day 0, while 60 seconds after it is day 1 with only two
    // minutes gone.
    EXPECT_EQ(FirstPayPage::DayOf(midnight - 60, midnight - 1), 0) << "started at 23:59";
    EXPECT_EQ(FirstPayPage::DayOf(midnight - 60, midnight + 60), 1) << "00:01 is the next day";
    // The third argument alone turns a claimable gift into a refused one. A second argument of -1,
    // the value DayOf gives before any start, is refused too, and so is a 5 against a first
    // argument of 1.
    EXPECT_TRUE(FirstPayPage::Claimable(0, 0, 0));
    EXPECT_FALSE(FirstPayPage::Claimable(0, 0, 1));
    EXPECT_FALSE(FirstPayPage::Claimable(1, 5, 0));
    EXPECT_FALSE(FirstPayPage::Claimable(0, -1, 0));

    // Trailing zeros go together with a bare decimal point, but zeros in front of a digit stay:
    // 650 gives 6.5, 600 gives 6, and 5 gives 0.05.
    for (auto [hundredths, text] : {std::pair{650u, "6.5"}, {600u, "6"}, {5u, "0.05"}, {0u, "0"}, {12345u, "123.45"}})
        EXPECT_EQ(paid::money_text(hundredths), text) << hundredths;

    const std::array<int, 4> t = {10000, 20000, 30000, 40000};
    EXPECT_FLOAT_EQ(CumulativeSlider(0, t), 0);
    EXPECT_FLOAT_EQ(CumulativeSlider(15000, t), 0.325f);
    // The last span starts at 0.66 and adds at most 0.225, so 39999 stands near 0.885. Reaching
    // the last threshold then jumps to exactly 1 instead of continuing the line.
    EXPECT_FLOAT_EQ(CumulativeSlider(39999, t), 0.66f + 9999.0f / 10000 * 0.225f);
    EXPECT_FLOAT_EQ(CumulativeSlider(40000, t), 1);
    // Tables with equal or descending thresholds. A span of zero width would divide by zero, and a
    // NaN or an out-of-range value would reach the bar, so each amount has to stay within 0 to 1.
    for (const auto& odd : {std::array<int, 4>{0, 0, 0, 0}, std::array<int, 4>{0, 100, 100, 300},
                            std::array<int, 4>{500, 100, 900, 1000}}) {
        for (uint32_t money : {0u, 50u, 100u, 200u, 950u, 5000u}) {
            const float v = CumulativeSlider(money, odd);
            EXPECT_FALSE(std::isnan(v)) << money;
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 1);
        }
    }
    // 100 meets the second and the third threshold at once, so the bar is already at the start of
    // the last span, 0.66.
    EXPECT_FLOAT_EQ(CumulativeSlider(100, {0, 100, 100, 300}), 0.66f) << "an empty span adds nothing";

    using S = lc_stat;
    // Claimable rows come first, then the ones not reached, then the claimed ones. The first two
    // groups keep their ascending order, but claimed rows come out reversed: 0, 1, 2 become 2, 1,
    // 0.
    EXPECT_EQ(CumulativeOrder({{0, S::Reced}, {1, S::Reced}, {2, S::Reced}, {3, S::notRec}, {4, S::notRec}}),
              (std::vector<int>{3, 4, 2, 1, 0}));
    EXPECT_EQ(CumulativeOrder({{0, S::notRec}, {1, S::canRec}, {2, S::Reced}, {3, S::canRec}}),
              (std::vector<int>{1, 3, 0, 2}));

    // The text rounds down to whole hours, so the extra 59 seconds vanish. Whether the activity is
    // over comes from the flag alone: zero seconds without it still reads as 0 days 0 hours.
    EXPECT_EQ(buy_active::TimeText(false, 2 * 86400 + 5 * 3600 + 59), "活动剩余时间： 2 天 5 小时");
    EXPECT_EQ(buy_active::TimeText(false, 0), "活动剩余时间： 0 天 0 小时");
    EXPECT_EQ(buy_active::TimeText(true, 0), "活动结束");
}

// The seam, recording what the pages ask of the popup, the reveal and the lobby.
class Links final : public PaidLinks::Pages {
public:
    std::vector<std::string> shown;  // "coins 5", "diamonds 5", "hero 7 x3"
    // Nothing calls this by itself, so a popup stays open until the test closes it. close_all
    // empties the field before it runs the callback, because the callback may open the next popup
    // and store a new one here. The loop ends when a callback opens nothing.
    PaidLinks::Next next;            // the latest popup's callback
    // What RevealShown answers. A test plays a whole chest reveal by setting it, stepping,
    // clearing it and stepping again.
    bool reveal = false;
    uint64_t created = 0;
    void ShowCoins(int count, PaidLinks::Next n) override { add("coins " + std::to_string(count), std::move(n)); }
    void ShowDiamonds(int count, PaidLinks::Next n) override { add("diamonds " + std::to_string(count), std::move(n)); }
    void ShowHero(const Protocal::hero_pd& hero, int count, PaidLinks::Next n) override {
        add("hero " + std::to_string(hero.sid) + " x" + std::to_string(count), std::move(n));
    }
    bool RevealShown() override { return reveal; }
    void ShowEntry(PaidLinks::Entry, bool) override {}
    void EntryRedPoint(PaidLinks::Entry, bool) override {}
    void EntryWindow(PaidLinks::Entry, uint64_t) override {}
    uint64_t AccountCreated() override { return created; }
    // Closes the popups one after another.
    void close_all() {
        while (next) std::exchange(next, nullptr)();
    }

private:
    // Replaces the callback of the popup before, so only the latest popup can be closed.
    void add(std::string s, PaidLinks::Next n) {
        shown.push_back(std::move(s));
        next = std::move(n);
    }
};

class ReportingBridge : public channel {
public:
    std::vector<int> reports;
    bool store_fails = false;
    void First_pay_money(int money) override { reports.push_back(money); }
    // The product id is part of the price, so a label shows which product the page asked for. The
    // throw plays a store that cannot be reached.
    std::string get_product_amount(std::string pid) override {
        if (store_fails) throw std::runtime_error("store unreachable");
        return "HK$" + pid;
    }
};

// Builds all five paid pages over one fake connection, with recorders in place of the popups and
// the channel. A test logs a page in, shows it, feeds answers through arrive, and then reads
// links.shown, bridge->reports and the sent ids.
class PaidPagesTest : public ui_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The pages reach the popups through this global seam, so it is filled before any of them
        // is created.
        PaidLinks::pages.fill(links);
        session = connect();
        bridge = kept("channel")->add_component<ReportingBridge>();
        kept("PayMgr")->add_component<PayMgr>();
        // Heroes 1 and 2 are open to the ordinary self-select and hero 3 to the super one only. Id
        // 99 is left out, which the unknown-hero test relies on.
        for (int id : {1, 2, 3}) {
            auto& h = heroes.records.emplace_back();
            h.id = id;
            h.select = id != 3;
            h.superSelect = id == 3;
        }
        for (int id = 1; id <= 12; ++id) {
            auto& r = rows.records.emplace_back();
            r.id = id;
            // Rows 1-8 cost 600 to 4800 hundredths in steps of 600 and become the eight groups of
            // the cumulative pages. Rows 9-12 carry the box thresholds, 10000 to 40000.
            r.amount = id <= 8 ? 600 * id : 10000 * (id - 8);
            r.rt = {1, 2, 9};
            r.rc = {100, 10, 2};
        }
        reveal = kept("PaidReveal")->add_component<PaidReveal>();
        active = page<buy_active>("buy_active");
        newer = page<New_buy_active>("New_buy_active");
        first = page<FirstPayPage>("FirstPayPage");
        cumulative = page<CumelativePay>("CumelativePay");
        new_cumulative = page<New_CumelativePay>("New_CumelativePay");
        step();
    }
    void TearDown() override {
        // The seam still refers to the links member, which dies with the fixture, so it has to be
        // emptied here or the next user would reach a dead object.
        PaidLinks::pages.clear();
        WidgetTest::TearDown();
    }

    template <typename T>
    T* page(const char* name) {
        // The page starts hidden, so each test decides when it is shown. The calls to page::show
        // in the tests do not mean this function: a name before :: is looked up among namespaces
        // and types only.
        engine::GameObject* o = kept(name);
        T* p = o->add_component<T>();
        o->set_active(false);
        return p;
    }

    template <typename T, uint32_t Id = proto::id_of<T>>
    void arrive(const T& msg) {
        // A message must fit in 2048 bytes. The body is then cut to what was written, so the frame
        // carries its true length. Id is a separate parameter because the new cumulative page
        // takes the same message types under other ids, such as 327 for get_list.
        Bytes body(2048);
        ByteStream out(body.data(), int(body.size()));
        proto::write(out, msg);
        body.resize(size_t(out.mSeek));
        feed(Id, body);
    }
    [[gnu::noinline]] void feed(uint32_t id, const Bytes& body) {
        const Bytes f = net_test::frame(id, body);
        // The frame is handed in and dispatched within this call, so a test can check the result
        // right after arrive without a step.
        session->Feed(f.data(), f.size());
        session->DispatchMsg();
    }
    // A cell's purchase answer (type 0, row 0) with its two rewards.
    static pay_active_rewards_req::res cell_bought(uint32_t rt1, uint32_t rc1, uint32_t rt2, uint32_t rc2, uint32_t hero = 0) {
        pay_active_rewards_req::res res;
        res.rt1 = rt1;
        res.rc1 = rc1;
        res.rt2 = rt2;
        res.rc2 = rc2;
        res.herosid = hero;
        return res;
    }
    size_t count_sent(uint32_t id) const {
        // Counts since the start of the test, so an unchanged number later on means that nothing
        // more was sent.
        const auto ids = sent_ids();
        return size_t(std::count(ids.begin(), ids.end(), id));
    }
    void login(buy_active* p, uint32_t index = 0) {
        // Both index fields get the same value, and the new-player page is logged in along with
        // whichever page was passed.
        Protocal::login::res res;
        res.pay_active_index = index;
        res.pay_active_index2 = index;
        p->Login(res);
        newer->Login(res);
    }

    Links links;
    NetSession* session = nullptr;
    ReportingBridge* bridge = nullptr;
    HeroSD heroes;
    CumulativePaySD rows;
    PaidReveal* reveal = nullptr;
    buy_active* active = nullptr;
    New_buy_active* newer = nullptr;
    FirstPayPage* first = nullptr;
    CumelativePay* cumulative = nullptr;
    New_CumelativePay* new_cumulative = nullptr;
};

TEST_F(PaidPagesTest, RepeatTapsOrderOnceAndTheShownPageChoosesTheId) {
    login(active);
    page::show(active);
    step();
    active->left_group[0]->Click();
    active->left_group[0]->Click();
    EXPECT_EQ(count_sent(226), 1u) << "the purchase gate holds the second tap";
    // Equal reward types are a valid pair without popups, so the cell gets marked while
    // links.shown stays empty.
    pay_active_rewards_req::res res;
    res.rt1 = 1;
    res.rt2 = 1;
    res.cur_coins = 50;
    arrive(res);
    EXPECT_TRUE(active->left_group[0]->Isbuy);
    EXPECT_TRUE(links.shown.empty()) << "equal types show nothing";
    // Only the new-player page shown: its cells go out as 320, never as 226.
    page::hide(active);
    page::show(newer);
    step();
    newer->right_group[0]->Click();
    EXPECT_EQ(count_sent(320), 1u);
    EXPECT_EQ(count_sent(226), 1u);
    // Neither shown: nothing.
    PayMgr::Done();
    page::hide(newer);
    // The gate was freed by the Done call above, so the count stays at 1 because no page is shown,
    // not because the gate held the tap.
    newer->right_group[1]->Click();
    EXPECT_EQ(count_sent(320), 1u);
}

TEST_F(PaidPagesTest, TheCellPriceComesFromTheStoreOnlyOnChannelTwo) {
    // The table is never passed to a page, yet the labels below are read from it, so it has to
    // live through every login here. Order 10 prices the first left cell and order 11 the first
    // right one.
    OrderSD orders;
    for (int id : {10, 11}) {
        auto& r = orders.records.emplace_back();
        r.id = id;
        r.pid = "p" + std::to_string(id);
        r.rmb = 650;
    }
    struct Case {
        uint32_t channel_id;
        bool store_fails;
        const char* row1;
        const char* row2;
    };
    const Case cases[] = {
        {1, false, "6.5元", "6.5元"},
        {2, false, "HK$p10", "HK$p11"},
        {2, true, "", ""},  // the store failed: the label stays as it was
    };
    for (const Case& c : cases) {
        channel::channelId = c.channel_id;
        bridge->store_fails = c.store_fails;
        // Clears what the case before left behind. Without this, the failed store of the third
        // case would leave HK$p10 on the label and the empty text could not be told from a stale
        // one.
        for (buyactive_pre* cell : {active->left_group[0], active->right_group[0]}) cell->mPricetext->set_text("");
        login(active);
        EXPECT_EQ(active->left_group[0]->mPricetext->text(), c.row1) << c.channel_id << c.store_fails;
        EXPECT_EQ(active->right_group[0]->mPricetext->text(), c.row2) << c.channel_id << c.store_fails;
    }
    EXPECT_TRUE(log.contains("store unreachable"));
    // channelId is static and outlives this test, so it is put back for the tests that follow.
    channel::channelId = 1;
}

TEST_F(PaidPagesTest, ARewardOfAHeroTheTableLacksShowsNoCard) {
    constexpr uint32_t kUnknown = 99;
    login(active);
    page::show(active);
    step();
    // A cell's coins and cards: the coins show, the cards do not.
    arrive(cell_bought(2, 5, 1, 300, kUnknown));
    // Closing the coins popup runs its callback, which is where the cards would have followed. For
    // a pair of 2/1 the coins come first, so the missing second entry proves that the cards were
    // skipped.
    links.close_all();
    EXPECT_EQ(links.shown, (std::vector<std::string>{"coins 300"}));
    // A top chest: the diamonds, and nothing after them.
    ::get_top_rewards::res top;
    top.h_sid = kUnknown;
    top.h_rc = 3;
    top.add_count = 20;
    arrive(top);
    links.close_all();
    EXPECT_EQ(links.shown, (std::vector<std::string>{"coins 300", "diamonds 20"}));
    EXPECT_EQ(active->left_progress_front->text(), "已领取") << "the claim itself still counts";
    // A self-select box, on the purchase page and on the cumulative page: nothing shows, the box is marked.
    get_zx_rewards::res box;
    box.sid = kUnknown;
    box.rc = 4;
    arrive(box);
    cumulative->Init();
    page::show(cumulative);
    step();
    get_top_rewards2::res cbox;
    cbox.idx = 1;
    cbox.h_sid = kUnknown;
    arrive(cbox);
    // Still the two entries from before: neither box answer opened a popup.
    EXPECT_EQ(links.shown.size(), 2u);
    EXPECT_TRUE(cumulative->Masks[1]->active_self());
    EXPECT_TRUE(log.contains("hero 99 is not in the hero table"));
}

TEST_F(PaidPagesTest, AnAnswerOutsideTheRowsMarksNothing) {
    login(active);
    page::show(active);
    // One answer has a type past the two columns (2), the other a row past the five cells (5). The
    // rewards 1 and 2 are a valid pair, so only the position can be the reason for marking
    // nothing.
    for (auto [type, row] : {std::pair{2u, 0u}, std::pair{0u, 5u}}) {
        pay_active_rewards_req::res res;
        res.type = type;
        res.row = row;
        res.rt1 = 1;
        res.rt2 = 2;
        arrive(res);
    }
    EXPECT_EQ(active->buy_left_count + active->buy_right_count, 0);
    EXPECT_TRUE(links.shown.empty());
    EXPECT_TRUE(log.contains("err: buy_active_error,res.row index outside"));
    // rt2 4: only the log line, the cell still marked and counted.
    pay_active_rewards_req::res odd;
    odd.rt1 = 1;
    odd.rt2 = 4;
    arrive(odd);
    EXPECT_TRUE(log.contains("err, buy_active res_type mistake"));
    EXPECT_EQ(active->buy_left_count, 1);
}

TEST_F(PaidPagesTest, AChestRewardWaitsForTheRevealOrTheNextShow) {
    login(active);
    page::show(active);
    step();
    // Type 3 beside coins: the page leaves the view at once and the 700 coins wait.
    const pay_active_rewards_req::res res = cell_bought(3, 1, 1, 700);
    arrive(res);
    EXPECT_TRUE(paid::out_of_view(active->game_object()));
    EXPECT_TRUE(links.shown.empty());
    links.reveal = true;
    // The page has to see the reveal shown in one step and gone in a later one. Setting and
    // clearing the flag without a step between would look as if no reveal had happened.
    step();
    links.reveal = false;
    step();
    EXPECT_FALSE(paid::out_of_view(active->game_object()));
    EXPECT_EQ(links.shown, (std::vector<std::string>{"coins 700"}));
    // No reveal ever ends while shown: the next show brings the page and the popup back.
    arrive(res);
    page::hide(active);
    step();
    page::show(active);
    step();
    EXPECT_FALSE(paid::out_of_view(active->game_object()));
    EXPECT_EQ(links.shown.size(), 2u);
    // The waiting callback is used up by the show, so a later reveal cannot open the same popup
    // again.
    EXPECT_FALSE(active->cb_r);
}

TEST_F(PaidPagesTest, NewPlayerTimeIsSignedFromTheAccountsCreation) {
    const uint64_t now = Util::GetUTCTimeStamp();
    // The creation lies an hour ahead of now and must read as 7 days left. With unsigned
    // arithmetic, now minus created would wrap to a huge elapsed time and the activity would look
    // over.
    links.created = now + 3600;  // the device's clock is behind
    page::show(newer);
    step();
    EXPECT_EQ(newer->time_tip->text(), "活动剩余时间： 7 天 0 小时");
    page::hide(newer);
    // 5400 seconds round down to 1 hour. The spare half hour also keeps the text the same if a few
    // seconds pass while the test runs.
    links.created = now - New_buy_active::kWindow + 5400;  // an hour and a half left
    page::show(newer);
    EXPECT_EQ(newer->time_tip->text(), "活动剩余时间： 0 天 1 小时");
    page::hide(newer);
    links.created = now - New_buy_active::kWindow - 1;
    page::show(newer);
    EXPECT_EQ(newer->time_tip->text(), "活动结束");
    // The standing page's window ends at mEndTime itself.
    active->mEndTime = now;
    // With nothing left the window already counts as over; the end second does not belong to it.
    page::show(active);
    EXPECT_EQ(active->time_tip->text(), "活动结束");
}

TEST_F(PaidPagesTest, FirstPurchaseClaimsAndNotices) {
    first->login_init();
    FPget_data_list fp;
    fp.paymoney_all = 650;
    fp.process = 1;  // bit 0 alone: no gift claimed
    // Started just now, so this is day 0: the first gift has its red point and the second does not
    // yet.
    fp.first_time = Util::GetUTCTimeStamp();
    arrive(fp);
    EXPECT_EQ(first->rec_Process, (std::array<uint32_t, 6>{}));
    EXPECT_EQ(first->mAmount->text(), "已充值 6.5元");
    EXPECT_TRUE(first->redpoints[0].shown());
    EXPECT_FALSE(first->redpoints[1].shown());
    EXPECT_TRUE(first->mIconRedpoint);
    // A gift of an unknown type: no popup, the state is asked for again.
    get_FPrewards::res res;
    res.type = 4;
    res.count = 3;
    arrive(res);
    EXPECT_TRUE(links.shown.empty());
    EXPECT_EQ(count_sent(254), 1u);
    // The sum is reported only when the flag is 1, and in whole units: 650 hundredths become 6,
    // not 6.5 or 7.
    for (auto [flag, reports] : {std::pair{0u, std::vector<int>{}}, std::pair{1u, std::vector<int>{6}}}) {
        arrive(first_pay_nt{flag, 650});
        EXPECT_EQ(bridge->reports, reports) << flag;
    }
    // One request from the unknown gift above and one from each of the two notices, whatever their
    // flag.
    EXPECT_EQ(count_sent(254), 3u);
    // Moved while hidden: nothing sent.
    first->movePage(true);
    EXPECT_EQ(count_sent(254), 3u);
}

TEST_F(PaidPagesTest, SelfSelectFillsAndOpens) {
    page::show(active);  // the dialog opens above its page
    buy_active_alert* alert = active->alert;
    alert->Init(1, 2, false);
    EXPECT_EQ(alert->view.pre_pos->child_count(), 1u) << "super: hero 3";
    alert->Init(0, 1, false);
    // Cards of the fill before may stay in the child list until a step has run, so the loop below
    // also skips those no longer alive.
    step();
    std::vector<std::string> names;
    for (size_t i = 0; i < alert->view.pre_pos->child_count(); ++i)
        if (alert->view.pre_pos->child(i)->alive()) names.push_back(alert->view.pre_pos->child(i)->name());
    EXPECT_EQ(names, (std::vector<std::string>{"hero1", "hero2"})) << "no card of the last fill";
    const size_t before = sent_ids().size();
    alert->view.btn_open.button->on_click().invoke();
    EXPECT_EQ(sent_ids().size(), before) << "no choice: nothing sent";
    EXPECT_EQ(MessageAlert::shown(), "请选择一个英雄");
    // Claimed as far as the login knew: the label says so, the claim still goes out.
    active->openTboxes_idx = -1;
    alert->Init(0, 1, true);
    EXPECT_EQ(alert->view.btn_open.label->text(), "已领取");
    // Chooses hero 2, without which the open button sends nothing, as the tap above showed.
    alert->Set_effect(alert->view.pre_pos->child(0), 2);
    alert->view.btn_open.button->on_click().invoke();
    EXPECT_EQ(count_sent(228), 1u);
    // Hidden: the choice is gone.
    page::hide(alert);
    EXPECT_EQ(alert->cur_sid, 0);
    // No hero marked super: the title and no cards.
    heroes.records[2].superSelect = 0;
    alert->Init(1, 2, false);
    step();
    size_t alive = 0;
    // alive() adds 1 or 0 here, so dead cards still in the list do not count.
    for (size_t i = 0; i < alert->view.pre_pos->child_count(); ++i) alive += alert->view.pre_pos->child(i)->alive();
    EXPECT_EQ(alive, 0u);
}

TEST_F(PaidPagesTest, CumulativeClaimsShowTheirPopupsOnceOnBothPages) {
    for (auto* p : {static_cast<engine::Component*>(cumulative), static_cast<engine::Component*>(new_cumulative)}) {
        // Each pass compares the whole list, so the popups of the page before must be gone.
        links.shown.clear();
        const bool old = p == cumulative;
        if (old) cumulative->Init();
        else new_cumulative->Init();
        page::show(p);
        step();
        get_list gl;
        gl.pay_money_all = 1200;
        // Row 0 is claimed. The total of 1200 equals the amount of row 1 and falls short of the
        // 1800 of row 2, so the order is 1, then 2 to 7, then 0.
        gl.pd_rec = 0b1;
        if (old) arrive(gl);
        else arrive<get_list, 327>(gl);
        auto& groups = old ? cumulative->groups : new_cumulative->groups;
        ASSERT_EQ(groups.size(), 8u);
        EXPECT_EQ(groups[0]->cur_index, 1) << "the claimable row first: a total equal to its amount";
        EXPECT_EQ(groups[7]->cur_index, 0) << "the claimed row last";
        EXPECT_EQ(groups[1]->tStat, lc_stat::notRec);
        // Taken before the claim, so the later comparison counts only the requests that follow it.
        const size_t asks = count_sent(old ? 256 : 326);
        get_rewards::res res;
        res.add_coins = 100;
        res.add_diamonds = 10;
        res.rc = 2;
        if (old) arrive(res);
        else arrive<get_rewards::res, 329>(res);
        links.close_all();
        EXPECT_EQ(links.shown, (std::vector<std::string>{"coins 100", "diamonds 10", "hero 2 x1"}));
        // A total equal to a box's threshold does not count it yet; one more hundredth does.
        for (auto [total, count] : {std::pair{10000u, 7}, std::pair{10001u, 8}}) {
            gl.pay_money_all = total;
            if (old) arrive(gl);
            else arrive<get_list, 327>(gl);
            EXPECT_EQ(old ? cumulative->rp_count : new_cumulative->rp_count, count) << total;
        }
        EXPECT_GT(count_sent(old ? 256 : 326), asks) << "the totals are asked again";
        // A chest reveal afterwards shows nothing again.
        links.reveal = true;
        // Plays a full reveal once the popups are closed. A callback left over from the claim
        // would fire here and make the list longer than three.
        step();
        links.reveal = false;
        step();
        EXPECT_EQ(links.shown.size(), 3u);
        // A box answer for a box the page has not: no mask touched.
        get_top_rewards2::res box;
        // 7 would be a valid row but names no box, so using it as an index into the masks would
        // run past their end.
        box.idx = 7;
        box.h_sid = 1;
        if (old) arrive(box);
        else arrive<get_top_rewards2::res, 331>(box);
        EXPECT_TRUE(log.contains("which the page has not"));
        // Hidden before the next pass, so that only the page under test is shown.
        page::hide(p);
    }
}

}  // namespace
