// The stand-in's shop: every answer's codes, the daily list by UTC day, what each real-money request
// orders and grants, the paid chest answers, what a relogin brings back, and the order of a pay order and
// its goods on the wire (withheld by the goods fault).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

#include "core/data/dbconfig.h"
#include "core/protocol/AllMessages.h"
#include "engine/log.h"
#include "server/ChestService.h"
#include "server/ShopService.h"
#include "server/StandIn.h"
#include "tests/engine/temp_dir.h"
#include "tests/server/test_support.h"

namespace {

using server::Account;
using server::ShopService;
using testsupport::Bytes;

class ShopServiceTest : public testing::Test {
public:  // the table's rows reach into the fixture
    ShopServiceTest()
        : accounts({state_file(), dbconfig::DefaultDir(), std::nullopt, [this] { return clock; }}),
          shop(accounts, dbconfig::DefaultDir(), [this] { return clock; }),
          chests(accounts, dbconfig::DefaultDir(), [this] { return clock; }) {
        accounts.load();
        accounts.create("u1", "商人");
        pid = accounts.find("u1")->pid;
    }
    std::filesystem::path state_file() const { return dir.path() / "state.json"; }
    const Account& account() { return *accounts.find(pid); }
    void edit(const std::function<void(Account&)>& change) { accounts.update(pid, change); }
    // A sale's error after its goods were applied.
    template <typename Answer>
    uint32_t sold(const ShopService::Sale<Answer>& sale) {
        return shop.complete(pid, sale).error;
    }

