// The stand-in's competitive modes: the versioned rankings built from the stored accounts, the master
// record and VIP card, the arena's run, the co-op page's tries and sweep, and what a relogin finds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/data/dbconfig.h"
#include "engine/log.h"
#include "server/ModesService.h"
#include "tests/engine/temp_dir.h"

namespace {

using server::Account;
using server::ModesService;

// Both Accounts and ModesService read the fixture's clock, so a test moves time by changing one
// number and the two agree on what day it is. dir and clock must stay declared above accounts and
// modes, because members are built in declaration order and the constructor arguments use them.
class ModesServiceTest : public testing::Test {
protected:
    ModesServiceTest()
        : accounts({state_file(), dbconfig::DefaultDir(), std::nullopt, [this] { return clock; }}),
          modes(accounts, dbconfig::DefaultDir(), [this] { return clock; }) {
        // Loading comes before the accounts are created; u1 is the player most tests act for.
        accounts.load();
        for (const char* uid : {"u1", "u2", "u3"}) accounts.create(uid, std::string("玩家") + uid);
        pid = accounts.find("u1")->pid;
    }
    std::filesystem::path state_file() const { return dir.path() / "state.json"; }
    const Account& account() { return *accounts.find(pid); }
    // Passing 0 for who, the default, means u1.
    void edit(const std::function<void(Account&)>& change, uint64_t who = 0) { accounts.update(who ? who : pid, change); }

