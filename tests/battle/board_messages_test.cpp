// The board's battle messages: spawn (25), sync (26), end of the path (29), speed (39), global speed
// (69/70) and set distance (86).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle/ActorModel.h"
#include "battle/SceneStateMgr.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "tests/battle/battle_fixture.h"

namespace {

using namespace battle_test;
using Monster = scenesManager::Monster;

class BoardMsgTest : public BattleFixture {
protected:
    void SetUp() override {
        hud = MakeHud();
        ASSERT_NE(LoadMap(), nullptr);
    }
    UIatking* hud = nullptr;
};

// 25 creates the monster of each non-zero id on its side, at distance 0 with target 4.
TEST_F(BoardMsgTest, SpawnBothSidesOrOne) {
    struct Case {
        uint32_t eid, eid_o;
        bool own, other;
    };
    const Case cases[] = {{11, 12, true, true}, {0, 14, false, true}, {15, 0, true, false}, {0, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.eid << "/" << c.eid_o);
        const size_t before = scene->mAllEntities.size();
        Dispatch(25, Body25(c.eid, c.eid_o, kMonster, 250, 1.5f));
        EXPECT_EQ(scene->mAllEntities.size(), before + size_t(c.own) + size_t(c.other));
        if (c.own) {
            Monster* m = scene->findEntity<Monster>(c.eid);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->myteam, &scene->mTeam1);
            EXPECT_EQ(m->teamIdx, 0);
            EXPECT_FLOAT_EQ(m->mSpeed, 1.5f);
            EXPECT_FLOAT_EQ(m->mSpeedOrigin, 1.5f);
            EXPECT_EQ(m->mHpMax, 250);
            EXPECT_EQ(m->mCurHp(), 250);
            EXPECT_FLOAT_EQ(m->pathdist, 0);
            EXPECT_FLOAT_EQ(m->mTargetdist, 4);
            ASSERT_TRUE(m->go);
            EXPECT_EQ(m->go->parent(), nullptr);
        }
        if (c.other) {
            Monster* m = scene->findEntity<Monster>(c.eid_o);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->myteam, &scene->mTeam2);
            EXPECT_EQ(m->teamIdx, 1);
        }
    }
}

TEST_F(BoardMsgTest, SpawnWithoutRecordOrModelLogs) {
    Dispatch(25, Body25(21, 0, 9999, 10, 1));
    EXPECT_TRUE(log.contains("monster not found,sid=9999"));
    Dispatch(25, Body25(22, 0, kMonsterNoModel, 10, 1));
    EXPECT_TRUE(log.contains("model not found path=models/monster/none"));
    EXPECT_TRUE(scene->mAllEntities.empty());
}

// The boss tip shows for a boss on the own side only; 3105 on the other side is ordinary.
TEST_F(BoardMsgTest, BossTip) {
    struct Case {
        uint32_t sid;
        bool own;
        bool tip;
    };
    const Case cases[] = {{kBoss, true, true},     {kBoss, false, false}, {kBoss3105, true, true},
                          {kBoss3105, false, false}, {kMonster, true, false}};
    uint32_t eid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sid << (c.own ? " own" : " other"));
        hud->mBossTip->set_active(false);
        ++eid;
        Dispatch(25, c.own ? Body25(eid, 0, c.sid, 10, 1) : Body25(0, eid, c.sid, 10, 1));
        ASSERT_NE(scene->findEntity(eid), nullptr);
        EXPECT_EQ(hud->mBossTip->active_self(), c.tip);
    }
    // The tip hides itself after 1.5 s.
    hud->mBossTip->set_active(false);
    Dispatch(25, Body25(200, 0, kBoss, 10, 1));
    ASSERT_TRUE(hud->mBossTip->active_self());
    StepFor(1.4, 0.1);
    EXPECT_TRUE(hud->mBossTip->active_self());
    StepFor(0.2, 0.1);
    EXPECT_FALSE(hud->mBossTip->active_self());
}

