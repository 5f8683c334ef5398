// The stand-in's paid activities: every answer code, one cell a UTC day in each row and in order, the
// first purchase's tiers and days, the cumulative rows and boxes by the paid total, the price counted of
// each paid order, and what the state file and the login answer bring back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/data/dbconfig.h"
#include "engine/log.h"
#include "server/PaidActivityService.h"
#include "tests/engine/temp_dir.h"

namespace {

using server::Account;
using server::PaidActivityService;

// For claim_top, type is the row whose chest is opened, the same number buy() takes as its type,
// and sid is the hero picked from it.
get_top_rewards top(uint32_t type, uint32_t sid) {
    get_top_rewards r;
    r.type = type;
    r.sid = sid;
    return r;
}
get_zx_rewards zx(uint32_t idx, uint32_t sid) {
    get_zx_rewards r;
    r.idx = idx;
    r.sid = sid;
    return r;
}
// cur_idx is the box and sid the hero picked for it; the cases below pair box 0 with a self-select
// hero.
get_top_rewards2 box(uint32_t idx, uint32_t sid) {
    get_top_rewards2 r;
    r.cur_idx = idx;
    r.sid = sid;
    return r;
}

// One account of the stand-in with its own state file.
struct PaidWorld {
    // Both services get a clock callback that reads this world's clock at each call, so a test
    // moves time for them together by assigning clock. The callbacks hold this, so a world must
    // stay where it was built.
    PaidWorld()
        : accounts({state_file(), dbconfig::DefaultDir(), std::nullopt, [this] { return clock; }}),
          paid(accounts, dbconfig::DefaultDir(), [this] { return clock; }) {
        accounts.load();
        accounts.create("u1", "特惠");
        pid = accounts.find("u1")->pid;
    }
    std::filesystem::path state_file() const { return dir.path() / "state.json"; }
    // Looks the account up afresh at each call and dereferences the result unchecked, so pid must
    // name an existing account; the case that sets pid to 0 never comes here.
    const Account& account() { return *accounts.find(pid); }
    void edit(const std::function<void(Account&)>& change) { accounts.update(pid, change); }
    // Here type is the activity's row and row is the cell within it, counted from 0. Only the
    // answer code is returned; tests that need the order or the chest call buy_cell themselves.
    uint32_t buy(int activity, uint32_t type, uint32_t row) {
        pay_active_rewards_req req;
        req.type = type;
        req.row = row;
        // Cells are numbered through both types, five to each: type 0 has sids 1-5 and type 1 has
        // 6-10, so type 1, row 0 gives 0 + 1 + 5 = 6.
        req.sid = row + 1 + type * 5;
        return paid.buy_cell(pid, activity, req).answer.error;
    }
    // The first selectable hero of a kind (0 self-select, 1 super).
    uint32_t selectable(int type) const {
        // Reads the hero table from the data directory rather than asking the service, so the
        // expected hero does not depend on the code under test.
        HeroSD table;
        table.Load(dbconfig::DefaultDir());
        for (const auto& r : table.records)
            if ((type == 1 ? r.superSelect : r.select) == 1) return uint32_t(r.id);
        // 0 means that no record has the wanted flag at exactly 1.
        return 0;
    }
    // Stands in for a completed payment: it raises the total and starts tier 1 at the first
    // payment only. It never starts tier 2, whatever the amount, so a test that needs tier 2 sets
    // tier2_start itself.
    void pay(uint32_t hundredths) {
        edit([&](Account& a) {
            a.paid.paid += hundredths;
            if (a.paid.tier1_start == 0) a.paid.tier1_start = clock;
        });
    }

