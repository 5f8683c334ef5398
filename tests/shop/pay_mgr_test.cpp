// The purchase flow: each pay order (106) read from the wire becomes one platform payment of the product
// its kind and row name, behind the loading box and the one purchase-in-progress gate; unknown kinds and
// missing rows pay nothing; a bridge that answers inside its pay call leaves no box behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/data/EconomyTables.h"
#include "core/platform/channel.h"
#include "core/protocol/Record.h"
#include "core/protocol/ShopMsg.h"
#include "shop/PayMgr.h"
#include "tests/ui/ui_fixture.h"

namespace {

using net_test::Bytes;

// A bridge that keeps each pay call and its callbacks, and can answer inside the call.
class RecordingBridge : public channel {
public:
    // Field order matters: pay() fills this struct positionally, so reordering these members would
    // put the order id or the amount in the wrong place.
    struct Pay {
        std::string pid, name, desc, order;
        int amount = 0;
        std::string box;  // the loading box's title during the call
    };
    std::vector<Pay> pays;
    // With nothing set, pay() keeps the callbacks and returns, and the test answers later through
    // ok or fail. The other two values answer before pay() returns, while PayMgr is still inside
    // its own call.
    enum class Inside { nothing, success, failure } inside = Inside::nothing;
    paysucess ok;
    payfaild fail;

    void pay(roleinfo, std::string productid, std::string productname, std::string productdesc, int amount, int,
             std::string orderid, std::string, std::string, std::string, std::string, std::string, paysucess p1,
             payfaild p2) override {
        // The box title is read here, before an inside answer below can hide the box, so it proves
        // the box was up when the platform was called.
        pays.push_back({productid, productname, productdesc, orderid, amount, TipsAlert::shown()});
        // Both callbacks are stored before either runs. A second pay call overwrites them, so a
        // test that wants an older order's callback has to copy it first.
        ok = std::move(p1);
        fail = std::move(p2);
        if (inside == Inside::success) ok();
        if (inside == Inside::failure) fail();
    }
};

// Appends a row with default fields and hands it back, so the caller can fill in what its test
// needs beyond the id.
template <typename Table, typename Record>
Record& add(Table& t, int id) {
    Record& r = t.records.emplace_back();
    r.id = id;
    return r;
}

class PayMgrTest : public ui_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        session = connect();
        bridge = kept("channel")->add_component<RecordingBridge>();
        pay = kept("PayMgr")->add_component<PayMgr>();
        // Each row's texts and price are derived from its id, so a payment shows which row it came
        // from: row 7 gives "order7" and 700. The tests expect rmb to reach the bridge unchanged
        // as the amount.
        for (int id : {1, 2, 4, 7, 9, 10, 12}) {
            auto& r = add<OrderSD, OrderSD::Record>(orders, id);
            r.pid = "order" + std::to_string(id);
            r.name = "name" + std::to_string(id);
            r.desc = "desc" + std::to_string(id);
            r.rmb = 100 * id;
        }
        auto& d = add<ShopDiamondSD, ShopDiamondSD::Record>(diamonds, 3);
        d.pid = "diamond3";
        d.name = "300";
        d.desc = "d";
        d.rmb = 3000;
        // An offer holds no product itself, just the id of one: offer 5 leads to OrderSD row 9,
        // hence "order9" at 900.
        add<ShopRestrictSD, ShopRestrictSD::Record>(offers, 5).priceId = 9;
        add<ShopRestrictSD, ShopRestrictSD::Record>(offers, 6).priceId = 77;  // no such product row
        // Box 2 has four rows; the first one's price counts.
        for (int id = 1; id <= 4; ++id) {
            // The other three rows point at product 12, which exists too. Picking a wrong row
            // would therefore pay "order12" instead of failing quietly.
            auto& r = add<tbox_h, tbox_h::Record>(pools, id);
            r.boxid = 2;
            r.priceId = id == 1 ? 7 : 12;
        }
        add<PayactiveSD, PayactiveSD::Record>(activities, 3).priceId = 10;
        step();
    }

    // A pay order arrives on the session and is dispatched.
    void arrive(int32_t kind, int32_t sid, const std::string& id = "o1") {
        payment order;
        order.orderId = id;
        order.itemType = kind;
        order.itemSid = sid;
        // The buffer is larger than the record needs; mSeek then tells how many bytes were
        // written, and the body is cut to that length before it is framed.
        Bytes body(512);
        ByteStream out(body.data(), int(body.size()));
        proto::write(out, order);
        body.resize(size_t(out.mSeek));
        const Bytes f = net_test::frame(payment::id, body);
        session->Feed(f.data(), f.size());
        // The handler runs inside this call, so when arrive returns the payment has been recorded
        // or refused and can be checked at once.
        session->DispatchMsg();
    }

    NetSession* session = nullptr;
    RecordingBridge* bridge = nullptr;
    PayMgr* pay = nullptr;
    // The tables belong to the fixture, so each test starts with freshly built ones and SetUp
    // fills them again.
    OrderSD orders;
    ShopDiamondSD diamonds;
    ShopRestrictSD offers;
    tbox_h pools;
    PayactiveSD activities;
};

