// The shipped data set: it loads without a logged error through the "dbconfig" template, every row carries
// every field, and every id one table names exists in the table it points at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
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
#include "core/data/RoundSD.h"
#include "core/data/SensitivewordSD.h"
#include "core/data/SkillsSD.h"
#include "core/data/SmallTables.h"
#include "core/data/dbconfig.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// The data set, loaded once for the whole suite through the resources' "dbconfig" template.
class DataSet : public testing::Test {
protected:
    // Runs once before the first test. The capture has to exist before the template is
    // instantiated, or errors logged during the load would be missed, and the template has to be
    // registered before it can be instantiated.
    static void SetUpTestSuite() {
        // The constants sit in a static array that outlives the world, so a copy is kept for the
        // suites that run later in the same process.
        saved_ = std::vector<float>(std::begin(Ctt::ctts), std::end(Ctt::ctts));
        log_ = new LogCapture();
        world_ = new engine::World();
        auto& resources = world_->service<engine::Resources>();
        dbconfig::Register(resources);
        root_ = resources.instantiate(dbconfig::kTemplate);
    }
    static void TearDownTestSuite() {
        delete world_;
        world_ = nullptr;
        delete log_;
        log_ = nullptr;
        // Put back last, after the world with the loaded tables is gone.
        std::copy(saved_.begin(), saved_.end(), Ctt::ctts);
    }

    static const HeroSD& Heroes() { return *HeroSD::inst; }
    static bool HeroExists(int id) { return HeroSD::inst->find(id) != nullptr; }
    static bool ChestExists(int id) { return TboxSD::inst->find(id) != nullptr; }
    static bool OrderExists(int id) { return OrderSD::inst->find(id) != nullptr; }

    inline static engine::World* world_ = nullptr;
    inline static engine::GameObject* root_ = nullptr;
    inline static LogCapture* log_ = nullptr;
    inline static std::vector<float> saved_;
};

// Checks the load itself: no error line, no empty table, and a component for each name in
// TableNames. The name check goes one way, so a further table on the root does not fail it.
TEST_F(DataSet, LoadsEveryTableWithoutAnError) {
    ASSERT_NE(root_, nullptr);
    EXPECT_EQ(root_->name(), "dbconfig");
    for (const auto& line : log_->lines()) { EXPECT_NE(line.level, LogLevel::Error) << line.text; }
    std::set<std::string> names;
    for (const dbtable* t : root_->get_components<dbtable>()) {
        EXPECT_GT(t->Count(), 0u) << t->TableName();
        names.insert(t->TableName());
    }
    for (const std::string& n : dbconfig::TableNames()) { EXPECT_TRUE(names.count(n)) << n; }
    // The other tests read through inst, so it has to point at the component of this root and not
    // at a table from elsewhere.
    EXPECT_EQ(HeroSD::inst, root_->get_component<HeroSD>());
    EXPECT_EQ(AccountLvl::inst, root_->get_component<AccountLvl>());
}

// Every shipped row has every field of its record, and nothing else.
template <typename Table>
void ExpectEveryField() {
    // Reads the file again instead of the loaded records, since a record cannot tell whether a
    // value was in the file or is just the member's default.
    const auto doc = dbdata::ReadJsonFile(dbconfig::DefaultDir() / (std::string(Table::kName) + ".json"), Table::kName);
    ASSERT_TRUE(doc.has_value()) << Table::kName;
    // The id is added by hand to the names that Fields returns.
    std::set<std::string> want{"id"};
    for (const std::string& f : dbdata::Fields<typename Table::Record>()) want.insert(f);
    for (size_t i = 0; i < doc->size(); ++i) {
        std::set<std::string> got;
        for (const auto& item : (*doc)[i].items()) got.insert(item.key());
        // Comparing whole sets reports a missing field as well as a surplus or misspelt one.
        EXPECT_EQ(got, want) << Table::kName << " row " << i;
    }
}

