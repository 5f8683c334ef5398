// Hero and boss changes on the board, driven by message bodies: merges 47, transform 66, swap 67,
// monster summons 68, replace 73, star changes 74, morph 75 and the boss actions 55, 56, 72, 76, 78, 85.
#include <gtest/gtest.h>

#include "battle/ActorModel.h"
#include "battle/CommonEff.h"
#include "battle/StandposEffMgr.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/BattleNoticeMsg.h"
#include "tests/battle/battle_fixture.h"

namespace {

using namespace battle_test;
using HeroE = scenesManager::Hero;
using Monster = scenesManager::Monster;
using engine::GameObject;

// SetUp gives these ids to the two team records, and a merge body carries one of them to say which
// side it belongs to.
constexpr uint64_t kOwnPid = 11, kOtherPid = 22;
// Each path serves both as the registered template and as the name that Count looks for, so a test
// can tell a boss's own effects from the numbered ones.
constexpr const char* kBossBullet = "eff/boss/bullet";
constexpr const char* kBossHit = "eff/boss/hit";
constexpr const char* kPrepare = "eff/boss/prepare";

// A test puts heroes and monsters on the loaded board, dispatches one encoded body, steps the
// clock past any delay, then reads the entities and counts effect objects by name. Each test gets
// a fresh fixture, but the case loops inside a test share one world, so they take new ids for each
// case and destroy what is left over.
class ChangesTest : public BattleFixture {
protected:
    void SetUp() override {
        // The name is set to the path itself, which lets an instantiated effect be found by the
        // path it came from.
        for (const char* path : {"eff/effect_compound", "eff/atype/12", "eff/atype/18_0", "eff/atype/18_1",
                                 "eff/atype/18_2", "eff/atype/19", kBossBullet, kBossHit, kPrepare})
            prefabs.add(path, {{"name", path}});
        for (auto& r : atypes->records) {
            // All three slots share one path, so a count of effect 12 does not depend on which
            // slot was picked. Effect 18 gets three different paths, because StarChange has to
            // recognise the flying one alone.
            if (r.id == 12) r.eff0 = r.eff1 = r.eff2 = "eff/atype/12";
            if (r.id == 18) {
                r.eff0 = "eff/atype/18_0";
                r.eff1 = "eff/atype/18_1";
                r.eff2 = "eff/atype/18_2";
            }
            if (r.id == 19) r.eff0 = "eff/atype/19";
        }
        atypes->Created();
        for (auto& r : monsters->records)
            if (r.id == kBoss) {
                // Only the boss kind gets these two paths, so finding such an object means that a
                // boss's record was used.
                r.bullet = kBossBullet;
                r.behitEff = kBossHit;
            }
        monsters->Created();
        common = world.create("CommonEff")->add_component<CommonEff>();
        common->prepareEff = kPrepare;
        ASSERT_NE(LoadMap(), nullptr);
        // The pids are set once LoadMap has succeeded and before any merge is dispatched; without
        // them a merge body's pid would match neither side.
        scene->mTeam1.pid = kOwnPid;
        scene->mTeam2.pid = kOtherPid;
        Step();
    }

    // Objects named path anywhere in the world (effects are instantiated under their template's name).
    size_t Count(const char* path) const { return CountNamed(path); }

    // Row and column together give the stand position as row * 3 + col, so row 1, column 1 is
    // position 4. A non-zero error makes the answer a refusal.
    static Bytes Merge(uint64_t pid, uint32_t sid, uint32_t eid, uint32_t row, uint32_t col, uint32_t stars,
                       uint32_t from, uint32_t to, uint32_t mcount, uint32_t mcount_sid, uint32_t error = 0) {
        Protocal::battle_hero_merge_req::res r;
        r.error = error;
        r.pid = pid;
        r.sid = sid;
        r.eid = eid;
        r.row = row;
        r.col = col;
        r.stars = stars;
        r.from = from;
        r.to = to;
        r.mcount = mcount;
        r.mcount_hero_sid = mcount_sid;
        return Encode(r);
    }

    // The last argument is in milliseconds, while StepFor counts seconds: 2000 here is over after
    // StepFor(2).
    static Bytes Skill(uint32_t boss, uint32_t target, uint32_t type, uint32_t sufu_ms = 0) {
        Protocal::battle_boss_doskill s;
        s.monster_eid = boss;
        s.target_eid = target;
        s.type = type;
        s.sufu_time_m = sufu_ms;
        return Encode(s);
    }

