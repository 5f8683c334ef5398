// The stand-in logic server's shop: a daily list per account and UTC day (134/135, bought with 136/137,
// replaced after an ad with 140/141 at most once per cooldown), free diamonds after ads counted per day
// (194/195, 192/193), emotes (138 or 198, answered on 139), coin packs for diamonds (207/208), the limited
// offer's refresh (277/278) and the month card's daily claim (213/214).
//
// Real money (222, 201, 203, 211, 209, 205): the stand-in has no payment provider. A request that can be
// sold is answered with a pay order (106) naming the kind and the product row, and right after it with the
// selling page's own answer that brings the goods (221, 202, 204, 212, 210, 206). The fault "goods:drop"
// withholds the goods of the next sale: the order goes out, nothing is granted and no answer follows.
// Everything lives in the account's state, so a relogin shows it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/data/EconomyTables.h"
#include "core/data/HeroSD.h"
#include "core/data/SmallTables.h"
#include "core/protocol/HeroMsg.h"
#include "core/protocol/RewardShopMsg.h"
#include "core/protocol/ShopMsg.h"
#include "server/Accounts.h"
#include "server/Faults.h"
#include "server/Server.h"
#include "server/ServiceTables.h"

namespace server {

class ShopService {
public:
    static constexpr size_t kSlots = 6;
    static constexpr uint32_t kFreeCoins = 100;         // slot 0: coins for nothing
    static constexpr uint32_t kSlotDiamonds = 10;       // slot 1: diamonds ...
    static constexpr uint32_t kDiamondPrice = 50;       // ... at this many coins each
    static constexpr uint32_t kCardPrice = 20;          // coins a hero card of the list costs
    static constexpr uint32_t kRefreshCooldown = 1800;  // seconds between two ad refreshes of the list
    static constexpr uint32_t kKeyTriesPerDay = 5;
    static constexpr uint32_t kKeyDiamonds = 10;         // diamonds a free-diamond ad gives
    static constexpr uint32_t kOfferRefreshesPerDay = 10;
    static constexpr uint32_t kMonthCardDiamonds = 100;  // a day's claim
    static constexpr uint32_t kFirstPayDiamonds = 300;
    static constexpr uint32_t kFirstPayHero = 39;
    static constexpr uint32_t kFirstPayCards = 10;

    // The kinds of product a pay order names.
    enum Kind : int32_t { diamond_pack = 1, month_card = 2, vip = 3, limited_offer = 4, first_pack = 5, card_pool = 6 };

    // A real-money request: the pay order when the goods are sold (none when refused, and the answer says
    // why), the answer, and what the goods change in the account (applied once the order has gone out).
    template <typename Answer>
    struct Sale {
        std::optional<payment> order;
        Answer answer{};
        std::function<void(Account&)> grant;
    };

    // utc_now: UTC seconds (the system clock when empty). faults: not owned, may be null.
    ShopService(Accounts& accounts, const std::filesystem::path& data_dir, std::function<uint64_t()> utc_now = {},
                FaultPlan* faults = nullptr);

    void install(Server& logic);
    // Runs after each sale whose goods went out (the paid activities count the order).
    std::function<void(Connection&, uint64_t pid, const payment&)> on_paid;

    // The answers for the player pid (0: not logged in).
    shoplist_req::res list(uint64_t pid);
    shop_buy_item::res buy_slot(uint64_t pid, uint32_t version, uint32_t slot);
    shop_ad_refresh::res refresh(uint64_t pid, std::string_view hash);
    shop_getkey_counts::res key_counts(uint64_t pid);
    shop_lg_getkey::res take_keys(uint64_t pid);
    // in_diamonds: asked as 198 (the diamond-priced economy), paid with diamonds; else with coins.
    shop_buy_emojis_req::res buy_emoji(uint64_t pid, uint32_t sid, bool in_diamonds);
    on_shop_coin::res buy_coins(uint64_t pid, uint32_t sid);
    restricted_refresh_res refresh_offer(uint64_t pid);
    rec_mc::res claim_month_card(uint64_t pid);

    Sale<tbox_h_result> open_card_pool(uint64_t pid, uint32_t boxid);
    Sale<restricted_shops_buy::res> buy_offer(uint64_t pid);
    Sale<vip_buy::res> buy_vip(uint64_t pid);
    Sale<buy_mc::res> buy_month_card(uint64_t pid);
    Sale<on_first_pay::res> buy_first_pack(uint64_t pid);
    Sale<on_shop_diamond::res> buy_diamonds(uint64_t pid, uint32_t sid);

    // A pay order of the stand-in: its id, the kind and the product row, and the fixed platform fields.
    static payment make_order(std::string orderId, int32_t kind, int32_t sid);

    // Applies a sale's goods to the account (nothing for a refusal); returns its answer.
    template <typename Answer>
    const Answer& complete(uint64_t pid, const Sale<Answer>& sale) {
        if (sale.order && sale.grant) accounts_.update(pid, sale.grant);
        return sale.answer;
    }

private:
    uint64_t now() const;
    uint64_t today() const { return now() / 86400; }
    // The account with today's list and offer (made when the day has changed), or null.
    const Account* fresh(uint64_t pid);
    void make_list(Account& a, uint64_t day) const;
    uint32_t pick_offer(const Account& a, uint64_t day, uint32_t refreshes) const;
    payment order(uint64_t pid, int32_t kind, int32_t sid);
    const ShopRestrictSD_Record* offer_row(uint32_t id) const;
    // Sends a sale: its order, then (unless the goods are withheld) the goods and the answer.
    template <typename Answer>
    void sell(Connection& conn, uint64_t pid, const Sale<Answer>& sale);

    Accounts& accounts_;
    std::function<uint64_t()> utc_now_;
    FaultPlan* faults_;
    Server* logic_ = nullptr;
    std::vector<EmojiSD_Record> emojis_;
    std::vector<ShopCoinSD_Record> coin_packs_;
    tables::Products products_;
    uint32_t orders_ = 0;  // pay orders sent in this run, for their ids
};

}  // namespace server
