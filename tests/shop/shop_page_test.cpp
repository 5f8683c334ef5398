// The shop page: the daily list and its slots, the countdowns, the refresh and its cooldown, free diamonds,
// emotes, the offers, the prices on both price paths, and each answer's codes. The page runs on a scripted
// session with small tables; what it asks of the pages above it is recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/app/GameMain.h"
#include "core/app/Util.h"
#include "core/data/Ctt.h"
#include "core/data/EconomyTables.h"
#include "core/data/HeroSD.h"
#include "core/data/SmallTables.h"
#include "core/data/TboxSD.h"
#include "core/platform/channel.h"
#include "core/protocol/Record.h"
#include "shop/PayMgr.h"
#include "shop/ShopText.h"
#include "shop/UIshopmainpage.h"
#include "tests/ui/ui_fixture.h"

namespace {

using net_test::Bytes;

// A bridge whose store texts name the product, and whose ads grant at once when ads_grant is set.
class StoreBridge : public channel {
public:
    bool ads_grant = true;
    int ads = 0;
    std::vector<std::string> reports;
    void firstpay_data() override { reports.push_back("first pay"); }
    void firstpay_in_sixty_data() override { reports.push_back("early first pay"); }
    // The prefix tells a store text from a price the page formats itself, and the pid shows which
    // product row was asked for.
    std::string get_product_amount(std::string pid) override { return "store:" + pid; }
    // Just the first callback is used. It runs inside the call, so whatever the page sends for a
    // watched ad is on the wire by the time the tap returns. The counter rises whether or not the
    // ad grants.
    void ShowAdImplement(AdCallBack onGetReward, AdCallBack, AdCallBack) override {
        ++ads;
        if (ads_grant && onGetReward) onGetReward();
    }
};

// What the page asked of the pages above it.
class RecordingPages : public UIshopmainpage::Pages {
public:
    // One line of text for each call, in call order, so a test can compare both the arguments and
    // the sequence.
    std::vector<std::string> calls;
    void open_chest(int sid, uint64_t opent, int pos, bool pool) override {
        calls.push_back("chest " + std::to_string(sid) + " " + std::to_string(opent) + " " + std::to_string(pos) +
                        (pool ? " pool" : ""));
    }
    void hide_chest_start() override { calls.push_back("hide start"); }
    void buy_item(int mode, int slot, const std::optional<Protocal::hero_pd>& hero, UIshopmainpage::SpriteRef,
                  uint32_t count, double price) override {
        // A missing hero is written as 0. The price is turned into hundredths for Decimal, so 20
        // becomes 2000 and reads "20".
        calls.push_back("buy " + std::to_string(mode) + " slot " + std::to_string(slot) + " hero " +
                        std::to_string(hero ? hero->sid : 0) + " x" + std::to_string(count) + " at " +
                        shoptext::Decimal(int64_t(price * 100)));
    }
    void buy_emoji(uint32_t sid) override { calls.push_back("buy emoji " + std::to_string(sid)); }
    void hide_buy() override { calls.push_back("hide buy"); }
    void reward(UIshopmainpage::SpriteRef, std::string_view name, int count) override {
        calls.push_back("reward " + std::string(name) + " " + std::to_string(count));
    }
    void reward_hero(const Protocal::hero_pd& hero, int cards) override {
        // The hero's own card number and the separate count are both written: "cards 3 +3" means
        // that the record and the argument each said 3.
        calls.push_back("reward hero " + std::to_string(hero.sid) + " cards " + std::to_string(hero.cards) + " +" +
                        std::to_string(cards));
    }
    void add_emoji(uint32_t sid) override { calls.push_back("add emoji " + std::to_string(sid)); }
    void vip_bought() override { calls.push_back("vip"); }
    void pve_count(int cur, int max) override {
        calls.push_back("pve " + std::to_string(cur) + "/" + std::to_string(max));
    }
};

// A whole frame, its room reserved first (growing a four-byte vector trips a false bounds warning).
Bytes framed(uint32_t id, const Bytes& body) {
    Bytes f;
    f.reserve(body.size() + 4);
    // The header is the id and then the body size, two bytes each, low byte first. Id 138 with a
    // body of 300 bytes gives 138, 0, 44, 1. Two bytes hold sizes up to 65535, well above the 4096
    // that deliver reserves.
    for (uint32_t v : {id, id >> 8, uint32_t(body.size()), uint32_t(body.size()) >> 8}) f.push_back(uint8_t(v));
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

// Appends a row that has just its id; the caller sets the fields its test depends on.
template <typename Table>
typename Table::Record& add(Table& t, int id) {
    auto& r = t.records.emplace_back();
    r.id = id;
    return r;
}

class ShopPageTest : public ui_test::WidgetTest {
protected:
    // The order counts: tables and the recorder have to be in place before the page is created,
    // because the first show runs in the step at the end and reads them.
    void SetUp() override {
        WidgetTest::SetUp();
        Ctt::ctts[20] = 2;  // the diamond economy
        // While this is true, taps that follow each other at once are let through, which the tests
        // need since no time passes between their taps. Tests of the click gate set it to false
        // for a moment.
        GameMain::ctrl_restart = true;
        session = connect();
        bridge = kept("channel")->add_component<StoreBridge>();
        kept("PayMgr")->add_component<PayMgr>();
        for (int id : {1, 13, 16, 39}) add(heroes, id).name = "hero" + std::to_string(id);
        // Every product costs 650, so the formatted path shows "￥6.5" for each of them; which row
        // was used can be seen only on the store path, through the pid.
        for (int id : {1, 2, 4, 7, 8, 9}) {
            auto& r = add(orders, id);
            r.pid = "pid" + std::to_string(id);
            r.rmb = 650;
        }
        // Ids start at 1 while the page's tiles start at 0: tile 2 is row 3, with 180 diamonds for
        // 1800 hundredths.
        for (int id = 1; id <= 6; ++id) {
            auto& d = add(diamonds, id);
            d.count = 60 * id;
            d.pid = "gem" + std::to_string(id);
            d.rmb = 600 * id;
        }
        // Tile 1 is row 2: 2000 coins for 40 diamonds.
        for (int id = 1; id <= 6; ++id) {
            auto& c = add(coins, id);
            c.coin = 1000 * id;
            c.diamond = 20 * id;
        }
        auto& offer = add(offers, 3);
        offer.rt = 2;
        offer.gold = 200;
        offer.hero_id = 16;
        offer.hero_cards = 30;
        offer.priceId = 9;
        // Four rows for each of two boxes; rows of one box share name and price, so these tests do
        // not depend on which of the four is read.
        for (int id = 1; id <= 8; ++id) {
            auto& p = add(pools, id);
            p.boxid = id <= 4 ? 1 : 2;
            p.name = id <= 4 ? "花园卡池" : "森林卡池";
            p.priceId = id <= 4 ? 7 : 8;
        }
        // Name and price follow the id, so the chest tiles show which rows they use: "chest6" at
        // 600 and "chest7" at 700.
        for (int id = 1; id <= 7; ++id) {
            auto& c = add(chests, id);
            c.name = "chest" + std::to_string(id);
            c.dcount = 100 * id;
        }
        // Four free emotes, then more priced ones than the page has tiles.
        for (int id = 1; id <= 4 + int(UIshopmainpage::kEmojiTiles) + 2; ++id) add(emojis, id).price = id <= 4 ? 0 : 200;

        // Whatever was filled in before is remembered, possibly nothing, so that TearDown can put
        // it back after the recorder has taken its place.
        pages_ = UIshopmainpage::pages.current();
        UIshopmainpage::pages.fill(recorded);
        shop = kept("UIshopmainpage")->add_component<UIshopmainpage>();
        step();  // shown: the first show runs
        // Drops what the first show sent, so a test counts only its own messages.
        wire->sent.clear();
    }

    // The recorder dies with the fixture, so the shared slot must stop pointing at it. The economy
    // setting is shared as well and goes back to 0. The base class comes last, since it was set up
    // first.
    void TearDown() override {
        if (pages_) UIshopmainpage::pages.fill(*pages_);
        else UIshopmainpage::pages.clear();
        Ctt::ctts[20] = 0;
        WidgetTest::TearDown();
    }

    // Plays the server: the record is written, framed and dispatched as real bytes, so its reading
    // code is tested too. The page has handled it when this returns.
    template <typename Record>
    void deliver(const Record& r) {
        Bytes body(4096);
        ByteStream out(body.data(), int(body.size()));
        proto::write(out, r);
        body.resize(size_t(out.mSeek));
        const Bytes f = framed(Record::id, body);
        session->Feed(f.data(), f.size());
        session->DispatchMsg();
    }

    // Everything sent since the wire was last cleared; clear wire->sent first when a test must see
    // just one step's messages.
    std::vector<net_test::SentFrame> sent() const { return net_test::split_frames(wire->sent); }
    // The version carried by the last 134 sent, or nothing.
    std::optional<uint32_t> last_list_version() const {
        // Stays empty when no list request is found; otherwise each later request overwrites it,
        // so the last one wins.
        std::optional<uint32_t> v;
        for (const auto& f : sent()) {
            if (f.id != shoplist_req::id) continue;
            shoplist_req req;
            // Copied because the frame is const here and the stream wants a writable pointer.
            Bytes body = f.body;
            ByteStream in(body.data(), int(body.size()));
            proto::read(in, req);
            v = req.version;
        }
        return v;
    }
    // Exactly once: a message that went out twice fails as well as one that never went.
    bool sent_once(uint32_t id) const {
        const auto ids = sent_ids();
        return std::count(ids.begin(), ids.end(), id) == 1;
    }
    // Reading also empties the record, so each check sees just the calls made since the previous
    // one. Several tests call it first for that effect alone.
    std::vector<std::string> take_calls() {
        auto out = recorded.calls;
        recorded.calls.clear();
        return out;
    }

    // A good answer with error 0. Fields not set here keep their defaults, so tests of the
    // cooldown or the limited offer set theirs on the result before delivering it.
    static shoplist_req::res list(std::vector<shoplist_req::res::shopitem> slots, uint32_t version = 4) {
        shoplist_req::res r;
        r.remain_refresh_time = 100;
        r.version = version;
        r.slots = std::move(slots);
        return r;
    }

    // Built with the fixture and filled in SetUp. The page works from the table built last, which
    // the price test uses to swap OrderSD for a smaller one.
    HeroSD heroes;
    OrderSD orders;
    ShopDiamondSD diamonds;
    ShopCoinSD coins;
    ShopRestrictSD offers;
    tbox_h pools;
    TboxSD chests;
    EmojiSD emojis;
    RecordingPages recorded;
    // Null when no pages were filled in before this test.
    UIshopmainpage::Pages* pages_ = nullptr;
    NetSession* session = nullptr;
    StoreBridge* bridge = nullptr;
    UIshopmainpage* shop = nullptr;
};

// The parts carry no leading zeros: 3725 is 1 x 3600 + 2 x 60 + 5 and reads "1:2:5". Time that has
// run out below zero reads as zero.
TEST(ShopText, ClocksAndDecimals) {
    EXPECT_EQ(shoptext::Clock(3725), "1:2:5");
    EXPECT_EQ(shoptext::Clock(5), "0:0:5");
    EXPECT_EQ(shoptext::Clock(-3), "0:0:0");
    // Hundredths lose their trailing zeros, so 650 is "6.5" and 600 is "6" with no point at all.
    const std::pair<int64_t, const char*> prices[] = {{600, "6"}, {599, "5.99"}, {650, "6.5"}, {0, "0"}, {64800, "648"}};
    for (auto [hundredths, text] : prices) EXPECT_EQ(shoptext::Decimal(hundredths), text) << hundredths;
    EXPECT_EQ(shoptext::Money(650), "￥6.5");
    EXPECT_EQ(shoptext::SlotTotal(20, 3), "60");
    EXPECT_EQ(shoptext::SlotTotal(0, 3), "");
    // The product is past the 32-bit limit of 4,294,967,295, so it has to be computed in 64 bits.
    EXPECT_EQ(shoptext::SlotTotal(4'000'000'000u, 4), "16000000000") << "no wrap";
}

TEST_F(ShopPageTest, SlotsShowPricesCountsAndCoversThatFollowBuyCount) {
    // Slot values here are kind, hero, count, unit price and buy_count. The middle one is ten
    // pieces at 50, already bought, which gives a total of 500 and a cover.
    deliver(list({{1, 0, 100, 0, 0}, {6, 0, 10, 50, 1}, {13, 13, 3, 20, 0}}));
    ASSERT_EQ(shop->version, 4u);
    // A price of 0 is shown as the word for free, not as an empty text or "0".
    EXPECT_EQ(shop->mSlots[0]->mPrice->text(), "免费");
    EXPECT_EQ(shop->mSlots[0]->mName->text(), "金币");
    EXPECT_EQ(shop->mSlots[1]->mPrice->text(), "500");
    EXPECT_EQ(shop->mSlots[1]->mName->text(), "宝石");
    EXPECT_EQ(shop->mSlots[2]->mPrice->text(), "60") << "20 x 3";
    EXPECT_EQ(shop->mSlots[2]->mCount->text(), "X3");
    EXPECT_EQ(shop->mSlots[2]->hero_sid, 13u);
    EXPECT_FALSE(shop->mSlots[0]->bought());
    EXPECT_TRUE(shop->mSlots[1]->bought());

    // A later list with buy_count 0 (a new day) takes the cover away.
    deliver(list({{1, 0, 100, 0, 0}, {6, 0, 10, 50, 0}, {13, 13, 3, 20, 0}}, 5));
    EXPECT_FALSE(shop->mSlots[1]->bought());
    EXPECT_EQ(shop->version, 5u);

    // An answer with an error keeps the slots and the version.
    shoplist_req::res bad = list({{1, 0, 7, 0, 1}}, 9);
    // This list differs from the shown one in count, cover and version, so using any part of it
    // would be visible in the checks below.
    bad.error = 1;
    deliver(bad);
    EXPECT_EQ(shop->version, 5u);
    EXPECT_EQ(shop->mSlots[0]->mCount->text(), "X100");

    // More records than slots: the page fills its own and skips the rest.
    std::vector<shoplist_req::res::shopitem> many(UIshopmainpage::kSlots + 3, {1, 0, 9, 1, 0});
    deliver(list(many, 6));
    // The last slot was filled, so the surplus did not stop the page from using the rest of the
    // answer.
    EXPECT_EQ(shop->mSlots.back()->mCount->text(), "X9");
    EXPECT_EQ(shop->version, 6u);
}

TEST_F(ShopPageTest, ATapOnASlotOpensThePurchaseDialogAndBuyingSendsTheVersion) {
    // Version 7 is not the helper's default, so the request below can only have taken it from this
    // list. Slot 1 arrives already bought.
    deliver(list({{1, 0, 100, 0, 0}, {13, 13, 3, 20, 1}}, 7));
    take_calls();
    shop->OnSlotTap(1);
    shop->OnSlotTap(0);
    shop->OnSlotTap(40);  // no such slot
    // The dialog gets the unit price and the count apart: 20 and 3, not the total of 60 shown on
    // the slot. The tap on slot 40 leaves no call.
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"buy 1 slot 1 hero 13 x3 at 20", "buy 1 slot 0 hero 0 x100 at 0"}))
        << "a covered slot still opens the dialog";
    shop->SendSlotBuy(1);
    const auto frames = sent();
    ASSERT_EQ(frames.size(), 1u);
    shop_buy_item req;
    Bytes body = frames[0].body;
    ByteStream in(body.data(), int(body.size()));
    proto::read(in, req);
    EXPECT_EQ(frames[0].id, shop_buy_item::id);
    // The request names the list the player was looking at. That is what lets an answer of 2 mean
    // that the list has changed since.
    EXPECT_EQ(req.version, 7u);
    EXPECT_EQ(req.slot, 1u);
}

TEST_F(ShopPageTest, SlotPurchaseAnswers) {
    // Three slots, so that each successful answer below has a different slot to cover.
    deliver(list({{1, 0, 100, 0, 0}, {6, 0, 10, 50, 0}, {13, 13, 3, 20, 0}}, 7));
    take_calls();
    struct Case {
        const char* what;
        shop_buy_item::res answer;
        std::string toast;
        std::vector<std::string> calls;
        // Slot numbers count from 0. The answer with slot 99 matches none, yet its reward is still
        // shown and its dialog still closed.
        int covered;  // the slot that shows its cover afterwards, -1 none
        bool asks_list;
    };
    // In a success the fifth value is the new coin total, the sixth the slot and the last the new
    // diamond total. For "coins" that is 100 bought, 600 now owned, slot 0. A refusal sets just
    // the error and leaves the rest at defaults.
    const Case cases[] = {
        {"keys", {0, 6, 0, 10, 500, 1, 1, 210}, "", {"reward 钥匙 10", "hide buy"}, 1, false},
        {"coins", {0, 1, 0, 100, 600, 0, 1, 0}, "", {"reward 金币 100", "hide buy"}, 0, false},
        {"hero cards", {0, 13, 13, 3, 540, 2, 1, 0}, "", {"reward hero 13 cards 3 +3", "hide buy"}, 2, false},
        {"a slot beyond the page", {0, 1, 0, 5, 600, 99, 1, 0}, "", {"reward 金币 5", "hide buy"}, -1, false},
        {"1", {1}, "找不到玩家数据", {}, -1, false},
        {"2 the list changed", {2}, "", {}, -1, true},
        {"3", {3}, "协议无效", {}, -1, false},
        {"4", {4}, "金币不足", {}, -1, false},
        {"5", {5}, "数据表错误,找不到英雄", {}, -1, false},
        {"6", {6}, "已经购买过", {}, -1, false},
        {"7 unknown", {7}, "", {}, -1, false},
    };
    for (const Case& c : cases) {
        // Covers stay until something removes them, so they are taken off before each case;
        // otherwise an earlier purchase would look like this one's result.
        for (auto* s : shop->mSlots) s->BuyOut(false);
        TipsAlert::Close();
        run(3);
        // Needed for the list check: a request left from an earlier case would be mistaken for one
        // sent by this answer.
        wire->sent.clear();
        deliver(c.answer);
        EXPECT_EQ(MessageAlert::shown(), c.toast) << c.what;
        EXPECT_EQ(take_calls(), c.calls) << c.what;
        // Compares each slot, so covering a second one by mistake fails too.
        for (size_t i = 0; i < shop->mSlots.size(); ++i) EXPECT_EQ(shop->mSlots[i]->bought(), int(i) == c.covered) << c.what << " slot " << i;
        EXPECT_EQ(last_list_version().has_value(), c.asks_list) << c.what;
        if (c.asks_list) {
            // The page asks with the version it still holds; the refused purchase did not change
            // it.
            EXPECT_EQ(*last_list_version(), 7u) << c.what;
        }
        if (c.answer.error == 0) {
            // The server's total replaces the old value. Adding the bought count would give a
            // different number.
            EXPECT_EQ(Playerdata::Coins, int(c.answer.cur_coin)) << c.what;
        }
    }
    // Set by the first case and untouched since: the later successes carry 0 in that place, and 0
    // does not wipe the balance.
    EXPECT_EQ(Playerdata::Keys, 210);
}

TEST_F(ShopPageTest, CountdownsShowHoursMinutesSecondsAndStopAtTheLastSecond) {
    shoplist_req::res r = list({});
    r.remain_refresh_time = 5;
    deliver(r);
    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) {
        // The label is read before time moves on, so the first entry is the value straight after
        // the answer. Each pass then runs one second in quarter steps.
        shown.push_back(shop->mDjsTime->text());
        run(1.0, 0.25);
    }
    // Five seconds count down to 1 at the fifth reading and stay there; "0:0:0" is never shown.
    EXPECT_EQ(shown, (std::vector<std::string>{"0:0:5", "0:0:4", "0:0:3", "0:0:2", "0:0:1", "0:0:1", "0:0:1", "0:0:1"}));
    r.remain_refresh_time = 3725;
    deliver(r);
    // A new answer starts a stopped countdown again.
    EXPECT_EQ(shop->mDjsTime->text(), "1:2:5");
}