    engine::LogCapture log;
    engine_test::TempDir dir;
    // Late in the day: 19675 full days and 80000 seconds, so dividing by 86400 gives day 19675,
    // and the next day starts 6400 seconds on.
    uint64_t clock = 1'700'000'000;  // 22:13:20 UTC
    server::Accounts accounts;
    ModesService modes;
    uint64_t pid = 0;
};

TEST_F(ModesServiceTest, RankingsAreVersionedByWhatTheyList) {
    edit([](Account& a) { a.exp = 500; }, accounts.find("u2")->pid);
    const auto first = modes.versus_ranking(0);
    ASSERT_EQ(first.stat, 0u);
    // The versus ranking lists all three accounts, also those without a battle.
    ASSERT_EQ(first.pn, 3u);
    EXPECT_EQ(first.players[0].nick, "玩家u2") << "the most trophies first";
    // 0 is what a client with no list sends, so a real list must not have that version.
    EXPECT_NE(first.version, 0u);
    // Asked again with the version held: unchanged, and nothing follows.
    EXPECT_EQ(modes.versus_ranking(first.version).stat, pvp_rank_req::res::unchanged);
    // u1 passes u2 with 900 against 500, so the order changes and with it the version.
    edit([](Account& a) { a.exp = 900; });
    const auto moved = modes.versus_ranking(first.version);
    EXPECT_EQ(moved.stat, 0u);
    EXPECT_NE(moved.version, first.version);
    EXPECT_EQ(moved.players[0].nick, "玩家u1");

    // The co-op ranking lists players with a co-op battle, the best last (the client ranks from the end).
    EXPECT_TRUE(modes.coop_ranking(0).teams.empty());
    // Rounds decide the place; u2 has none yet and must be missing from the list, which leaves two
    // entries.
    edit([](Account& a) { a.modes.coop_rounds = 5, a.modes.coop_fight_times = 3, a.modes.coop_partner_nick = "机器人"; });
    edit([](Account& a) { a.modes.coop_rounds = 9, a.modes.coop_fight_times = 7; }, accounts.find("u3")->pid);
    const auto coop = modes.coop_ranking(0);
    ASSERT_EQ(coop.teams.size(), 2u);
    EXPECT_EQ(coop.teams.back().rounds, 9u);
    EXPECT_EQ(coop.teams.back().video_pid, accounts.find("u3")->pid);
    EXPECT_EQ(coop.teams.back().video_fight_times, 7u);
    EXPECT_EQ(coop.teams.front().p2.nick, "机器人");
    EXPECT_EQ(modes.coop_ranking(coop.version).stat, pve_rank_req::res::unchanged);
    // u2 played u3's best battle with u3: the pair is listed once. A battle of u2 with u3 that is not
    // u3's best (other rounds) is a pair of its own.
    const uint64_t u2 = accounts.find("u2")->pid, u3 = accounts.find("u3")->pid;
    edit([u3](Account& a) { a.modes.coop_partner_pid = u3; }, u2);
    edit([u2](Account& a) { a.modes.coop_partner_pid = u2; }, u3);
    // u1's entry is in the list both times. With 9 rounds u2's record matches u3's and they share
    // one entry, making 2; with 7 it does not, making 3.
    for (const auto& [rounds, pairs] : {std::pair{9u, 2u}, std::pair{7u, 3u}}) {
        // The value is copied into r because a structured binding can't be captured by name in a
        // lambda before C++20.
        edit([r = rounds](Account& a) { a.modes.coop_rounds = r; }, u2);
        EXPECT_EQ(modes.coop_ranking(0).teams.size(), pairs) << "u2's best: " << rounds << " rounds";
    }

    // The master rankings: today's lists who played today; a day later it is the previous one.
    const uint64_t day = clock / 86400;
    edit([day](Account& a) { a.modes.master_day = day, a.modes.master_entries = 2, a.modes.master_score = 40, a.modes.master_time = 95; });
    // The 588 form with false asks for today's list and the 589 form with true for the previous
    // day's.
    const auto today = modes.master_ranking<588>(0, false);
    ASSERT_EQ(today.ranks.size(), 1u);
    EXPECT_EQ(today.ranks[0].records, 40u);
    EXPECT_TRUE(modes.master_ranking<588>(today.g_rank_version, false).unchanged);
    EXPECT_TRUE(modes.master_ranking<589>(0, true).ranks.empty());
    // A full day is added, so the entry dated yesterday must leave today's list and appear in the
    // previous one without any change to the account.
    clock += 86400;
    EXPECT_TRUE(modes.master_ranking<588>(0, false).ranks.empty());
    EXPECT_EQ(modes.master_ranking<589>(0, true).ranks.size(), 1u);
}

TEST_F(ModesServiceTest, TheVipCardIsOrderedOnceAndAddsEntries) {
    EXPECT_EQ(modes.record(pid).remain_enter, ModesService::kMasterEntries);
    // Returns two parts: an order, present just when the purchase goes ahead, and the answer to
    // the client.
    auto [order, answer] = modes.buy_vip(pid);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->itemType, 13);
    EXPECT_EQ(order->itemSid, 12);
    EXPECT_EQ(answer.error, 0u);
    const auto rec = modes.record(pid);
    EXPECT_EQ(rec.vipstatus, 2u);
    // The full time is left because the clock has not moved since the purchase.
    EXPECT_EQ(rec.viptime, ModesService::kVipSeconds);
    EXPECT_EQ(rec.remain_enter, ModesService::kMasterEntries + ModesService::kVipEntries);
    auto [again, refused] = modes.buy_vip(pid);
    // While the card is running a second purchase must yield no order, so the player can't be
    // charged twice.
    EXPECT_FALSE(again);
    EXPECT_EQ(refused.error, 1u);
}