TEST_F(PayMgrTest, EachKindPaysTheProductOfItsRow) {
    // An empty pid chooses the refusal checks, and amount is then not read.
    struct Case {
        const char* what;
        int32_t kind, sid;
        std::string pid;  // empty: no payment
        int amount;
        std::string toast;
    };
    // Kinds 2, 3, 5 and 13 have a fixed product and are sent with sid 0. The others look their sid
    // up, some in two steps: kind 4 with sid 6 finds its offer, whose priceId 77 has no OrderSD
    // row, so it ends in the same toast as a missing offer.
    const Case cases[] = {
        {"a diamond pack pays its ShopDiamondSD row", 1, 3, "diamond3", 3000, ""},
        {"the month card pays OrderSD 1", 2, 0, "order1", 100, ""},
        {"VIP pays OrderSD 4", 3, 0, "order4", 400, ""},
        {"a limited offer pays its priceId", 4, 5, "order9", 900, ""},
        {"the first-purchase pack pays OrderSD 2", 5, 0, "order2", 200, ""},
        {"a card pool pays its first row's priceId", 6, 2, "order7", 700, ""},
        {"a paid-activity cell pays its priceId (7)", 7, 3, "order10", 1000, ""},
        {"a paid-activity cell pays its priceId (8)", 8, 3, "order10", 1000, ""},
        {"the master VIP card pays OrderSD 12", 13, 0, "order12", 1200, ""},
        {"kind 9 is unknown", 9, 0, "", 0, "not find rewardsId:9"},
        {"a negative kind is unknown", -1, 0, "", 0, "not find rewardsId:-1"},
        {"a missing diamond pack", 1, 4, "", 0, "buy error"},
        {"a missing limited offer", 4, 8, "", 0, "buy error"},
        {"a limited offer without its product row", 4, 6, "", 0, "buy error"},
        {"a card pool without rows", 6, 3, "", 0, "buy error"},
        {"a negative card pool", 6, -2, "", 0, "buy error"},
        {"a missing paid-activity row", 7, 4, "", 0, "buy error"},
    };
    for (const Case& c : cases) {
        // The payments of earlier cases would break the check for exactly one payment.
        bridge->pays.clear();
        TipsAlert::Close();
        run(3);  // no toast left
        arrive(c.kind, c.sid);
        if (c.pid.empty()) {
            EXPECT_TRUE(bridge->pays.empty()) << c.what;
            EXPECT_EQ(TipsAlert::shown(), "") << c.what << ": no loading box";
        } else {
            ASSERT_EQ(bridge->pays.size(), 1u) << c.what;
            EXPECT_EQ(bridge->pays[0].pid, c.pid) << c.what;
            EXPECT_EQ(bridge->pays[0].amount, c.amount) << c.what;
            EXPECT_EQ(bridge->pays[0].order, "o1") << c.what;
            EXPECT_EQ(bridge->pays[0].box, PayMgr::kLoadingText) << c.what << ": the box is up before the call";
            // The answer ends this purchase; without it the loading box and the closed gate would
            // carry over into the next case.
            bridge->ok();
        }
        EXPECT_EQ(MessageAlert::shown(), c.toast) << c.what;
        // This covers the refused orders too: an order that pays nothing must not leave the gate
        // closed, or the player could not buy again until it timed out.
        EXPECT_FALSE(PayMgr::Busy()) << c.what << ": the purchase is over";
    }
}

