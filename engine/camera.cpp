#include "engine/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Depth used in place of zero so a point in the camera's plane projects far off the screen, not to NaN.
constexpr float kMinDepth = 1e-6f;

void collect_cameras(GameObject* object, std::vector<Camera*>& out) {
    if (!object->alive() || !object->active_in_hierarchy()) return;
    for (Camera* c : object->get_components<Camera>())
        if (c->enabled()) out.push_back(c);
    for (size_t i = 0; i < object->child_count(); ++i) collect_cameras(object->child(i), out);
}

}  // namespace

ui::Rect Camera::pixel_rect() const {
    const Vec2 screen = world().service<ui::Screen>().size();
    // The viewport is clipped to the screen.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * screen.x, y0 * screen.y, std::max(x1 - x0, 0.0f) * screen.x, std::max(y1 - y0, 0.0f) * screen.y};
}

float Camera::aspect() const {
    const ui::Rect r = pixel_rect();
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Vec3 Camera::world_to_screen_point(Vec3 world_point) const {
    const GameObject* object = game_object();
    const Vec3 local = object->rotation().inverse() * (world_point - object->position());
    const ui::Rect r = pixel_rect();
    const float a = r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
    float half_h;
    if (orthographic) {
        half_h = orthographic_size;
    } else {
        const float z = std::fabs(local.z) < kMinDepth ? (local.z < 0 ? -kMinDepth : kMinDepth) : local.z;
        half_h = z * std::tan(field_of_view * 0.5f * kDegToRad);
    }
    const float half_w = half_h * a;
    const float nx = half_w != 0 ? local.x / half_w : 0;  // -1..1 across the viewport
    const float ny = half_h != 0 ? local.y / half_h : 0;
    return {r.x + (nx + 1) * 0.5f * r.width, r.y + (ny + 1) * 0.5f * r.height, local.z};
}

Vec3 Camera::screen_to_world_point(Vec3 screen) const {
    const GameObject* object = game_object();
    const ui::Rect r = pixel_rect();
    const float a = r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
    const float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0;
    const float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0;
    const float half_h = orthographic ? orthographic_size : screen.z * std::tan(field_of_view * 0.5f * kDegToRad);
    const Vec3 local{nx * half_h * a, ny * half_h, screen.z};
    return object->position() + object->rotation() * local;
}

Ray Camera::screen_point_to_ray(Vec2 screen) const {
    const Vec3 origin = screen_to_world_point({screen.x, screen.y, near_clip_plane});
    const Vec3 forward = game_object()->forward();
    if (orthographic) return {origin, forward};
    Vec3 dir = (screen_to_world_point({screen.x, screen.y, 1}) - game_object()->position()).normalized();
    if (dir == Vec3{}) dir = forward;
    return {origin, dir};
}

std::vector<Camera*> Camera::all(World& world) {
    std::vector<Camera*> out;
    for (size_t i = 0; i < world.root_count(); ++i) collect_cameras(world.root(i), out);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace engine
