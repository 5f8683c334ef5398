// The stand-in's replay TV list: versus battles by the storing player's arena level, others' only, only
// while their replay is kept, newest first, and kept in a file of its own across a restart.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/log.h"
#include "server/ReplayTv.h"
#include "tests/engine/temp_dir.h"

namespace {

using server::ReplayTv;

// Level n from n * 100 trophies (1 below 100).
int level_of(uint32_t exp) { return int(exp / 100) + (exp < 100 ? 1 : 0); }

Protocal::fight_result_save_datas battle(uint64_t pid, uint32_t fight_times, uint32_t exp, uint32_t type = 0) {
    Protocal::fight_result_save_datas sd;
    sd.type = type;
    sd.pid = pid;
    sd.nick = "p" + std::to_string(pid);
    sd.cur_exp = exp;
    sd.fight_times_all = fight_times;
    sd.heros[0] = {7, 3};
    sd.o_nick = "机器人";
    sd.o_exp = exp + 5;
    sd.o_heros[4] = {9, 2};
    return sd;
}

TEST(ReplayTv, ListsOthersKeptVersusBattlesOfThePagesLevelNewestFirst) {
    ReplayTv tv({}, level_of);
    const uint64_t now = 1'700'000'000;
    tv.add(battle(1, 1, 250), now - 600);      // level 2
    tv.add(battle(2, 4, 260), now - 300);      // level 2
    tv.add(battle(3, 2, 410), now - 200);      // level 4
    tv.add(battle(2, 5, 270, 1), now - 100);   // co-op: not listed
    tv.add(battle(4, 9, 2500), now - 50);      // level 25: the last page
    tv.add(battle(5, 1, 2100), now - 40);      // level 21: the last page too
    tv.add(battle(6, 3, 2000), now - 30);      // level 20: page 19
    const std::set<std::pair<uint64_t, uint32_t>> dropped{{3, 2}};
    auto kept = [&](uint64_t pid, uint32_t ft) { return !dropped.count({pid, ft}); };
    struct Case {
        uint32_t pageidx;
        uint64_t asker;
        std::vector<uint64_t> owners;
    };
    const Case cases[] = {
        {1, 99, {2, 1}},  // newest first
        {1, 2, {1}},      // one's own battles are not shown to him
        {3, 99, {}},      // its replay is no longer kept
        {0, 99, {}},
        {19, 99, {6}},
        {20, 99, {5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.pageidx << " for " << c.asker);
        const auto res = tv.page(c.pageidx, c.asker, kept);
        EXPECT_EQ(res.error, 0u);
        EXPECT_EQ(res.pageidx, c.pageidx);
        std::vector<uint64_t> owners;
        for (const auto& t : res.mpage.teams) owners.push_back(t.video_pid);
        EXPECT_EQ(owners, c.owners);
    }
    const auto first = tv.page(1, 99, kept).mpage.teams.at(0);
    EXPECT_EQ(first.video_fight_times, 4u);
    EXPECT_EQ(first.fight_time, now - 300);
    EXPECT_EQ(first.p1.nick, "p2");
    EXPECT_EQ(first.p1.exp, 260u);
    EXPECT_EQ(first.p1.heros[0].sid, 7u);
    EXPECT_EQ(first.p2.nick, "机器人");
    EXPECT_EQ(first.p2.heros[4].lvl, 2u);
}

TEST(ReplayTv, TheListOutlivesARestartAndStaysBounded) {
    engine::LogCapture log;
    engine_test::TempDir dir;
    const auto file = dir.path() / "state.json.tv.json";
    {
        ReplayTv tv(file, level_of);
        tv.load();
        for (uint32_t i = 0; i < ReplayTv::kMaxShown + 3; ++i) tv.add(battle(1, i, 150), 1000 + i);
        tv.add(battle(1, 10, 150), 5000);  // the same battle again replaces its row
        EXPECT_EQ(tv.entries().size(), ReplayTv::kMaxShown);
    }
    ReplayTv again(file, level_of);
    again.load();
    ASSERT_EQ(again.entries().size(), ReplayTv::kMaxShown);
    EXPECT_EQ(again.entries().back().team.video_fight_times, 10u);
    EXPECT_EQ(again.entries().back().team.fight_time, 5000u);
    EXPECT_EQ(again.entries().front().team.video_fight_times, 3u) << "the oldest went first";
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

    { std::ofstream(file) << "{\"battles\": [{\"p1\": 3}]}"; }
    ReplayTv damaged(file, level_of);
    damaged.load();
    EXPECT_TRUE(damaged.entries().empty());
    EXPECT_TRUE(log.contains("unreadable"));
}

}  // namespace
