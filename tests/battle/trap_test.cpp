// Traps and path pieces, driven by message bodies: traps laid (58) on a side or thrown by a hero, their
// hits (59) before and after landing, removal (60), the kinds that explode or stay, and the speed (64)
// and block (65) of the paths' unit pieces.
#include <gtest/gtest.h>

#include "battle/CommonEff.h"
#include "battle/TrapMgr.h"
#include "battle/scenesManager.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/BattleNoticeMsg.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/fresh_tables.h"

namespace {

using namespace battle_test;
using engine::GameObject;
using Monster = scenesManager::Monster;

// The paths double as object names, so the tests count live copies by path.
constexpr const char* kModel1 = "trap/kind1";
constexpr const char* kModel2 = "trap/kind2";
constexpr const char* kBoom = "trap/boom";
constexpr const char* kLand = "trap/land";
constexpr const char* kThrow = "trap/throw";
constexpr const char* kHurts = "ui/hurts";
enum : uint32_t { kBombSkill = 601, kStaySkill = 602, kThrower = 30 };

// Lays traps by dispatching encoded notices and then looks at two things, the manager's msTraps
// map and the named objects in the world.
class TrapTest : public BattleFixture {
protected:
    void SetUp() override {
        // Giving each prefab its own path as name is what lets Count(path) find the instances.
        for (const char* path : {kModel1, kModel2, kBoom, kLand, kThrow, kHurts}) prefabs.add(path, {{"name", path}});
        SkillsSD_Record bomb;
        bomb.id = kBombSkill;
        bomb.type = SkillType::Trap;
        // arg3 picks the kind, and the kind decides which argument holds the model: arg8 for "1",
        // arg7 for "2".
        bomb.arg3.str = "1";
        bomb.arg8.go = kModel1;
        bomb.arg9.go = kBoom;
        bomb.arg10.go = kLand;
        SkillsSD_Record stay;
        stay.id = kStaySkill;
        stay.type = SkillType::Trap;
        stay.arg3.str = "2";
        stay.arg7.go = kModel2;
        HeroSD_Record thrower;
        thrower.id = kThrower;
        thrower.model = kHeroModel;
        thrower.bullet = kThrow;
        AddRows(world, *skills, *heroes, {bomb, stay}, {thrower});
        world.create("CommonEff")->add_component<CommonEff>()->HurtsFont = kHurts;
        ASSERT_NE(LoadMap(), nullptr);
        Step();
    }