TEST_F(DataSet, EveryRowCarriesEveryField) {
    // The tables are separate types, so a new one needs its own line here. A fatal failure inside
    // the helper only leaves the helper, and the remaining tables are still checked.
    ExpectEveryField<HeroSD>();
    ExpectEveryField<SkillsSD>();
    ExpectEveryField<MonsterSD>();
    ExpectEveryField<HeroUpSD>();
    ExpectEveryField<CritsGlobalSD>();
    ExpectEveryField<EmojiSD>();
    ExpectEveryField<TipsSD>();
    ExpectEveryField<RandomHeroSD>();
    ExpectEveryField<RobotnameSD>();
    ExpectEveryField<AtypesSD>();
    ExpectEveryField<RoundSD>();
    ExpectEveryField<SensitivewordSD>();
    ExpectEveryField<Ctt>();
    ExpectEveryField<AccountLvl>();
    ExpectEveryField<TboxSD>();
    ExpectEveryField<tbox_h>();
    ExpectEveryField<TaskSD>();
    ExpectEveryField<AchievementSD>();
    ExpectEveryField<AdtaskSD>();
    ExpectEveryField<AnnouncementSD>();
    ExpectEveryField<CumulativePaySD>();
    ExpectEveryField<DaysignSD>();
    ExpectEveryField<NovicetaskSD>();
    ExpectEveryField<OrderSD>();
    ExpectEveryField<PayactiveSD>();
    ExpectEveryField<PvplvlRewardsSD>();
    ExpectEveryField<ShopCoinSD>();
    ExpectEveryField<ShopDiamondSD>();
    ExpectEveryField<ShopRestrictSD>();
    ExpectEveryField<TurntableSD>();
}

// True when strtod uses up the whole text: "1.5" passes, "1x" stops at the x and fails. The empty
// text needs its own test, because there the end equals the start and would count as fully read.
bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

TEST_F(DataSet, HeroesAndTheirSkills) {
    // Heroes are split by id at kSpecialIdFrom, and both groups have a minimum size below.
    int below = 0, special = 0;
    std::set<int> qualities;
    for (const HeroSD::Record& h : Heroes().records) {
        (h.id < HeroSD::kSpecialIdFrom ? below : special)++;
        // Collected so that the check after the loop can require all four qualities to occur, not
        // just that none is out of range.
        qualities.insert(h.quality);
        EXPECT_GE(h.quality, 1) << h.id;
        EXPECT_LE(h.quality, 4) << h.id;
        EXPECT_GE(h.targetType, 1) << h.id;
        EXPECT_LE(h.targetType, 3) << h.id;
        EXPECT_GE(h.olevel, 1) << h.id;
        EXPECT_LE(h.olevel, HeroSD::kMaxLvl) << h.id;
        EXPECT_FALSE(h.name.empty() || h.model.empty() || h.icon.empty() || h.bullet.empty()) << h.id;
        EXPECT_GE(h.slotType, 1) << h.id;
        EXPECT_LE(h.slotType, 3) << h.id;
        ASSERT_FALSE(h.skills.empty()) << h.id;
        // Fatal, because the loop below uses one index for both lists: pskills[j] is the record
        // for the id skills[j], and null marks an id without one.
        ASSERT_EQ(h.pskills.size(), h.skills.size()) << h.id;
        for (size_t j = 0; j < h.skills.size(); ++j) { EXPECT_NE(h.pskills[j], nullptr) << h.id << " skill " << h.skills[j]; }
        // The attack at level 18 stays positive and the interval never reaches 0.
        EXPECT_GT(h.atki - h.atki_lf * (HeroSD::kMaxLvl - 1), 0.1f) << h.id;
    }
    EXPECT_GE(below, 20);
    EXPECT_GE(special, 1);
    EXPECT_EQ(qualities, (std::set<int>{1, 2, 3, 4}));
    ASSERT_GT(Heroes().records.size(), 5u);  // the tutorial reads the record at position 5

    for (const SkillsSD::Record& s : SkillsSD::inst->records) {
        // ashow is either a single part or exactly four numbers, the first of them 1, 2 or 3. Two
        // or three parts fail.
        const auto parts = s.AshowParts();
        ASSERT_TRUE(parts.size() == 1 || parts.size() == 4) << s.id << " " << s.ashow;
        if (parts.size() == 4) {
            for (const auto& p : parts) { EXPECT_TRUE(IsNumber(p)) << s.id << " " << s.ashow; }
            EXPECT_TRUE(parts[0] == "1" || parts[0] == "2" || parts[0] == "3") << s.id;
        }
        EXPECT_FALSE(s.name.empty()) << s.id;
        EXPECT_LT(s.atype, 30u) << s.id;  // stand-grid effects are kept per attack type 0..29
        // Type 0 needs no row in the attack type table; any other value does.
        if (s.atype != 0) { EXPECT_NE(AtypesSD::inst->find(static_cast<int>(s.atype)), nullptr) << s.id; }
    }
}

