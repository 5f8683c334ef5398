// Stand-position effects: reference-counted auras per position and attack type, the neighbour effect and
// the same-star effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/ActorModel.h"
#include "battle/StandposEffMgr.h"
#include "battle/scenesManager.h"
#include "core/app/GameDatas.h"
#include "core/data/AtypesSD.h"
#include "core/data/HeroSD.h"
#include "core/data/SkillsSD.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using Hero = scenesManager::Hero;

// Attack types, one for each way a lookup can turn out. kMissing is still a valid slot in the
// counters, which end below 30, but the table has no record for it.
enum : int {
    kAura = 3,       // eff0 and eff1
    kAuraOnly0 = 4,  // eff0 only
    kNoEff = 6,      // a record without templates
    kMissing = 25,   // no record at all
};

// Sets up a board with 15 stand points per side and a small attack-type table, without loading a
// map. Tests call the effect manager directly and then read its counters, its shown effects and
// the objects in the world, which have to agree.
class StandposTest : public ::testing::Test {
protected:
    StandposTest() {
        // Static, so it is set here and put back in the destructor; the same-star tests change it.
        GameDatas::BattleIsPVP = false;
        auto& res = world.service<engine::Resources>();
        // An effect object is named after the last part of its path, such as 3_0, and Shown()
        // relies on that to tell which variant is up.
        for (const char* path : {"eff/atype/3_0", "eff/atype/3_1", "eff/atype/4_0", "eff/atype/16_0",
                                 "eff/atype/21_0", "eff/atype/21_1"})
            res.register_template(path, [](GameObject&) {});
        GameObject* db = world.create("dbconfig");
        auto* atypes = db->add_component<AtypesSD>();
        auto rec = [&](int id, const char* e0, const char* e1) {
            AtypesSD_Record r;
            r.id = id;
            r.eff0 = e0;
            r.eff1 = e1;
            atypes->records.push_back(r);
        };
        rec(kAura, "eff/atype/3_0", "eff/atype/3_1");
        rec(kAuraOnly0, "eff/atype/4_0", "");
        rec(kNoEff, "", "");
        rec(16, "eff/atype/16_0", "");
        rec(21, "eff/atype/21_0", "eff/atype/21_1");
        // The table indexes ids below its record count + 10.
        for (int id : {0, 1, 2, 5, 7, 8, 9, 10, 11, 12}) rec(id, "", "");
        // Has to come after the records are filled in. 15 records give 25 slots, so id 21 fits and
        // kMissing, 25, is the first one outside.
        atypes->Created();

        scene = world.create("board")->add_component<scenesManager>();
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 15; ++i) {
                // Named 1 to 15 without an underscore, so that EffectsAt() does not take a stand
                // point for an effect.
                GameObject* p = world.create(std::to_string(i + 1));
                p->set_position(StandPos(side, i));
                scene->StandPointsOf(side).emplace_back(p);
            }
        // A plain pointer into the scene, valid as long as the scene lives.
        mgr = scene->mSpEffMgr.get();