    CommonEff* common = nullptr;
};

// ---------------------------------------------------------------- merges

TEST_F(ChangesTest, MergeAnswer) {
    struct Case {
        const char* name;
        uint64_t pid;
        // False leaves the source hero off the board, so its id in the message finds nothing; the
        // merge must still go through.
        bool from_there;
        uint32_t mcount_sid;  // the deck kind whose merge count changes
        uint32_t error;
        bool created;
        // The side where the heroes are placed and the result is expected; it has to agree with
        // the side that owns pid.
        int side;
    };
    const Case cases[] = {
        {"own merge", kOwnPid, true, kHero, 0, true, 0},
        {"other player's merge", kOtherPid, true, kHero, 0, true, 1},
        {"from already gone", kOwnPid, false, kHero, 0, true, 0},
        {"count of another kind", kOwnPid, true, kHero2, 0, true, 0},
        {"refused", kOwnPid, true, kHero, 5, false, 0},
    };
    uint32_t eid = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ids are taken even if the source hero is not created, so the message then names an
        // id that was never on the board.
        const uint32_t from = ++eid, to = ++eid, made = ++eid;
        if (c.from_there) {
            ASSERT_NE(Hero(c.side, 0, 0, kHero, from, 2), nullptr);
        }
        ASSERT_NE(Hero(c.side, 1, 1, kHero, to, 2), nullptr);
        // Counted before the message because effects of earlier cases may still hang on the same
        // stand point; the check below is for one more, not for a total.
        const size_t effects = CountNamed(scene->StandPointsOf(c.side)[4].get(), "eff/effect_compound");
        Dispatch(47, Merge(c.pid, kHero, made, 1, 1, 3, from, to, 7, c.mcount_sid, c.error));
        HeroE* h = scene->findEntity<HeroE>(made);
        EXPECT_EQ(h != nullptr, c.created);
        // The source is missing after a merge, or if it was never placed. Only the refused case
        // expects it to be still there.
        EXPECT_EQ(scene->findEntity(from) == nullptr, c.created || !c.from_there);
        // The target hero is placed in each case, so it may vanish only when the merge succeeds.
        EXPECT_EQ(scene->findEntity(to) == nullptr, c.created);
        if (h) {
            EXPECT_EQ(h->teamidx, c.side);
            EXPECT_EQ(h->stars, 3);
            EXPECT_EQ(h->stance, 4);
            // The count goes to the kind named by mcount_hero_sid, which need not be the kind of
            // the merged hero: the fourth case merges kHero and changes kHero2.
            EXPECT_EQ(scene->TeamOf(c.side).getHeroMCount(c.mcount_sid), 7u);
            EXPECT_EQ(CountNamed(scene->StandPointsOf(c.side)[4].get(), "eff/effect_compound"), effects + 1);
        }
        // A refused merge leaves both old heroes standing and a successful one leaves the new
        // hero. Whichever remain must go, since the next case uses the same cells.
        for (auto id : {from, to, made})
            if (scenesManager::Entity* e = scene->findEntity(id)) e->Destroy();
        // Back to 0, so that a 7 read in the next case can only come from that case's own message.
        scene->TeamOf(c.side).setHeroMCount(c.mcount_sid, 0);
        Step();
    }
}

// ---------------------------------------------------------------- hero changes

// 73 puts the new hero on the side its flag names, at the old hero's row and column; 75 keeps the side.
TEST_F(ChangesTest, ReplaceAndMorph) {
    // Row 2, column 1 is stand position 2 * 3 + 1 = 7, the value both replacements below must
    // keep.
    ASSERT_NE(Hero(0, 2, 1, kHero, 30), nullptr);
    // The values are the old id, the new id, the kind, the stars and the side. The old hero is on
    // side 0, so side 1 shows that the flag decides and not the old hero.
    Dispatch(73, Encode(battle_hero_replace{30, 31, kHero2, 2, 1}));
    EXPECT_EQ(scene->findEntity(30), nullptr);
    HeroE* r = scene->findEntity<HeroE>(31);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->teamidx, 1);
    EXPECT_EQ(r->stance, 7);
    EXPECT_EQ(r->stars, 2);
    EXPECT_EQ(r->sid, kHero2);

    // This body has no side, so the new hero must take side 1 from hero 31, which the replace
    // above put there.
    Dispatch(75, Encode(battle_hero_morph{31, 32, kHero, 4}));
    HeroE* m = scene->findEntity<HeroE>(32);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(scene->findEntity(31), nullptr);
    EXPECT_EQ(m->teamidx, 1);
    EXPECT_EQ(m->stance, 7);
    EXPECT_EQ(m->stars, 4);

    Dispatch(73, Encode(battle_hero_replace{999, 33, kHero, 1, 0}));
    Dispatch(75, Encode(battle_hero_morph{999, 34, kHero, 1}));
    EXPECT_EQ(scene->findEntity(33), nullptr) << "nothing for a hero not on the board";
    EXPECT_EQ(scene->findEntity(34), nullptr);
}

