// Attacks and damage on the board: the attack notice 35 and its hits, ticks 38, the end of a lasting
// effect 37, SP from a hero 40 and hits on several monsters 71.
#include <gtest/gtest.h>

#include "battle/ActorModel.h"
#include "battle/SpCollect.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/net/ByteStream.h"
#include "core/protocol/BattleNoticeMsg.h"
#include "core/protocol/Record.h"
#include "tests/battle/battle_fixture.h"

namespace {

using namespace battle_test;
using Monster = scenesManager::Monster;

constexpr const char* kKept3 = "eff/atype/3";
constexpr const char* kChain2 = "eff/atype/2";
constexpr const char* kKnock11 = "eff/atype/11";
constexpr const char* kMulti15 = "eff/atype/15";

class AttackTest : public BattleFixture {
protected:
    void SetUp() override {
        SpCollect::mCurSp = SpCollect::mCurTextSp = 0;
        hud = MakeHud();
        Step();
        SpCollect::mCurSp = SpCollect::mCurTextSp = 0;
        for (auto [id, path] : {std::pair{3, kKept3}, std::pair{2, kChain2}, std::pair{11, kKnock11}, std::pair{15, kMulti15}}) {
            prefabs.add(path, {{"name", path}});
            for (auto& r : atypes->records)
                if (r.id == id) {
                    r.eff0 = path;
                    r.eff1 = path;
                    r.life = 1;
                }
        }
        atypes->Created();
        ASSERT_NE(LoadMap(), nullptr);
    }
    void TearDown() override { SpCollect::mCurSp = SpCollect::mCurTextSp = 0; }
    // A hit without an attacker on the board: it applies at once.
    void Hit(std::vector<Hit> hits, uint32_t sp = 0) { Dispatch(35, Body35(9999, 0, hits, sp)); }
    static bool HasEff(Monster* m, int slot) { return m->am() && !m->am()->behitEffs.empty(slot); }