TEST_F(DataSet, SkillsCoverEveryKindTheBattleReads) {
    // Only skills that some hero carries count here. A row in the skill table that no hero uses
    // does not cover its kind.
    std::set<int> kinds;
    for (const HeroSD::Record& h : Heroes().records)
        for (const SkillsSD::Record* s : h.pskills)
            if (s) kinds.insert(s->type);
    for (int k : {SkillType::Basic, SkillType::AuraSpeed, SkillType::AuraPower, SkillType::NeighbourHelp,
                  SkillType::MergeAnyLow, SkillType::CopyMerge, SkillType::SameStarCurse, SkillType::MergeWild,
                  SkillType::Trap})
        EXPECT_TRUE(kinds.count(k)) << "no hero has a skill of type " << k;
    // The range has no gaps: each number from 0 up to MergeWild needs a hero, including those the
    // list above does not name.
    for (int k = 0; k <= SkillType::MergeWild; ++k) { EXPECT_TRUE(kinds.count(k)) << "skill type " << k << " unused"; }

    std::set<std::string> trapKinds;
    for (const SkillsSD::Record& s : SkillsSD::inst->records) {
        if (s.type != SkillType::Trap) continue;
        trapKinds.insert(s.arg3.str);
        const std::string& kind = s.arg3.str;
        // The model's argument depends on the kind: "1" and "4" use arg8, "2" uses arg7, and what
        // remains, "3", uses arg4. A trap row with its model in the wrong argument fails here.
        const TemplateRef& model = kind == "1" || kind == "4" ? s.arg8.go : kind == "2" ? s.arg7.go : s.arg4.go;
        EXPECT_FALSE(model.empty()) << s.id;
        if (kind == "1") {
            EXPECT_FALSE(s.arg9.go.empty()) << s.id;  // the explosion
        }
    }
    // Exact equality, so a missing kind fails and so does an unknown fifth one.
    EXPECT_EQ(trapKinds, (std::set<std::string>{"1", "2", "3", "4"}));
    for (const SkillsSD::Record& s : SkillsSD::inst->records)
        if (s.type == SkillType::AuraSpeed || s.type == SkillType::AuraPower) {
            // Aura skills need an effect for their attack type at index 0.
            EXPECT_FALSE(AtypesSD::SelectEff(static_cast<int>(s.atype), 0).empty()) << s.id;
        }
}