// 66 gives the hero a new model and record; its id, stars and stand position stay.
TEST_F(ChangesTest, Transform) {
    HeroE* h = Hero(0, 1, 2, kHero, 40, 3);
    ASSERT_NE(h, nullptr);
    // A handle turns false once its object is destroyed, so it can show that the old model went;
    // h->go itself points to the new model by then.
    engine::Handle<GameObject> old = h->go;
    const engine::Vec3 pos = old->position();
    Dispatch(66, Encode(battle_hero_transform{40, kHero2}));
    Step();
    EXPECT_FALSE(old) << "the old model is destroyed";
    ASSERT_TRUE(h->go);
    EXPECT_EQ(h->go->position(), pos);
    // After a transform sd and sid disagree on purpose: sd is the record of the new kind, while
    // sid still names the kind the hero was created with.
    EXPECT_EQ(h->sd, heroes->find(kHero2));
    EXPECT_EQ(h->sid, kHero);
    EXPECT_EQ(h->stars, 3);
    EXPECT_EQ(h->stance, 5);
    ASSERT_NE(h->am(), nullptr);
    // The id has to be carried over to the new model's ActorModel.
    EXPECT_EQ(h->am()->mEid, 40);
    EXPECT_EQ(Count("eff/atype/12"), 1u);

    // Three refusals: no such hero, no record for the kind, and a record whose model cannot be
    // loaded. Hero 40 must keep its kHero2 record through all of them.
    for (auto [body, line] : {std::pair{battle_hero_transform{999, kHero}, "error:hero eid=999"},
                              std::pair{battle_hero_transform{40, 777}, "error:hero sid=777"},
                              std::pair{battle_hero_transform{40, kHeroBadModel}, "error:hero model == null,path=models/hero/missing"}}) {
        Dispatch(66, Encode(body));
        EXPECT_TRUE(log.contains(line)) << line;
    }
    EXPECT_EQ(h->sd, heroes->find(kHero2)) << "a refused transform changes nothing";
}

// 67 exchanges the two models' places and the heroes' stand positions; an unknown hero changes nothing.
TEST_F(ChangesTest, Swap) {
    HeroE* a = Hero(0, 0, 0, kHero, 50);
    HeroE* b = Hero(0, 4, 2, kHero2, 51);
    ASSERT_TRUE(a && b);
    // Both positions are copied before the message, because the swap moves the models they are
    // read from.
    const engine::Vec3 pa = a->go->position(), pb = b->go->position();
    Dispatch(67, Encode(battle_hero_swap{50, 51}));
    EXPECT_EQ(a->go->position(), pb);
    EXPECT_EQ(b->go->position(), pa);
    EXPECT_EQ(a->stance, 14);
    EXPECT_EQ(b->stance, 0);
    EXPECT_EQ(scene->findHeroByStandPos(14), a);
    // The grid is a second record of who stands where and must agree with stance. Cell [4][2] is
    // position 4 * 3 + 2 = 14. If one hero's leaving cleared a cell the other had already entered,
    // one of these would be null.
    EXPECT_EQ(scene->mSpEffMgr->OnSpHeros[0][4][2], a);
    EXPECT_EQ(scene->mSpEffMgr->OnSpHeros[0][0][0], b);

    // One hero is known and the other is not, so this also shows that the known one is not moved
    // halfway.
    Dispatch(67, Encode(battle_hero_swap{50, 999}));
    EXPECT_TRUE(log.contains("error:hero eid=50 999"));
    EXPECT_EQ(a->stance, 14);
}

