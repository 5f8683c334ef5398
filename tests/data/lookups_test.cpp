// The lookups of the tables: constants, account levels, level-up prices, crits, chests, pools, rows,
// skills, attack types and banned words.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/data/AccountLvl.h"
#include "core/data/AtypesSD.h"
#include "core/data/CritsGlobalSD.h"
#include "core/data/Ctt.h"
#include "core/data/EconomyTables.h"
#include "core/data/HeroSD.h"
#include "core/data/HeroUpSD.h"
#include "core/data/MonsterSD.h"
#include "core/data/SensitivewordSD.h"
#include "core/data/SkillsSD.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// ctts is process-wide: each test starts from zeros and leaves what it found.
class CttTest : public testing::Test {
protected:
    void SetUp() override {
        // The save has to come before the fill, or TearDown would put back zeros and lose the
        // values of whatever ran earlier in the process.
        std::copy(std::begin(Ctt::ctts), std::end(Ctt::ctts), saved_);
        std::fill(std::begin(Ctt::ctts), std::end(Ctt::ctts), 0.0f);
    }
    // gtest calls this even when an assertion ends the test early, so changed constants do not
    // leak into later tests.
    void TearDown() override { std::copy(std::begin(saved_), std::end(saved_), Ctt::ctts); }

private:
    float saved_[Ctt::kCount] = {};
};

TEST_F(CttTest, IntegerAccessorsTruncateTowardZero) {
    struct Case {
        float v;
        int expect;
    };
    // The last two values lie outside the range of int, where a plain cast from float is undefined
    // in C++. The accessor has to clamp them: 3e9 gives INT_MAX and -3e9 gives INT_MIN.
    for (const Case c : {Case{2.9f, 2}, Case{-2.9f, -2}, Case{0.5f, 0}, Case{-0.5f, 0}, Case{7.0f, 7},
                         Case{3e9f, INT_MAX}, Case{-3e9f, INT_MIN}}) {
        Ctt::ctts[3] = c.v;
        EXPECT_EQ(Ctt::spcount_battle_init(), c.expect) << c.v;
    }
    // crit_rate hands back its slot as a float; truncated like the accessor above, 0.25 would read
    // 0.
    Ctt::ctts[5] = 0.25f;
    EXPECT_FLOAT_EQ(Ctt::crit_rate(), 0.25f);
}

TEST_F(CttTest, BattleLevelUpCostsByLevel) {
    Ctt::ctts[7] = 100;
    Ctt::ctts[8] = 200;
    Ctt::ctts[9] = 400;
    Ctt::ctts[10] = 700;
    struct Case {
        int lvl, cost;
    };
    // Levels 2 to 5 read slots 7 to 10, that is level + 5: level 3 reads slot 8 and costs 200. Any
    // other level costs 0 and must not reach a neighbouring slot.
    for (const Case c : {Case{1, 0}, Case{2, 100}, Case{3, 200}, Case{4, 400}, Case{5, 700}, Case{6, 0},
                         Case{-2, 0}})
        EXPECT_EQ(Ctt::sp_battle_lvlup(c.lvl), c.cost) << c.lvl;
}

TEST_F(CttTest, CreationCopiesRecordsAndAMissingIdReadsZero) {
    LogCapture log;
    Ctt t;
    t.records.resize(3);
    // The inner braces set the id and the second value sets v.
    t.records[0] = {{1}, 10.5f};
    t.records[1] = {{600}, 1.0f};  // set in code, past the array: passed over
    t.records[2] = {{499}, 3.0f};
    // Called by hand because no world creates the table here. This is the step that copies the
    // records into ctts, so the records must be filled in first.
    t.Created();
    EXPECT_FLOAT_EQ(Ctt::Get(1), 10.5f);
    EXPECT_FLOAT_EQ(Ctt::Get(499), 3.0f);
    EXPECT_EQ(Ctt::data_version(), 0);  // no record 20: neither economy
    // An id outside the array reads 0, the same as a constant that no record sets.
    EXPECT_FLOAT_EQ(Ctt::Get(600), 0.0f);
    EXPECT_FLOAT_EQ(Ctt::Get(-1), 0.0f);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Ctt: constant id 600 is outside 0..499"));
    // The record itself can still be found by id, next to its copy in ctts.
    ASSERT_NE(t.find(499), nullptr);
    EXPECT_FLOAT_EQ(t.find(499)->v, 3.0f);
}

// The id of a record is its experience threshold. The map name is made from the level so that a
// test can tell which record it was given.
AccountLvl::Record Level(int threshold, int lvl) {
    AccountLvl::Record r;
    r.id = threshold;
    r.lvl = lvl;
    r.pvpmap = "pvp" + std::to_string(lvl);
    return r;
}