TEST_F(PayMgrTest, TheCallbacksEndThePaymentAndHideTheBox) {
    struct Case {
        const char* what;
        RecordingBridge::Inside inside;
        // Read only when inside is nothing; for the two inside cases the bridge has already
        // answered.
        bool answer_later_ok;
        std::string toast;
    };
    const Case cases[] = {
        {"success later", RecordingBridge::Inside::nothing, true, ""},
        {"failure later", RecordingBridge::Inside::nothing, false, "buy error"},
        {"success inside the call", RecordingBridge::Inside::success, true, ""},
        {"failure inside the call", RecordingBridge::Inside::failure, false, "buy error"},
    };
    for (const Case& c : cases) {
        run(3);
        bridge->inside = c.inside;
        // The gate is taken before the order arrives, as a selling page does it. From the second
        // case on, this also proves that the previous answer released it.
        ASSERT_TRUE(PayMgr::Begin()) << c.what;
        arrive(3, 0);
        // With an inside answer the purchase is already over at this point, so the waiting state
        // can be seen just in the two later cases.
        if (c.inside == RecordingBridge::Inside::nothing) {
            EXPECT_EQ(TipsAlert::shown(), PayMgr::kLoadingText) << c.what;
            EXPECT_TRUE(PayMgr::Busy()) << c.what;
            c.answer_later_ok ? bridge->ok() : bridge->fail();
        }
        // For an inside answer this catches a box raised or kept after the callback had already
        // hidden it.
        EXPECT_EQ(TipsAlert::shown(), "") << c.what << ": the box is not left up";
        EXPECT_EQ(MessageAlert::shown(), c.toast) << c.what;
        EXPECT_FALSE(PayMgr::Busy()) << c.what;
    }
}

TEST_F(PayMgrTest, OnePurchaseAtATime) {
    // Two quick taps: the second finds the gate closed and sends nothing.
    ASSERT_TRUE(PayMgr::Begin());
    EXPECT_FALSE(PayMgr::Begin());
    // The gate opens on the platform's answer ...
    arrive(1, 3);
    // Begin had closed the gate before this order arrived, and the order was still paid: the gate
    // holds back new taps, not orders from the server.
    bridge->ok();
    EXPECT_FALSE(PayMgr::Busy());
    // ... on the selling page's answer ...
    ASSERT_TRUE(PayMgr::Begin());
    PayMgr::Done();
    EXPECT_FALSE(PayMgr::Busy());
    // ... or after its time, counted in unscaled time.
    ASSERT_TRUE(PayMgr::Begin());
    world.clock().set_time_scale(0.5);
    // One second short of the limit the gate is still closed. The next run brings the total to
    // half a second past it. At half speed scaled time would be only about halfway there, so a
    // gate counting scaled time would fail the second check.
    run(PayMgr::kGateSeconds - 1, 0.5);
    EXPECT_TRUE(PayMgr::Busy());
    run(1.5, 0.5);
    EXPECT_FALSE(PayMgr::Busy());
    world.clock().set_time_scale(1);
    // A pay order that came without Begin closes the gate until its answer.
    arrive(2, 0);
    EXPECT_FALSE(PayMgr::Begin());
    bridge->ok();
    EXPECT_TRUE(PayMgr::Begin());
    // Answers the Begin just above, so the test ends with the gate open.
    PayMgr::Done();
}

TEST_F(PayMgrTest, AnOlderOrdersLateAnswerChangesNothing) {
    arrive(1, 3, "first");
    // A copy is needed because the second pay call replaces bridge->ok.
    auto first_ok = bridge->ok;
    arrive(2, 0, "second");
    ASSERT_EQ(bridge->pays.size(), 2u);
    // An answer counts for its own order only; if it ended whatever is in progress, the second
    // order would lose its box and its gate.
    first_ok();
    EXPECT_EQ(TipsAlert::shown(), PayMgr::kLoadingText) << "the second order's box stays";
    EXPECT_TRUE(PayMgr::Busy());
    bridge->ok();
    EXPECT_FALSE(PayMgr::Busy());
}

TEST_F(PayMgrTest, AnOrderPlayedWithoutASessionIsNotPaid) {
    // What a replay's dispatch does: the handler with no session.
    payment order;
    // Kind 1 with sid 3 is payable when it comes through a session, so the missing session is the
    // one reason left for no payment.
    order.itemType = 1;
    order.itemSid = 3;
    Bytes body(256);
    ByteStream out(body.data(), int(body.size()));
    proto::write(out, order);
    ByteStream in(body.data(), out.mSeek);
    // The handler is taken straight from the dispatch table and given a null session, which skips
    // the framing and the session's own queue.
    NetSession::mMsgL[payment::id](nullptr, in, payment::id);
    EXPECT_TRUE(bridge->pays.empty());
    EXPECT_FALSE(PayMgr::Busy());
}

}  // namespace