    engine::LogCapture log;
    engine_test::TempDir dir;
    uint64_t clock = 1'700'000'000;  // 22:13:20 UTC
    server::Accounts accounts;
    ShopService shop;
    server::ChestService chests;
    uint64_t pid = 0;
};

TEST_F(ShopServiceTest, EveryAnswerCodeAsATable) {
    struct Case {
        const char* what;
        uint32_t expected;
        std::function<uint32_t(ShopServiceTest&)> run;  // arranges, asks, returns the code
    };
    const uint32_t v = [&] { return shop.list(pid).version; }();
    const Case cases[] = {
        {"137 no player", 1, [v](auto& t) { return t.shop.buy_slot(0, v, 0).error; }},
        {"137 the list changed", 2, [v](auto& t) { return t.shop.buy_slot(t.pid, v + 1, 0).error; }},
        {"137 no such slot", 3, [v](auto& t) { return t.shop.buy_slot(t.pid, v, ShopService::kSlots).error; }},
        {"137 not enough coins", 4, [v](auto& t) {
             t.edit([](Account& a) { a.coin = 0; });
             return t.shop.buy_slot(t.pid, v, 1).error;
         }},
        {"137 a hero without a row", 5, [v](auto& t) {
             t.edit([](Account& a) { a.shop_slots[2] = {9999, 9999, 1, 0, 0}; });
             return t.shop.buy_slot(t.pid, v, 2).error;
         }},
        {"137 bought already", 6, [v](auto& t) {
             t.shop.buy_slot(t.pid, v, 0);
             return t.shop.buy_slot(t.pid, v, 0).error;
         }},
        {"137 the free coins", 0, [v](auto& t) { return t.shop.buy_slot(t.pid, v, 0).error; }},
        {"139 no player", 1, [](auto& t) { return t.shop.buy_emoji(0, 5, false).error; }},
        {"139 owned already", 2, [](auto& t) {
             t.shop.buy_emoji(t.pid, 5, true);
             return t.shop.buy_emoji(t.pid, 5, true).error;
         }},
        {"139 a free emote is not sold", 3, [](auto& t) { return t.shop.buy_emoji(t.pid, 1, false).error; }},
        {"139 not enough coins (138)", 4, [](auto& t) {
             t.edit([](Account& a) { a.coin = 199; });
             return t.shop.buy_emoji(t.pid, 5, false).error;
         }},
        {"139 not enough diamonds (198)", 5, [](auto& t) {
             t.edit([](Account& a) { a.diamond = 199; });
             return t.shop.buy_emoji(t.pid, 5, true).error;
         }},
        {"139 bought for diamonds", 0, [](auto& t) { return t.shop.buy_emoji(t.pid, 6, true).error; }},
        {"141 a wrong hash", 1, [](auto& t) { return t.shop.refresh(t.pid, "zz").error; }},
        {"141 in the cooldown", 2, [](auto& t) {
             t.shop.refresh(t.pid, shop_ad_refresh::fixed_hash);
             return t.shop.refresh(t.pid, shop_ad_refresh::fixed_hash).error;
         }},
        {"141 refreshed", 0, [](auto& t) { return t.shop.refresh(t.pid, shop_ad_refresh::fixed_hash).error; }},
        {"193 no tries left today", 1, [](auto& t) {
             for (uint32_t i = 0; i < ShopService::kKeyTriesPerDay; ++i) t.shop.take_keys(t.pid);
             return t.shop.take_keys(t.pid).error;
         }},
        {"193 diamonds after an ad", 0, [](auto& t) { return t.shop.take_keys(t.pid).error; }},
        {"202 bought today", 1, [](auto& t) {
             t.sold(t.shop.buy_offer(t.pid));
             return t.sold(t.shop.buy_offer(t.pid));
         }},
        {"202 bought", 0, [](auto& t) { return t.sold(t.shop.buy_offer(t.pid)); }},
        {"204 VIP already", 1, [](auto& t) {
             t.sold(t.shop.buy_vip(t.pid));
             return t.sold(t.shop.buy_vip(t.pid));
         }},
        {"204 bought", 0, [](auto& t) { return t.sold(t.shop.buy_vip(t.pid)); }},
        {"208 not enough diamonds", 1, [](auto& t) {
             t.edit([](Account& a) { a.diamond = 19; });
             return t.shop.buy_coins(t.pid, 1).error;
         }},
        {"208 no such pack", 2, [](auto& t) { return t.shop.buy_coins(t.pid, 99).error; }},
        {"208 bought", 0, [](auto& t) { return t.shop.buy_coins(t.pid, 1).error; }},
        {"210 bought already", 1, [](auto& t) {
             t.sold(t.shop.buy_first_pack(t.pid));
             return t.sold(t.shop.buy_first_pack(t.pid));
         }},
        {"210 bought", 0, [](auto& t) { return t.sold(t.shop.buy_first_pack(t.pid)); }},
        {"212 the card runs already", 1, [](auto& t) {
             t.sold(t.shop.buy_month_card(t.pid));
             return t.sold(t.shop.buy_month_card(t.pid));
         }},
        {"212 bought", 0, [](auto& t) { return t.sold(t.shop.buy_month_card(t.pid)); }},
        {"214 no card", 1, [](auto& t) { return t.shop.claim_month_card(t.pid).error; }},
        {"214 claimed today", 2, [](auto& t) {
             t.sold(t.shop.buy_month_card(t.pid));
             t.shop.claim_month_card(t.pid);
             return t.shop.claim_month_card(t.pid).error;
         }},
        {"214 claimed", 0, [](auto& t) {
             t.sold(t.shop.buy_month_card(t.pid));
             return t.shop.claim_month_card(t.pid).error;
         }},
        {"278 no refreshes left", 1, [](auto& t) {
             for (uint32_t i = 0; i < ShopService::kOfferRefreshesPerDay; ++i) t.shop.refresh_offer(t.pid);
             return t.shop.refresh_offer(t.pid).result;
         }},
        {"278 refreshed", 0, [](auto& t) { return t.shop.refresh_offer(t.pid).result; }},
    };
    const Account start = account();
    for (const Case& c : cases) {
        edit([&](Account& a) { a = start; });
        EXPECT_EQ(c.run(*this), c.expected) << c.what;
    }
}

TEST_F(ShopServiceTest, TheDailyListIsTheDaysUntilBoughtRefreshedOrTheDayEnds) {
    const auto first = shop.list(pid);
    ASSERT_EQ(first.error, 0u);
    ASSERT_EQ(first.slots.size(), ShopService::kSlots);
    EXPECT_EQ(first.remain_refresh_time, 86400 - clock % 86400);
    EXPECT_EQ(first.remain_ad_refres_time, 0u);
    EXPECT_NE(first.sr_id_sale, 0u);
    EXPECT_EQ(first.sr_rt_cd, first.remain_refresh_time);

    const uint32_t coins = account().coin;
    const auto bought = shop.buy_slot(pid, first.version, 0);
    EXPECT_EQ(bought.cur_coin, coins + ShopService::kFreeCoins);
    EXPECT_EQ(bought.buy_count, 1u);
    clock += 60;
    auto again = shop.list(pid);
    EXPECT_EQ(again.version, first.version);
    EXPECT_EQ(again.slots[0].buy_count, 1u) << "bought stays bought the same day";

    // The ad refresh: a new list, and its cooldown in the list answers until it has run.
    const auto refreshed = shop.refresh(pid, shop_ad_refresh::fixed_hash);
    EXPECT_EQ(refreshed.ad_fresh_remain_time, ShopService::kRefreshCooldown);
    again = shop.list(pid);
    EXPECT_NE(again.version, first.version);
    EXPECT_EQ(again.slots[0].buy_count, 0u);
    EXPECT_EQ(again.remain_ad_refres_time, ShopService::kRefreshCooldown);
    EXPECT_EQ(shop.buy_slot(pid, first.version, 1).error, 2u) << "the old list's version";
    clock += ShopService::kRefreshCooldown;
    EXPECT_EQ(shop.list(pid).remain_ad_refres_time, 0u);

    // A new UTC day: a new list, new tries, a new offer count.
    for (uint32_t i = 0; i < ShopService::kKeyTriesPerDay; ++i) shop.take_keys(pid);
    EXPECT_EQ(shop.key_counts(pid).remain_times, 0u);
    const uint32_t before = shop.list(pid).version;
    clock += 86400;
    const auto next_day = shop.list(pid);
    EXPECT_NE(next_day.version, before);
    EXPECT_EQ(next_day.slots[0].buy_count, 0u);
    EXPECT_EQ(shop.key_counts(pid).remain_times, ShopService::kKeyTriesPerDay);
}

TEST_F(ShopServiceTest, EachRealMoneyRequestOrdersItsKindAndRow) {
    const uint32_t offer = shop.list(pid).sr_id_sale;
    struct Case {
        const char* what;
        std::optional<payment> order;
        int32_t kind, row;
    };
    const Case cases[] = {
        {"222 card pool 2", shop.open_card_pool(pid, 2).order, ShopService::card_pool, 2},
        {"201 limited offer", shop.buy_offer(pid).order, ShopService::limited_offer, int32_t(offer)},
        {"203 VIP", shop.buy_vip(pid).order, ShopService::vip, 0},
        {"211 month card", shop.buy_month_card(pid).order, ShopService::month_card, 0},
        {"209 first-purchase pack", shop.buy_first_pack(pid).order, ShopService::first_pack, 0},
        {"205 diamond pack 3", shop.buy_diamonds(pid, 3).order, ShopService::diamond_pack, 3},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.order) << c.what;
        EXPECT_EQ(c.order->itemType, c.kind) << c.what;
        EXPECT_EQ(c.order->itemSid, c.row) << c.what;
        EXPECT_FALSE(c.order->orderId.empty()) << c.what;
    }
    // Refused requests order nothing; a card pool without rows comes back empty.
    EXPECT_FALSE(shop.buy_diamonds(pid, 99).order);
    EXPECT_FALSE(shop.buy_vip(0).order);
    const auto no_pool = shop.open_card_pool(pid, 99);
    EXPECT_FALSE(no_pool.order);
    EXPECT_EQ(no_pool.answer.boxid, 99u);
    EXPECT_TRUE(no_pool.answer.heros.empty());
}