TEST_F(ShopPageTest, TheRefreshCooldownOfTheListBlocksTheButton) {
    shoplist_req::res r = list({});
    r.remain_ad_refres_time = 3;
    deliver(r);
    EXPECT_FALSE(shop->ShopBtnStata) << "a cooldown the server counts blocks the button";
    EXPECT_TRUE(shop->Greyed(shop->btn_shop.background));
    EXPECT_EQ(shop->btn_shop.label->text(), "0:0:3");
    // While the button is blocked a tap must have no effect at all: neither an ad nor a sound.
    shop->OnRefreshTap();
    EXPECT_EQ(bridge->ads, 0) << "no ad plays for nothing";
    EXPECT_TRUE(one_shots().empty()) << "not even the click";
    // Four seconds outlast the cooldown of three. The button then opens by itself, with no new
    // answer from the server, and its label changes back from the clock.
    run(4, 0.25);
    EXPECT_TRUE(shop->ShopBtnStata);
    EXPECT_FALSE(shop->Greyed(shop->btn_shop.background));
    EXPECT_EQ(shop->btn_shop.label->text(), "商店初始化");
    shop->OnRefreshTap();
    EXPECT_EQ(bridge->ads, 1);
    // The ad granted its reward inside the tap, and that reward is what sends the refresh request.
    EXPECT_TRUE(sent_once(shop_ad_refresh::id));
}

