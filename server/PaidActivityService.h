// The stand-in logic server's paid activities, all kept in the account's PaidState (so a relogin shows
// what was done):
//   first purchase  254 -> 255; 252 -> 253 claims gift 1-6 (tier 1 opens at the first paid order, tier 2
//                   once kTier2Total was paid; gift i of a tier from the tier's UTC day i on); 251 after
//                   every paid order (flag 1 for the account's first).
//   purchase pages  230 -> 231 (the standing page's window); 226 or 320 buy a cell: a pay order (106, kind
//                   7 or 8 naming the PayactiveSD row of the cell's row), then 227 or 321 with the cell's two
//                   rewards (a chest reward comes as a 127 the lobby reveals); one cell a UTC day in each
//                   row, in order. 228/322 claim a row's top chest once a cell of it was bought, 334/332 the
//                   self-select box a once 2a + 1 cells were bought; 337/336 count the cells left.
//   cumulative      272 -> 273 (the old page's window); 256/326 -> 257/327; 258/328 claim a row reached by
//                   the total; 324/330 claim a box reached by it (answered on 325/331).
// paid() takes the paid orders of the shop too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/data/EconomyTables.h"
#include "core/data/HeroSD.h"
#include "core/protocol/HeroMsg.h"
#include "core/protocol/ProgressionMsg.h"
#include "core/protocol/RewardShopMsg.h"
#include "core/protocol/ShopMsg.h"
#include "server/Accounts.h"
#include "server/Server.h"
#include "server/ServiceTables.h"

namespace server {

class PaidActivityService {
public:
    static constexpr uint64_t kTier2Total = 3000;  // hundredths paid that open the first purchase's tier 2
    static constexpr uint64_t kNewPlayerWindow = 604800;
    static constexpr uint64_t kWindowDays = 7;  // the standing windows run this many days from today
    static constexpr int32_t kStandingKind = 7, kNewPlayerKind = 8;
    static constexpr uint32_t kChestCoins = 300, kChestCards = 5;
    // A cell's chest comes as an opened chest of kind kChestKind that the lobby reveals at once and returns
    // from to the lobby, where the purchase page waits (127 from 4). From 3, a shop chest, the reveal would
    // end on the shop page; from 5, the wheel's prize, it would wait for a spin that is not there.
    static constexpr uint32_t kChestFrom = 4, kChestKind = 3;

    // A cell's two rewards: 1 coins, 2 hero cards, 3 a chest.
    struct CellRewards {
        uint32_t rt1, rc1, rt2, rc2;
    };
    static CellRewards RewardsOf(uint32_t type, uint32_t row);

    // utc_now: UTC seconds (the system clock when empty).
    PaidActivityService(Accounts& accounts, const std::filesystem::path& data_dir, std::function<uint64_t()> utc_now = {});

    void install(Server& logic);

    // A paid order of the player went through: counts the amount and tells the client (251).
    void paid(Connection& conn, uint64_t pid, const payment& order);
    // The price of an order, hundredths (0 for an unknown kind or row).
    uint32_t price_of(const payment& order) const;

    FPget_data_list first_pay_state(uint64_t pid) const;
    get_FPrewards::res claim_gift(uint64_t pid, uint32_t index);
    get_activity_time window() const;
    // activity 0 the standing page, 1 the new-player page.
    struct Sale {
        std::optional<payment> order;
        pay_active_rewards_req::res answer;
        std::optional<Protocal::tbox_open_new_req::res> chest;
    };
    Sale buy_cell(uint64_t pid, int activity, const pay_active_rewards_req& req);
    get_top_rewards::res claim_top(uint64_t pid, int activity, const get_top_rewards& req);
    get_zx_rewards::res claim_box(uint64_t pid, int activity, const get_zx_rewards& req);
    pay_active_box_counts counts(uint64_t pid, int activity) const;
    // page 0 the old cumulative page, 1 the new one.
    get_list totals(uint64_t pid, int page) const;
    get_rewards::res claim_row(uint64_t pid, int page, uint32_t index);
    get_top_rewards2::res claim_cumulative_box(uint64_t pid, int page, const get_top_rewards2& req);

private:
    uint64_t now() const;
    uint64_t today() const { return now() / 86400; }
    bool may_select(uint32_t sid, int type) const;
    uint32_t hero_for(const Account& a) const;
    template <typename Answer>
    void reply(Connection& conn, uint32_t id, const Answer& answer);

    Accounts& accounts_;
    std::function<uint64_t()> utc_now_;
    Server* logic_ = nullptr;
    uint32_t orders_ = 0;
    std::vector<OrderSD_Record> prices_;
    std::vector<PayactiveSD_Record> cells_;
    std::vector<CumulativePaySD_Record> rows_;
    tables::Products products_;
};

}  // namespace server