TEST_F(ShopServiceTest, WhatWasBoughtComesBackAtTheNextLogin) {
    const uint32_t diamonds = account().diamond;
    sold(shop.buy_vip(pid));
    sold(shop.buy_first_pack(pid));
    sold(shop.buy_diamonds(pid, 1));
    sold(shop.buy_month_card(pid));
    const auto claim = shop.claim_month_card(pid);
    ASSERT_EQ(claim.days, 1u);
    ASSERT_EQ(shop.buy_emoji(pid, 7, true).error, 0u);
    for (int i = 0; i < 3; ++i) shop.refresh_offer(pid);
    const auto pool = shop.complete(pid, shop.open_card_pool(pid, 1));
    ASSERT_EQ(pool.heros.size(), 1u);

    // A new server on the same state file, as after a restart.
    server::Accounts reloaded({state_file(), dbconfig::DefaultDir(), std::nullopt, [this] { return clock; }});
    ASSERT_TRUE(reloaded.load());
    EXPECT_EQ(*reloaded.find(pid), account()) << "every field of the account was kept";
    const auto res = reloaded.login("u1");
    EXPECT_EQ(res.is_vip, 1u);
    EXPECT_EQ(res.firstPay, 1u);
    EXPECT_EQ(res.mc_buy, 1u);
    EXPECT_EQ(res.mc_rewards_today, 1u);
    EXPECT_EQ(res.maxcount, server::Accounts::kCoopPerDay + server::Accounts::kMonthCardCoop);
    EXPECT_EQ(res.emojis, std::vector<uint32_t>{7});
    EXPECT_EQ(res.shop_xg_count, 3u);
    EXPECT_EQ(res.diamond, diamonds + ShopService::kFirstPayDiamonds + 60 + ShopService::kMonthCardDiamonds - 200);

    // The next day the claim is open again and the offer refreshes start over.
    clock += 86400;
    const auto next = reloaded.login("u1");
    EXPECT_EQ(next.mc_rewards_today, 0u);
    EXPECT_EQ(next.shop_xg_count, 0u);
}

