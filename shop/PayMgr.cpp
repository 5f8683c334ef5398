/*
 * Carries a server pay order through to the platform payment behind a single gate. The order
 * closes the gate, FindProduct resolves the product, the bridge is asked to pay, and the callback,
 * Done() or the frame timer opens the gate again. busy_ is the gate, and order_ is the serial that
 * ties a callback to its order. The failure exits after the lookup open the gate themselves, so
 * the player need not wait for the timer.
 */
#include "shop/PayMgr.h"

#include <string>

#include "core/data/EconomyTables.h"
#include "core/net/NetSession.h"
#include "core/platform/channel.h"
#include "engine/log.h"
#include "engine/world.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/TipsAlert.h"

using engine::Log;

namespace {

// The fixed OrderSD rows of the kinds that name no row themselves.
constexpr int kMonthCardRow = 1, kFirstPackRow = 2, kVipRow = 4, kMasterVipRow = 12;

// table names the row that led here and only shapes the log line, as in "no ShopRestrictSD 7:
// OrderSD row 12"; the fixed rows pass it empty.
PayMgr::Found from_order_row(int id, const std::string& table) {
    PayMgr::Found f;
    const OrderSD::Record* r = OrderSD::inst ? OrderSD::inst->find(id) : nullptr;
    if (!r) {
        f.lookup = PayMgr::Lookup::missing_row;
        f.why = "no " + table + "OrderSD row " + std::to_string(id);
        return f;
    }
    f.lookup = PayMgr::Lookup::found;
    f.product = {r->pid, r->name, r->desc, r->rmb};
    return f;
}

PayMgr::Found missing(std::string why) {
    PayMgr::Found f;
    f.lookup = PayMgr::Lookup::missing_row;
    f.why = std::move(why);
    return f;
}

}  // namespace

// Kind 1 carries the product in its own row. Kinds 4, 6, 7 and 8 read a priceId from their row and
// go on to OrderSD, while 2, 3, 5 and 13 use a fixed OrderSD row and ignore itemSid.
PayMgr::Found PayMgr::FindProduct(int32_t itemType, int32_t itemSid) {
    switch (itemType) {
        case 1: {
            const ShopDiamondSD::Record* r = ShopDiamondSD::inst ? ShopDiamondSD::inst->find(itemSid) : nullptr;
            if (!r) return missing("no ShopDiamondSD row " + std::to_string(itemSid));
            return {Lookup::found, {r->pid, r->name, r->desc, r->rmb}, {}};
        }
        case 2: return from_order_row(kMonthCardRow, "");
        case 3: return from_order_row(kVipRow, "");
        case 4: {
            const ShopRestrictSD::Record* r = ShopRestrictSD::inst ? ShopRestrictSD::inst->find(itemSid) : nullptr;
            if (!r) return missing("sd==null");
            return from_order_row(r->priceId, "ShopRestrictSD " + std::to_string(itemSid) + ": ");
        }
        case 5: return from_order_row(kFirstPackRow, "");
        case 6: {
            // A negative row names no chest (and would turn into a large unsigned one).
            const auto rows = tbox_h::inst && itemSid >= 0 ? tbox_h::inst->findByBoxId(uint32_t(itemSid))
                                                           : std::vector<const tbox_h::Record*>{};
            if (rows.empty()) return missing("box_sd.Count==0");
            // The first row found for the box supplies the price row for the whole box.
            return from_order_row(rows.front()->priceId, "tbox_h " + std::to_string(itemSid) + ": ");
        }
        case 7:
        case 8: {
            Log::info(itemSid, "res.itemSid");
            const PayactiveSD::Record* r = PayactiveSD::inst ? PayactiveSD::inst->find(itemSid) : nullptr;
            if (!r) return missing("no PayactiveSD row " + std::to_string(itemSid));
            return from_order_row(r->priceId, "PayactiveSD " + std::to_string(itemSid) + ": ");
        }
        case 13: return from_order_row(kMasterVipRow, "");
        // A default Found already says unknown_kind.
        default: return {};
    }
}