// 74: without a source (or without its effect) the change shows at once; with one it shows when the
// arc lands. 0 stars take the hero off.
TEST_F(ChangesTest, StarChange) {
    struct Case {
        const char* name;
        bool source;
        uint32_t stars;
    };
    const Case cases[] = {
        {"no source, gain", false, 3},
        {"no source, to 0", false, 0},
        {"source, gain", true, 3},
        {"source, to 0", true, 0},
    };
    uint32_t eid = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t target = ++eid, src = ++eid;
        HeroE* h = Hero(0, 0, 0, kHero, target, 2);
        ASSERT_NE(h, nullptr);
        if (c.source) {
            ASSERT_NE(Hero(0, 4, 2, kHero, src), nullptr);
        }
        // A source id of 0 stands for no source.
        Dispatch(74, Encode(battle_hero_star_chg{target, c.stars, c.source ? src : 0}));
        EXPECT_EQ(h->stars, int(c.stars)) << "the count changes at once";
        // Checked before any time passes: only a change to 0 without a source removes the hero
        // right away. With a source the hero stays until the effect lands.
        EXPECT_EQ(scene->findEntity(target) == nullptr, !c.source && c.stars == 0);
        // Three seconds outlast the flight, so from here both 0-star cases must have lost their
        // hero.
        StepFor(3);
        EXPECT_EQ(scene->findEntity(target) == nullptr, c.stars == 0);
        EXPECT_EQ(Count("eff/atype/18_2"), 0u) << "the flying effect is gone once it lands";
        for (auto id : {target, src})
            if (scenesManager::Entity* e = scene->findEntity(id)) e->Destroy();
        Step();
    }
}

// ---------------------------------------------------------------- monsters and bosses

TEST_F(ChangesTest, MonsterSummonedByMonster) {
    Monster* boss = Spawn(70, 0, kBoss);
    ASSERT_NE(boss, nullptr);
    // The second value is the side, 50 the hit points, 12 the starting distance and 70 the
    // summoner.
    Dispatch(68, Encode(battle_monster_summon{0, 0, 71, kMonster, 50, 1.5f, 12.0f, 70}));
    Monster* m = scene->findEntity<Monster>(71);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->teamIdx, 0);
    EXPECT_FLOAT_EQ(m->pathdist, 12);
    EXPECT_EQ(m->mCurHp(), 50);
    EXPECT_EQ(Count(kBossHit), 1u) << "the summoner's hit effect";

    // The summoner is not on the board, yet the monster must still appear, on the side the body
    // names.
    Dispatch(68, Encode(battle_monster_summon{0, 1, 72, kMonster, 50, 1.5f, 3.0f, 999}));
    ASSERT_NE(scene->findEntity<Monster>(72), nullptr);
    EXPECT_EQ(scene->findEntity<Monster>(72)->teamIdx, 1);
    // No time has passed since the first summon, so a count of exactly 1 also shows that the
    // boss's summon did not add effect 12.
    EXPECT_EQ(Count("eff/atype/12"), 1u) << "without a summoner: effect 12";
}

// 55: a fireball removes the hero when it lands, any other type leaves it; without a boss (or its
// model) only a fireball removes it.
TEST_F(ChangesTest, BossSkill) {
    struct Case {
        const char* name;
        uint32_t type;
        bool boss;
        bool removed;
    };
    const Case cases[] = {
        {"fireball", 0, true, true},
        {"silence", 1, true, false},
        {"projectile only", 2, true, false},
        {"fireball, boss gone", 0, false, true},
        {"silence, boss gone", 1, false, false},
        {"projectile, boss gone", 2, false, false},
    };
    uint32_t eid = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An id is used up for the boss even when none is spawned; the message then names a boss
        // that is absent.
        const uint32_t boss = ++eid, hero = ++eid;
        if (c.boss) {
            ASSERT_NE(Spawn(boss, 0, kBoss), nullptr);
        }
        ASSERT_NE(Hero(0, 0, 0, kHero, hero), nullptr);
        Dispatch(55, Skill(boss, hero, c.type, 2000));
        if (c.boss) {
            EXPECT_NE(scene->findEntity(hero), nullptr) << "the hero waits for the fire time";
        }
        // Long enough for the fire time, the flight and the 2 s silence together, so each case is
        // judged in its final state.
        StepFor(6);
        EXPECT_EQ(scene->findEntity(hero) == nullptr, c.removed);
        if (c.type == 1 && c.boss) {
            HeroE* h = scene->findEntity<HeroE>(hero);
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(Count(kBossHit), 0u) << "the silence effect went after sufu_time_m";
        }
        for (auto id : {boss, hero})
            if (scenesManager::Entity* e = scene->findEntity(id)) e->Destroy();
        Step();
    }
}