        spread.id = 1;
        spread.type = 25;
        spread.atype = kAura;
        // This argument decides the reach: 1 also covers the neighbours, 0 in the local copy
        // covers the own position alone.
        spread.arg1.f = 1;
        local = spread;
        local.arg1.f = 0;
    }
    ~StandposTest() override { GameDatas::BattleIsPVP = false; }

    // Index 7 is column 1 and row 2, so x = 4 + 2 * 1 = 6 and z = 20 + 2 * 2 = 24, or -24 on side
    // 1.
    static Vec3 StandPos(int side, int idx) { return {4.0f + 2.0f * float(idx % 3), 0, (side ? -1.0f : 1.0f) * (20.0f + 2.0f * float(idx / 3))}; }

    const StandposEffMgr::grid& G(int side, int idx) const { return mgr->mGrids[side][idx]; }
    // Live effect objects standing at a stand position (one per attack type is the rule).
    int EffectsAt(int side, int idx) const {
        int n = 0;
        for (size_t i = 0; i < world.root_count(); ++i) {
            const GameObject* o = world.root(i);
            // Effects are told from other objects by the underscore in their names, so a test must
            // not put another object with such a name on a stand point. Objects that are destroyed
            // but still listed do not count.
            if (o->alive() && o->name().find('_') != std::string::npos && (o->position() - StandPos(side, idx)).length() < 1e-4f) ++n;
        }
        return n;
    }
    std::string Shown(int side, int idx, int atype) const {
        // Gives an empty name when no effect is shown for this type.
        const GameObject* e = G(side, idx).effs[atype].get();
        return e ? e->name() : "";
    }

    // A hero on the board: in the entity table and the grid, with a model.
    Hero* Place(int side, int row, int col, const HeroSD_Record* sd, int stars = 1, uint32_t eid = 0) {
        auto h = std::make_shared<Hero>(scene, side == 0 ? &scene->mTeam1 : &scene->mTeam2, sd->id);
        h->id = eid ? eid : next_eid_++;
        h->row = row;
        h->col = col;
        h->teamidx = side;
        h->stance = row * 3 + col;
        h->stars = stars;
        h->sd = sd;
        GameObject* model = world.create("model");
        // Raised by 0.5 so that an effect at the model can be told from one at the stand point.
        model->set_position(StandPos(side, row * 3 + col) + Vec3{0, 0.5f, 0});
        model->add_component<ActorModel>();
        h->go = model;
        Hero* raw = h.get();
        // The hero has to be in both the table and the grid: one found on the grid alone is taken
        // to have left the board and is cleared.
        scene->mAllEntities.insert(h->id, h);
        mgr->OnSpHeros.put(side, row, col, raw);
        return raw;
    }

    engine::LogCapture log;
    mutable engine::World world;
    scenesManager* scene = nullptr;
    StandposEffMgr* mgr = nullptr;
    SkillsSD_Record spread, local;
    uint32_t next_eid_ = 100;
};

// ---- auras ----

TEST_F(StandposTest, TwoAurasOfOneTypeOnOnePositionShowOneEffect) {
    mgr->AddEff(0, 7, kAura, StandPos(0, 7), 0);
    mgr->AddEff(0, 7, kAura, StandPos(0, 7), 0);
    EXPECT_EQ(G(0, 7).refcount[kAura], 2u);
    EXPECT_EQ(EffectsAt(0, 7), 1);
    EXPECT_EQ(Shown(0, 7, kAura), "3_0");

    mgr->RmvEff(0, 7, kAura, 0);
    EXPECT_EQ(G(0, 7).refcount[kAura], 1u);
    EXPECT_EQ(Shown(0, 7, kAura), "3_0") << "still covered once";
    mgr->RmvEff(0, 7, kAura, 0);
    EXPECT_EQ(G(0, 7).refcount[kAura], 0u);
    EXPECT_EQ(EffectsAt(0, 7), 0);
    // The count is unsigned, so one removal too many must stop at 0 and not wrap round to a huge
    // number.
    mgr->RmvEff(0, 7, kAura, 0);
    EXPECT_EQ(G(0, 7).refcount[kAura], 0u) << "nothing to remove";
}

// A position shows the highest variant asked for so far, and a lower one still adds to the count,
// so three calls with variants 0, 1, 0 give a count of 3 and 3_1.
TEST_F(StandposTest, HigherVariantReplacesTheShownOneAndALowerOneDoesNot) {
    mgr->AddEff(1, 4, kAura, StandPos(1, 4), 0);
    mgr->AddEff(1, 4, kAura, StandPos(1, 4), 1);
    EXPECT_EQ(Shown(1, 4, kAura), "3_1");
    EXPECT_EQ(G(1, 4).effidx[kAura], 1);
    mgr->AddEff(1, 4, kAura, StandPos(1, 4), 0);
    EXPECT_EQ(Shown(1, 4, kAura), "3_1");
    EXPECT_EQ(G(1, 4).refcount[kAura], 3u);
    EXPECT_EQ(EffectsAt(1, 4), 1);
}

