// The stand-in logic server's progress: trophy-road claims (130/131, the login's bit arrays), the day's
// tasks with their versioned list (148/149), replacement after an ad (150/151), claims (152/153), the three
// daily gifts plain or doubled (154/155), the task red point after a battle (160), and the ad tasks with
// their counters and star milestones (268/269, 270/271). Everything lives in the account's state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/data/Ctt.h"
#include "core/data/EconomyTables.h"
#include "core/protocol/ProgressionMsg.h"
#include "core/protocol/ShopMsg.h"
#include "server/Accounts.h"
#include "server/Server.h"

namespace server {

class RoadTaskService {
public:
    static constexpr size_t kDailyTasks = 4;
    // The first task of every day: a versus win.
    static constexpr uint32_t kFirstTask = 1;
    // Task kinds the battles advance.
    static constexpr int32_t kVersusWins = 1, kCoopBattles = 2, kAdsWatched = 7, kArenaBattles = 8;
    // Gift amounts when the constants table is missing: coins, keys, cards.
    static constexpr uint32_t kGiftFallback[3] = {500, 10, 20};
    // The ad counters in the order of the counters answer.
    enum Counter : size_t { re_task, re_shop, pvp_exp_add, pvp_exp_notlose, double_rewards, tbox_jumptime,
                            pve_moretimes, free_tbox, rapvp_re_hero, look_ad };

    // utc_now: UTC seconds (the system clock when empty).
    RoadTaskService(Accounts& accounts, const std::filesystem::path& data_dir, std::function<uint64_t()> utc_now = {});

    void install(Server& logic);
    // A battle of the player ended (mode: 0 versus, 1 co-op, 2 random arena, 3 master): its tasks advance
    // and the task red point goes to the player's logic connection.
    void after_battle(uint64_t pid, uint32_t mode);

    // The answers for the player pid (0: not logged in).
    pvp_lvl_reward_req::res claim_road(uint64_t pid, uint32_t row, uint32_t slot);
    tasklist_req::res task_list(uint64_t pid, uint32_t version);
    refresh_task_req::res replace_task(uint64_t pid, uint32_t sid);
    recv_task_reward_req::res claim_task(uint64_t pid, uint32_t sid);
    recv_daily_reward_req::res take_gift(uint64_t pid, uint32_t idx, bool after_ad);
    ad_task_datalist ad_tasks(uint64_t pid);
    ad_task_rec::res claim_ad_task(uint64_t pid, uint32_t id);
    // Tasks done and not yet claimed.
    task_readpoints_nt red_point(uint64_t pid);

private:
    uint64_t now() const;
    // The day's tasks (a new list, version and gifts on another day).
    void freshen(Account& a) const;
    uint32_t pick_task(const Account& a, uint64_t salt) const;
    const TaskSD_Record* task_row(uint32_t sid) const;
    using TaskAt = std::vector<RoadTaskState::Task>::iterator;
    // Runs change(account, its day's tasks, the listed task sid or their end, answer) on the player's
    // freshened day and saves; error 1 without the player.
    template <typename Answer, typename Change>
    Answer on_task(uint64_t pid, uint32_t sid, Change change);
    uint32_t some_hero(const Account& a, uint64_t salt) const;
    // The constants table's value of id (data_version is 20), fallback without it.
    static constexpr int kDataVersion = 20;
    float constant(int id, float fallback) const;
    uint32_t gift_amount(uint32_t idx) const;
    void send_red_point(uint64_t pid);

    Accounts& accounts_;
    std::function<uint64_t()> utc_now_;
    Server* logic_ = nullptr;
    std::vector<PvplvlRewardsSD_Record> road_;
    std::vector<TaskSD_Record> tasks_;
    std::vector<AdtaskSD_Record> ad_rows_;
    std::vector<Ctt_Record> constants_;
};

}  // namespace server
