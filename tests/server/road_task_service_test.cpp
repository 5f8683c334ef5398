// The stand-in's progress: every answer code of the trophy road, the tasks, the gifts and the ad tasks;
// the task list's versions by day; what a battle advances; the login's bit arrays; what a relogin brings.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/data/dbconfig.h"
#include "engine/log.h"
#include "server/RoadTaskService.h"
#include "tests/engine/temp_dir.h"

namespace {

using server::Account;
using server::RoadTaskService;

class RoadTaskServiceTest : public testing::Test {
public:
    // Accounts and the service read the same clock member through their callbacks, so assigning
    // clock moves the day for both. accounts must stay declared before progress, which works on
    // it.
    RoadTaskServiceTest()
        : accounts({state_file(), dbconfig::DefaultDir(), std::nullopt, [this] { return clock; }}),
          progress(accounts, dbconfig::DefaultDir(), [this] { return clock; }) {
        accounts.load();
        accounts.create("u1", "园丁");
        pid = accounts.find("u1")->pid;
    }
    // Used again by the restart test, which opens a second Accounts on the same file.
    std::filesystem::path state_file() const { return dir.path() / "state.json"; }
    const Account& account() { return *accounts.find(pid); }
    void edit(const std::function<void(Account&)>& change) { accounts.update(pid, change); }
    // Wins a versus battle: the record the battle service keeps, then the progress service's turn.
    void win() {
        // The record has to be raised before after_battle(), which finds new wins by comparing the
        // account's win count with the wins it has already seen.
        edit([](Account& a) {
            ++a.fight_times;
            ++a.fight_win_times;
        });
        progress.after_battle(pid, 0);
    }

