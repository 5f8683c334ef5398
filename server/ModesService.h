// The stand-in logic server's competitive modes, answered from each account's state:
//   rankings          128 -> 129 (versus, by trophies), 132 -> 133 (co-op pairs by their best battle); each
//                     list is versioned by its content, so an unchanged list is answered "unchanged"
//   master tournament 588 -> 588 + 589 (today's and the previous ranking, versioned the same way), 592 (the
//                     schedule: open all day, closing at UTC midnight), 593 (the player's record), 596 (the
//                     VIP card: a pay order of kind 13 for product row 12, then the answer), 595 without a
//                     body -> 93 (the master-coin balance), 595 {sid} -> 595 (a hero's cards for master coins)
//   random arena      177 -> 178, 179 -> 180, 181 -> 182, 183/199 -> 184, 185/200 -> 186
//   co-op daily page  262 -> 263, 163 -> 164, 264 -> 265, 266 -> 267
// A master battle adds its score and time to today's record and changes no trophies; an arena battle
// counts its win or sets the loss (Match.cpp calls the two settle functions).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "core/data/AccountLvl.h"
#include "core/data/Ctt.h"
#include "core/data/HeroSD.h"
#include "core/data/SmallTables.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/RankMsg.h"
#include "core/protocol/ReplaySocialMsg.h"
#include "core/protocol/ShopMsg.h"
#include "server/Accounts.h"
#include "server/Server.h"

namespace server {

class ModesService {
public:
    static constexpr size_t kRankRows = 50;
    static constexpr uint32_t kMasterEntries = 5;      // a day
    static constexpr uint32_t kVipEntries = 5;         // more a day with the VIP card
    static constexpr uint64_t kVipSeconds = 7 * 86400;
    static constexpr int32_t kVipKind = 13;
    static constexpr int32_t kVipProduct = 12;
    static constexpr uint32_t kHeroPrice = 500;       // master coins for a hero's cards (595)
    static constexpr uint32_t kHeroCards = 10;
    static constexpr uint32_t kArenaRewards = 9;
    static constexpr uint32_t kArenaRefreshes = 5;
    static constexpr uint64_t kArenaRunSeconds = 3 * 86400;
    static constexpr uint32_t kArenaHeroLevel = 7;
    static constexpr uint32_t kRetryDiamonds = 20;     // when the constants table has no entry 24
    static constexpr uint32_t kRefreshDiamonds = 10;   // ... or 25
    static constexpr uint32_t kFreeCoop = 3;           // co-op tries a day on the daily page
    static constexpr uint32_t kAdCoopTries = 2;
    static constexpr uint32_t kMcCoopTries = 1;
    static constexpr uint32_t kSweepRounds = 30;
    static constexpr uint32_t kBeansPerRound = 10;

    ModesService(Accounts& accounts, const std::filesystem::path& data_dir, std::function<uint64_t()> utc_now = {});

    void install(Server& logic);

    // The answers for the player pid (0: not logged in).
    pvp_rank_req::res versus_ranking(uint32_t version) const;
    pve_rank_req::res coop_ranking(uint32_t version) const;
    // Today's (588) or the previous (589) master ranking against the version held.
    template <uint32_t Id>
    Protocal::dashi_range::ranking<Id> master_ranking(uint32_t version, bool previous) const;
    Protocal::dashi_time::ret schedule() const;
    Protocal::records_req record(uint64_t pid);
    // 596: the order (none when refused) and the answer.
    std::pair<std::optional<payment>, Protocal::dashi_recharge> buy_vip(uint64_t pid);
    dashimyscore::res master_coins(uint64_t pid) const;
    dashigethero::res buy_hero(uint64_t pid, uint32_t sid);

    get_rand_arena_datas_req::res arena(uint64_t pid);
    rand_arena_select_hero_req::res pick(uint64_t pid, uint32_t idx);
    ra_recv_reward_req::res claim(uint64_t pid, uint32_t index);
    ad_re_fight_req::res retry(uint64_t pid, bool diamonds);
    ad_refresh_select_heros_req::res refresh(uint64_t pid, bool diamonds);

    ps_get_list coop_page(uint64_t pid);
    Protocal::ad_dec_pve_res coop_ad_try(uint64_t pid);
    pve_mc_try_res coop_mc_try(uint64_t pid);
    ps_get_rewards sweep(uint64_t pid);

    // The co-op page's count: battles today, less the extra tries taken (as Accounts counts them).
    static uint32_t coop_left(uint32_t pve_times) { return pve_times >= kFreeCoop ? 0 : kFreeCoop - pve_times; }

private:
    uint64_t now() const;
    uint64_t today() const { return now() / 86400; }
    void new_run(Account& a) const;
    void draw(Account& a) const;
    uint32_t price(int id, uint32_t fallback) const;
    // Runs edit(account, battles played today, today) on the account with its co-op day rolled to today.
    template <typename Edit>
    void coop_day(uint64_t pid, Edit edit);
    static void set_played(Account& a, uint32_t played, uint64_t day);
    // The account level of a trophy total.
    uint32_t level_of(uint32_t exp) const;

    Accounts& accounts_;
    std::function<uint64_t()> utc_now_;
    Server* logic_ = nullptr;
    std::vector<HeroSD_Record> heroes_;
    std::vector<RandomHeroSD_Record> rewards_;
    std::vector<Ctt_Record> constants_;
    std::vector<AccountLvl_Record> levels_;
    uint32_t orders_ = 0;
};

}  // namespace server