// 26: target = idist / 100 in integers; offset = (target - pathdist) * 0.25; unknown ids skipped.
TEST_F(BoardMsgTest, SyncCatchUp) {
    Monster* behind = Spawn(1, 0, kMonster, 2);
    Monster* ahead = Spawn(2, 1, kMonster, 2);
    Monster* cut = Spawn(3, 0, kMonster, 2);
    Hero(0, 0, 0, kHero, 50);
    behind->pathdist = 3;
    ahead->pathdist = 9;
    cut->pathdist = 19;
    Dispatch(26, Body26({{999, 100}, {1, 500}, {50, 700}, {2, 500}, {3, 1999}}));
    EXPECT_FLOAT_EQ(behind->mTargetdist, 5);
    EXPECT_FLOAT_EQ(behind->mSpeedOffset, 0.5f);  // 2 behind: 1.5 times the speed
    EXPECT_FLOAT_EQ(ahead->mTargetdist, 5);
    EXPECT_FLOAT_EQ(ahead->mSpeedOffset, -1.0f);  // 4 ahead: stands
    EXPECT_FLOAT_EQ(cut->mTargetdist, 19);        // 1999 -> 19, not 19.99
    EXPECT_FLOAT_EQ(cut->mSpeedOffset, 0);
    scene->UpdateMonsterPosition(0.1f);
    EXPECT_NEAR(behind->pathdist, 3.3f, 1e-5f);
    EXPECT_FLOAT_EQ(ahead->pathdist, 9);
    EXPECT_NEAR(cut->pathdist, 19.2f, 1e-5f);
}

// The handlers that check the board do nothing without one; a replay (no session) and a live frame
// act the same.
TEST_F(BoardMsgTest, LiveReplayAndNoBoard) {
    DispatchLive(25, Body25(1, 0, kMonster, 10, 1));
    Dispatch(25, Body25(2, 0, kMonster, 10, 1), nullptr);
    EXPECT_NE(scene->findEntity(1), nullptr);
    EXPECT_NE(scene->findEntity(2), nullptr);
    world.destroy(scene->game_object());
    Step();
    EXPECT_EQ(scenesManager::inst, nullptr);
    for (uint32_t id : {25u, 26u, 29u, 39u, 86u}) ASSERT_TRUE(NetSession::mMsgL[id]) << id;
    Dispatch(25, Body25(3, 0, kMonster, 10, 1));
    Dispatch(26, Body26({{1, 100}}));
    Dispatch(29, Body29(1, 2));
    Dispatch(39, Body39(1, 0));
    Dispatch(86, Body86(1, 3));
    Dispatch(69, Body69(0.5f, 1000));
}