TEST_F(DataSet, MonstersBossesAndRounds) {
    // These ids must exist with all their texts and pictures filled in. The fatal null check comes
    // first because the record is read right after it.
    for (int id : {3001, 3002, 3003, 3004, 3005, 3101, 3102, 3103, 3104, 3105}) {
        const MonsterSD::Record* m = MonsterSD::inst->find(id);
        ASSERT_NE(m, nullptr) << id;
        EXPECT_FALSE(m->name.empty() || m->desc.empty() || m->icon.empty() || m->bg.empty() || m->bossicon.empty() ||
                     m->bullet.empty() || m->behitEff.empty())
            << id;
    }
    for (int mode : {0, 1, 2, 3}) {
        const auto rounds = RoundSD::inst->RoundsOf(mode);
        ASSERT_FALSE(rounds.empty()) << mode;
        for (size_t i = 0; i < rounds.size(); ++i) {
            const RoundSD::Record& r = *rounds[i];
            // Rounds are numbered from 1 in list order, so position 0 holds round 1 and position 9
            // round 10. A gap, a duplicate or a swapped pair fails.
            EXPECT_EQ(r.round, static_cast<int>(i) + 1) << r.id;
            ASSERT_FALSE(r.monsters.empty()) << r.id;
            for (int m : r.monsters) {
                EXPECT_NE(MonsterSD::inst->find(m), nullptr) << "round " << r.id << " monster " << m;
                // The monsters list holds ordinary monsters only; a boss belongs in the boss
                // field, which is tested the other way round below.
                EXPECT_FALSE(MonsterSD::IsBoss(m, 0)) << r.id;
            }
            // counts, hp and speed run parallel to monsters: entry k of each belongs to
            // monsters[k].
            for (size_t k = 0; k < r.monsters.size(); ++k) {
                EXPECT_GT(r.counts[k], 0) << r.id;
                EXPECT_GT(r.hp[k], 0) << r.id;
                EXPECT_GT(r.speed[k], 0) << r.id;
            }
            // A boss of 0 means the round has none, and its HP is then not looked at.
            if (r.boss) {
                EXPECT_TRUE(MonsterSD::IsBoss(r.boss, 0)) << r.id;
                EXPECT_GT(r.boss_hp, 0) << r.id;
            }
        }
    }
    // Constant 33 repeats the number of rounds of mode 1, so adding or removing such a round means
    // changing the constant too.
    EXPECT_EQ(static_cast<float>(RoundSD::inst->RoundsOf(1).size()), Ctt::Get(33));
}

TEST_F(DataSet, LevelUpPricesAndCrits) {
    const HeroUpSD& up = *HeroUpSD::inst;
    for (int q = 1; q <= 4; ++q) {
        // The qualified name calls the lookup of the base class on the records, with the quality
        // as the row id.
        const HeroUpSD::Record* row = up.dbtable::find(up.records, q);
        ASSERT_NE(row, nullptr) << q;
        EXPECT_EQ(row->card.size(), 18u) << q;
        EXPECT_EQ(row->coin.size(), 18u) << q;
        // The first entry is left out of the order check, and equal neighbours are allowed: 9, 2,
        // 4, 4 would pass, while 0, 4, 2 would not.
        EXPECT_TRUE(std::is_sorted(row->card.begin() + 1, row->card.end())) << q;
        EXPECT_TRUE(std::is_sorted(row->coin.begin() + 1, row->coin.end())) << q;
    }
    const auto& crits = CritsGlobalSD::inst->records;
    ASSERT_EQ(crits.size(), 18u);
    for (size_t i = 0; i < crits.size(); ++i) {
        EXPECT_EQ(crits[i].id, static_cast<int>(i) + 1);
        // The bonus may stay level from one row to the next but never drops; the first row, which
        // starts at 0, has no predecessor to compare with.
        if (i) { EXPECT_GE(crits[i].add, crits[i - 1].add) << i; }
    }
    EXPECT_FLOAT_EQ(crits[0].add, 0.0f);
}

TEST_F(DataSet, AccountLevelsAndTheirMaps) {
    const auto& levels = AccountLvl::inst->records;
    ASSERT_GE(levels.size(), 22u);
    EXPECT_EQ(levels.front().id, 0);  // every experience total has a level
    for (size_t i = 0; i < levels.size(); ++i) {
        const AccountLvl::Record& r = levels[i];
        EXPECT_EQ(r.lvl, static_cast<int>(i) + 1);
        // The row id is the experience at which the level begins, so it has to rise strictly. Two
        // levels with one threshold could not be told apart.
        if (i) { EXPECT_GT(r.id, levels[i - 1].id); }
        for (int mode = 0; mode < 4; ++mode) {
            const std::string& map = AccountLvl::MapOf(r, mode);
            EXPECT_FALSE(map.empty()) << r.lvl << "/" << mode;
            EXPECT_EQ(map.find('/'), std::string::npos) << map;  // a name after "levelmap/"
        }
        // rfind with position 0 tests only the start of the text, so this reads as "begins with
        // pvp_".
        EXPECT_EQ(r.pvpmap.rfind("pvp_", 0), 0u) << r.pvpmap;
        EXPECT_EQ(r.pvemap.rfind("pve_", 0), 0u) << r.pvemap;
        // Exactly at the threshold the new level already counts, not the one before. The next line
        // checks the way back, from level to threshold.
        EXPECT_EQ(AccountLvl::GetRecordByExp(r.id), &r);
        EXPECT_EQ(AccountLvl::GetNeedExpByLvl(r.lvl), r.id);
    }
    // Heroes unlock at levels the table has.
    for (const HeroSD::Record& h : Heroes().records) { EXPECT_LE(h.openLvl, levels.back().lvl) << h.id; }
}