TEST_F(ShopPageTest, RefreshAnswers) {
    // Both slots start covered, so the refusals can show that covers stay and the success that
    // they go.
    deliver(list({{1, 0, 100, 0, 1}, {6, 0, 10, 50, 1}}, 8));
    wire->sent.clear();
    deliver(shop_ad_refresh::res{3, 0, 0});
    EXPECT_EQ(MessageAlert::shown(), "钻石不够");
    EXPECT_TRUE(shop->mSlots[0]->bought());
    deliver(shop_ad_refresh::res{1, 0, 0});
    EXPECT_TRUE(shop->mSlots[0]->bought()) << "other codes change nothing";
    EXPECT_TRUE(shop->ShopBtnStata);

    // Values are error, diamond total and cooldown in seconds; 1800 reads "0:30:0" on the button.
    deliver(shop_ad_refresh::res{0, 77, 1800});
    // The covers come off on this answer already, before any new list has arrived.
    EXPECT_FALSE(shop->mSlots[0]->bought());
    EXPECT_FALSE(shop->mSlots[1]->bought());
    EXPECT_EQ(Playerdata::Keys, 77);
    EXPECT_FALSE(shop->ShopBtnStata);
    EXPECT_EQ(shop->btn_shop.label->text(), "0:30:0");
    // The refresh answer carries no slots, so the page asks for the list, giving the version it
    // holds.
    EXPECT_EQ(last_list_version(), 8u);
}