TEST_F(StandposTest, SideBySideSpreadingAuras) {
    // Two heroes at (2, 0) = 6 and (2, 1) = 7 on the own side.
    mgr->AddEff(0, 2, 0, &spread, scene->creatheroPoints1);
    // A hero's own position asks for variant 1 and its neighbours for variant 0.
    mgr->AddEff(0, 2, 1, &spread, scene->creatheroPoints1);
    struct Expect {
        int idx;
        uint32_t count;
        const char* shown;
    };
    // The hero on 6 covers 6, 3, 9 and 7; the hero on 7 covers 7, 4, 10, 6 and 8. So 6 and 7 are
    // covered twice and show variant 1 from their own hero, while 0 is reached by neither.
    for (const Expect& e : {Expect{6, 2, "3_1"}, Expect{7, 2, "3_1"}, Expect{3, 1, "3_0"}, Expect{9, 1, "3_0"},
                            Expect{4, 1, "3_0"}, Expect{10, 1, "3_0"}, Expect{8, 1, "3_0"}, Expect{0, 0, ""}}) {
        EXPECT_EQ(G(0, e.idx).refcount[kAura], e.count) << e.idx;
        EXPECT_EQ(Shown(0, e.idx, kAura), e.shown) << e.idx;
        EXPECT_EQ(EffectsAt(0, e.idx), e.count ? 1 : 0) << e.idx;
    }
    EXPECT_EQ(G(1, 6).refcount[kAura], 0u) << "the other side is untouched";

    mgr->RmvEff(0, 7, &spread);
    // Without the hero on 7, position 7 is still covered from 6, but as a neighbour, so its effect
    // has to drop from 3_1 to 3_0. Position 6 loses one count and keeps its own variant.
    for (const Expect& e : {Expect{6, 1, "3_1"}, Expect{7, 1, "3_0"}, Expect{4, 0, ""}, Expect{10, 0, ""},
                            Expect{8, 0, ""}, Expect{3, 1, "3_0"}}) {
        EXPECT_EQ(G(0, e.idx).refcount[kAura], e.count) << e.idx;
        EXPECT_EQ(Shown(0, e.idx, kAura), e.shown) << e.idx;
        EXPECT_EQ(EffectsAt(0, e.idx), e.count ? 1 : 0) << e.idx;
    }
}

TEST_F(StandposTest, AuraWithoutItsOwnVariantShowsVariantZero) {
    SkillsSD_Record sd = local;
    // The own position asks for variant 1, which this type lacks. effidx must record the variant
    // really shown, 0.
    sd.atype = kAuraOnly0;
    mgr->AddEff(0, 1, 1, &sd, scene->creatheroPoints1);
    EXPECT_EQ(G(0, 4).effidx[kAuraOnly0], 0);
    EXPECT_EQ(Shown(0, 4, kAuraOnly0), "4_0");
    mgr->RmvEff(0, 4, &sd);
    EXPECT_EQ(EffectsAt(0, 4), 0);
}

// The grid has 5 rows and 3 columns, so a corner has two neighbours and an inner cell four.
struct SpreadCase {
    int row, col;
    std::vector<int> covered;  // own index first
};

class StandposSpread : public StandposTest, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(StandposSpread, SpreadsToTheNeighboursInsideTheGrid) {
    const SpreadCase& c = GetParam();
    mgr->AddEff(1, c.row, c.col, &spread, scene->creatheroPoints2);
    for (int i = 0; i < 15; ++i) {
        // Also tests cells that are next in number but not in place: row 0, column 2 is index 2,
        // and 3 starts the next row, so it must stay at 0.
        const bool covered = std::find(c.covered.begin(), c.covered.end(), i) != c.covered.end();
        EXPECT_EQ(G(1, i).refcount[kAura], covered ? 1u : 0u) << i;
    }
    EXPECT_EQ(Shown(1, c.covered[0], kAura), "3_1");
    // Removal gets just the index and has to work out the same neighbours from it as AddEff did
    // from row and column; a difference would leave counts behind.
    mgr->RmvEff(1, c.covered[0], &spread);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(G(1, i).refcount[kAura], 0u) << i;
}

