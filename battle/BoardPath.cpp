/*
 * Turns a list of waypoints into piece lengths and their total; zero or one point gives no pieces.
 */
#include "battle/BoardPath.h"

#include <utility>

using engine::Vec3;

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