TEST_F(ShopPageTest, FreeDiamondTriesAndAnswers) {
    // The answer gives the number of free tries left; any above 0 lights the red point.
    deliver(shop_getkey_counts::res{3});
    EXPECT_EQ(shop->KeyCounts, 3u);
    EXPECT_TRUE(shop->mSmallRedPoint.shown());
    shop->OnKeysTap();
    EXPECT_EQ(bridge->ads, 1);
    EXPECT_TRUE(sent_once(shop_lg_getkey::id));

    Playerdata::Keys = 5;
    // The second value is an amount to add, unlike the totals in other answers: 5 + 10 = 15. The
    // third is the number of tries left, here 0.
    deliver(shop_lg_getkey::res{0, 10, 0});
    EXPECT_EQ(Playerdata::Keys, 15);
    EXPECT_EQ(shop->KeyCounts, 0u);
    EXPECT_FALSE(shop->mSmallRedPoint.shown());
    deliver(shop_lg_getkey::res{0, 0, 0});
    EXPECT_EQ(Playerdata::Keys, 15) << "add 0 adds nothing";

    deliver(shop_lg_getkey::res{1, 0, 0});
    // This is the server's refusal. The page's own refusal further down ends in an exclamation
    // mark, which tells the two apart.
    EXPECT_EQ(MessageAlert::shown(), "今日次数不够");
    TipsAlert::Close();
    run(3);
    shop->OnKeysTap();
    EXPECT_EQ(MessageAlert::shown(), "今日次数不够!");
    // The count is still the one from the first tap: with no tries left the page refuses before it
    // plays an ad.
    EXPECT_EQ(bridge->ads, 1) << "no tries: no ad";
}

