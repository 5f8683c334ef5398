// A side's path as the board walks it: the waypoints' positions, the length of each piece between two
// neighbours and the total. Plain maths on points, no objects: asked for the piece at a distance and for
// the position and direction there.
#pragma once

#include <vector>

#include "engine/math.h"

class BoardPath {
public:
    std::vector<engine::Vec3> points;
    std::vector<float> lengths;  // piece i: points[i] -> points[i + 1]
    float total = 0;

    // The path through these points, in order.
    void Build(std::vector<engine::Vec3> through);
    // Finds the piece of distance a: false beyond the path's end (index = last piece, rest = its length).
    // A negative distance gives piece 0 with a negative rest; without pieces, index 0 and rest a.
    bool Locate(float a, int& index, float& rest) const;
    // Position and unnormalised piece direction at dist; beyond the end the last point and the last
    // piece's direction; a negative distance on the line of piece 0. Fewer than two points, or a piece of
    // no length, give a point and never a NaN.
    void PosDir(float dist, engine::Vec3& pos, engine::Vec3& dir) const;
};
