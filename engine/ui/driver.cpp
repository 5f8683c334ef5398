/*
 * Turns gestures into pointer and key calls on the world's Input, which the event system works
 * through when the world steps. The larger gestures are built from press(), move() and release(),
 * so the order of the calls is the order of the gesture. Only drag_across_frames() steps the world
 * itself.
 */
#include "engine/ui/driver.h"

#include "engine/log.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

Driver::Driver(World& world)
    : world_(world), input_(world.service<Input>()), events_(world.service<EventSystem>()) {}

void Driver::press(Vec2 p, int id) { input_.pointer(PointerAction::Down, p, id); }

void Driver::move(Vec2 p, int id) { input_.pointer(PointerAction::Move, p, id); }

void Driver::release(Vec2 p, int id) { input_.pointer(PointerAction::Up, p, id); }

void Driver::release(int id) { release(input_.pointer_position(id), id); }

void Driver::tap(Vec2 p, int id) {
    press(p, id);
    release(p, id);
}

std::optional<Vec2> Driver::center_of(const GameObject* object) {
    const RectTransform* rect = rect_of(object);
    if (!rect) return std::nullopt;
    return rect->screen_center();
}

bool Driver::tap(const GameObject* object, int id) {
    const auto at = center_of(object);
    if (!at) {
        Log::error("ui driver: no rectangle to tap on '", object ? object->name() : std::string("null"), "'");
        return false;
    }
    tap(*at, id);
    return true;
}

void Driver::drag(Vec2 from, Vec2 to, int steps, int id) {
    // A count below one would skip the loop and lose the move that lands on `to`.
    if (steps < 1) steps = 1;
    press(from, id);
    // With 5 steps from x = 0 to x = 100 the moves land at 20, 40, 60, 80 and 100.
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), id);
    release(to, id);
}

void Driver::drag_across_frames(Vec2 from, Vec2 to, int steps, double dt) {
    if (steps < 1) steps = 1;
    press(from);
    world_.step(dt);
    // Three steps make four frames, one for the press and one per move; the caller must step once
    // more to deliver the release.
    for (int i = 1; i <= steps; ++i) {
        move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        world_.step(dt);
    }
    release(to);
}

void Driver::tap_key(Key key) {
    input_.press_key(key);
    input_.release_key(key, 1);
}

void Driver::press_key(Key key) { input_.press_key(key); }

void Driver::release_key(Key key) { input_.release_key(key); }

void Driver::type(std::string_view text) { input_.type_text(text); }

}  // namespace engine::ui