TEST_F(ShopPageTest, EmotesFillTheirTilesAndTheirAnswers) {
    Protocal::login::res login;
    // Emote 6 is already owned, so exactly its tile must be marked.
    login.emojis = {6};
    login.mc_buy = 31;
    shop->SetEmoji(login);
    // Ids 1 to 4 are free and skipped, so tile 0 holds emote 5. Two priced emotes are left over
    // without a tile.
    for (size_t i = 0; i < shop->mBQ.size(); ++i) EXPECT_EQ(shop->mBQ[i].sid, 5 + i) << "priced emotes in order";
    EXPECT_FALSE(shop->mBQ[0].owned->active_self());
    EXPECT_TRUE(shop->mBQ[1].owned->active_self());
    // Filling the page from the login answer ends by asking how many free diamond tries are left.
    EXPECT_EQ(sent().back().id, shop_getkey_counts::id);
    take_calls();
    shop->OnEmojiTap(2);
    EXPECT_EQ(take_calls(), std::vector<std::string>{"buy emoji 7"});

    struct Case {
        uint32_t error;
        std::string toast;
    };
    // Each refusal has its own toast, and an unknown code shows none. None of them closes the
    // dialog or adds the emote.
    const Case refusals[] = {{1, "找不到玩家数据"}, {2, "已经购买了该表情"}, {3, "数据表有问题"}, {4, "金币不足"}, {5, "钻石不够"}, {6, ""}};
    for (const Case& c : refusals) {
        TipsAlert::Close();
        run(3);
        deliver(shop_buy_emojis_req::res{c.error});
        EXPECT_EQ(MessageAlert::shown(), c.toast) << c.error;
        EXPECT_TRUE(take_calls().empty()) << c.error;
    }
    // Values are error, coin total, emote and diamond total. Both totals replace the old balances.
    deliver(shop_buy_emojis_req::res{0, 300, 7, 40});
    EXPECT_TRUE(shop->mBQ[2].owned->active_self());
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"add emoji 7", "hide buy"}));
    EXPECT_EQ(Playerdata::Coins, 300);
    EXPECT_EQ(Playerdata::Keys, 40);

    // The emote goes out as 198 in the diamond economy, as 138 in the ads one.
    wire->sent.clear();
    UIshopmainpage::SendEmojiBuy(7);
    Ctt::ctts[20] = 1;
    UIshopmainpage::SendEmojiBuy(7);
    Ctt::ctts[20] = 3;
    UIshopmainpage::SendEmojiBuy(7);
    // Two ids for three calls: with the setting at 3 no message goes out.
    EXPECT_EQ(sent_ids(), (std::vector<uint32_t>{198, 138}));
}

