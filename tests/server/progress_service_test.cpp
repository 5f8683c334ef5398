// The stand-in's progression answers, each from the account's own state: the sign-in by UTC day, the
// achievement words and claims, the mailbox, the code table, the wheel and the growth plan; and that a
// reload of the state file brings all of it back.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/data/dbconfig.h"
#include "engine/log.h"
#include "server/ChestService.h"
#include "server/ProgressService.h"
#include "tests/engine/temp_dir.h"

namespace {

using server::Account;
using server::ProgressService;

constexpr uint64_t kDay = 86400;

class ProgressServiceTest : public testing::Test {
public:
    // The services are built on one Accounts and one clock. The last callback lets the progress
    // service obtain a chest's prize from the chest service, so chests must be declared before
    // progress.
    ProgressServiceTest()
        : accounts({state_file(), dbconfig::DefaultDir(), std::nullopt, [this] { return clock; }}),
          chests(accounts, dbconfig::DefaultDir(), [this] { return clock; }),
          progress(accounts, dbconfig::DefaultDir(), [this] { return clock; },
                   [this](uint64_t p, uint32_t chest) { return chests.prize(p, chest); }) {
        accounts.load();
        accounts.create("u1", "园丁");
        pid = accounts.find("u1")->pid;
    }
    std::filesystem::path state_file() const { return dir.path() / "state.json"; }
    const Account& account() { return *accounts.find(pid); }
    void edit(const std::function<void(Account&)>& change) { accounts.update(pid, change); }
    // The day number as the sign-in word stores it, cut to 16 bits. For the starting clock it is
    // 20451, which the mask leaves unchanged.
    uint32_t today() const { return uint32_t(clock / kDay) & 0xFFFFu; }

