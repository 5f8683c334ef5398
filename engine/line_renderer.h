// A line through n points, kept as data (points, widths, colours, material name) for a window backend.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/types.h"

namespace engine {

class LineRenderer : public Component {
public:
    int position_count() const { return static_cast<int>(points_.size()); }
    // New points start at the origin; extra ones are dropped. Negative counts as 0.
    void set_position_count(int count);
    // Outside 0..count-1: logged, nothing changes.
    void set_position(int index, Vec3 point);
    // Outside 0..count-1: the origin.
    Vec3 position(int index) const;
    const std::vector<Vec3>& positions() const { return points_; }
    // Replaces every point (and the count).
    void set_positions(std::vector<Vec3> points) { points_ = std::move(points); }

    // Points are world positions when true, else local to the object.
    bool use_world_space() const { return use_world_space_; }
    void set_use_world_space(bool on) { use_world_space_ = on; }
    // The points in world space.
    std::vector<Vec3> world_positions() const;

    float start_width = 1;
    float end_width = 1;
    ui::Color start_color = ui::Color::white();
    ui::Color end_color = ui::Color::white();
    std::string material;  // asset path; empty: the default line material

private:
    std::vector<Vec3> points_{Vec3{}, Vec3{0, 0, 1}};
    bool use_world_space_ = true;
};

}  // namespace engine