void PayMgr::awake() {
    SingleInstance<PayMgr>::awake();
    NetSession::On<payment>([](NetSession* ns, const payment& order) {
        if (PayMgr::inst) PayMgr::inst->OnPayOrder(ns, order);
        else Log::error("PayMgr: pay order ", order.orderId, " without the purchase flow");
    });
}

void PayMgr::on_destroy() {
    // Only the current instance removes the handler, so an older one going away leaves the
    // registration of its successor in place.
    if (inst == this) NetSession::Off<payment>();
}

bool PayMgr::Begin() {
    if (!inst) {
        Log::error("PayMgr: a purchase without the purchase flow");
        return false;
    }
    if (inst->busy_) {
        Log::info("PayMgr: a purchase is in progress; the new one waits");
        return false;
    }
    inst->close_gate();
    return true;
}

void PayMgr::Done() {
    if (inst) inst->open_gate("the goods came");
}

bool PayMgr::Busy() { return inst && inst->busy_; }

void PayMgr::payright() { TipsAlert::Close(); }

void PayMgr::close_gate() {
    busy_ = true;
    busy_for_ = 0;
}

void PayMgr::open_gate(const char* why) {
    // A second opening does nothing, which lets Done() and the platform's callback both arrive in
    // either order.
    if (!busy_) return;
    busy_ = false;
    Log::info("PayMgr: purchase over (", why, ")");
}

void PayMgr::update() {
    if (!busy_) return;
    // Unscaled time keeps the timeout running while the game is paused or slowed.
    busy_for_ += world().clock().unscaled_delta_time();
    if (busy_for_ >= kGateSeconds) open_gate("no answer in time");
}

void PayMgr::OnPayOrder(NetSession* ns, const payment& order) {
    if (!ns) {
        Log::error("PayMgr: a pay order from a replay is not paid");
        return;
    }
    Log::info("PayMgr: pay order ", order.orderId);
    if (order.itemType == 1) Log::info("PayMgr: a diamond pack");
    else Log::info("PayMgr: item type ", order.itemType);
    // Restarts the timer even if Begin() had closed the gate, so the 30 seconds count from the
    // order's arrival.
    close_gate();
    const Found found = FindProduct(order.itemType, order.itemSid);
    if (found.lookup == Lookup::unknown_kind) {
        MessageAlert::Show(kUnknownKind + std::to_string(order.itemType));
        open_gate("unknown kind");
        return;
    }
    // Taken before the failure exits, because paid acts only on the serial equal to order_. With
    // orders 4 and 5 both sent, the callback of 4 is dropped and that of 5 counts.
    const uint64_t serial = ++order_;
    if (found.lookup == Lookup::missing_row) {
        Log::error("PayMgr: ", found.why);
        paid(serial, false);
        return;
    }
    if (!channel::inst) {
        Log::error("PayMgr: no platform bridge for order ", order.orderId);
        paid(serial, false);
        return;
    }
    // First the box: a bridge that answers inside the call hides it again.
    TipsAlert::LGTipsText(kLoadingText);
    const Product& p = found.product;
    // The callbacks hold the serial and look inst up again, so a late one does not touch a
    // destroyed object.
    channel::inst->pay(channel::inst->getinfo(), p.pid, p.name, p.desc, p.rmb, order.rate, order.orderId, order.site,
                       order.cpsign, order.zonename, order.notifyurl, order.pname,
                       [serial] { if (PayMgr::inst) PayMgr::inst->paid(serial, true); },
                       [serial] { if (PayMgr::inst) PayMgr::inst->paid(serial, false); });
}

void PayMgr::paid(uint64_t serial, bool ok) {
    if (serial != order_) {
        Log::info("PayMgr: the platform answered an older order; ignored");
        return;
    }
    Log::info("PayMgr: payment ", ok ? "done" : "failed");
    TipsAlert::Close();
    if (!ok) MessageAlert::Show(kBuyError);
    open_gate(ok ? "paid" : "payment failed");
}