TEST_F(ShopPageTest, ChestTilesOpenTheChestDialog) {
    take_calls();
    // The five tiles in order: two chests bought by row 6 and 7, the two card pools, and the last,
    // which opens chest 2 and also hides the start view.
    for (int tile = 0; tile <= 4; ++tile) shop->OnChestTap(tile);
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"chest 6 0 6", "chest 7 0 7", "chest 1 0 1 pool", "chest 2 0 2 pool",
                                                      "chest 2 0 0", "hide start"}));
    GameMain::ctrl_restart = false;  // a gated tap within 0.5 s of another
    // No time has passed since the taps above, so with the gate working this one is dropped.
    shop->OnChestTap(0);
    EXPECT_TRUE(take_calls().empty());
    GameMain::ctrl_restart = true;
    EXPECT_EQ(shop->mFirTbox.name->text(), "chest6");
    EXPECT_EQ(shop->mFirTbox.price->text(), "600");
    EXPECT_EQ(shop->mSecTbox.price->text(), "700");
    EXPECT_EQ(shop->mThirTbox.name->text(), "花园卡池");
    EXPECT_EQ(shop->mFourTbox.name->text(), "森林卡池");
}

TEST_F(ShopPageTest, PricesOnBothPaths) {
    // The limited offer has no product of its own on the page until a list names it; offer 3
    // brings priceId 9.
    shoplist_req::res r = list({});
    r.sr_id_sale = 3;
    r.sr_rt_cd = 100;
    deliver(r);
    Protocal::login::res login;
    // Over 30 means no month card, so its button shows a price instead of the claim text.
    login.mc_buy = 31;
    // Channel 1: the decimal form everywhere, the limited offer and the card pools included.
    shop->SetEmoji(login);
    EXPECT_EQ(shop->mVipPriceText->text(), "￥6.5");
    EXPECT_EQ(shop->mShouchongPrice.label->text(), "￥6.5");
    EXPECT_EQ(shop->btn_RecRewards.label->text(), "￥6.5");
    EXPECT_EQ(shop->mRestrictedPrice.label->text(), "￥6.5");
    EXPECT_EQ(shop->mThirTbox.price->text(), "￥6.5");
    EXPECT_EQ(shop->mFourTbox.price->text(), "￥6.5");
    // Diamond packs have their own price rows, so the first one shows 600 hundredths as "￥6", not
    // the 650 of the products.
    EXPECT_EQ(shop->mDiamond_price[0]->text(), "￥6");
    EXPECT_EQ(shop->mDiamond_count[2]->text(), "X180");
    EXPECT_EQ(shop->mCoin_count[1]->text(), "X2000");
    EXPECT_EQ(shop->mPay_diamond_count[1]->text(), "40");

    // Channel 2: the store's texts.
    channel::channelId = 2;
    // Asks for the prices again, since changing the channel by itself does not redraw them.
    shop->setRestrictMoney(shop->priceId);
    EXPECT_EQ(shop->mVipPriceText->text(), "store:pid4");
    EXPECT_EQ(shop->mShouchongPrice.label->text(), "store:pid2");
    EXPECT_EQ(shop->mRestrictedPrice.label->text(), "store:pid9");
    EXPECT_EQ(shop->mThirTbox.price->text(), "store:pid7");
    EXPECT_EQ(shop->mFourTbox.price->text(), "store:pid8");
    EXPECT_EQ(shop->mDiamond_price[5]->text(), "store:gem6");
    EXPECT_EQ(shop->btn_RecRewards.label->text(), "store:pid1");

    // A missing row ends the store block there: what follows keeps its text.
    OrderSD without_first_pack;  // the live table now
    // Row 2 is left out while row 9 is there, so the offer's price can stay unwritten only because
    // the block stopped earlier.
    for (int id : {1, 4, 9}) add(without_first_pack, id).pid = "pid" + std::to_string(id);
    // The dash marks a label as not written since, which the old text could not show.
    shop->mVipPriceText->set_text("-");
    shop->mRestrictedPrice.label->set_text("-");
    shop->setRestrictMoney(shop->priceId);
    // The VIP price is written before the missing first-purchase row is reached, the offer's price
    // after it.
    EXPECT_EQ(shop->mVipPriceText->text(), "store:pid4");
    EXPECT_EQ(shop->mRestrictedPrice.label->text(), "-");
}