TEST_F(DataSet, ChestsAndCardPools) {
    const auto& boxes = TboxSD::inst->records;
    const size_t nlevels = AccountLvl::inst->records.size();
    ASSERT_GE(boxes.size(), 7u);
    // The first seven chests have ids 1 to 7 in order, so position and id differ by one. Positions
    // 5 and 6 below are therefore the chests 6 and 7.
    for (size_t i = 0; i < 7; ++i) { EXPECT_EQ(boxes[i].id, static_cast<int>(i) + 1); }
    EXPECT_EQ(TboxSD::inst->find(5)->openc, 2);  // the seed chest
    for (size_t pos : {5u, 6u}) {  // the shop's premium chests
        EXPECT_EQ(boxes[pos].openc, 3);
        EXPECT_GT(boxes[pos].dcount, 0);
    }
    for (int id : {20, 23, 24, 25, 26, 27}) {
        ASSERT_TRUE(ChestExists(id)) << id;
        EXPECT_EQ(TboxSD::inst->find(id)->openc, 6) << id;
    }
    for (const TboxSD::Record& b : boxes) {
        EXPECT_EQ(b.hccs.size(), 3u) << b.id;
        // hcc and coin have one entry for each account level. A new level in AccountLvl means a
        // longer list in all chests.
        EXPECT_EQ(b.hcc.size(), nlevels) << b.id;
        EXPECT_EQ(b.coin.size(), nlevels) << b.id;
        EXPECT_FALSE(b.name.empty() || b.model.empty()) << b.id;
        // A chest with openc 1 needs a positive opent; the other kinds are not held to that.
        if (b.openc == 1) { EXPECT_GT(b.opent, 0) << b.id; }
    }
    const auto& pools = tbox_h::inst->records;
    ASSERT_GE(pools.size(), 10u);
    for (size_t i = 0; i < pools.size(); ++i) {
        // The pools are sorted by box: the first four rows belong to box 1, all later ones to box
        // 2.
        EXPECT_EQ(pools[i].boxid, i < 4 ? 1u : 2u) << i;
        EXPECT_TRUE(HeroExists(static_cast<int>(pools[i].hero_id))) << i;
        EXPECT_TRUE(OrderExists(pools[i].priceId)) << i;
    }
    // Together with the order above, four and six rows mean that the table has exactly ten.
    EXPECT_EQ(tbox_h::inst->findByBoxId(1).size(), 4u);
    EXPECT_EQ(tbox_h::inst->findByBoxId(2).size(), 6u);
}

