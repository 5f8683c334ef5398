#include "battle/BoardPath.h"

#include <utility>

using engine::Vec3;

namespace {

constexpr float kMinPiece = 1e-6f;  // a piece shorter than this has no direction to walk

}  // namespace

void BoardPath::Build(std::vector<Vec3> through) {
    points = std::move(through);
    lengths.clear();
    total = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float len = (points[i + 1] - points[i]).magnitude();
        lengths.push_back(len);
        total += len;
    }
}

bool BoardPath::Locate(float a, int& index, float& rest) const {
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

void BoardPath::PosDir(float dist, Vec3& pos, Vec3& dir) const {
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
    const Vec3& a = points[size_t(index)];
    const Vec3& b = points[size_t(index) + 1];
    dir = b - a;
    const float len = lengths[size_t(index)];
    pos = len > kMinPiece ? a + dir * rest / len : a;
}