TEST_F(ShopPageTest, TheLimitedOffer) {
    shoplist_req::res r = list({});
    r.sr_id_sale = 3;
    r.sr_rt_cd = 3725;
    deliver(r);
    EXPECT_EQ(shop->priceId, 9);
    EXPECT_EQ(shop->mCount->text(), "X200");
    EXPECT_EQ(shop->mLBtime->text(), "1:2:5");
    // The list left sr_buy_today at its default, which counts as not bought.
    EXPECT_FALSE(shop->OfferBought());

    wire->sent.clear();
    shop->OnOfferBuyTap();
    shop->OnOfferBuyTap();  // the purchase is in progress
    // Two taps, one message: the first tap closed the purchase gate and no answer has come yet.
    EXPECT_EQ(sent_ids(), std::vector<uint32_t>{restricted_shops_buy::id});
    Playerdata::Keys = 1;
    take_calls();
    deliver(restricted_shops_buy::res{0, 16, 30, 200, 2});
    // The server's answer releases the gate without any word from the platform.
    EXPECT_FALSE(PayMgr::Busy());
    EXPECT_EQ(MessageAlert::shown(), "购买成功");
    EXPECT_EQ(take_calls(), std::vector<std::string>{"reward hero 16 cards 30 +30"});
    // The offer's 200 diamonds are added to the 1 the player had.
    EXPECT_EQ(Playerdata::Keys, 201);
    EXPECT_TRUE(shop->OfferBought());
    TipsAlert::Close();
    run(3);
    wire->sent.clear();
    shop->OnOfferBuyTap();
    EXPECT_EQ(MessageAlert::shown(), "今日已购买，请明日再来");
    // Once bought, the tap is refused on the page itself and nothing reaches the server.
    EXPECT_TRUE(sent().empty());

    deliver(restricted_shops_buy::res{1});
    EXPECT_EQ(MessageAlert::shown(), "已经购买过");
    // A list with the offer not bought today shows it again; an unknown offer changes nothing.
    r.sr_buy_today = 0;
    deliver(r);
    EXPECT_FALSE(shop->OfferBought());
    // The unknown offer also claims to be bought today. If the page used that flag before finding
    // the row, the cover would come back.
    r.sr_id_sale = 99;
    r.sr_buy_today = 1;
    deliver(r);
    EXPECT_FALSE(shop->OfferBought());
    EXPECT_EQ(shop->priceId, 9);

    // Two refreshes raise the version by 4.
    shop->version = 10;
    // Each successful refresh adds 2 to the version, so 10 becomes 12 and then 14, and the list is
    // asked for with the raised number.
    deliver(restricted_refresh_res{0});
    deliver(restricted_refresh_res{0});
    EXPECT_EQ(shop->version, 14u);
    EXPECT_EQ(last_list_version(), 14u);
    deliver(restricted_refresh_res{1});
    EXPECT_EQ(MessageAlert::shown(), "次数已用尽");
    // The refusal only changes the look; the next tap proves that an ad still plays.
    EXPECT_TRUE(shop->Greyed(shop->btn_re_Restrict.background));
    bridge->ads = 0;
    shop->OnOfferRefreshTap();
    EXPECT_EQ(bridge->ads, 1) << "the grey look does not block the button";
}

TEST_F(ShopPageTest, VipMonthCardAndFirstPackAnswers) {
    // VIP: bought only while not VIP.
    UILogin::loginRes.is_vip = 1;
    // A VIP's tap is dropped on the page, before any request.
    shop->OnVipTap();
    EXPECT_TRUE(sent().empty());
    UILogin::loginRes.is_vip = 0;
    shop->OnVipTap();
    EXPECT_EQ(sent_ids(), std::vector<uint32_t>{vip_buy::id});
    deliver(vip_buy::res{3});
    EXPECT_EQ(MessageAlert::shown(), "已经是VIP");
    deliver(vip_buy::res{0});
    EXPECT_EQ(MessageAlert::shown(), "购买VIP成功");
    // The stored login answer is updated as well, and it is what the VIP tap looks at, so a second
    // purchase is held back without a new login.
    EXPECT_EQ(UILogin::loginRes.is_vip, 1u);
    EXPECT_TRUE(shop->Greyed(shop->mVIPImage));
    EXPECT_EQ(take_calls(), std::vector<std::string>{"vip"});

    // The month card: 30 or fewer days bought means active.
    Protocal::login::res login;
    // The number is the days since the card was bought, and what is shown is 30 minus it: at 30
    // the card still counts as active with "0" days left, at 31 it is gone.
    login.mc_buy = 30;
    shop->SetEmoji(login);
    EXPECT_TRUE(shop->mc_);
    EXPECT_EQ(shop->mDayCount->text(), "0");
    login.mc_buy = 31;
    shop->SetEmoji(login);
    EXPECT_FALSE(shop->mc_);
    wire->sent.clear();
    shop->OnMonthCardTap();
    EXPECT_EQ(sent_ids(), std::vector<uint32_t>{buy_mc::id});
    wire->sent.clear();
    // The last two values go to the page above as the current and the largest number, "pve 2/15".
    deliver(buy_mc::res{0, 2, 15});
    EXPECT_EQ(sent_ids(), std::vector<uint32_t>{rec_mc::id}) << "the purchase day is claimed at once";
    EXPECT_TRUE(shop->mc_);
    // With a card the button offers the claim in place of the price.
    EXPECT_EQ(shop->btn_RecRewards.label->text(), "领取");
    EXPECT_EQ(take_calls(), std::vector<std::string>{"pve 2/15"});
    Playerdata::Keys = 0;
    // The claim adds 100 diamonds and reports day 1, which leaves 30 - 1 = 29. The button then
    // turns grey for the day.
    deliver(rec_mc::res{0, 100, 1});
    EXPECT_EQ(Playerdata::Keys, 100);
    EXPECT_EQ(shop->mDayCount->text(), "29");
    EXPECT_TRUE(shop->Greyed(shop->btn_RecRewards.background));
    struct Case {
        const char* what;
        // Chooses the message: true is the answer to buying the card (212), false the answer to
        // claiming its reward (214).
        bool mc_buy;
        uint32_t error;
        std::string toast;
    };
    const Case month[] = {{"212 1", true, 1, "已经购买过月卡"}, {"214 2", false, 2, "今日已经领取过奖励"},
                          {"214 1", false, 1, "未获得月卡"}};
    for (const Case& c : month) {
        TipsAlert::Close();
        run(3);
        if (c.mc_buy) deliver(buy_mc::res{c.error});
        else deliver(rec_mc::res{c.error});
        EXPECT_EQ(MessageAlert::shown(), c.toast) << c.what;
    }
    // The last case decides this: being told there is no card makes the page drop the one it
    // believed in.
    EXPECT_FALSE(shop->mc_) << "214 with 1: no card";

    // The first-purchase pack.
    deliver(on_first_pay::res{1});
    EXPECT_EQ(MessageAlert::shown(), "已经购买过首充礼包");
    // A refusal leaves the pack on show; just the successful answer swaps it for the limited
    // offer.
    EXPECT_TRUE(shop->mShouchongObj->active_self());
    deliver(on_first_pay::res{0, 300, 39, 10});
    // The 300 diamonds are added to the 100 from the month card claim above.
    EXPECT_EQ(Playerdata::Keys, 400);
    EXPECT_FALSE(shop->mShouchongObj->active_self());
    EXPECT_TRUE(shop->mRestrictedShopObj->active_self());
    EXPECT_EQ(take_calls(), std::vector<std::string>{"reward hero 39 cards 10 +10"});
}