TEST(AccountLvlTest, RecordByExpThresholds) {
    // Constructing the table is enough for the static lookups to use it; nothing else registers it
    // here.
    AccountLvl t;
    t.records = {Level(100, 2), Level(0, 1), Level(250, 3)};  // thresholds need not be sorted
    struct Case {
        int exp, threshold;
    };
    // The highest threshold not above the total wins: 249 still gives 100, and 250 gives 250
    // because a threshold counts as reached when it is equalled. Negative totals fall back to the
    // lowest record.
    for (const Case c : {Case{INT_MIN, 0}, Case{-1, 0}, Case{0, 0}, Case{99, 0}, Case{100, 100}, Case{101, 100},
                         Case{249, 100}, Case{250, 250}, Case{10000, 250}, Case{INT_MAX, 250}}) {
        const AccountLvl::Record* r = AccountLvl::GetRecordByExp(c.exp);
        ASSERT_NE(r, nullptr) << c.exp;
        EXPECT_EQ(r->id, c.threshold) << c.exp;
    }
    EXPECT_EQ(AccountLvl::GetRecordByExp(120)->pvpmap, "pvp2");
}

TEST(AccountLvlTest, BelowTheLowestThresholdGivesTheLowestRecord) {
    AccountLvl t;
    t.records = {Level(50, 1), Level(200, 2)};
    // A total of 10 reaches neither threshold, and the answer is the lowest record, not null.
    EXPECT_EQ(AccountLvl::GetRecordByExp(10)->id, 50);
    EXPECT_EQ(AccountLvl::GetRecordByExp(10)->lvl, 1);
}

TEST(AccountLvlTest, WithoutTableOrRowsEveryTotalIsLevelOne) {
    // Holds only if tables from earlier tests cleared inst when they were destroyed, so it guards
    // that too.
    ASSERT_EQ(AccountLvl::inst, nullptr);
    EXPECT_EQ(AccountLvl::GetRecordByExp(500)->lvl, 1);
    EXPECT_EQ(AccountLvl::GetNeedExpByLvl(2), 0);
    // Now a table is registered but has no rows, which must give the same answers as no table at
    // all.
    AccountLvl empty;
    EXPECT_EQ(AccountLvl::GetRecordByExp(500)->lvl, 1);
    EXPECT_EQ(AccountLvl::GetNeedExpByLvl(2), 0);
}

TEST(AccountLvlTest, NeedExpByLevel) {
    AccountLvl t;
    t.records = {Level(0, 1), Level(250, 3), Level(100, 2)};
    // The level map is built on the first GetNeedExpByLvl, not when the table is made, so records
    // must be in place before that call.
    EXPECT_FALSE(t.bInit);
    EXPECT_EQ(AccountLvl::GetNeedExpByLvl(2), 100);
    EXPECT_TRUE(t.bInit);
    EXPECT_EQ(AccountLvl::GetNeedExpByLvl(3), 250);
    // Last means last in table order: the answer is 100 from Level(100, 2), not the highest
    // threshold, 250.
    EXPECT_EQ(AccountLvl::GetNeedExpByLvl(9), 100);  // no level 9: the last record's threshold
    // Asking for level 9 must not have added an entry to the map.
    EXPECT_EQ(t.LvlMapExp.size(), 3u);
}

TEST(AccountLvlTest, RepeatedLevelSetInCodeKeepsTheFirst) {
    LogCapture log;
    AccountLvl t;
    // Load drops a repeated level, so only records set in code get this far. Level 2 keeps 100,
    // and 150 is reported.
    t.records = {Level(0, 1), Level(100, 2), Level(150, 2)};
    EXPECT_EQ(AccountLvl::GetNeedExpByLvl(2), 100);
    EXPECT_TRUE(log.contains(LogLevel::Error, "AccountLvl: duplicate level 2 (id 150)"));
}

TEST(AccountLvlTest, MapOfEachMode) {
    AccountLvl::Record r;
    r.pvpmap = "a";
    r.pvemap = "b";
    r.ramap = "c";
    r.gpvpmap = "d";
    EXPECT_EQ(AccountLvl::MapOf(r, 0), "a");
    EXPECT_EQ(AccountLvl::MapOf(r, 1), "b");
    EXPECT_EQ(AccountLvl::MapOf(r, 2), "c");
    EXPECT_EQ(AccountLvl::MapOf(r, 3), "d");
    // Modes run from 0 to 3; any other number gives an empty map name.
    EXPECT_EQ(AccountLvl::MapOf(r, 4), "");
}

