// The purchase flow: every real-money purchase ends in one platform payment. A selling page only sends its
// purchase request; the server answers with a pay order (106), which PayMgr maps to its product row and
// hands to the bridge's pay call behind the loading box; the goods come in the selling page's own answer.
//
// One purchase at a time. A selling page asks Begin() before it sends its request and does nothing when
// it is refused (a purchase is in progress: repeat taps send no second order); its answer's handler calls
// Done(). The gate opens again on the platform's callback (success or failure), on Done(), or kGateSeconds
// of unscaled frame time after it closed. A pay order that came without Begin() closes it as well.
//
// The loading box is shown before the pay call, so that a bridge that calls back inside the call leaves it
// hidden. An order whose kind is unknown shows "not find rewardsId:" and the kind, and pays nothing; an
// order whose product row is missing ends as a failed payment ("buy error"). A pay order from a replay is
// never played (the recorder skips it) and, should one reach the handler without a session, it is ignored.
// Everything runs on the main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/protocol/ShopMsg.h"
#include "engine/single_instance.h"

class NetSession;

class PayMgr : public engine::SingleInstance<PayMgr> {
public:
    static constexpr double kGateSeconds = 30;
    static constexpr const char* kLoadingText = "Loading...";
    static constexpr const char* kUnknownKind = "not find rewardsId:";
    static constexpr const char* kBuyError = "buy error";

    // What the platform payment needs of a product row.
    struct Product {
        std::string pid;
        std::string name;
        std::string desc;
        int rmb = 0;  // hundredths of the currency unit
        friend bool operator==(const Product&, const Product&) = default;
    };
    // How an order's product was looked up.
    enum class Lookup { found, unknown_kind, missing_row };
    struct Found {
        Lookup lookup = Lookup::unknown_kind;
        Product product;
        std::string why;  // the log line of a missing row
    };
    // The product of a pay order's kind and row, from the live tables.
    static Found FindProduct(int32_t itemType, int32_t itemSid);

    // The gate of the selling pages: false (nothing to do) while a purchase is in progress, else closes it.
    [[nodiscard]] static bool Begin();
    // The selling page's answer came: the purchase is over.
    static void Done();
    // A purchase is in progress.
    [[nodiscard]] static bool Busy();

    // The handler of 106.
    void OnPayOrder(NetSession* ns, const payment& order);

    // Hides the tips box; nothing in the game calls it.
    static void payright();

protected:
    // Registers the handler of 106, replacing any earlier one.
    void awake() override;
    // The gate's timer.
    void update() override;
    void on_destroy() override;

private:
    void close_gate();
    void open_gate(const char* why);
    void paid(uint64_t order, bool ok);

    bool busy_ = false;
    double busy_for_ = 0;
    // The latest order handed to the platform; a callback of an older one changes nothing.
    uint64_t order_ = 0;
};