    engine::LogCapture log;
    engine_test::TempDir dir;
    // This is 09:20 UTC. The codes test relies on it as well: PLANT2026 must still be valid at
    // this time and SPRING2025 expired.
    uint64_t clock = 1'767'000'000;  // December 2025
    server::Accounts accounts;
    server::ChestService chests;
    ProgressService progress;
    uint64_t pid = 0;
};

TEST_F(ProgressServiceTest, SignInOneDayAtATimeByUtcDay) {
    const uint32_t coins = account().coin;
    EXPECT_EQ(progress.sign(pid, 2).error, 1u) << "not the next day";
    const auto first = progress.sign(pid, 1);
    ASSERT_EQ(first.error, 0u);
    // The low byte counts the signed days and the day number sits above it: 1 + 20451 * 256 =
    // 5235457.
    EXPECT_EQ(first.daysign_datas, 1u | (today() << 8));
    EXPECT_EQ(accounts.login("u1").daysign_datas, first.daysign_datas);
    ASSERT_FALSE(first.rewards.empty());
    // This holds because day 1's first reward is coins.
    EXPECT_EQ(account().coin, coins + first.rewards[0].rc);
    // Day 2 is the right next day, so only the date stands in the way.
    EXPECT_EQ(progress.sign(pid, 2).error, 2u) << "signed today";
    clock += kDay;
    // A new UTC day does not reopen day 1, and the refusal does not use up the day, since day 2 is
    // granted next.
    EXPECT_EQ(progress.sign(pid, 1).error, 1u) << "day 1 again";
    EXPECT_EQ(progress.sign(pid, 2).error, 0u);
    // Sets 30 signed days with a last day of 0, so the refusal cannot come from having signed
    // today.
    edit([](Account& a) { a.progress.daysign_datas = 30; });
    EXPECT_EQ(progress.sign(pid, 31).error, 3u) << "every day claimed";
    EXPECT_EQ(progress.sign(0, 1).error, 1u) << "not logged in";
}

TEST_F(ProgressServiceTest, AchievementWordsAndClaimsFollowTheRecord) {
    // The wins are written straight into the account; achievements are worked out from that record
    // without any battle call.
    edit([](Account& a) { a.fight_win_times = 10; });
    auto words = progress.achievements(pid).rewards_datas;
    // One word for each kind, so the valid kinds are 0-9 and 40 below lies outside.
    ASSERT_EQ(words.size(), 10u);
    EXPECT_EQ(words[0], 10u);
    // Stages are counted from 0 in the call, and they must be claimed in order.
    EXPECT_EQ(progress.claim_achievement(pid, 0, 1).error, 1u) << "stage 2 before stage 1";
    const uint32_t coins = account().coin;
    const auto claimed = progress.claim_achievement(pid, 0, 0);
    ASSERT_EQ(claimed.error, 0u);
    EXPECT_EQ(claimed.rt, 1u);
    EXPECT_EQ(account().coin, coins + claimed.rc);
    // The number of claimed stages is kept from bit 29 up, above the count of wins: 10 + 536870912
    // = 536870922.
    EXPECT_EQ(progress.achievements(pid).rewards_datas[0], 10u | (1u << 29));
    EXPECT_EQ(progress.claim_achievement(pid, 0, 0).error, 1u) << "claimed";
    // Stage 2 is now next in turn, so this time the 10 wins are what falls short.
    EXPECT_EQ(progress.claim_achievement(pid, 0, 1).error, 1u) << "100 wins needed";
    EXPECT_EQ(progress.claim_achievement(pid, 7, 0).error, 1u) << "no rank yet";
    EXPECT_EQ(progress.claim_achievement(pid, 40, 0).error, 1u) << "no such kind";
}

TEST_F(ProgressServiceTest, TheWelcomeMailComesOnceAndItsItemsOnce) {
    EXPECT_TRUE(progress.deliver_welcome(pid));
    // Delivering again must add nothing; the list below still has two mails.
    EXPECT_FALSE(progress.deliver_welcome(pid));
    const auto list = progress.mails(pid).mails;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_LT(list[0].id, list[1].id);
    // Refers into the list fetched above, so it keeps the mail as it was then; later states need a
    // new mails() call.
    const pmail& gift = list[1];
    ASSERT_EQ(gift.items.size(), 3u);
    progress.read_mail(pid, gift.id);
    EXPECT_EQ(progress.mails(pid).mails[1].stat, 1u);
    const uint32_t coins = account().coin, diamonds = account().diamond;
    const uint32_t cards = account().heros.front().cards;
    const auto res = progress.claim_mail(pid, gift.id);
    ASSERT_EQ(res.error, 0u);
    EXPECT_EQ(res.get_items, gift.items);
    EXPECT_EQ(account().coin, coins + 500);
    EXPECT_EQ(account().diamond, diamonds + 20);
    // The gift's cards go to the account's first hero.
    EXPECT_EQ(account().heros.front().cards, cards + 5);
    // A claimed mail is still known and answers 2, while an unknown id answers 1.
    EXPECT_EQ(progress.claim_mail(pid, gift.id).error, 2u);
    EXPECT_EQ(progress.claim_mail(pid, 999).error, 1u);
    progress.clear_mails(pid);
    EXPECT_TRUE(progress.mails(pid).mails.empty());
}

TEST_F(ProgressServiceTest, CodesValidExpiredUsedUnknown) {
    const uint32_t coins = account().coin;
    const auto ok = progress.redeem(pid, "PLANT2026");
    ASSERT_EQ(ok.error, 0u);
    EXPECT_EQ(ok.rewards.size(), 3u);
    EXPECT_EQ(account().coin, coins + 1000);
    EXPECT_NE(ok.rewards[2].heroSid, 0u) << "the hero cards name their hero";
    // The same code gives 3 once this account has used it.
    EXPECT_EQ(progress.redeem(pid, "PLANT2026").error, 3u);
    EXPECT_EQ(progress.redeem(pid, "SPRING2025").error, 2u);
    EXPECT_EQ(progress.redeem(pid, "plant2026").error, 1u) << "as typed, no case folding";
    EXPECT_EQ(progress.redeem(pid, "").error, 1u);
}

TEST_F(ProgressServiceTest, TheWheelsFirstDrawIsItsChestAndDrawsCountByDay) {
    const auto [id, window] = progress.wheel_window();
    EXPECT_EQ(id, progress.wheel_kind() == 2 ? 283u : 282u);
    EXPECT_GT(window.end_time, clock);
    // Wheel kinds 1 and 2 are draw types 0 and 1, so 1 - type is always the wheel that is not
    // open.
    const uint32_t type = progress.wheel_kind() - 1;
    // draw() writes the chest through a reference, which needs an lvalue; the temporary lives
    // until the statement ends and its result is dropped.
    EXPECT_EQ(progress.draw(pid, 1 - type, *std::make_unique<std::optional<uint32_t>>()).error, 2u) << "the other wheel";
    // Enough diamonds for the draws after the first, which go on until one is refused.
    edit([](Account& a) { a.diamond = 10'000; });
    std::optional<uint32_t> chest;
    const auto first = progress.draw(pid, type, chest);
    ASSERT_EQ(first.error, 0u);
    EXPECT_EQ(first.item_type, 8u);
    ASSERT_TRUE(chest);
    EXPECT_EQ(*chest, first.value);
    EXPECT_EQ(first.dcount, 1u);
    EXPECT_EQ(chests.prize(pid, *chest).from, 5u);
    // Starts at 1 for the draw above. The refused draw that ends the loop is not counted, here or
    // by the service.
    uint32_t draws = 1;
    while (progress.draw(pid, type, chest).error == 0) ++draws;
    EXPECT_EQ(progress.wheel_counts(pid).draws_today, draws);
    clock += kDay;
    // The count must read 0 on a new day even before any draw is made.
    EXPECT_EQ(progress.wheel_counts(pid).draws_today, 0u);
}

TEST_F(ProgressServiceTest, GrowthPlanDaysOpenFromTheCreation) {
    const uint64_t created = account().created;
    accounts.login("u1");  // one login day
    // The clock still equals the creation time here, and the day opens only when it is greater.
    EXPECT_EQ(progress.claim_plan(pid, 6).error, 1u) << "day 1 opens once the creation's second has passed";
    clock += 1;
    // The ids used in this test give their day as id / 5: 6 is day 1, 11 is day 2, 15 is day 3.
    // Multiples of five are the day chests.
    EXPECT_EQ(progress.claim_plan(pid, 11).error, 1u) << "day 2 is not open";
    const auto claim = progress.claim_plan(pid, 6);
    ASSERT_EQ(claim.error, 0u);
    ASSERT_EQ(claim.rt.size(), 2u);
    EXPECT_EQ(claim.rt[0], 9u);
    // The first reward is the plan's own points, which add to its counter.
    EXPECT_EQ(progress.plan(pid).gp_jf_count, claim.rc[0]);
    // The claimed mark is the bit of the id itself: 1 << 6 = 64.
    EXPECT_EQ(progress.plan(pid).prosess, uint64_t{1} << 6);
    EXPECT_EQ(progress.claim_plan(pid, 6).error, 2u);
    EXPECT_EQ(progress.claim_plan(pid, 5).error, 1u) << "the day chest waits for the day's tasks";
    EXPECT_EQ(progress.claim_plan(pid, 99).error, 3u);
    EXPECT_EQ(progress.plan(pid).create_account_t, created);
    // Two full days and one second after the creation, the first second of day 3.
    clock = created + 2 * kDay + 1;
    EXPECT_EQ(progress.claim_plan(pid, 15).error, 1u) << "day 3 open, its chest not done";
    clock = created + 10 * kDay;
    EXPECT_EQ(progress.plan(pid).error, 0u) << "the ended plan still says when it began";
    EXPECT_EQ(progress.plan(pid).create_account_t, created);
}

TEST_F(ProgressServiceTest, AReloadKeepsWhatWasDone) {
    edit([](Account& a) { a.fight_win_times = 10; });
    progress.sign(pid, 1);
    progress.claim_achievement(pid, 0, 0);
    progress.deliver_welcome(pid);
    progress.redeem(pid, "PLANT2026");
    // A copy, taken after the last change, to compare the reloaded account with as a whole.
    const Account before = account();
    // No save() is called before this, so the changes must already be in the file.
    server::Accounts again({state_file(), dbconfig::DefaultDir(), std::nullopt, [this] { return clock; }});
    ASSERT_TRUE(again.load());
    EXPECT_EQ(*again.find(pid), before);
}

}  // namespace