// The quality is stored as the id, which is what GetLevelUpConsume looks for.
HeroUpSD::Record Price(int quality, std::vector<int32_t> card, std::vector<int32_t> coin) {
    HeroUpSD::Record r;
    r.id = quality;
    r.card = std::move(card);
    r.coin = std::move(coin);
    return r;
}

std::vector<int32_t> Column(int base) {
    // Eighteen entries, each base + index, so an expected price shows which entry was read: 105 is
    // index 5 of the column that starts at 100.
    std::vector<int32_t> c(18);
    for (int i = 0; i < 18; ++i) c[static_cast<size_t>(i)] = base + i;
    return c;
}

TEST(HeroUpSDTest, LevelUpConsumeEdges) {
    HeroUpSD t;
    // Quality 3 stands last on purpose. An unknown quality takes the last record in table order,
    // so it must give 304 and 3004 at level 4, not the prices of the highest quality, 8.
    t.records = {Price(1, Column(100), Column(1000)), Price(2, Column(200), Column(2000)),
                 Price(4, Column(400), Column(4000)), Price(7, {5, -3}, {50}), Price(8, {}, {1}),
                 Price(3, Column(300), Column(3000))};
    struct Case {
        uint32_t quality, lvl;
        bool priced;
        uint32_t cards, coins;
    };
    // The values with the top bit set, 0x80000000 and UINT32_MAX, would turn negative in a signed
    // int. As a quality the first must count as unknown, and as a level the second must stay past
    // the end.
    const Case cases[] = {
        {1, 5, true, 105, 1005},          // the current level's column
        {2, 0, true, 200, 2000},          //
        {1, 17, true, 117, 1017},         // the last column
        {1, 30, true, 117, 1017},         // past the last column: the last one
        {1, UINT32_MAX, true, 117, 1017},  // huge levels stay past the end, not negative
        {9, 4, true, 304, 3004},          // no such quality: the last record
        {0x80000000u, 4, true, 304, 3004},
        {7, 0, true, 5, 50},              //
        {7, 1, true, 0, 50},              // a negative price reads 0; the short coin column its last entry
        {8, 0, false, 0, 0},              // no card column: no price
    };
    for (const Case& c : cases) {
        // Both outputs start at 99 to show that they are written even when there is no price:
        // quality 8 returns false and leaves 0 in both, although its coin column has an entry.
        uint32_t cards = 99, coins = 99;
        EXPECT_EQ(t.GetLevelUpConsume(c.quality, c.lvl, cards, coins), c.priced) << c.quality << "/" << c.lvl;
        EXPECT_EQ(cards, c.cards) << c.quality << "/" << c.lvl;
        EXPECT_EQ(coins, c.coins) << c.quality << "/" << c.lvl;
    }
    // With no records there is no last one to fall back on, so the call returns false and zeroes
    // both outputs.
    HeroUpSD empty;
    uint32_t cards = 1, coins = 1;
    EXPECT_FALSE(empty.GetLevelUpConsume(1, 1, cards, coins));
    EXPECT_EQ(cards, 0u);
    EXPECT_EQ(coins, 0u);
}

TEST(CritsGlobalSDTest, AddByLevelIsClampedToTheTable) {
    EXPECT_FLOAT_EQ(CritsGlobalSD::Add(3), 0.0f);  // no table
    CritsGlobalSD t;
    for (int i = 1; i <= 3; ++i) {
        t.records.push_back({});
        t.records.back().id = 50 + i;  // read by position, whatever the ids
        t.records.back().add = 0.1f * static_cast<float>(i);
    }
    EXPECT_FLOAT_EQ(CritsGlobalSD::Add(1), 0.1f);
    EXPECT_FLOAT_EQ(CritsGlobalSD::Add(3), 0.3f);
    // Level 1 is position 0. Level 0 is raised to the first record and 18 lowered to the last, so
    // a level outside the table still gets a value.
    EXPECT_FLOAT_EQ(CritsGlobalSD::Add(0), 0.1f);
    EXPECT_FLOAT_EQ(CritsGlobalSD::Add(18), 0.3f);
}

