// The monsters' movement along the board's two paths: each side's waypoints and its unit pieces (speed
// and block), the paths built from the waypoints (their maths is BoardPath's), positions by distance on
// them, and the per-frame walk of every monster of the entity table it acts on.
#pragma once

#include <array>
#include <vector>

#include "battle/Board.h"
#include "battle/BoardEntities.h"
#include "battle/BoardPath.h"
#include "engine/math.h"
#include "engine/object.h"

// Speed and block state of one unit piece of a path.
struct path_segment {
    float mspeedScale = 1;
    bool block = false;
};

class MonsterPaths {
public:
    using GoHandle = engine::Handle<engine::GameObject>;
    using Points = std::vector<GoHandle>;
    static constexpr int path_segment_max = 36;
    static constexpr float path_segment_length = 1.0f;
    using Segments = std::array<path_segment, path_segment_max>;

    explicit MonsterPaths(board::EntityTable<board::Entity>& entities) : entities_(entities) {}
    MonsterPaths(const MonsterPaths&) = delete;
    MonsterPaths& operator=(const MonsterPaths&) = delete;

    Segments mSegments1{}, mSegments2{};
    Points waypoints1, waypoints2;
    std::vector<float> meiduanchngdu;  // piece lengths of the path looked up last
    float zongLength = 0;              // total length of the path looked up last

    Points& WaypointsOf(int side) { return side == 0 ? waypoints1 : waypoints2; }
    Segments& SegmentsOf(int side) { return side == 0 ? mSegments1 : mSegments2; }
    const BoardPath& PathOf(int side) const { return paths_[side == 0 ? 0 : 1]; }
    // Every unit piece back to full speed and open.
    void ResetSegments();
    // Rebuilds both sides' cached piece lengths from the waypoints (call after the waypoints change).
    void RebuildPaths();
    // The side's path, rebuilt first when its waypoints were added or removed since.
    const BoardPath& CurrentPath(int side);
    // A path with its piece lengths, built from the waypoints' positions.
    static void BuildPath(BoardPath& path, const Points& waypoints);

    // Finds the piece of distance a on a path: false beyond the path's end (index = last piece,
    // rest = its length). A negative distance gives piece 0 with a negative rest.
    static bool jisuanpath(float a, int& index, float& rest, const BoardPath& path) {
        return path.Locate(a, index, rest);
    }
    // The same on a waypoint list (also updates meiduanchngdu and zongLength).
    bool jisuanpath(float a, int& index, float& rest, const Points& waypoints);
    engine::Vec3 findPosByDistance(const Points& waypoints, float dist);
    void findPosAndDistByDist(float dist, const Points& waypoints, engine::Vec3& pos, engine::Vec3& dir);
    void findPosByDist(float dist, int side, engine::Vec3& pos, engine::Vec3& dir);
    void findPosAndDirByDist(float dist, const board::Hero& hero, engine::Vec3& pos, engine::Vec3& dir);
    // Position and unnormalised piece direction at dist on a built path; beyond the end the last point
    // and the last piece's direction; a negative distance on the line of piece 0.
    static void PathPosDir(const BoardPath& path, float dist, engine::Vec3& pos, engine::Vec3& dir) {
        path.PosDir(dist, pos, dir);
    }

    // Moves every monster of the table one frame (dt of game time).
    void UpdateMonsterPosition(float dt);

private:
    const BoardPath* CachedPath(const Points& waypoints) const;

    board::EntityTable<board::Entity>& entities_;
    std::array<BoardPath, 2> paths_;
};