TEST_F(ModesServiceTest, AnArenaRunFromPicksToRewardsAndRetries) {
    auto state = modes.arena(pid);
    // The time to the reset is given in minutes: the run's seconds divided by 60.
    EXPECT_EQ(state.reset_cd_h, ModesService::kArenaRunSeconds / 60);
    for (uint32_t c : state.heros_for_rand) EXPECT_NE(c, 0u);
    // Candidates are chosen by index from 0, and 3 is past the last one. The refusal must not use
    // up one of the five picks.
    EXPECT_EQ(modes.pick(pid, 3).err, 1u) << "no such candidate";
    for (int i = 0; i < 5; ++i) {
        const auto picked = modes.pick(pid, 0);
        ASSERT_EQ(picked.err, 0u);
        // Picks fill the places in order, so after pick i the place i holds a hero.
        EXPECT_NE(picked.herosid[size_t(i)], 0u);
    }
    EXPECT_EQ(modes.pick(pid, 0).err, 2u) << "the pick is over";
    EXPECT_EQ(modes.refresh(pid, false).err, 2u) << "no refresh once picked";
    EXPECT_EQ(modes.claim(pid, 0).error, 1u) << "no win yet";
    // One win opens the reward at index 0 but not the one at index 1; the one fail is what the
    // retry below removes.
    edit([](Account& a) { a.modes.ra_wins = 1, a.modes.ra_fail = 1; });
    EXPECT_EQ(modes.claim(pid, 0).error, 0u);
    EXPECT_EQ(modes.claim(pid, 0).error, 2u) << "taken";
    EXPECT_EQ(modes.claim(pid, 1).error, 1u);
    edit([](Account& a) { a.diamond = 5; });
    // A retry paid with diamonds (true) fails on 5, and must leave the fail in place for the free
    // retry that follows.
    EXPECT_EQ(modes.retry(pid, true).err, 1u) << "too few diamonds";
    EXPECT_EQ(modes.retry(pid, false).err, 0u) << "after an ad";
    EXPECT_EQ(account().modes.ra_fail, 0u);
    EXPECT_EQ(modes.retry(pid, false).err, 2u) << "nothing to retry";
    // The run resets when its time is up.
    clock += ModesService::kArenaRunSeconds;
    state = modes.arena(pid);
    EXPECT_EQ(state.wt, 0u);
    EXPECT_EQ(state.heros, (std::array<uint32_t, 5>{}));
}

TEST_F(ModesServiceTest, CoopTriesAndSweepRules) {
    // The calls act in turn on the same count of tries played. With 3 played, the ad gives one
    // back (2), the month card another (1), and the sweep then has tries left. With 5 played, the
    // ad leaves 4, which is still over three, so the sweep gives error 2.
    struct Case {
        const char* what;
        uint32_t played, rounds, month_card;
        uint32_t ad_left_after;  // curtime of 164 (the codes for full and used up)
        uint32_t mc_result, sweep_error;
    } cases[] = {
        {"nothing played", 0, 40, 1, Protocal::ad_dec_pve_res::tries_full, 2, 0},
        {"all three played", 3, 40, 1, 2, 0, 0},
        {"five played (more than the free three)", 5, 40, 0, 4, 1, 2},
        {"a record below 30", 3, 29, 0, 2, 1, 1},
    };
    for (const Case& c : cases) {
        edit([&](Account& a) {
            // The modes record is cleared so that ad tries and card use from the case before do
            // not count.
            a.modes = {};
            a.pve_day = clock / 86400;
            a.pve_day_times = c.played;
            a.pvp_rounds_max = c.rounds;
            a.mc_active = c.month_card;
        });
        const auto page = modes.coop_page(pid);
        EXPECT_EQ(page.pve_times, c.played) << c.what;
        EXPECT_EQ(page.ad_times, ModesService::kAdCoopTries) << c.what;
        EXPECT_EQ(modes.coop_ad_try(pid).curtime, c.ad_left_after) << c.what;
        EXPECT_EQ(modes.coop_mc_try(pid).result, c.mc_result) << c.what;
        // Read after the ad and the card, since both may have lowered the count; the sweep must
        // add exactly one to what they left.
        const uint32_t before = accounts.pve_times_today(account());
        const auto swept = modes.sweep(pid);
        EXPECT_EQ(swept.error, c.sweep_error) << c.what;
        if (swept.error == 0) {
            EXPECT_EQ(swept.add_points, c.rounds * ModesService::kBeansPerRound) << c.what;
            EXPECT_EQ(accounts.pve_times_today(account()), before + 1) << c.what;
        }
    }
    // 3 minus 5 in unsigned arithmetic would be a huge number, so the result has to stop at 0.
    EXPECT_EQ(ModesService::coop_left(5), 0u) << "tries left never wrap";
}

TEST_F(ModesServiceTest, WhatWasDoneSurvivesAReload) {
    modes.buy_vip(pid);
    modes.arena(pid);
    modes.pick(pid, 1);
    // A copy, to compare with what the second Accounts reads from the file.
    const Account kept = account();
    server::Accounts again({state_file(), dbconfig::DefaultDir(), std::nullopt, [this] { return clock; }});
    ASSERT_TRUE(again.load());
    // Compares the whole modes record, so a field that is changed by these calls but not stored
    // would show up here.
    EXPECT_EQ(again.find(pid)->modes, kept.modes);
}

}  // namespace