TEST(TboxSDTest, CardCountsShowAtLeastOneForASmallShare) {
    struct Case {
        float product;
        int shown;
    };
    // Fractions are cut off, except that a share between 0 and 1 shows as 1: 0.4 gives 1, while
    // 1.5 gives 1 and 2.7 gives 2. Zero and negative products show 0.
    for (const Case c : {Case{0.4f, 1}, Case{2.7f, 2}, Case{0.0f, 0}, Case{1.0f, 1}, Case{1.5f, 1},
                         Case{-0.5f, 0}, Case{3.0f, 3}})
        EXPECT_EQ(TboxSD::Record::CardCount(c.product), c.shown) << c.product;

    TboxSD::Record r;
    r.hccs = {1.0f, 0.3f};
    r.hcc = {10, 20};
    r.coin = {5, 7};
    EXPECT_EQ(r.CardsOfGrade(0, 1), 10);
    // The factor of the grade times the entry for the level: 0.3 * 20 = 6.
    EXPECT_EQ(r.CardsOfGrade(1, 2), 6);
    EXPECT_EQ(r.CardsOfGrade(1, 9), 6);   // levels past the column use its last entry
    EXPECT_EQ(r.CardsOfGrade(2, 1), 0);   // no factor for grade 2
    EXPECT_EQ(r.CoinsAt(0), 5);
    EXPECT_EQ(r.CoinsAt(30), 7);
    // A default record has empty columns, so there is no last entry to use and the answer is 0.
    EXPECT_EQ(TboxSD::Record{}.CoinsAt(1), 0);
}

TEST(TboxHTest, PoolsByChestIdInTableOrder) {
    tbox_h t;
    for (uint32_t box : {1u, 2u, 1u, 2u, 1u}) {
        t.records.push_back({});
        // The new record is already counted in size(), so ids run from 1 to 5 and chest 1 owns 1,
        // 3 and 5.
        t.records.back().id = static_cast<int>(t.records.size());
        t.records.back().boxid = box;
    }
    const auto pool = t.findByBoxId(1);
    ASSERT_EQ(pool.size(), 3u);
    EXPECT_EQ(pool[0]->id, 1);
    EXPECT_EQ(pool[1]->id, 3);
    EXPECT_EQ(pool[2]->id, 5);
    // An unknown chest gives an empty pool, not an error.
    EXPECT_TRUE(t.findByBoxId(9).empty());
}

TEST(PvplvlRewardsSDTest, RowsThatAreNotAdjacentShareOneList) {
    PvplvlRewardsSD t;
    // The fifth record returns to row 2 after row 3. Grouping only neighbours would start a second
    // list or replace the first.
    for (int row : {1, 2, 2, 3, 2}) {
        t.records.push_back({});
        t.records.back().id = static_cast<int>(t.records.size());
        t.records.back().row = row;
    }
    // Builds RowMapRewards from the records, so it has to run after they are added.
    t.Created();
    ASSERT_EQ(t.RowMapRewards.size(), 3u);
    const auto& two = t.RowMapRewards.at(2);
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two[0]->id, 2);
    EXPECT_EQ(two[1]->id, 3);
    EXPECT_EQ(two[2]->id, 5);
}

TEST(HeroSDTest, SkillsResolveAndAnUnknownIdLeavesAnEmptyEntry) {
    // The skills must be in place before heroes.Created(), which turns the ids into pointers
    // through this table.
    SkillsSD skills;
    for (int id : {11, 12}) {
        skills.records.push_back({});
        skills.records.back().id = id;
    }
    HeroSD heroes;
    heroes.records.push_back({});
    heroes.records[0].id = 1;
    heroes.records[0].skills = {11, 99, 12};
    heroes.Created();
    const auto& p = heroes.records[0].pskills;
    // The unknown id 99 keeps its place as a null entry, so pskills[i] still belongs to skills[i].
    // Code that walks pskills has to expect null.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], skills.find(11));
    EXPECT_EQ(p[1], nullptr);
    EXPECT_EQ(p[2], skills.find(12));
}

TEST(SkillsSDTest, AshowSplitsAtTheBar) {
    EXPECT_EQ(SkillsSD::SplitBar("无"), std::vector<std::string>{"无"});
    EXPECT_EQ(SkillsSD::SplitBar("2|0.1|0.05|0.02"), (std::vector<std::string>{"2", "0.1", "0.05", "0.02"}));
    // Empty parts are kept, also at the end, so the number of parts is the number of bars plus
    // one.
    EXPECT_EQ(SkillsSD::SplitBar("1||"), (std::vector<std::string>{"1", "", ""}));
}

TEST(MonsterSDTest, BossesBySide) {
    struct Case {
        int sid, side;
        bool boss;
    };
    // The side matters as well as the id: 3105 is a boss on side 0 but not on side 1. 3006 lies
    // just past 3005 and is an ordinary monster.
    for (const Case c : {Case{3001, 0, true}, Case{3005, 1, true}, Case{3101, 1, true}, Case{3104, 0, true},
                         Case{3105, 0, true}, Case{3105, 1, false}, Case{3006, 0, false}, Case{1001, 0, false}})
        EXPECT_EQ(MonsterSD::IsBoss(c.sid, c.side), c.boss) << c.sid << "/" << c.side;
}

