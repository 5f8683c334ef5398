// A side's path as the board walks it: the waypoints' positions, the length of each piece between two
// neighbours and the total. Plain maths on points, no objects: asked for the piece at a distance and for
// the position and direction there.
#pragma once

#include <cstddef>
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
    bool Locate(float a, int& index, float& rest) const {
        index = 0;
        rest = a;
        const size_t n = lengths.size();
        if (n == 0) return false;
        size_t i = 0;
        while (i < n && a > lengths[i]) {
            a -= lengths[i];
            ++i;
        }
        if (i == n) {  // beyond the end: the end of the last piece
            index = int(n - 1);
            rest = lengths[n - 1];
            return false;
        }
        index = int(i);
        rest = a;
        return true;
    }
    // Position and unnormalised piece direction at dist; beyond the end the last point and the last
    // piece's direction; a negative distance on the line of piece 0. Fewer than two points, or a piece of
    // no length, give a point and never a NaN.
    // Inline: the board asks for it for every walking monster every frame.
    [[gnu::always_inline]] void PosDir(float dist, engine::Vec3& pos, engine::Vec3& dir) const {
        dir = {};
        if (points.empty()) {
            pos = {};
            return;
        }
        if (points.size() < 2) {
            pos = points[0];
            return;
        }
        int index = 0;
        float rest = 0;
        Locate(dist, index, rest);  // beyond the end: the last piece's end
        const engine::Vec3& a = points[size_t(index)];
        const engine::Vec3& b = points[size_t(index) + 1];
        dir = b - a;
        const float len = lengths[size_t(index)];
        pos = len > kMinPiece ? a + dir * rest / len : a;
    }

private:
    static constexpr float kMinPiece = 1e-6f;  // a piece shorter than this has no direction to walk
};