    // Asks for the current manager on each call, because a test may replace the board and its
    // manager in between.
    TrapMgr* Mgr() { return TrapMgr::Current(); }
    // Null when the map has no such trap. The shared pointer keeps a found trap readable even
    // after the map has dropped it.
    std::shared_ptr<TrapMgr::Trap> TrapOf(uint32_t eid) {
        auto it = Mgr()->msTraps.find(eid);
        return it == Mgr()->msTraps.end() ? nullptr : it->second;
    }
    size_t Count(const char* path) const { return CountNamed(path); }
    // The hero value selects the way of laying: 0 is the own side, 1 the other side, and a larger
    // value is the entity id of the thrower.
    void Place(uint32_t eid, uint32_t hero, uint32_t skill, uint32_t piece) {
        Dispatch(58, Encode(Protocal::battle_trap_placement{eid, hero, skill, piece}));
    }
    // hp is what the monster has left, not the damage. A monster of 100 HP hit with hp 60 ends at
    // 60, whatever hurts says.
    void Attack(uint32_t trap, uint32_t monster, uint32_t hp, uint32_t hurts = 7) {
        Protocal::battle_trap_atk a;
        a.eid = trap;
        a.hurts = hurts;
        a.behits = {{monster, hp, 0}};
        a.bnum = 1;
        Dispatch(59, Encode(a));
    }
    void Remove(uint32_t trap) { Dispatch(60, Encode(Protocal::battle_trap_rmv{trap})); }
};

// Laid on a side's path at the middle of its piece, or thrown there from a hero's side.
TEST_F(TrapTest, Placement) {
    ASSERT_NE(Hero(1, 0, 0, kThrower, 100), nullptr);
    struct Case {
        const char* name;
        uint32_t hero;
        uint32_t piece;
        int side;
        bool at_once;
    };
    const Case cases[] = {
        {"own side", 0, 3, 0, true},
        {"other side", 1, 12, 1, true},
        {"thrown by an other-side hero", 100, 20, 1, false},
    };
    // Incremented before use, so the cases get 11 to 13, clear of the ids 20 and 21 below.
    uint32_t eid = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(++eid, c.hero, kStaySkill, c.piece);
        auto trap = TrapOf(eid);
        ASSERT_NE(trap, nullptr);
        // Piece 3 covers the path from 3 to 4, so its middle is at 3.5.
        const engine::Vec3 expect = PathPoint(c.side, float(c.piece) + 0.5f);
        // pos is the landing point from the start, also while a thrown trap is still on its way;
        // only bdrop tells the two apart.
        EXPECT_NEAR((trap->pos - expect).magnitude(), 0, 1e-4f);
        EXPECT_EQ(trap->bdrop, c.at_once);
        StepFor(4);
        EXPECT_TRUE(trap->bdrop);
        ASSERT_TRUE(trap->modelobj);
        EXPECT_NEAR((trap->modelobj->position() - expect).magnitude(), 0, 1e-4f);
    }
    Place(20, 999, kStaySkill, 1);
    EXPECT_EQ(TrapOf(20), nullptr) << "a thrower not on the board throws nothing";
    Place(21, 0, 4242, 1);
    EXPECT_TRUE(log.contains("skill id not found id=4242"));
    EXPECT_EQ(TrapOf(21), nullptr);
}

// Kind "1" explodes with its first hits; kind "2" stays, hits again, and goes with 60.
TEST_F(TrapTest, KindsExplodeOrStay) {
    Monster* m = Spawn(1, 0, kMonster, 0, 100);
    ASSERT_NE(m, nullptr);
    Place(11, 0, kBombSkill, 2);
    EXPECT_EQ(Count(kModel1), 1u);
    EXPECT_EQ(Count(kLand), 1u);
    Attack(11, 1, 60);
    EXPECT_EQ(m->mCurHp(), 60);
    EXPECT_EQ(Count(kHurts), 1u) << "the damage number";
    // The trap leaves the map at once, but its model object is only gone after the next step.
    EXPECT_EQ(TrapOf(11), nullptr);
    Step();
    EXPECT_EQ(Count(kModel1), 0u);
    EXPECT_EQ(Count(kBoom), 1u);

    Place(12, 0, kStaySkill, 4);
    Attack(12, 1, 40);
    Attack(12, 1, 30);
    EXPECT_EQ(m->mCurHp(), 30);
    ASSERT_NE(TrapOf(12), nullptr);
    EXPECT_EQ(Count(kModel2), 1u);
    Remove(12);
    Step();
    EXPECT_EQ(TrapOf(12), nullptr);
    EXPECT_EQ(Count(kModel2), 0u);
    // An HP of 0 takes the monster off the board, so the check looks it up by id and no longer
    // reads m.
    Attack(12, 1, 0);
    EXPECT_EQ(scene->findEntity(1), nullptr) << "hits of a trap already gone apply at once";
}