TEST(AtypesSDTest, RecordsByIdAndEffectsBySize) {
    EXPECT_EQ(AtypesSD::SelectEff(2, 0), "");  // no table
    LogCapture log;
    AtypesSD t;
    t.records.resize(3);
    t.records[0].id = 2;
    t.records[0].eff0 = "s";
    t.records[0].eff1 = "m";
    t.records[0].eff2 = "l";
    t.records[0].life = 0.3f;
    t.records[1].id = 0;
    t.records[2].id = 13;  // room for ids below 3 + 10 only
    // Fills recordsArray, which find reads by id. Its size is the record count plus 10, so three
    // records give 13 slots, 0 to 12, and id 13 is logged and cannot be found.
    t.Created();
    EXPECT_EQ(t.recordsArray.size(), 13u);
    EXPECT_EQ(t.find(2), &t.records[0]);
    EXPECT_EQ(t.find(0), &t.records[1]);
    EXPECT_EQ(t.find(13), nullptr);
    EXPECT_EQ(t.find(5), nullptr);
    EXPECT_EQ(t.find(-1), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "AtypesSD: attack type 13 is outside 0..12"));
    EXPECT_EQ(AtypesSD::SelectEff(2, 0), "s");
    EXPECT_EQ(AtypesSD::SelectEff(2, 1), "m");
    EXPECT_EQ(AtypesSD::SelectEff(2, 2), "l");
    // A size other than 1 or 2 uses the size-0 effect.
    EXPECT_EQ(AtypesSD::SelectEff(2, 5), "s");
    // Room for id 7 exists but no record fills it, so the effect is empty and the life is 0.
    EXPECT_EQ(AtypesSD::SelectEff(7, 0), "");
    EXPECT_FLOAT_EQ(AtypesSD::LifeTime(2), 0.3f);
    EXPECT_FLOAT_EQ(AtypesSD::LifeTime(7), 0.0f);
}

TEST(AtypesSDTest, PlayedEffectStandsAtThePointForItsLifeOverTheTimeScale) {
    engine::World world;
    // The template does nothing to its object. The object is then found as "spark", the last part
    // of the path.
    world.service<engine::Resources>().register_template("eff/spark", [](engine::GameObject&) {});
    AtypesSD t;
    t.records.resize(1);
    t.records[0].id = 6;
    t.records[0].eff1 = "eff/spark";
    t.records[0].life = 2;
    t.Created();

    AtypesSD::PlayEff(6, 0, {1, 2, 3});  // no size-0 variant: nothing
    EXPECT_EQ(world.find("spark"), nullptr);

    // Set before the effect is played, because the life is divided by the time scale that holds at
    // that moment.
    world.clock().set_time_scale(2);
    AtypesSD::PlayEff(6, 1, {1, 2, 3});
    engine::GameObject* fx = world.find("spark");
    ASSERT_NE(fx, nullptr);
    EXPECT_FLOAT_EQ(fx->position().y, 2.0f);
    world.step(0.45);  // 0.9 s of game time: the effect lives 2 / 2 = 1 s
    EXPECT_NE(world.find("spark"), nullptr);
    // Another 0.2 s of game time makes 1.1 s in all, past the 1 s life, so the effect is gone.
    world.step(0.1);
    EXPECT_EQ(world.find("spark"), nullptr);
}

TEST(SensitivewordSDTest, EveryOccurrenceBecomesOneStar) {
    SensitivewordSD t;
    // The order of the words matters, since each is replaced in the result of the ones before it.
    // The star in the third is a plain character, not a pattern.
    for (const char* w : {"bad", "坏蛋", "ab*"}) {
        t.records.push_back({});
        t.records.back().id = static_cast<int>(t.records.size());
        t.records.back().sensitiveWord = w;
    }
    struct Case {
        const char* in;
        const char* out;
    };
    // "abbad" first becomes "ab*" through "bad", and that text is itself the third word, so it
    // ends as "*". Matching is case-sensitive, which leaves "BAD" alone, and a word is replaced
    // inside a longer one too: "abad" gives "a*".
    for (const Case c : {Case{"bad and bad", "* and *"}, Case{"BAD stays", "BAD stays"}, Case{"你是坏蛋", "你是*"},
                         Case{"", ""}, Case{"abad", "a*"}, Case{"abbad", "*"}, Case{"nothing", "nothing"}})
        EXPECT_EQ(t.Replace(c.in), c.out) << c.in;
}

}  // namespace
