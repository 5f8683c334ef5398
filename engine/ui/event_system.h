// The event system of one world: hit-tests the UI under a screen point and turns pointer input into events.
//
// Ray casts. Every active and enabled Graphic that is a raycast target, lies under an enabled root canvas
// and contains the point (in its rectangle, inside every RectMask above it, not scaled to nothing) is hit.
// Hits come front-most first: the higher canvas sort order first, then the later in drawing order (a
// child draws over its parent, a later sibling over an earlier one).
//
// Pointer input (queued by Input, processed in this service's frame):
//   down     enter/exit as the pointer now is over the front-most hit; the selection is cleared when that
//            hit has no select handler other than the selected object; pointer down bubbles from the hit
//            to its first handler, which becomes pointer_press (else the first click handler above the hit
//            does); the first drag handler above the hit becomes pointer_drag.
//   move     enter/exit; while down, once the pointer is drag_threshold pixels from where it went down,
//            begin drag, then drag on every move. When the drag starts on another object than the press,
//            the pressed object gets pointer up and no click follows (an object that takes both the press
//            and the drag still gets its click when released over it).
//   up       pointer up on pointer_press; a click when the hit's click handler is pointer_press and the
//            press is still eligible, else a drop bubbling from the hit when dragging; end drag; then the
//            pointer leaves everything (exit).
// Then the selected object gets update selected.
#pragma once

#include <deque>
#include <vector>

#include "engine/ui/events.h"
#include "engine/ui/input.h"
#include "engine/world.h"

namespace engine::ui {

class Graphic;

class EventSystem : public Service {
public:
    static constexpr float kDefaultDragThreshold = 10;  // pixels
    static constexpr double kDoubleClickTime = 0.3;     // seconds between clicks that count as one series

    explicit EventSystem(World& world);
    // The event system of World::current(); nullptr without a world.
    static EventSystem* current();

    // Every hit under the point, front-most first.
    std::vector<RaycastResult> raycast_all(Vec2 screen_point) const;
    void raycast_all(Vec2 screen_point, std::vector<RaycastResult>& out) const;
    // Whether the UI is under the pointer (as given to Input last).
    bool is_pointer_over_ui(int pointer_id = 0) const;

    GameObject* selected() const { return selected_.get(); }
    // Deselects the old object and selects the new one (nullptr: none). A call from inside a select or
    // deselect handler is refused (logged).
    void set_selected(GameObject* object, PointerEventData* data = nullptr);

    float drag_threshold() const { return drag_threshold_; }
    void set_drag_threshold(float pixels) { drag_threshold_ = pixels; }

    // The state of a pointer that has been seen; nullptr otherwise.
    const PointerEventData* pointer_data(int pointer_id = 0) const;
    // Processes one pointer input now (frame() does this for what Input queued).
    void process(const PointerInput& input);

    void frame() override;

    size_t graphic_count() const { return graphics_.size(); }

private:
    friend class Graphic;
    void add_graphic(Graphic* graphic);
    void remove_graphic(Graphic* graphic);

    struct Pointer {
        int id = 0;
        bool pressed = false;
        Handle<GameObject> last_press;
        PointerEventData data;
    };
    Pointer& pointer(int id);
    RaycastResult front_hit(Vec2 screen_point);
    void enter_and_exit(PointerEventData& data, GameObject* target);
    void press(Pointer& p, Vec2 position);
    void move(Pointer& p, Vec2 position);
    void release(Pointer& p, Vec2 position);

    World& world_;
    Input& input_;
    std::vector<Graphic*> graphics_;  // active and enabled
    std::deque<Pointer> pointers_;  // stable references while handlers run
    Handle<GameObject> selected_;
    bool selecting_ = false;
    PointerEventData selection_data_;
    float drag_threshold_ = kDefaultDragThreshold;
    std::vector<RaycastResult> hits_;  // scratch
};

}  // namespace engine::ui