    UIatking* hud = nullptr;
};

// An attack never raises HP; a tick can.
TEST_F(AttackTest, AttackLowersOnlyTickRaises) {
    Monster* m = Spawn(1, 0, kMonster, 1, 100);
    ASSERT_NE(m, nullptr);
    Hit({{1, 60, 40, 0}});
    EXPECT_EQ(m->mCurHp(), 60);
    Hit({{1, 80, 5, 0}});
    EXPECT_EQ(m->mCurHp(), 60);
    Dispatch(38, Body38(1, 0, 80, 0));
    EXPECT_EQ(m->mCurHp(), 80);
}

// A notice naming an entity not on the board skips only that hit: the SP the server sends and the hits
// on monsters that are there still apply, before and after the missing one, with or without an attacker.
TEST_F(AttackTest, UnknownTargetSkipsOnlyItsHit) {
    for (const bool attacker : {false, true}) {
        SCOPED_TRACE(attacker ? "hero attack" : "no attacker");
        SpCollect::mCurSp = 0;
        Monster* a = Spawn(1);
        Monster* b = Spawn(2);
        ASSERT_TRUE(a && b);
        if (attacker) {
            ASSERT_NE(Hero(0, 0, 0, kHero, 100), nullptr);
        }
        Dispatch(35, Body35(attacker ? 100 : 9999, 0, {{1, 10, 90, 0}, {77, 0, 5, 0, 0, 3}, {2, 40, 60, 0}}, 55));
        StepFor(3);
        EXPECT_EQ(a->mCurHp(), 10);
        EXPECT_EQ(b->mCurHp(), 40);
        EXPECT_EQ(SpCollect::CurSp(), 55u);
        EXPECT_TRUE(log.contains("find behit failed,behit entity id=77"));
        for (uint32_t id : {1u, 2u, 100u})
            if (scenesManager::Entity* e = scene->findEntity(id)) e->Destroy();
        Step();
    }
}

// A kill removes the monster and sets the SP the notice carries.
TEST_F(AttackTest, KillSetsSpAndRemoves) {
    Spawn(1);
    Hit({{1, 0, 100, 0, 0, 20}}, 130);
    EXPECT_EQ(scene->findEntity(1), nullptr);
    EXPECT_EQ(SpCollect::CurSp(), 130u);
}

// A kept effect stays through further hits of its type until 37 removes it; the next hit shows it again.
TEST_F(AttackTest, KeptEffectUntilRemoved) {
    Monster* m = Spawn(1);
    Hit({{1, 90, 10, 3}});
    ASSERT_TRUE(HasEff(m, 3));
    engine::GameObject* first = m->am()->behitEffs.get(3);
    StepFor(2);
    Hit({{1, 80, 10, 3}});
    EXPECT_EQ(m->am()->behitEffs.get(3), first) << "kept, not replaced";
    Protocal::battle_atype_rmv rmv;
    rmv.atype = 3;
    rmv.target_eid = 1;
    ByteStream s(64);
    proto::write(s, rmv);
    Dispatch(37, Bytes(s.mBuff, s.mBuff + s.mSeek));
    Step();
    EXPECT_FALSE(HasEff(m, 3));
    Hit({{1, 70, 10, 3}});
    EXPECT_TRUE(HasEff(m, 3));
}

// A timed effect goes after its life time (1 s here) and the next hit of its type shows it again; a
// hit while it still shows adds none.
TEST_F(AttackTest, TimedEffectEndsByItself) {
    Monster* m = Spawn(1);
    Hit({{1, 90, 10, 2}});
    ASSERT_TRUE(HasEff(m, 2));
    engine::GameObject* first = m->am()->behitEffs.get(2);
    StepFor(0.5);
    Hit({{1, 80, 10, 2}});
    EXPECT_EQ(m->am()->behitEffs.get(2), first);
    StepFor(0.6);
    EXPECT_FALSE(HasEff(m, 2));
    Hit({{1, 70, 10, 2}});
    EXPECT_TRUE(HasEff(m, 2));
}

// Knock-back: with its effect the monster stands 0.6 s and ends at d + speed x 0.6; without an effect
// it is set to d at once; a killing hit of type 11 knocks nothing back.
TEST_F(AttackTest, KnockBack) {
    Monster* m = Spawn(1, 0, kMonster, 2, 100);
    m->pathdist = 6;
    Hit({{1, 50, 10, 11, 250}});
    EXPECT_FLOAT_EQ(m->pathdist, 6) << "stands first";
    EXPECT_TRUE(HasEff(m, 49));
    StepFor(0.62);
    EXPECT_NEAR(m->pathdist, 3.7f, 0.05f);

    for (auto& r : atypes->records)
        if (r.id == 11) r.eff0 = r.eff1 = "";
    atypes->Created();
    Monster* n = Spawn(2, 0, kMonster, 2, 100);
    n->pathdist = 6;
    Hit({{2, 50, 10, 11, 250}});
    EXPECT_FLOAT_EQ(n->pathdist, 2.5f);

    Monster* k = Spawn(3, 0, kMonster, 2, 100);
    k->pathdist = 6;
    Hit({{3, 0, 100, 11, 250, 0}});
    EXPECT_FLOAT_EQ(k->pathdist, 6);
}

// 40 sets the real SP; 71 hits several monsters, killing those at 0.
TEST_F(AttackTest, SpFromHeroAndMultiHurt) {
    Dispatch(40, Body40(4242, 5, 77));
    EXPECT_EQ(SpCollect::CurSp(), 77u);
    Monster* a = Spawn(1);
    Monster* b = Spawn(2);
    ASSERT_TRUE(a && b);
    battle_multi_hurt mh;
    mh.hits = {{1, 40, 60, 0}, {2, 0, 100, 9}, {99, 0, 1, 0}};
    mh.count = uint32_t(mh.hits.size());
    ByteStream s(256);
    proto::write(s, mh);
    Dispatch(71, Bytes(s.mBuff, s.mBuff + s.mSeek));
    EXPECT_EQ(a->mCurHp(), 40);
    EXPECT_TRUE(HasEff(a, 15));
    EXPECT_EQ(scene->findEntity(2), nullptr);
}

// A hero's attack: the hits wait for the fire time and the projectile's flight.
TEST_F(AttackTest, HeroAttackAppliesOnArrival) {
    Monster* m = Spawn(1);
    scenesManager::Hero* h = Hero(0, 0, 0, kHero, 100);
    ASSERT_TRUE(m && h);
    Dispatch(35, Body35(100, 0, {{1, 30, 70, 0}}));
    StepFor(3);
    EXPECT_EQ(m->mCurHp(), 30);
}

// Lightning hits by a hero of the same side join one chain, one model per tenth of distance: 10.04 and
// 10.06 share a key, the later one keeps it.
TEST_F(AttackTest, LightningChainKeys) {
    Monster* a = Spawn(1, 0, kMonster, 0);
    Monster* b = Spawn(2, 0, kMonster, 0);
    Monster* c = Spawn(3, 0, kMonster, 0);
    a->pathdist = 10.04f;
    b->pathdist = 10.06f;
    c->pathdist = 20.0f;
    ASSERT_NE(Hero(0, 0, 0, kHero, 100), nullptr);
    Dispatch(35, Body35(100, 0, {{1, 50, 1, 2}, {2, 50, 1, 2}, {3, 50, 1, 2}}));
    StepFor(0.5);
    ASSERT_EQ(scenesManager::forSort.size(), 2u);
    EXPECT_EQ(scenesManager::forSort[100].get(), b->am());
    EXPECT_EQ(scenesManager::forSort[200].get(), c->am());
    EXPECT_TRUE(HasEff(a, 2));
}

}  // namespace