    engine::LogCapture log;
    // Members are built in declaration order, so dir and clock must stay above accounts, whose
    // initialiser calls state_file(), and accounts above paid, which is given a reference to it.
    engine_test::TempDir dir;
    // This is 80000 seconds into UTC day 19675, which leaves 6400 before midnight.
    uint64_t clock = 1'700'000'000;  // 22:13:20 UTC
    server::Accounts accounts;
    PaidActivityService paid;
    uint64_t pid = 0;
};

// The world is a plain struct beside the fixture, so that the table test can build a new one for
// each case while the other tests use its members directly.
struct PaidServiceTest : testing::Test, PaidWorld {};

TEST_F(PaidServiceTest, EveryAnswerCodeAsATable) {
    struct Case {
        const char* what;
        uint32_t expected;
        // Returns the code of the last call in the case; the calls before it only prepare the
        // state and their own codes are not checked.
        std::function<uint32_t(PaidWorld&)> run;
    };
    const Case cases[] = {
        {"253 gift outside 1-6", 2, [](auto& t) { return t.paid.claim_gift(t.pid, 7).error; }},
        {"253 tier not started", 2, [](auto& t) { return t.paid.claim_gift(t.pid, 1).error; }},
        {"253 day 2 on the start day", 3, [](auto& t) { t.pay(600); return t.paid.claim_gift(t.pid, 2).error; }},
        {"253 claimed twice", 1, [](auto& t) {
             t.pay(600);
             t.paid.claim_gift(t.pid, 1);
             return t.paid.claim_gift(t.pid, 1).error;
         }},
        {"253 tier 2 below its total", 2, [](auto& t) { t.pay(600); return t.paid.claim_gift(t.pid, 4).error; }},
        {"227 no player", 1, [](auto& t) { t.pid = 0; return t.buy(0, 0, 0); }},
        {"227 a row outside 0-4", 6, [](auto& t) { return t.buy(0, 0, 5); }},
        {"227 a sid not the cell's", 6, [](auto& t) {
             // buy() always derives the sid that fits the row, so this mismatch has to be built by
             // hand.
             pay_active_rewards_req req;
             req.sid = 3;
             return t.paid.buy_cell(t.pid, 0, req).answer.error;
         }},
        {"227 out of order", 6, [](auto& t) { return t.buy(0, 0, 1); }},
        {"227 the same cell again", 2, [](auto& t) { t.buy(0, 0, 0); t.clock += 86400; return t.buy(0, 0, 0); }},
        {"227 a second cell the same day", 3, [](auto& t) { t.buy(0, 0, 0); return t.buy(0, 0, 1); }},
        {"321 after the first week", 4, [](auto& t) { t.clock += PaidActivityService::kNewPlayerWindow; return t.buy(1, 0, 0); }},
        {"229 nothing bought in the row", 3, [](auto& t) {
             // A valid hero is offered, so the 3 comes from the empty row; an unknown hero gives
             // the same code.
             return t.paid.claim_top(t.pid, 0, top(0, t.selectable(0))).error;
         }},
        {"229 a hero the chest does not offer", 3, [](auto& t) {
             // The cell is bought first so that the hero is the only thing left to refuse.
             t.buy(0, 0, 0);
             return t.paid.claim_top(t.pid, 0, top(0, 999999)).error;
         }},
        {"229 claimed twice", 2, [](auto& t) {
             t.buy(0, 1, 0);
             t.paid.claim_top(t.pid, 0, top(1, t.selectable(1)));
             return t.paid.claim_top(t.pid, 0, top(1, t.selectable(1))).error;
         }},
        {"335 box 0 before a cell", 2, [](auto& t) { return t.paid.claim_box(t.pid, 0, zx(0, t.selectable(0))).error; }},
        {"335 box 1 after one cell", 2, [](auto& t) { t.buy(0, 0, 0); return t.paid.claim_box(t.pid, 0, zx(1, t.selectable(0))).error; }},
        {"335 no such hero", 3, [](auto& t) { t.buy(0, 0, 0); return t.paid.claim_box(t.pid, 0, zx(0, 999999)).error; }},
        {"335 claimed twice", 1, [](auto& t) {
             t.buy(0, 0, 0);
             t.paid.claim_box(t.pid, 0, zx(0, t.selectable(0)));
             return t.paid.claim_box(t.pid, 0, zx(0, t.selectable(0))).error;
         }},
        {"259 a row outside 0-7", 1, [](auto& t) { return t.paid.claim_row(t.pid, 0, 8).error; }},
        {"259 below its amount", 3, [](auto& t) { t.pay(599); return t.paid.claim_row(t.pid, 0, 0).error; }},
        {"259 at its amount", 0, [](auto& t) { t.pay(600); return t.paid.claim_row(t.pid, 0, 0).error; }},
        {"259 claimed twice", 2, [](auto& t) {
             t.pay(600);
             t.paid.claim_row(t.pid, 0, 0);
             return t.paid.claim_row(t.pid, 0, 0).error;
         }},
        {"329 the new page keeps its own claims", 0, [](auto& t) {
             // Page 0's claim of row 0 would turn this answer into 2 if both pages shared their
             // marks.
             t.pay(600);
             t.paid.claim_row(t.pid, 0, 0);
             return t.paid.claim_row(t.pid, 1, 0).error;
         }},
        {"325 a box outside 0-3", 3, [](auto& t) { return t.paid.claim_cumulative_box(t.pid, 0, box(4, t.selectable(0))).error; }},
        {"325 a hero of the other kind", 4, [](auto& t) {
             // With this much paid the expected answer is 4, for the hero's kind, and not 5, for
             // the total.
             t.pay(100000);
             uint32_t plain = 0;  // self-select but not super
             HeroSD table;
             table.Load(dbconfig::DefaultDir());
             // There is no break, so the last match is kept; any hero of that kind serves.
             for (const auto& r : table.records)
                 if (r.select == 1 && r.superSelect != 1) plain = uint32_t(r.id);
             return t.paid.claim_cumulative_box(t.pid, 0, box(2, plain)).error;
         }},
        {"325 below the threshold", 5, [](auto& t) { t.pay(6799); return t.paid.claim_cumulative_box(t.pid, 0, box(0, t.selectable(0))).error; }},
        {"325 claimed twice", 6, [](auto& t) {
             // 6800 is exactly enough: the case above stops at 6799 and gets 5, while here the
             // first claim goes through and the second gets 6.
             t.pay(6800);
             t.paid.claim_cumulative_box(t.pid, 0, box(0, t.selectable(0)));
             return t.paid.claim_cumulative_box(t.pid, 0, box(0, t.selectable(0))).error;
         }},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps purchases, claims and clock changes from reaching the
        // next one.
        PaidWorld t;
        EXPECT_EQ(c.run(t), c.expected) << c.what;
    }
}

TEST_F(PaidServiceTest, OneCellADayInEachRowInOrder) {
    EXPECT_EQ(buy(0, 0, 0), 0u);
    EXPECT_EQ(buy(0, 1, 0), 0u) << "the other row has its own day";
    EXPECT_EQ(buy(1, 0, 0), 0u) << "so has the other page";
    EXPECT_EQ(buy(0, 0, 1), 3u);
    // Rounds down to the day and adds one: (19675 + 1) * 86400 is only 6400 seconds later, so the
    // limit follows the calendar day and not 24 hours.
    clock = (clock / 86400 + 1) * 86400;  // 00:00 UTC the next day
    EXPECT_EQ(buy(0, 0, 1), 0u);
    const auto& act = account().paid.activities[0];
    // Type 0's cells fill the bits from 0 and type 1's those from 16: cells 0 and 1 of type 0 and
    // cell 0 of type 1 make 3 + 65536 = 65539.
    EXPECT_EQ(act.index, 0b11u | 1u << 16);
    // Days are counted from the epoch, one for each type: 19676 for type 0, while type 1 stays at
    // 19675.
    EXPECT_EQ(act.last_day[0], clock / 86400);
    EXPECT_EQ(act.last_day[1], clock / 86400 - 1);
    Protocal::login::res res;
    server::paid_fill_login(account().paid, res);
    EXPECT_EQ(res.pay_active_index, act.index);
    // The login field holds a day number, not seconds.
    EXPECT_EQ(res.pay_active_first_time, clock / 86400);
    EXPECT_EQ(res.pay_active_index2, 1u);
}

TEST_F(PaidServiceTest, ACellOrdersItsRowsPriceAndAChestRewardComesAsAChestAnswer) {
    pay_active_rewards_req req;
    req.type = 1;
    req.sid = 6;
    const auto sale = paid.buy_cell(pid, 1, req);
    // The lines below dereference the order, so the test must stop here if there is none.
    ASSERT_TRUE(sale.order);
    EXPECT_EQ(sale.order->itemType, PaidActivityService::kNewPlayerKind);
    EXPECT_EQ(sale.order->itemSid, 2);
    EXPECT_EQ(paid.price_of(*sale.order), 3000u) << "PayactiveSD 2 costs OrderSD 11";
    ASSERT_TRUE(sale.chest) << "row 2's first cell holds a chest";
    EXPECT_EQ(sale.chest->from, PaidActivityService::kChestFrom) << "a shop chest (3) would return to the shop";
    EXPECT_EQ(sale.chest->boxidx, PaidActivityService::kChestKind);
    EXPECT_EQ(sale.chest->rewards.coins, PaidActivityService::kChestCoins);
    // The answer's balance must be the one after the purchase's rewards.
    EXPECT_EQ(sale.answer.cur_coins, account().coin);
    // The lambda is called on the spot to build the request for type 0's first cell.
    const auto plain = paid.buy_cell(pid, 0, [] {
        pay_active_rewards_req r;
        r.sid = 1;
        return r;
    }());
    EXPECT_FALSE(plain.chest) << "coins and cards only";
}

TEST_F(PaidServiceTest, FirstPurchaseDaysTurnAtMidnightUtc) {
    clock = (clock / 86400) * 86400 + 86340;  // 23:59 UTC
    pay(3000);
    // pay() has started tier 1 only, so tier 2 is started by hand at the same moment.
    edit([&](Account& a) { a.paid.tier2_start = clock; });
    EXPECT_EQ(paid.claim_gift(pid, 1).error, 0u);
    EXPECT_EQ(paid.claim_gift(pid, 2).error, 3u);
    // Two minutes cross one midnight, which opens day 2 but not day 3.
    clock += 120;  // 00:01 UTC
    EXPECT_EQ(paid.claim_gift(pid, 2).error, 0u);
    EXPECT_EQ(paid.claim_gift(pid, 3).error, 3u);
    const auto fp = paid.first_pay_state(pid);
    // Bit n stands for gift n, so bit 0 stays clear.
    EXPECT_EQ(fp.process, 0b110u) << "bits 1 and 2";
    EXPECT_EQ(fp.paymoney_all, 3000u);
    // Gifts 4-6 are tier 2's days 1-3. Gift 5 is granted though 4 was not claimed, so a tier's
    // days need not be taken in order.
    EXPECT_EQ(paid.claim_gift(pid, 5).error, 0u) << "tier 2 started the day before too";
}

TEST_F(PaidServiceTest, StateSurvivesTheFile) {
    buy(0, 0, 0);
    pay(650);
    paid.claim_row(pid, 1, 0);
    ASSERT_TRUE(accounts.save());
    // A second Accounts on the same file plays the restarted server.
    server::Accounts again({state_file(), dbconfig::DefaultDir(), std::nullopt, [this] { return clock; }});
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.find(pid)->paid, account().paid);
    // Shows that the equality above compared a real claim and not two empty states.
    EXPECT_EQ(account().paid.cumulative_claimed[1], 1u);
}

}  // namespace