TEST_F(ShopServiceTest, TheMonthCardEndsWithItsLastDay) {
    sold(shop.buy_month_card(pid));
    for (uint32_t day = 1; day <= server::Accounts::kMonthCardDays; ++day) {
        ASSERT_EQ(shop.claim_month_card(pid).days, day);
        clock += 86400;
    }
    EXPECT_EQ(shop.claim_month_card(pid).error, 1u);
    EXPECT_EQ(accounts.login("u1").mc_buy, server::Accounts::kNoMonthCard);
    EXPECT_EQ(sold(shop.buy_month_card(pid)), 0u) << "a new card can be bought";
}

// ---- chests paid for: speed-ups and paid opens ----

TEST_F(ShopServiceTest, ASpeedUpMovesTheTimerAndAPaidOpenTakesItsPrice) {
    const uint32_t price = chests.speed_up_price();
    ASSERT_EQ(price, 60u) << "constant 22";
    edit([](Account& a) {
        a.tboxs[0] = {3, 0};  // a gold chest, 43200 s, not started
        a.tboxs[1] = {5, 0};  // the seed chest: no timer
        a.diamond = 100;
        a.dashicoin = 0;
    });
    struct Speed {
        const char* what;
        uint32_t slot;
        bool paid;
        uint32_t error;
    };
    for (const Speed s : {Speed{"an empty slot", 2, false, 1}, Speed{"no timer", 1, true, 1},
                          Speed{"past the slots", 9, false, 1}, Speed{"by ad", 0, false, 0}})
        EXPECT_EQ(chests.speed_up(pid, s.slot, s.paid).error, s.error) << s.what;
    EXPECT_EQ(account().tboxs[0].opentime, clock - server::ChestService::kSpeedUpSeconds);
    const auto paid = chests.speed_up(pid, 0, true);
    EXPECT_EQ(paid.error, 0u);
    EXPECT_EQ(paid.diamond, 40u);
    EXPECT_EQ(chests.speed_up(pid, 0, true).error, 2u) << "40 diamonds do not pay 60";
    // Never past ready: 12 ad speed-ups of an hour leave it ready now, not before.
    for (int i = 0; i < 12; ++i) chests.speed_up(pid, 0, false);
    EXPECT_EQ(account().tboxs[0].opentime, clock - 43200);
    EXPECT_EQ(chests.open(pid, 1, 0).error, 0u);

    struct Open {
        const char* what;
        uint32_t from, boxidx, diamonds, error;
    };
    edit([](Account& a) { a.tboxs[2] = {1, 0}; });  // a wooden chest, 10800 s: three hours of 60
    for (const Open o : {Open{"an empty slot", 3, 3, 1000, 3}, Open{"no such chest", 3, 77, 1000, 5},
                         Open{"a master chest in the shop", 3, 20, 1000, 9}, Open{"a shop chest as master", 6, 6, 1000, 9},
                         Open{"500 for the super chest", 3, 6, 499, 6}, Open{"master coins", 6, 20, 1000, 8},
                         Open{"a slot at once", 3, 2, 180, 0}, Open{"the super chest", 3, 6, 500, 0}}) {
        edit([&](Account& a) { a.diamond = o.diamonds; });
        const auto res = chests.open(pid, o.from, o.boxidx);
        EXPECT_EQ(res.error, o.error) << o.what;
        if (res.error == 0) {
            // All was spent; what is left is the chest's own keys.
            EXPECT_EQ(res.curCount, res.rewards.diamond) << o.what;
            EXPECT_EQ(res.curCount, account().diamond) << o.what;
        }
    }
    EXPECT_EQ(account().tboxs[2].sid, 0u) << "the slot opened at once is empty";
}

