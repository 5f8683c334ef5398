/*
 * Gives wheel notches to the scroll view under a screen point: the raycast hits are tried in
 * order, and the first with a usable view on its object or a parent takes them.
 */
#include <algorithm>

#include "engine/render/backend.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll.h"

namespace engine::render {

bool scroll_at(World& world, Vec2 screen_point, Vec2 notches) {
    auto& events = world.service<ui::EventSystem>();
    for (const ui::RaycastResult& hit : events.raycast_all(screen_point)) {
        GameObject* object = hit.object();
        ui::ScrollRect* scroll = object ? object->get_component_in_parent<ui::ScrollRect>() : nullptr;
        if (!scroll || !scroll->is_active_and_enabled() || !scroll->content()) continue;
        const ui::Rect view = scroll->view_bounds(), content = scroll->content_bounds();
        Vec2 position = scroll->normalized_position();
        // One notch moves the content by kWheelStep units; the position is a fraction of the hidden part.
        const float hidden_x = content.width - view.width, hidden_y = content.height - view.height;
        // An axis with nothing hidden is skipped, which also avoids a division by zero. Content
        // 1000 high in a view of 600 hides 400, so a y notch of 1 adds kWheelStep / 400.
        if (scroll->horizontal() && hidden_x > 0) position.x = std::clamp(position.x - notches.x * kWheelStep / hidden_x, 0.0f, 1.0f);
        if (scroll->vertical() && hidden_y > 0) position.y = std::clamp(position.y + notches.y * kWheelStep / hidden_y, 0.0f, 1.0f);
        scroll->set_normalized_position(position);
        // Also reached when neither axis could move, so later hits stay untouched.
        return true;
    }
    return false;
}

}  // namespace engine::render