INSTANTIATE_TEST_SUITE_P(Edges, StandposSpread,
                         ::testing::Values(SpreadCase{4, 2, {14, 11, 13}}, SpreadCase{0, 0, {0, 3, 1}},
                                           SpreadCase{2, 1, {7, 10, 4, 8, 6}}, SpreadCase{0, 2, {2, 5, 1}},
                                           SpreadCase{4, 0, {12, 9, 13}}));

TEST_F(StandposTest, LocalAuraCoversOnlyItsOwnPosition) {
    mgr->AddEff(0, 2, 1, &local, scene->creatheroPoints1);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(G(0, i).refcount[kAura], i == 7 ? 1u : 0u) << i;
}

struct RefusedCase {
    const char* name;
    int team, sp_idx, atype;
};

class StandposRefused : public StandposTest, public ::testing::WithParamInterface<RefusedCase> {};

// Adding and removing both have to refuse an index outside the arrays: sides 0 to 1, positions 0
// to 14, attack types 0 to 29.
TEST_P(StandposRefused, OutOfRangeIndexesAreRefused) {
    const RefusedCase& c = GetParam();
    mgr->AddEff(c.team, c.sp_idx, c.atype, {}, 1);
    mgr->RmvEff(c.team, c.sp_idx, c.atype, 1);
    EXPECT_TRUE(log.contains("refused"));
    // Reads every counter, since a bad index could have changed a different cell from the one
    // named.
    for (const auto& side : mgr->mGrids)
        for (const auto& g : side)
            for (uint32_t n : g.refcount) EXPECT_EQ(n, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StandposRefused,
                         ::testing::Values(RefusedCase{"atype_30", 0, 0, 30}, RefusedCase{"atype_neg", 0, 0, -1},
                                           RefusedCase{"atype_huge", 0, 0, 1 << 30}, RefusedCase{"stand_15", 0, 15, 3},
                                           RefusedCase{"stand_neg", 1, -1, 3}, RefusedCase{"side_2", 2, 0, 3},
                                           RefusedCase{"side_neg", -1, 0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandposTest, SkillFormsRefuseBadCellsAndSkipEmptySkills) {
    mgr->AddEff(0, 5, 0, &spread, scene->creatheroPoints1);
    // Column 3 of row 0 would work out as index 3, a valid cell in the next row. So row and column
    // must be checked before they are combined.
    mgr->AddEff(0, 0, 3, &spread, scene->creatheroPoints1);
    mgr->AddEff(2, 0, 0, &spread, scene->creatheroPoints1);
    mgr->RmvEff(0, 15, &spread);
    mgr->AddEff(0, 0, 0, nullptr, scene->creatheroPoints1);
    mgr->RmvEff(0, 0, nullptr);
    SkillsSD_Record big = spread;
    // As a 32-bit int this becomes -294967296, so a check of the upper limit alone would let it
    // through.
    big.atype = 4000000000u;  // a table value far outside the slots
    mgr->AddEff(0, 1, 1, &big, scene->creatheroPoints1);
    for (const auto& side : mgr->mGrids)
        for (const auto& g : side)
            for (uint32_t n : g.refcount) EXPECT_EQ(n, 0u);
    // Stand points missing from the list: counted, drawn at the origin.
    mgr->AddEff(0, 4, 2, &local, {});
    EXPECT_EQ(G(0, 14).refcount[kAura], 1u);
}

// The count is kept even when nothing can be drawn, so that adding and removing stay in balance
// for any type.
TEST_F(StandposTest, AttackTypesWithoutEffectsAreCountedButShowNothing) {
    for (int atype : {int(kNoEff), int(kMissing)}) {
        mgr->AddEff(0, 3, atype, StandPos(0, 3), 1);
        EXPECT_EQ(G(0, 3).refcount[atype], 1u);
        EXPECT_FALSE(G(0, 3).effs[atype]);
        mgr->RmvEff(0, 3, atype, 1);
        EXPECT_EQ(G(0, 3).refcount[atype], 0u);
    }
}

// ---- neighbour effect ----

TEST_F(StandposTest, NeighbourEffectNeedsTheSkillAndANeighbourOfTheSameKind) {
    SkillsSD_Record help;
    help.id = 2;
    help.type = StandposEffMgr::kNeighbourHelpAtkSkill;
    HeroSD_Record helper, plain;
    helper.id = 10;
    helper.pskills = {nullptr, &help};  // an unresolved skill id is skipped
    plain.id = 11;
    plain.pskills = {nullptr};

    // Row 4, column 2 is a corner, so the search for neighbours also meets cells outside the grid.
    Hero* a = Place(0, 4, 2, &helper);
    mgr->UpdateNeighbourHelpAtkEff();
    EXPECT_FALSE(mgr->NeighbourHelpAtkEff[0][4][2]) << "alone";

    Place(0, 4, 1, &plain);
    mgr->UpdateNeighbourHelpAtkEff();
    EXPECT_FALSE(mgr->NeighbourHelpAtkEff[0][4][2]) << "a neighbour of another kind";
    EXPECT_FALSE(mgr->NeighbourHelpAtkEff[0][4][1]) << "no neighbour skill";

    // Directly next to the first helper and of the same kind, so both get the effect in one
    // update.
    Hero* b = Place(0, 3, 2, &helper);
    Place(1, 4, 1, &helper);  // the same kind on the other side is no neighbour
    mgr->UpdateNeighbourHelpAtkEff();
    ASSERT_TRUE(mgr->NeighbourHelpAtkEff[0][4][2]);
    EXPECT_TRUE(mgr->NeighbourHelpAtkEff[0][3][2]);
    EXPECT_FALSE(mgr->NeighbourHelpAtkEff[1][4][1]);
    EXPECT_EQ(mgr->NeighbourHelpAtkEff[0][4][2]->name(), "16_0");
    // The effect stands at the model, 0.5 above the stand point.
    EXPECT_NEAR((mgr->NeighbourHelpAtkEff[0][4][2]->position() - a->go->position()).length(), 0, 1e-5);
    // Held as a handle to see first that the next update keeps it and then that it is gone.
    engine::Handle<GameObject> eff = mgr->NeighbourHelpAtkEff[0][4][2];
    mgr->UpdateNeighbourHelpAtkEff();
    EXPECT_EQ(mgr->NeighbourHelpAtkEff[0][4][2], eff) << "kept, not made again";

    // Taken off the grid before its model is destroyed, the regular way to leave. The effect on
    // the other helper has to go too, as it has no neighbour of its kind left.
    mgr->OnSpHeros.put(0, 3, 2, nullptr);  // b leaves
    world.destroy(b->go.get());
    mgr->UpdateNeighbourHelpAtkEff();
    EXPECT_FALSE(eff);
    EXPECT_FALSE(mgr->NeighbourHelpAtkEff[0][3][2]);
    // Looking past the edge of the grid is normal here and must not be logged as a refused index.
    EXPECT_FALSE(log.contains("refused"));
}

TEST_F(StandposTest, HeroesThatLeftTheBoardAreClearedFromTheGrid) {
    SkillsSD_Record help;
    help.type = StandposEffMgr::kNeighbourHelpAtkSkill;
    HeroSD_Record helper;
    helper.pskills = {&help};
    Hero* a = Place(0, 0, 0, &helper);
    Hero* b = Place(0, 0, 1, &helper);
    mgr->UpdateNeighbourHelpAtkEff();
    ASSERT_TRUE(mgr->NeighbourHelpAtkEff[0][0][0]);
    // The board empties its table without clearing the grid (the battle's end).
    world.destroy(b->go.get());
    scene->mAllEntities.erase(b->id);
    // The grid still holds a pointer to a hero that the table has let go. The update has to check
    // it against the table before reading anything through it.
    mgr->UpdateNeighbourHelpAtkEff();
    EXPECT_EQ(mgr->OnSpHeros[0][0][1], nullptr);
    EXPECT_EQ(mgr->OnSpHeros[0][0][0], a);
    // The remaining hero lost its only neighbour, so its effect ends in the same update.
    EXPECT_FALSE(mgr->NeighbourHelpAtkEff[0][0][0]);
    EXPECT_TRUE(log.contains("left on the grid"));
}

TEST_F(StandposTest, NeighbourTestsIgnoreHeroesOffTheGrid) {
    HeroSD_Record kind;
    kind.id = 12;
    // In neither the table nor the grid; row 7 and column -1 lie outside the 5 by 3 cells.
    Hero stray(scene, &scene->mTeam1, 12);
    stray.sd = &kind;
    stray.row = 7;
    stray.col = -1;
    EXPECT_FALSE(mgr->HasNeighbourHero(&stray));
    // Now the cell is valid and the side is not, so the side needs its own check.
    stray.row = 0;
    stray.col = 0;
    stray.teamidx = 3;
    EXPECT_FALSE(mgr->HasNeighbourHero(&stray));
    EXPECT_FALSE(mgr->HasNeighbourHelpAtkEff(nullptr));
}

// ---- same-star effect ----

struct StarCase {
    const char* name;
    bool pvp;
    int own_stars, other_stars;
    bool own_shows;
    const char* variant;
};

class StandposStars : public StandposTest, public ::testing::WithParamInterface<StarCase> {};

// The effect goes on the hero whose opponents have the skill and a hero with as many stars, not on
// the one who has the skill. So the first hero shows it and the second does not.
TEST_P(StandposStars, ShowsWhenTheOtherSideFieldsTheSameStarsWithTheSkill) {
    const StarCase& c = GetParam();
    GameDatas::BattleIsPVP = c.pvp;
    SkillsSD_Record affect;
    affect.id = 3;
    affect.atype = StandposEffMgr::kAffectEachOtherAtype;
    HeroSD_Record with, without;
    with.id = 20;
    with.pskills = {nullptr, &affect};
    without.id = 21;
    Hero* own = Place(0, 0, 0, &without, c.own_stars);
    Hero* other = Place(1, 0, 0, &with, c.other_stars);

    mgr->UpdateStatEff_AffectEachOther();
    const int at = StandposEffMgr::kAffectEachOtherAtype;
    // The effect is kept on the model under its attack type, so a second update can find it there
    // and leave it.
    GameObject* eff = own->am()->behitEffs.get(at);
    EXPECT_EQ(eff != nullptr, c.own_shows);
    if (eff) {
        EXPECT_EQ(eff->name(), c.variant);
    }
    EXPECT_TRUE(other->am()->behitEffs.empty(at)) << "the own side has no such skill";

    mgr->UpdateStatEff_AffectEachOther();
    EXPECT_EQ(own->am()->behitEffs.get(at), eff) << "kept while it still applies";

    // One more than the other side has, so the stars differ in all cases, also in the one that
    // started without the effect.
    own->stars = c.other_stars + 1;
    mgr->UpdateStatEff_AffectEachOther();
    EXPECT_TRUE(own->am()->behitEffs.empty(at)) << "gone once the stars differ";
    // Asks whether a team has a hero with these stars and the skill. The second team still does,
    // so the effect ended because of the changed stars.
    EXPECT_TRUE(mgr->TeamHasAffect(&scene->mTeam2, c.other_stars, at));
    EXPECT_FALSE(mgr->TeamHasAffect(&scene->mTeam1, c.own_stars, at));
}

// The mode picks the variant: 21_0 in PVP, 21_1 otherwise.
INSTANTIATE_TEST_SUITE_P(Modes, StandposStars,
                         ::testing::Values(StarCase{"coop_3", false, 3, 3, true, "21_1"},
                                           StarCase{"pvp_2", true, 2, 2, true, "21_0"},
                                           StarCase{"coop_differ", false, 2, 3, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandposTest, SameStarSkipsHeroesWithoutAModel) {
    SkillsSD_Record affect;
    affect.atype = StandposEffMgr::kAffectEachOtherAtype;
    HeroSD_Record with, without;
    with.pskills = {&affect};
    Hero* own = Place(0, 1, 1, &without, 2);
    Place(1, 1, 1, &with, 2);
    // The hero stays in the table and on the grid with its model gone, so the effect would apply
    // but has nothing to hang on.
    world.destroy(own->go.get());
    mgr->UpdateStatEff_AffectEachOther();
    // Getting here is the main check: the update has to skip a hero whose am() is null.
    EXPECT_FALSE(own->am());
}

}  // namespace