TEST_F(DataSet, ShopOrdersAndOffers) {
    // These order ids must exist by number; the loops below follow the ids that other tables name.
    for (int id : {1, 2, 4, 7, 8, 10, 11, 12}) { EXPECT_TRUE(OrderExists(id)) << id; }
    for (const OrderSD::Record& o : OrderSD::inst->records) {
        EXPECT_GT(o.rmb, 0) << o.id;
        EXPECT_FALSE(o.pid.empty() || o.name.empty()) << o.id;
    }
    for (const ShopRestrictSD::Record& s : ShopRestrictSD::inst->records) {
        EXPECT_TRUE(OrderExists(s.priceId)) << s.id;
        EXPECT_TRUE(HeroExists(s.hero_id)) << s.id;
        EXPECT_TRUE(s.rt == 1 || s.rt == 2) << s.id;
    }
    for (const PayactiveSD::Record& p : PayactiveSD::inst->records) { EXPECT_TRUE(OrderExists(p.priceId)) << p.id; }
    const auto& packs = ShopDiamondSD::inst->records;
    // Exactly six packs with ids 1 to 6 in order, so a pack can be found by position or by id.
    ASSERT_EQ(packs.size(), 6u);
    for (size_t i = 0; i < packs.size(); ++i) { EXPECT_EQ(packs[i].id, static_cast<int>(i) + 1); }
    EXPECT_GE(ShopCoinSD::inst->records.size(), 1u);

    std::map<int, int> perWheel;
    for (const TurntableSD::Record& w : TurntableSD::inst->records) {
        ++perWheel[w.type];
        EXPECT_GE(w.item_type, 1) << w.id;
        EXPECT_LE(w.item_type, 8) << w.id;
        // For item type 7 the count field holds a hero id and for type 8 a chest id, not an
        // amount.
        if (w.item_type == 7) { EXPECT_TRUE(HeroExists(w.count)) << w.id; }
        if (w.item_type == 8) { EXPECT_TRUE(ChestExists(w.count)) << w.id; }
    }
    // Comparing the whole map requires twelve places on each of the wheels 1 and 2 and rules out a
    // third wheel.
    EXPECT_EQ(perWheel, (std::map<int, int>{{1, 12}, {2, 12}}));
}

TEST_F(DataSet, TasksAchievementsAndAdTasks) {
    EXPECT_FALSE(TaskSD::inst->records.empty());
    for (const TaskSD::Record& t : TaskSD::inst->records) {
        EXPECT_FALSE(t.rt.empty()) << t.id;
        // rt and rc are parallel lists, the reward types and their values, so a length mismatch
        // would leave a type without its value.
        EXPECT_EQ(t.rt.size(), t.rc.size()) << t.id;
    }
    const auto& ach = AchievementSD::inst->records;
    for (size_t i = 0; i < ach.size(); ++i) {
        EXPECT_EQ(ach[i].id, static_cast<int>(i) + 1);  // ids 1..N without gaps
        EXPECT_GE(ach[i].order, 1);
        EXPECT_LE(ach[i].order, 3);
        // Stages of a family stand next to each other and count up by one. Orders 1, 2, 3, 1, 2
        // are fine if the type changes only at the second 1; 1, 3 is not.
        if (ach[i].order > 1) {  // later stages follow their family's first stage
            ASSERT_GT(i, 0u);
            EXPECT_EQ(ach[i - 1].type, ach[i].type);
            EXPECT_EQ(ach[i - 1].order, ach[i].order - 1);
        }
        EXPECT_GE(ach[i].rt, 1);
        EXPECT_LE(ach[i].rt, 6);
    }
    const auto& ads = AdtaskSD::inst->records;
    ASSERT_GE(ads.size(), 5u);
    // Only from position 4 on is the id tied to the position: position 4 is id 5. The first four
    // rows may have other ids.
    for (size_t i = 4; i < ads.size(); ++i) EXPECT_EQ(ads[i].id, static_cast<int>(i) + 1) << i;  // ids 5, 6, ...
    for (const AdtaskSD::Record& a : ads) {
        ASSERT_FALSE(a.rt.empty()) << a.id;
        EXPECT_EQ(a.rt.size(), a.rc.size()) << a.id;
        // Reward type 8 turns the value beside it into a chest id, which must exist.
        for (size_t j = 0; j < a.rt.size(); ++j)
            if (a.rt[j] == 8) { EXPECT_TRUE(ChestExists(a.rc[j])) << a.id; }
    }
}