// 29: the hearts of the entity's side, the entity removed at once (a hero too).
TEST_F(BoardMsgTest, ToEnd) {
    Protocal::battle_enter_req::res r;
    r.pid = 7;
    r.o_puid = 8;
    scene->Init(r);
    Monster* own = Spawn(1, 0);
    Spawn(2, 1);
    Hero(1, 2, 1, kHero, 60);
    engine::Handle<engine::GameObject> own_model = own->go;
    struct Case {
        uint32_t eid, lifec;
        bool own;
        std::vector<bool> hearts;  // the side's hearts shown after
    };
    const Case cases[] = {{1, 2, true, {true, true, false}}, {2, 0, false, {false, false, false}}, {60, 1, false, {false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eid);
        Dispatch(29, Body29(c.eid, c.lifec));
        EXPECT_EQ(scene->findEntity(c.eid), nullptr);
        EXPECT_EQ((c.own ? scene->mTeam1 : scene->mTeam2).life, int(c.lifec));
        const auto& hearts = c.own ? hud->mybloodHeart : hud->enemybloodHeart;
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(hearts[i]->active_self(), c.hearts[i]) << i;
    }
    EXPECT_FALSE(own_model);  // no death clip: gone at once
    EXPECT_TRUE(scene->mAllEntities.empty());
    Dispatch(29, Body29(77, 0));  // not on the board
}

// A team whose pid matches neither side changes nothing.
TEST_F(BoardMsgTest, ToEndForAnUnknownPlayer) {
    scene->mTeam1.pid = 1;
    scene->mTeam2.pid = 2;
    Monster* m = Spawn(1, 0);
    scene->mTeam1.pid = 1;
    scenesManager::Team stray(scene);
    stray.pid = 3;
    m->myteam = &stray;
    Dispatch(29, Body29(1, 0));
    EXPECT_NE(scene->findEntity(1), nullptr);
    EXPECT_EQ(scene->mTeam1.life, 0);
    EXPECT_TRUE(hud->mybloodHeart[0]->active_self());
    m->myteam = &scene->mTeam1;
}

// 39: speed 0 shows the frozen effect once; a later non-zero speed removes it; the run clip follows.
TEST_F(BoardMsgTest, SpeedChange) {
    Monster* small = Spawn(1, 0, kMonster, 2);
    Monster* big = Spawn(2, 0, kMonsterBig, 2);
    ActorModel* am = small->am();
    ASSERT_NE(am, nullptr);
    Dispatch(39, Body39(1, 0));
    Dispatch(39, Body39(1, 0));
    engine::GameObject* frozen = am->behitEffs.get(5);
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->parent(), small->go.get());
    EXPECT_EQ(frozen->name(), "5_0");
    size_t effects = 0;
    for (size_t i = 0; i < small->go->child_count(); ++i) effects += small->go->child(i)->name() == "5_0";
    EXPECT_EQ(effects, 1u);
    Dispatch(39, Body39(2, 0));
    ASSERT_NE(big->am()->behitEffs.get(5), nullptr);
    EXPECT_EQ(big->am()->behitEffs.get(5)->name(), "5_1");  // asize 1

    scene->UpdateMonsterPosition(0.1f);
    EXPECT_FLOAT_EQ(small->pathdist, 0);  // stopped

    Dispatch(39, Body39(1, 1));
    EXPECT_EQ(am->behitEffs.get(5), nullptr);
    EXPECT_FLOAT_EQ(small->mSpeed, 1);
    EXPECT_FLOAT_EQ(am->mAnimation->speed("run"), am->mRunAniOriginSpeed * 0.5f);
    Dispatch(39, Body39(1, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FLOAT_EQ(small->mSpeed, 1);
    Dispatch(39, Body39(777, 0));  // not on the board
}

// 86 sets the distance at once; the model follows on the next movement frame.
TEST_F(BoardMsgTest, SetDistance) {
    Monster* m = Spawn(1, 1, kMonster, 0.00001f);
    Hero(0, 0, 0, kHero, 9);
    Dispatch(86, Body86(1, 12.5f));
    EXPECT_FLOAT_EQ(m->pathdist, 12.5f);
    Dispatch(86, Body86(9, 3));  // a hero: ignored
    Dispatch(86, Body86(1, std::numeric_limits<float>::infinity()));
    EXPECT_FLOAT_EQ(m->pathdist, 12.5f);
    m->mSpeed = 1;
    m->mTargetdist = 20;
    scene->UpdateMonsterPosition(0.0f);
    const engine::Vec3 p = m->go->local_position();
    const engine::Vec3 want = PathPoint(1, 12.5f);
    EXPECT_NEAR(p.x, want.x, 1e-4f);
    EXPECT_NEAR(p.z, want.z, 1e-4f);
}

// 69 / 70 set a side's scale for the duration; a second notice replaces factor and end time.
TEST_F(BoardMsgTest, GlobalSpeedReplaced) {
    Dispatch(69, Body69(0.5f, 3000));
    EXPECT_FLOAT_EQ(SceneStateMgr::mGlobalMoveSpeedScale[0], 0.5f);
    EXPECT_FLOAT_EQ(SceneStateMgr::mGlobalMoveSpeedScale[1], 1);
    StepFor(1.0, 0.1);
    Dispatch(69, Body69(0.2f, 3000));
    EXPECT_FLOAT_EQ(SceneStateMgr::mGlobalMoveSpeedScale[0], 0.2f);
    StepFor(2.5, 0.1);  // 3.5 s after the first: the first end time is gone
    EXPECT_FLOAT_EQ(SceneStateMgr::mGlobalMoveSpeedScale[0], 0.2f);
    StepFor(0.7, 0.1);
    EXPECT_FLOAT_EQ(SceneStateMgr::mGlobalMoveSpeedScale[0], 1);

    Dispatch(70, Body69(0.25f, 500));
    EXPECT_FLOAT_EQ(SceneStateMgr::mGlobalMoveSpeedScale[1], 0.25f);
    EXPECT_FLOAT_EQ(SceneStateMgr::mGlobalMoveSpeedScale[0], 1);
    Monster* m = Spawn(1, 1, kMonster, 2);
    scene->UpdateMonsterPosition(0.1f);
    EXPECT_NEAR(m->pathdist, 0.05f, 1e-6f);
    StepFor(0.6, 0.1);
    EXPECT_FLOAT_EQ(SceneStateMgr::mGlobalMoveSpeedScale[1], 1);
}

}  // namespace
