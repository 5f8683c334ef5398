// The path maths on plain points: pieces, the piece at a distance, and paths with no length.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/BoardPath.h"

namespace {

using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The piece of a distance and the rest on it: joints belong to the piece they end, before the start is
// piece 0, past the end is the end of the last piece.
TEST(BoardPath, PieceAtADistance) {
    BoardPath path;
    path.Build({{0, 0, 0}, {3, 0, 4}, {3, 0, 6}});
    ASSERT_EQ(path.lengths, (std::vector<float>{5, 2}));
    EXPECT_FLOAT_EQ(path.total, 7);
    struct Case {
        float dist;
        bool on_path;
        int index;
        float rest;
    };
    const Case cases[] = {
        {0, true, 0, 0}, {5, true, 0, 5}, {5.5f, true, 1, 0.5f}, {7, true, 1, 2},
        {-1, true, 0, -1}, {7.5f, false, 1, 2}, {1e9f, false, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dist);
        int index = -1;
        float rest = -1;
        EXPECT_EQ(path.Locate(c.dist, index, rest), c.on_path);
        EXPECT_EQ(index, c.index);
        EXPECT_FLOAT_EQ(rest, c.rest);
    }
    Vec3 pos, dir;
    path.PosDir(2.5f, pos, dir);
    ExpectNear(pos, {1.5f, 0, 2});
    ExpectNear(dir, {3, 0, 4});
    int index = -1;
    float rest = -1;
    EXPECT_FALSE(BoardPath{}.Locate(3, index, rest)) << "no pieces";
    EXPECT_EQ(index, 0);
    EXPECT_FLOAT_EQ(rest, 3);
}

// A path with fewer than two points, or a piece of no length, gives a point and never a NaN.
TEST(BoardPath, DegeneratePaths) {
    BoardPath empty;
    Vec3 pos{1, 1, 1}, dir{1, 1, 1};
    empty.PosDir(3, pos, dir);
    ExpectNear(pos, {});
    BoardPath one;
    one.points = {{2, 0, 2}};
    one.PosDir(3, pos, dir);
    ExpectNear(pos, {2, 0, 2});
    BoardPath flat;
    flat.points = {{1, 0, 0}, {1, 0, 0}};
    flat.lengths = {0};
    flat.PosDir(0, pos, dir);
    ExpectNear(pos, {1, 0, 0});
    EXPECT_FALSE(std::isnan(pos.x));
}

}  // namespace