// ---- the order, then the goods, over loopback ----

class ShopWireTest : public testing::Test {
protected:
    void SetUp() override {
        server::StandInOptions o;
        o.port = 0;
        stand_in = std::make_unique<server::StandIn>(o);
        ASSERT_TRUE(stand_in->start());
        raw = std::make_unique<testsupport::RawClient>(stand_in->logic().port());
        stand_in->accounts().create("buyer", "买家");
        Protocal::login req;
        req.an = "buyer";
        send(Protocal::login::id, req);
        ASSERT_TRUE(next(Protocal::login::res::id));
    }
    template <typename T>
    void send(uint16_t id, const T& r) {
        raw->write(testsupport::frame(id, testsupport::encode([&](ByteStream& out) { proto::write(out, r); })));
    }
    // The ids of the frames that come within a short while.
    std::vector<uint16_t> ids_for(double seconds) {
        std::vector<uint16_t> ids;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            stand_in->poll();
            raw->drain();
            while (auto f = raw->next_frame()) ids.push_back(f->first);
            ::usleep(300);
        }
        return ids;
    }
    bool next(uint16_t id) {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            stand_in->poll();
            raw->drain();
            while (auto f = raw->next_frame())
                if (f->first == id) return true;
            ::usleep(300);
        }
        return false;
    }

    engine::LogCapture log;
    std::unique_ptr<server::StandIn> stand_in;
    std::unique_ptr<testsupport::RawClient> raw;
};

TEST_F(ShopWireTest, APayOrderComesRightBeforeTheGoodsUnlessTheyAreWithheld) {
    on_shop_diamond req;
    req.sid = 1;
    send(on_shop_diamond::id, req);
    // The paid activities hear of each paid order (251) once its goods went out.
    EXPECT_EQ(ids_for(0.2), (std::vector<uint16_t>{payment::id, on_shop_diamond::res::id, first_pay_nt::id}));
    const uint32_t diamonds = stand_in->accounts().find("buyer")->diamond;

    stand_in->faults().add({server::FaultStep::goods, server::FaultKind::drop});
    send(on_shop_diamond::id, req);
    EXPECT_EQ(ids_for(0.2), (std::vector<uint16_t>{payment::id}));
    EXPECT_EQ(stand_in->accounts().find("buyer")->diamond, diamonds) << "nothing granted";
    EXPECT_TRUE(stand_in->faults().pending().empty());

    // A refused purchase orders nothing (and leaves a pending fault for the next sale).
    stand_in->faults().add({server::FaultStep::goods, server::FaultKind::drop});
    send(vip_buy::id, vip_buy{});
    EXPECT_EQ(ids_for(0.2), (std::vector<uint16_t>{payment::id}));
    send(vip_buy::id, vip_buy{});
    EXPECT_EQ(ids_for(0.2), (std::vector<uint16_t>{payment::id, vip_buy::res::id, first_pay_nt::id}))
        << "the withheld VIP was not granted";
}

}  // namespace