TEST_F(DataSet, PaymentsSignInAndGrowthPlan) {
    const auto& cum = CumulativePaySD::inst->records;
    ASSERT_EQ(cum.size(), 12u);
    for (size_t p = 0; p < cum.size(); ++p) {
        EXPECT_EQ(cum[p].id, static_cast<int>(p) + 1);
        EXPECT_EQ(cum[p].rt.size(), cum[p].rc.size());
        if (cum[p].id <= 8) {
            // Fatal, because the third reward is read by index next. Only rows with ids up to 8
            // have to have one.
            ASSERT_GE(cum[p].rt.size(), 3u);
            if (cum[p].rt[2] == 8) { EXPECT_TRUE(ChestExists(cum[p].rc[2])) << cum[p].id; }
        }
    }

    const auto& days = DaysignSD::inst->records;
    ASSERT_EQ(days.size(), 30u);
    for (size_t d = 0; d < days.size(); ++d) {
        ASSERT_GE(days[d].rt.size(), 3u);
        ASSERT_EQ(days[d].rc.size(), days[d].rt.size());
        // Reward type 6 may appear only on days 7, 14, 22 and 30, and must appear there. The third
        // of them is 22, not 21.
        const bool gold = std::count(days[d].rt.begin(), days[d].rt.end(), 6) > 0;
        const int day = static_cast<int>(d) + 1;
        EXPECT_EQ(gold, day == 7 || day == 14 || day == 22 || day == 30) << day;
    }

    const auto& plan = NovicetaskSD::inst->records;
    ASSERT_GE(plan.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(plan[static_cast<size_t>(i)].id, i + 1);
        // The four opening rows belong to day 0. Since lastDay also starts at 0, they open no new
        // day and need no chest in front.
        EXPECT_EQ(plan[static_cast<size_t>(i)].day, 0);
    }
    int lastDay = 0;
    for (size_t i = 0; i < plan.size(); ++i) {
        const NovicetaskSD::Record& t = plan[i];
        EXPECT_LT(t.id, 64) << "claims are kept as bit (id mod 64)";
        ASSERT_FALSE(t.rt.empty()) << t.id;
        ASSERT_EQ(t.rt.size(), t.rc.size()) << t.id;
        // Days 0, 0, 1, 1, 2 pass if the first row of day 1 and that of day 2 have type 8 as first
        // reward. A jump from 1 to 3 fails the first check.
        if (t.day > lastDay) {  // a new day starts with its chest
            EXPECT_EQ(t.day, lastDay + 1) << t.id;
            EXPECT_EQ(t.rt[0], 8) << t.id;
            lastDay = t.day;
        }
        for (size_t j = 0; j < t.rt.size(); ++j) {
            if (t.rt[j] == 8) { EXPECT_TRUE(ChestExists(t.rc[j])) << t.id; }
            if (t.rt[j] == 7) { EXPECT_TRUE(HeroExists(t.rc[j])) << t.id; }
        }
        // For type 15 the count is a hero id rather than a number to reach.
        if (t.type == 15) {
            EXPECT_TRUE(t.count == 39 || t.count == 43) << t.id;
            EXPECT_TRUE(HeroExists(t.count)) << t.id;
        }
    }
    // The plan has to reach day 7 and stop there.
    EXPECT_EQ(lastDay, 7);
}