// 56 puts the warning 2 units from the hero toward the battle camera and keeps it on boss and hero.
TEST_F(ChangesTest, BossSkillWarning) {
    Monster* boss = Spawn(90, 0, kBoss);
    HeroE* h = Hero(0, 2, 1, kHero, 91);
    ASSERT_TRUE(boss && h);
    Step();
    Dispatch(56, Skill(90, 91, 0));
    ASSERT_EQ(Count(kPrepare), 1u);
    // Boss and hero must hold the same object, not one effect each.
    GameObject* eff = h->am()->mBossPrepareEffStay.get();
    ASSERT_NE(eff, nullptr);
    EXPECT_EQ(boss->am()->mBossPrepareEffStay.get(), eff);
    const engine::Vec3 cam{15, 30, 0};
    // Normalizing first makes the offset exactly 2 units long, however far away the camera is.
    const engine::Vec3 expect = h->go->position() + (cam - h->go->position()).normalized() * 2;
    EXPECT_NEAR((eff->position() - expect).magnitude(), 0, 1e-3f);
    Dispatch(56, Skill(90, 91, 0));
    Step();
    EXPECT_EQ(Count(kPrepare), 1u) << "a new warning replaces the boss's previous one";
    // An unknown hero, then an unknown boss: neither may add a warning or remove the one already
    // shown.
    Dispatch(56, Skill(90, 999, 0));
    Dispatch(56, Skill(999, 91, 0));
    Step();
    EXPECT_EQ(Count(kPrepare), 1u);
}

// 76 changes every listed hero after one 0.35 s delay, together; 0 stars take the hero off.
TEST_F(ChangesTest, BossLowersStarsAfterOneDelay) {
    ASSERT_NE(Spawn(100, 0, kBoss), nullptr);
    Protocal::battle_boss_chg_star msg;
    msg.boss_eid = 100;
    for (uint32_t i = 0; i < 5; ++i) {
        ASSERT_NE(Hero(0, int(i), 0, kHero, 101 + i, 3), nullptr);
        // Ids 101 to 104 drop from 3 stars to 1, and 105, the last, to 0.
        msg.heros.push_back({101 + i, i == 4 ? 0u : 1u});
    }
    Dispatch(76, Encode(msg));
    // At 0.3 s nothing may have changed; at 0.4 s, past the 0.35 s delay, all five must have. Were
    // the delays chained, the second hero would not change before 0.7 s.
    StepFor(0.3);
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(scene->findEntity<HeroE>(101 + i)->stars, 3);
    StepFor(0.1);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(scene->findEntity<HeroE>(101 + i)->stars, 1);
    EXPECT_EQ(scene->findEntity(105), nullptr);
    // One hit effect per listed hero, including the one that was taken off.
    EXPECT_EQ(Count(kBossHit), 5u);
}

// 78 replaces each listed hero that is on the board by a new one at its new stand position.
TEST_F(ChangesTest, BossSwapsHeroes) {
    ASSERT_NE(Spawn(110, 0, kBoss), nullptr);
    // The hero stands on side 1 and the boss on side 0, so the new hero's side can be seen to come
    // from the hero it replaces.
    ASSERT_NE(Hero(1, 0, 0, kHero, 111), nullptr);
    Protocal::battle_boss_chg_hero_and_pos msg;
    msg.boss_eid = 110;
    // The values are the old id, the new id, the stars, the kind, the row and the column; row 3,
    // column 1 is position 10. The last entry repeats 111, which the first has already replaced,
    // so it must be skipped like the unknown 999.
    msg.heros = {{111, 112, 2, kHero2, 3, 1}, {999, 113, 1, kHero, 0, 0}, {111, 114, 1, kHero, 9, 9}};
    Dispatch(78, Encode(msg));
    EXPECT_EQ(scene->findEntity(111), nullptr);
    HeroE* h = scene->findEntity<HeroE>(112);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->teamidx, 1);
    EXPECT_EQ(h->stance, 10);
    EXPECT_EQ(h->stars, 2);
    EXPECT_EQ(scene->findEntity(113), nullptr) << "a hero not on the board is skipped";
    EXPECT_EQ(scene->findEntity(114), nullptr);
}

// 72 and 85 make the boss stand for its attack; 85 changes no hero.
TEST_F(ChangesTest, BossAnimations) {
    Monster* boss = Spawn(120, 0, kBoss);
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(Hero(0, 0, 0, kHero, 121), nullptr);
    Step();
    Dispatch(72, Encode(battle_boss_summon{120}));
    // A positive stayTime keeps a monster from moving, which is how the boss stands still while it
    // attacks.
    EXPECT_GT(boss->stayTime, 0);
    EXPECT_EQ(Count(kBossBullet), 1u);
    StepFor(3);
    // Cleared by hand so that the positive value checked below can only come from message 85.
    boss->stayTime = 0;
    Protocal::battle_boss_atk atk;
    atk.boss_eid = 120;
    // The second target is not on the board; the attack must still go ahead.
    atk.targets = {121, 999};
    Dispatch(85, Encode(atk));
    EXPECT_GT(boss->stayTime, 0);
    EXPECT_NE(scene->findEntity(121), nullptr);
}

}  // namespace