// A thrown trap in the air keeps its hits until it has landed and 0.5 s more.
TEST_F(TrapTest, ThrownTraps) {
    struct Case {
        const char* name;
        bool hero_leaves;     // before the throw
        bool second_attack;   // while the first waits
        bool removed_in_air;
        // From 100 HP: 100 means the hits wait, 60 that the first attack applied, 50 that only the
        // second did.
        int hp_at_once;       // HP right after the notices
        bool model_after;     // a model once everything has landed
    };
    const Case cases[] = {
        {"attacked in the air", false, false, false, 100, true},
        {"thrower gone before the throw", true, false, false, 60, true},
        {"second attack while the first waits", false, true, false, 50, true},
        {"removed in the air", false, false, true, 60, false},
    };
    uint32_t eid = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t trap = ++eid, monster = ++eid, hero = ++eid;
        Monster* m = Spawn(monster, 0, kMonster, 0, 100);
        ASSERT_NE(m, nullptr);
        ASSERT_NE(Hero(0, 4, 2, kThrower, hero), nullptr);
        // Numbers of earlier cases may still be showing, so the check below counts from here.
        const size_t numbers = Count(kHurts);
        Place(trap, hero, kStaySkill, 5);
        if (c.hero_leaves) {
            // The notice has arrived but the hero goes before throwing. The trap is then not in
            // the air: the attack applies at once and the model still appears.
            scene->findEntity(hero)->Destroy();
            StepFor(0.1);
        }
        Attack(trap, monster, 60);
        // Only the first attack is held. This one sets 50 at once, and the held one sets 60 after
        // landing, so HP runs 100, 50, 60.
        if (c.second_attack) Attack(trap, monster, 50);
        // Removal in the air applies the held hits at once, with their number, and no model
        // follows.
        if (c.removed_in_air) Remove(trap);
        EXPECT_EQ(m->mCurHp(), c.hp_at_once);
        EXPECT_EQ(Count(kHurts), numbers + (c.hero_leaves || c.removed_in_air ? 1 : 0))
            << "a second attack while one waits shows no number";
        StepFor(4);
        EXPECT_EQ(m->mCurHp(), 60) << "the waiting hits apply last";
        EXPECT_EQ(Count(kModel2) > 0, c.model_after);
        // A stay trap left behind would keep its model and satisfy the model count of the next
        // case.
        if (TrapOf(trap)) Remove(trap);
        for (uint32_t id : {monster, hero})
            if (scenesManager::Entity* e = scene->findEntity(id)) e->Destroy();
        Step();
    }
}

// A throw still under way when its board goes lays nothing in the next board.
TEST_F(TrapTest, ThrowOutlivedByItsBoard) {
    ASSERT_NE(Hero(0, 4, 2, kThrower, 50), nullptr);
    Place(51, 50, kStaySkill, 5);
    Step();
    // The step after it lets the destruction finish before the next board loads.
    world.destroy(scene->game_object());
    Step();
    ASSERT_NE(LoadMap(), nullptr);
    // Long enough for the old throw to have landed, had it survived.
    StepFor(4);
    EXPECT_EQ(Count(kModel2), 0u);
    EXPECT_TRUE(Mgr()->msTraps.empty());
}

// 64 and 65 change a unit piece of the own path (1), the other (any other value) or both (0).
TEST_F(TrapTest, Segments) {
    struct Case {
        uint32_t which;
        bool own, other;
    };
    const Case cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {7, false, true}};
    uint32_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        // A fresh piece for each case, so an untouched path still shows its initial speed of 1.0
        // and no block.
        ++index;
        Dispatch(64, Encode(battle_segment_speed{c.which, index, 0.25f}));
        Dispatch(65, Encode(battle_segment_block{c.which, index, 1}));
        EXPECT_FLOAT_EQ(scene->mSegments1[index].mspeedScale, c.own ? 0.25f : 1.0f);
        EXPECT_FLOAT_EQ(scene->mSegments2[index].mspeedScale, c.other ? 0.25f : 1.0f);
        EXPECT_EQ(scene->mSegments1[index].block, c.own);
        EXPECT_EQ(scene->mSegments2[index].block, c.other);
        Dispatch(65, Encode(battle_segment_block{c.which, index, 0}));
        EXPECT_FALSE(scene->mSegments1[index].block);
        EXPECT_FALSE(scene->mSegments2[index].block);
    }
    // Index 36 must not reach any own piece, not even a neighbouring one. The speed 0.1 is used
    // nowhere else, so finding it would point to this notice.
    Dispatch(64, Encode(battle_segment_speed{0, 36, 0.1f}));
    Dispatch(65, Encode(battle_segment_block{0, 36, 1}));
    for (const auto& s : scene->mSegments1) EXPECT_NE(s.mspeedScale, 0.1f);
}

}  // namespace
