// Cameras: projection between the world and the screen, rays from screen points.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/types.h"

namespace engine {

class World;

// A half-line; direction is unit length.
struct Ray {
    Vec3 origin;
    Vec3 direction;
    Vec3 point(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Looks along its object's forward (+z) with its object's up. Position and rotation come from the object;
// its scale plays no part.
class Camera : public Component {
public:
    bool orthographic = false;
    float field_of_view = 60;     // vertical, degrees (perspective)
    float orthographic_size = 5;  // half the view height in world units (orthographic)
    float near_clip_plane = 0.3f, far_clip_plane = 1000;
    CameraClearFlags clear_flags = CameraClearFlags::Skybox;
    ui::Color background_color{};
    int culling_mask = -1;        // layers it draws (bit 1 << layer)
    float depth = 0;              // draw order, lowest first
    ui::Rect rect{0, 0, 1, 1};    // viewport, as fractions of the screen

    // Screen points are pixels of the ui::Screen service, origin at the lower-left corner; z is the
    // distance in front of the camera along its forward axis (negative behind it).
    Vec3 world_to_screen_point(Vec3 world) const;
    Vec3 screen_to_world_point(Vec3 screen) const;
    // From the near plane through the screen point: away from the camera (perspective), or along its
    // forward (orthographic).
    Ray screen_point_to_ray(Vec2 screen) const;
    // Viewport width over height in pixels (1 for an empty viewport).
    float aspect() const;
    // The viewport in screen pixels.
    ui::Rect pixel_rect() const;

    // Enabled cameras of active objects, by depth (tree order among equal depths).
    static std::vector<Camera*> all(World& world);
};

}  // namespace engine
