// Path geometry and per-frame monster movement.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/ActorModel.h"
#include "battle/SceneStateMgr.h"
#include "battle/scenesManager.h"
#include "tests/battle/battle_fixture.h"

namespace {

using namespace battle_test;
using engine::Vec3;
using Monster = scenesManager::Monster;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class BoardPathTest : public BattleFixture {
protected:
    void SetUp() override { ASSERT_NE(LoadMap(), nullptr); }
};

TEST_F(BoardPathTest, PiecesAndTotalPerSide) {
    for (int side : {0, 1}) {
        const auto& path = scene->PathOf(side);
        ASSERT_EQ(path.lengths.size(), 3u);
        EXPECT_FLOAT_EQ(path.lengths[0], 10);
        EXPECT_FLOAT_EQ(path.lengths[1], 6);
        EXPECT_FLOAT_EQ(path.lengths[2], 20);
        EXPECT_FLOAT_EQ(path.total, kPathLength);
    }
}

// Positions and directions along the path, before it, on its joints and past its end.
TEST_F(BoardPathTest, PositionsAndDirections) {
    struct Case {
        float dist;
        Vec3 pos;  // side 0
        Vec3 dir;
    };
    const Case cases[] = {
        {0, {0, 0, 10}, {10, 0, 0}},
        {4.5f, {4.5f, 0, 10}, {10, 0, 0}},
        {10, {10, 0, 10}, {10, 0, 0}},       // a joint belongs to the piece it ends
        {10.5f, {10, 0, 10.5f}, {0, 0, 6}},
        {16, {10, 0, 16}, {0, 0, 6}},
        {35.9f, {29.9f, 0, 16}, {20, 0, 0}},
        {36, {30, 0, 16}, {20, 0, 0}},
        {-2, {-2, 0, 10}, {10, 0, 0}},       // before the start: on the line of piece 0
        {36.5f, {30, 0, 16}, {20, 0, 0}},    // past the end: the end point
        {1e9f, {30, 0, 16}, {20, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dist);
        Vec3 pos, dir;
        scene->findPosByDist(c.dist, 0, pos, dir);
        ExpectNear(pos, c.pos);
        ExpectNear(dir, c.dir);
        scene->findPosByDist(c.dist, 1, pos, dir);
        ExpectNear(pos, {c.pos.x, 0, -c.pos.z});
        ExpectNear(scene->findPosByDistance(scene->waypoints1, c.dist), c.pos);
    }
    int index = -1;
    float rest = 0;
    EXPECT_FALSE(scenesManager::jisuanpath(40, index, rest, scene->PathOf(0)));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(scene->jisuanpath(12, index, rest, scene->waypoints2));
    EXPECT_EQ(index, 1);
    EXPECT_FLOAT_EQ(rest, 2);
    EXPECT_FLOAT_EQ(scene->zongLength, kPathLength);
    EXPECT_EQ(scene->meiduanchngdu.size(), 3u);
}

class BoardMoveTest : public BoardPathTest {
protected:
    // One monster on side 0 with the given state, moved one frame of dt.
    Monster* Walker(float pathdist, float target, float speed = 1) {
        Monster* m = Spawn(1, 0, kMonster, speed);
        EXPECT_NE(m, nullptr);
        m->pathdist = pathdist;
        m->mTargetdist = target;
        return m;
    }
};

// The +4 lead over the last told distance, the end of the path, speed and stayTime.
TEST_F(BoardMoveTest, WhoMoves) {
    struct Case {
        const char* name;
        float pathdist, target, speed, stay;
        bool moves;
    };
    const Case cases[] = {
        {"fresh", 0, 4, 1, 0, true},
        {"exactly target + 4", 8, 4, 1, 0, true},
        {"above target + 4", 8.01f, 4, 1, 0, false},
        {"past the end", 36.01f, 100, 1, 0, false},
        {"at the end", 36, 100, 1, 0, true},
        {"slow", 1, 4, 0.00009f, 0, false},
        {"staying", 1, 4, 1, 0.5f, false},
        {"stay ends this frame", 1, 4, 1, 0.01f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Monster* m = Walker(c.pathdist, c.target, c.speed);
        m->stayTime = c.stay;
        scene->UpdateMonsterPosition(0.1f);
        if (c.moves) {
            EXPECT_GT(m->pathdist, c.pathdist);
        } else {
            EXPECT_FLOAT_EQ(m->pathdist, c.pathdist);
        }
        EXPECT_FLOAT_EQ(m->stayTime, c.stay - 0.1f);
    }
}

// The step is g * (s * (dt * (speed * (offset + 1)))) with the segment of the whole-number distance.
TEST_F(BoardMoveTest, SegmentsAndGlobalScale) {
    struct Case {
        const char* name;
        float pathdist;
        int piece;       // piece changed (-1 none)
        float scale;     // its mspeedScale
        bool block;
        float g;         // side 0 global scale
        float expected;  // step
    };
    const Case cases[] = {
        {"plain", 2.5f, -1, 1, false, 1, 0.2f},
        {"slowed piece", 2.5f, 2, 0.5f, false, 1, 0.1f},
        {"other piece slowed", 2.5f, 3, 0.5f, false, 1, 0.2f},
        {"blocked", 2.5f, 2, 1, true, 1, 0},
        {"global half", 2.5f, -1, 1, false, 0.5f, 0.1f},
        {"global and piece", 2.5f, 2, 0.5f, false, 0.5f, 0.05f},
        {"between -1 and 0 uses piece 0", -0.5f, 0, 1, true, 1, 0},
        {"-1 ignores the segments", -1, 0, 1, true, 1, 0.2f},
        {"below -1 ignores the segments", -3, 0, 1, true, 1, 0.2f},
        {"piece 35", 35.5f, 35, 0.5f, false, 1, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->mSegments1.fill({});
        if (c.piece >= 0) scene->mSegments1[size_t(c.piece)] = {c.scale, c.block};
        SceneStateMgr::mGlobalMoveSpeedScale = {c.g, 1};
        Monster* m = Walker(c.pathdist, 100, 2);
        scene->UpdateMonsterPosition(0.1f);
        EXPECT_NEAR(m->pathdist - c.pathdist, c.expected, 1e-5f);
    }
    SceneStateMgr::mGlobalMoveSpeedScale = {1, 1};
}

// The other side uses its own segments and scale.
TEST_F(BoardMoveTest, SidesKeepTheirOwnSegmentsAndScale) {
    Monster* own = Spawn(1, 0, kMonster, 2);
    Monster* other = Spawn(2, 1, kMonster, 2);
    own->pathdist = other->pathdist = 1.5f;
    scene->mSegments2[1].block = true;
    SceneStateMgr::mGlobalMoveSpeedScale = {0.5f, 1};
    scene->UpdateMonsterPosition(0.1f);
    EXPECT_NEAR(own->pathdist, 1.6f, 1e-5f);
    EXPECT_FLOAT_EQ(other->pathdist, 1.5f);
    SceneStateMgr::mGlobalMoveSpeedScale = {1, 1};
}

// The model follows the path every frame, and walks with its run clip.
TEST_F(BoardMoveTest, ModelFollowsThePath) {
    Monster* m = Spawn(1, 1, kMonster, 3);
    ASSERT_NE(m, nullptr);
    ExpectNear(m->go->local_position(), PathPoint(1, 0));
    StepFor(1.0, 0.1);
    EXPECT_NEAR(m->pathdist, 3, 1e-3f);
    ExpectNear(m->go->local_position(), PathPoint(1, m->pathdist), 1e-3f);
    ASSERT_NE(m->am(), nullptr);
    ASSERT_NE(m->am()->mAnimation.get(), nullptr);
    EXPECT_TRUE(m->am()->mAnimation->is_playing("run"));
}

// Past the end (a set distance beyond it) the monster stands at the end point.
TEST_F(BoardMoveTest, PastTheEndStandsAtTheEnd) {
    Monster* m = Spawn(1, 0, kMonster, 100);
    m->mTargetdist = 100;
    m->pathdist = 35.9f;
    Step(0.1);
    EXPECT_GT(m->pathdist, kPathLength);
    ExpectNear(m->go->local_position(), PathPoint(0, kPathLength));
    const float stopped = m->pathdist;
    Step(0.1);
    EXPECT_FLOAT_EQ(m->pathdist, stopped);
}

}  // namespace