TEST_F(DataSet, TrophyRoad) {
    const auto& road = PvplvlRewardsSD::inst->records;
    std::set<int> thresholds;
    // Turns the level table around, so that a road entry's experience can be matched to the level
    // that starts at it.
    std::map<int, int> levelAt;  // threshold -> level
    for (const AccountLvl::Record& l : AccountLvl::inst->records) {
        thresholds.insert(l.id);
        levelAt[l.id] = l.lvl;
    }
    int row = 0;
    std::set<int> unlocked;
    for (const PvplvlRewardsSD::Record& r : road) {
        // Several records may share a row: 1, 1, 2, 3, 3 passes, while 1, 3 or 2, 1 fails.
        EXPECT_TRUE(r.row == row || r.row == row + 1) << r.id;  // rows follow one another
        row = r.row;
        ASSERT_FALSE(r.rt.empty()) << r.id;
        // A pair of 6s marks the heading of a level and not a reward, so it is tested before the
        // reward types.
        if (r.rt == std::vector<int32_t>{6, 6}) {
            EXPECT_TRUE(thresholds.count(r.exp)) << r.id;  // a level row names an arena level
            EXPECT_FALSE(r.lvlname.empty() || r.lvlpic.empty()) << r.id;
        } else if (r.rt[0] == 3) {
            ASSERT_FALSE(r.rtid.empty()) << r.id;
            ASSERT_TRUE(HeroExists(r.rtid[0])) << r.id;
            ASSERT_TRUE(levelAt.count(r.exp)) << r.id;
            // The hero must stand exactly at the threshold of its own unlock level. One with
            // openLvl 4 belongs at the id of the level 4 record, not merely somewhere after it.
            EXPECT_EQ(HeroSD::inst->find(r.rtid[0])->openLvl, levelAt[r.exp]) << r.id;
            unlocked.insert(r.rtid[0]);
        } else {
            // Any other record offers exactly two rewards, and the fatal size checks allow reading
            // all three lists with one index. Type 5 names a hero through rtid.
            ASSERT_EQ(r.rt.size(), 2u) << r.id;
            ASSERT_EQ(r.rc.size(), 2u) << r.id;
            ASSERT_EQ(r.rtid.size(), 2u) << r.id;
            for (size_t j = 0; j < 2; ++j) {
                EXPECT_TRUE(r.rt[j] == 0 || r.rt[j] == 1 || r.rt[j] == 5) << r.id;
                if (r.rt[j] == 5) { EXPECT_TRUE(HeroExists(r.rtid[j])) << r.id; }
            }
        }
    }
    // row now holds the last row number, which equals the number of grouped rows when numbering
    // starts at 1.
    EXPECT_EQ(PvplvlRewardsSD::inst->RowMapRewards.size(), static_cast<size_t>(row));
    // Every hero that unlocks after level 1 shows on the road.
    for (const HeroSD::Record& h : Heroes().records)
        if (h.id < HeroSD::kSpecialIdFrom && h.openLvl > 1) { EXPECT_TRUE(unlocked.count(h.id)) << h.id; }
}

TEST_F(DataSet, ConstantsAndSmallTables) {
    // These constants must exist as rows, so that no reader of them falls back on a value that was
    // not loaded.
    for (int id : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 22, 24, 25, 26, 27})
        EXPECT_NE(Ctt::inst->find(id), nullptr) << id;
    EXPECT_TRUE(Ctt::data_version() == 1 || Ctt::data_version() == 2);
    EXPECT_GT(Ctt::spcount_battle_init(), 0);
    // Starts at 3 to compare each cost with the one before: 3 with 2, 4 with 3, 5 with 4. Equal
    // costs fail.
    for (int lvl = 3; lvl <= 5; ++lvl) { EXPECT_GT(Ctt::sp_battle_lvlup(lvl), Ctt::sp_battle_lvlup(lvl - 1)) << lvl; }

    const auto& rewards = RandomHeroSD::inst->records;
    ASSERT_GE(rewards.size(), 9u);
    for (const auto& r : rewards) {
        EXPECT_GE(r.rt, 1);
        EXPECT_LE(r.rt, 6);
    }
    // At least one emoji has to be free.
    EXPECT_TRUE(std::any_of(EmojiSD::inst->records.begin(), EmojiSD::inst->records.end(),
                            [](const EmojiSD::Record& e) { return e.price == 0; }));
    EXPECT_FALSE(TipsSD::inst->get(0).empty());
    for (const auto& n : RobotnameSD::inst->records) { EXPECT_FALSE(n.name1.empty() || n.name2.empty()) << n.id; }
    // The listed word of two characters becomes one star, not one star per character, and the text
    // before it stays.
    EXPECT_EQ(SensitivewordSD::inst->Replace("你是笨蛋"), "你是*");

    const AtypesSD& at = *AtypesSD::inst;
    // Compares addresses, not contents. If two rows shared an id, find could return only one of
    // them and the other would fail.
    for (const AtypesSD::Record& r : at.records) { EXPECT_EQ(at.find(r.id), &r) << r.id; }
    EXPECT_FALSE(AtypesSD::SelectEff(2, 2).empty());   // the lightning line
    EXPECT_FALSE(AtypesSD::SelectEff(18, 2).empty());  // the flying star change
    // These attack types need an effect at index 0, whether or not a skill row uses them.
    for (int t : {5, 9, 11, 12, 16, 17, 19}) { EXPECT_FALSE(AtypesSD::SelectEff(t, 0).empty()) << t; }
}

}  // namespace
