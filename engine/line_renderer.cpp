#include "engine/line_renderer.h"

#include "engine/log.h"

namespace engine {

void LineRenderer::set_position_count(int count) {
    points_.resize(count > 0 ? static_cast<size_t>(count) : 0, Vec3{});
}

void LineRenderer::set_position(int index, Vec3 point) {
    if (index < 0 || static_cast<size_t>(index) >= points_.size()) {
        Log::error("LineRenderer: point ", index, " is outside 0..", position_count() - 1, "; not set");
        return;
    }
    points_[static_cast<size_t>(index)] = point;
}

Vec3 LineRenderer::position(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= points_.size()) return {};
    return points_[static_cast<size_t>(index)];
}

std::vector<Vec3> LineRenderer::world_positions() const {
    if (use_world_space_ || !game_object()) return points_;
    std::vector<Vec3> out;
    out.reserve(points_.size());
    for (const Vec3& p : points_) out.push_back(game_object()->transform_point(p));
    return out;
}

}  // namespace engine