TEST_F(ShopPageTest, PackAnswers) {
    take_calls();
    shop->OnDiamondTap(2);
    shop->OnCoinTap(1);
    // Tiles count from 0, so tile 2 is row 3. Diamonds are priced in money, 1800 hundredths or 18;
    // coins are priced in diamonds, 40.
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"buy 3 slot 2 hero 0 x180 at 18", "buy 4 slot 1 hero 0 x2000 at 40"}));

    // The result tells whether the purchase gate was free, and with it whether a request went out.
    EXPECT_TRUE(UIshopmainpage::SendDiamondPack(2));
    EXPECT_FALSE(UIshopmainpage::SendDiamondPack(2)) << "one purchase at a time";
    // Goes out although a diamond purchase is still waiting: coin packs cost diamonds, not money,
    // and are held back by the click gate instead of the purchase gate.
    UIshopmainpage::SendCoinPack(1);
    GameMain::ctrl_restart = false;  // within the click gate's 0.5 s
    UIshopmainpage::SendCoinPack(1);
    GameMain::ctrl_restart = true;
    EXPECT_EQ(sent_ids(), (std::vector<uint32_t>{on_shop_diamond::id, on_shop_coin::id}));

    Playerdata::Keys = 10;
    deliver(on_shop_diamond::res{2});
    // A failed purchase has to open the gate as well, otherwise the player would wait for its time
    // to run out.
    EXPECT_FALSE(PayMgr::Busy());
    EXPECT_EQ(Playerdata::Keys, 10);
    deliver(on_shop_diamond::res{0, 180});
    EXPECT_EQ(Playerdata::Keys, 190);
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"reward 钻石 180", "hide buy"}));

    deliver(on_shop_coin::res{1});
    EXPECT_EQ(MessageAlert::shown(), "钻石不够");
    EXPECT_TRUE(take_calls().empty());
    Playerdata::Coins = 5;
    deliver(on_shop_coin::res{0, 2000, 150});
    // The two balances are treated differently: coins are added, 5 + 2000, while diamonds are
    // replaced by the total of 150 left after paying.
    EXPECT_EQ(Playerdata::Coins, 2005);
    EXPECT_EQ(Playerdata::Keys, 150);
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"reward 金币 2000", "hide buy"}));
}

TEST_F(ShopPageTest, TheFirstPurchaseReportsAnEarlyOneByTheStoredCreationTime) {
    bridge->uid("77");
    // The creation time is stored per user, under the user's id followed by the page's fixed key.
    const std::string key = "77" + std::string(UIshopmainpage::kCreateTimeKey);
    const int64_t now = int64_t(Util::GetUTCTimeStamp());
    struct Case {
        const char* what;
        std::optional<std::string> created;
        std::vector<std::string> reports;
    };
    // The two stored times lie on either side of the limit for an early purchase, with room for
    // the seconds a slow run may take. A missing or unreadable time counts as not early.
    const Case cases[] = {
        {"no stored time", std::nullopt, {"first pay"}},
        {"3,659,000 s back", std::to_string(now - 3'659'000), {"first pay", "early first pay"}},
        {"3,700,000 s back", std::to_string(now - 3'700'000), {"first pay"}},
        {"not a number", std::string("soon"), {"first pay"}},
    };
    for (const Case& c : cases) {
        bridge->reports.clear();
        // Removed first, so the case without a stored time does not find one from before.
        world.prefs().delete_key(key);
        if (c.created) world.prefs().set_string(key, *c.created);
        // The reports are made while this successful answer is handled, the general one first and
        // the early one after it.
        deliver(on_first_pay::res{0, 300, 39, 10});
        EXPECT_EQ(bridge->reports, c.reports) << c.what;
    }
}

}  // namespace