    engine::LogCapture log;
    engine_test::TempDir dir;
    uint64_t clock = 1'700'000'000;
    server::Accounts accounts;
    RoadTaskService progress;
    uint64_t pid = 0;
};

// The cases share one account and run in order: the free reward must be granted before its second
// claim can answer 2, and the VIP claim after it shows that the two slots are marked apart.
TEST_F(RoadTaskServiceTest, TrophyRoadCodes) {
    // Row 3 needs 46 trophies (coins, then keys); row 1 is an arena row, row 2 a hero unlock.
    struct Case {
        const char* what;
        uint32_t exp, is_vip, row, slot, error;
    } cases[] = {
        {"an arena row holds no reward", 100, 0, 1, 0, 3},
        {"a hero-unlock row holds no reward", 100, 0, 2, 0, 3},
        {"a row past the road", 100, 0, 999, 0, 3},
        {"a slot past the two", 100, 0, 3, 2, 3},
        {"too few trophies", 45, 0, 3, 0, 4},
        {"the second reward without VIP (diamond economy)", 100, 0, 3, 1, 7},
        {"the free reward", 100, 0, 3, 0, 0},
        {"the free reward again", 100, 0, 3, 0, 2},
        {"the second reward with VIP", 100, 1, 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Trophies and VIP are set anew for each case, while the claimed marks stay.
        edit([&c](Account& a) {
            a.exp = c.exp;
            a.is_vip = c.is_vip;
        });
        const uint32_t coins = account().coin;
        const auto res = progress.claim_road(pid, c.row, c.slot);
        EXPECT_EQ(res.error, c.error);
        if (c.error == 0) {
            EXPECT_EQ(res.row, c.row);
            EXPECT_EQ(res.is_ad, c.slot);
            // Row 3's second reward is keys, so the coin balance is checked for the first slot
            // only.
            if (c.slot == 0) {
                EXPECT_EQ(account().coin, coins + res.rc);
            }
        }
    }
    // The login carries both marks of row 3 as bit 2.
    const auto login = accounts.login("u1");
    // The first set of marks belongs to slot 0 and the second to slot 1.
    EXPECT_TRUE(login.recv_records.test(2));
    EXPECT_TRUE(login.recv_records2.test(2));
    // Bit 3 would be row 4; it catches marks stored one place too far.
    EXPECT_FALSE(login.recv_records.test(3));
}

TEST_F(RoadTaskServiceTest, TaskListVersionsAndTheDay) {
    // Version 0 is what a client without a list sends, and it gets the full list.
    const auto first = progress.task_list(pid, 0);
    ASSERT_EQ(first.error, 0u);
    ASSERT_EQ(first.tasks.size(), RoadTaskService::kDailyTasks);
    EXPECT_EQ(first.tasks[0].sid, RoadTaskService::kFirstTask);
    // One bit for each open gift: 7 is 0b111, all three.
    EXPECT_EQ(first.daily_reward_stat, 7u);
    // The same version: unchanged, the gifts still told.
    const auto same = progress.task_list(pid, first.version);
    // Code 2 means that the caller's version is current.
    EXPECT_EQ(same.error, 2u);
    EXPECT_EQ(same.daily_reward_stat, 7u);
    EXPECT_EQ(progress.task_list(0, 0).error, 1u);
    // Another day: a new list and version, the gifts open again.
    EXPECT_EQ(progress.take_gift(pid, 1, false).error, 0u);
    // Taking gift 1 clears bit 1: 7 - 2 = 5.
    EXPECT_EQ(progress.task_list(pid, first.version).daily_reward_stat, 5u);
    clock += 86400;
    // Yesterday's version is sent on purpose; it must not be taken for the new day's.
    const auto next_day = progress.task_list(pid, first.version);
    EXPECT_EQ(next_day.error, 0u);
    EXPECT_NE(next_day.version, first.version);
    EXPECT_EQ(next_day.daily_reward_stat, 7u);
}

TEST_F(RoadTaskServiceTest, AWinBeforeTheFirstListCounts) {
    win();  // the day's list is made by the battle's end
    EXPECT_EQ(progress.task_list(pid, 0).tasks[0].stat, 1u);
    edit([](Account& a) { a.road_tasks.wins_seen = 0; });  // an older file: many wins, none seen
    // The total jumps to 50 without any battle having been reported.
    edit([](Account& a) { a.fight_win_times = 50; });
    clock += 86400;
    // Only the battle just ended may count, so the new day's first task must stand at 1 and the
    // old wins must not flow into it.
    progress.after_battle(pid, 0);
    EXPECT_EQ(progress.task_list(pid, 0).tasks[0].progress, 1u);
}

TEST_F(RoadTaskServiceTest, AWinDoesTheVersusTaskWhichIsClaimedOnce) {
    const auto list = progress.task_list(pid, 0);
    EXPECT_EQ(progress.claim_task(pid, RoadTaskService::kFirstTask).error, 3u);  // not done yet
    // The red point counts tasks that are done but not claimed: 0 here, 1 after the win and 0
    // again after the claim.
    EXPECT_EQ(progress.red_point(pid).points, 0u);
    win();
    EXPECT_EQ(progress.red_point(pid).points, 1u);
    EXPECT_EQ(progress.replace_task(pid, RoadTaskService::kFirstTask).error, 3u);  // done: not replaced
    // Read after the win and just before the claim, so the difference is the task's reward alone.
    const uint32_t coins = account().coin;
    const auto claim = progress.claim_task(pid, RoadTaskService::kFirstTask);
    ASSERT_EQ(claim.error, 0u);
    ASSERT_EQ(claim.rewards.size(), 1u);
    EXPECT_EQ(claim.rewards[0].rt, 1u);
    EXPECT_EQ(account().coin, coins + claim.rewards[0].rc);
    // A claimed task answers 3, like one not yet done; 4 is kept for a sid that is not in the
    // list.
    EXPECT_EQ(progress.claim_task(pid, RoadTaskService::kFirstTask).error, 3u);
    EXPECT_EQ(progress.claim_task(pid, 999).error, 4u);
    EXPECT_EQ(progress.red_point(pid).points, 0u);
    // The version from before the win is out of date, so the answer may not be "unchanged".
    EXPECT_NE(progress.task_list(pid, list.version).error, 2u);  // the list changed
}

TEST_F(RoadTaskServiceTest, AReplacementCountsAsAnAdAndMakesTheAdTaskClaimable) {
    const auto list = progress.task_list(pid, 0);
    // The second task, because the first is the versus task that the other tests use.
    const uint32_t sid = list.tasks[1].sid;
    EXPECT_EQ(progress.replace_task(pid, 999).error, 2u);
    // Refused with 1 before the replacement and granted after it, which ties ad task 5 to the
    // replacement counter.
    EXPECT_EQ(progress.claim_ad_task(pid, 5).error, 1u);  // its counter is 0
    const auto res = progress.replace_task(pid, sid);
    ASSERT_EQ(res.error, 0u);
    EXPECT_EQ(res.pre_sid, sid);
    EXPECT_NE(res.new_sid, sid);
    EXPECT_GT(res.count, 0u);
    EXPECT_EQ(progress.ad_tasks(pid).re_task, 1u);
    const uint32_t coins = account().coin;
    const auto claim = progress.claim_ad_task(pid, 5);
    ASSERT_EQ(claim.error, 0u);
    ASSERT_EQ(claim.rt.size(), 2u);  // the stars first, then the coins
    EXPECT_EQ(claim.rt[0], 9u);
    // rc runs parallel to rt, so the coins are at index 1; index 0 holds the stars.
    EXPECT_EQ(claim.cur_coin, coins + claim.rc[1]);
    // The account had no stars before, so the total equals this one reward.
    EXPECT_EQ(progress.ad_tasks(pid).ad_starts, claim.rc[0]);
    // The mark is the bit of the task id: 1 << 5 = 32.
    EXPECT_EQ(progress.ad_tasks(pid).rewards_index, 1u << 5);
    EXPECT_EQ(progress.claim_ad_task(pid, 5).error, 2u);
}

TEST_F(RoadTaskServiceTest, AdTaskCodes) {
    // Row 1 is tried with 29 stars before 30. The order matters, as the cases share one account
    // and a granted row would answer 2 from then on.
    struct Case {
        const char* what;
        uint32_t stars, id, error;
    } cases[] = {
        {"no row 0", 100, 0, 3},
        {"a milestone short of stars", 29, 1, 1},
        {"a milestone", 30, 1, 0},
        {"a row past the table", 100, 11, 3},
        {"a row id the claimed marks cannot hold", 100, 32, 3},
        {"far past", 100, 4000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stars are set before each case, so an earlier claim cannot change what the next one
        // starts from.
        edit([&c](Account& a) { a.road_tasks.ad_stars = c.stars; });
        EXPECT_EQ(progress.claim_ad_task(pid, c.id).error, c.error);
    }
}

TEST_F(RoadTaskServiceTest, GiftsPlainDoubledAndOnce) {
    const uint32_t coins = account().coin;
    const auto plain = progress.take_gift(pid, 0, false);
    ASSERT_EQ(plain.error, 0u);
    EXPECT_EQ(account().coin, coins + plain.rc);
    // Asking for the double does not reopen a gift already taken.
    EXPECT_EQ(progress.take_gift(pid, 0, true).error, 1u);
    const auto doubled = progress.take_gift(pid, 1, true);
    ASSERT_EQ(doubled.error, 0u);
    EXPECT_EQ(doubled.rc, 2 * RoadTaskService::kGiftFallback[1]);  // the constants give 10 keys
    const auto cards = progress.take_gift(pid, 2, false);
    ASSERT_EQ(cards.error, 0u);
    // Gift 2 is hero cards, so the answer has to name the hero they belong to.
    EXPECT_NE(cards.rsid, 0u);
    // Gifts are numbered 0-2; 3 is the first index outside.
    EXPECT_EQ(progress.take_gift(pid, 3, false).error, 2u);
    // Gift 1 alone counts: the doubled request for gift 0 was refused, and gift 2 was taken plain.
    EXPECT_EQ(progress.ad_tasks(pid).double_rewards, 1u);
}

TEST_F(RoadTaskServiceTest, ARestartedServerKnowsWhatWasDone) {
    // 100 trophies are well past the 46 that row 3 needs.
    edit([](Account& a) { a.exp = 100; });
    ASSERT_EQ(progress.claim_road(pid, 3, 0).error, 0u);
    const auto list = progress.task_list(pid, 0);
    win();
    ASSERT_EQ(progress.take_gift(pid, 0, true).error, 0u);

    // Nothing calls save() first, so this also shows that each change reaches the file by itself.
    server::Accounts again({state_file(), dbconfig::DefaultDir(), std::nullopt, [this] { return clock; }});
    ASSERT_TRUE(again.load());
    // The new service must stand on the reloaded accounts; on the old ones the test would prove
    // nothing about the file.
    RoadTaskService restarted(again, dbconfig::DefaultDir(), [this] { return clock; });
    EXPECT_EQ(restarted.claim_road(pid, 3, 0).error, 2u);
    const auto kept = restarted.task_list(pid, 0);
    // Taking the gift does not raise the version, or it would be two ahead.
    EXPECT_EQ(kept.version, list.version + 1);  // the win changed it once
    EXPECT_EQ(kept.tasks[0].stat, 1u);
    // Gift 0 is taken, which clears bit 0: 7 - 1 = 6.
    EXPECT_EQ(kept.daily_reward_stat, 6u);
    EXPECT_EQ(restarted.ad_tasks(pid).double_rewards, 1u);
}

}  // namespace
