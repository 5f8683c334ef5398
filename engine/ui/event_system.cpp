/*
 * Finds the UI objects under a point and runs a small state machine per pointer. Graphics sit in a
 * flat registry while enabled; a ray cast filters that list and sorts it front to back. frame()
 * feeds the queued inputs through process(), where press(), move() and release() share a
 * PointerEventData that lives across frames, so what a press records decides which object later
 * gets the drag or the click.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"

namespace engine::ui {
namespace {

// Sibling indices from the world's root down to the object: a later path draws later.
std::vector<size_t> draw_path(const GameObject* object) {
    // An object at index 1 under a root at index 2 gives {2, 1}. Vectors compare element by
    // element and a prefix is smaller, so {2} sorts before {2, 1}: a parent before its child.
    std::vector<size_t> path;
    for (const GameObject* o = object; o; o = o->parent()) path.push_back(o->sibling_index());
    std::reverse(path.begin(), path.end());
    return path;
}

// A mask on the object itself counts too, and a single active mask that misses the point is
// enough. A mask without a rectangle clips nothing.
bool clipped(const GameObject* object, Vec2 point) {
    for (const GameObject* o = object; o; o = o->parent())
        if (const RectMask* mask = o->get_component<RectMask>())
            if (mask->is_active_and_enabled())
                if (const RectTransform* rect = rect_of(o); rect && !rect->contains_screen_point(point)) return true;
    return false;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world), input_(world.service<Input>()) {}

EventSystem* EventSystem::current() {
    World* world = World::current();
    return world ? &world->service<EventSystem>() : nullptr;
}

void EventSystem::add_graphic(Graphic* graphic) {
    if (graphic->registry_ == this) return;
    graphic->registry_ = this;
    graphic->registry_slot_ = graphics_.size();
    graphics_.push_back(graphic);
}

void EventSystem::remove_graphic(Graphic* graphic) {
    if (graphic->registry_ != this) return;
    const size_t slot = graphic->registry_slot_;
    if (slot < graphics_.size() && graphics_[slot] == graphic) {
        // The last entry fills the gap, so removal needs no search: taking A out of [A, B, C]
        // leaves [C, B] with C's slot set to 0.
        graphics_[slot] = graphics_.back();
        graphics_[slot]->registry_slot_ = slot;
        graphics_.pop_back();
    }
    graphic->registry_ = nullptr;
}

std::vector<RaycastResult> EventSystem::raycast_all(Vec2 screen_point) const {
    std::vector<RaycastResult> out;
    raycast_all(screen_point, out);
    return out;
}

void EventSystem::raycast_all(Vec2 screen_point, std::vector<RaycastResult>& out) const {
    out.clear();
    struct Hit {
        RaycastResult result;
        std::vector<size_t> path;
    };
    std::vector<Hit> hits;
    for (Graphic* g : graphics_) {
        if (!g->alive() || !g->raycast_target() || !g->is_active_and_enabled()) continue;
        const RectTransform* rect = g->rect_transform();
        GameObject* object = g->game_object();
        if (!rect || !rect->alive() || !rect->contains_screen_point(screen_point)) continue;
        const Canvas* canvas = g->canvas();
        if (!canvas || clipped(object, screen_point)) continue;
        Hit hit{{object, g, screen_point, canvas->sort_order(), 0}, draw_path(object)};
        hit.result.depth = hit.path.size();
        hits.push_back(std::move(hit));
    }
    // Both comparisons are reversed to put the front first: with equal sort orders {0, 1, 2} comes
    // ahead of {0, 1}. Hits that tie, such as two graphics on one object, keep their registry
    // order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.result.sort_order != b.result.sort_order) return a.result.sort_order > b.result.sort_order;
        return b.path < a.path;
    });
    out.reserve(hits.size());
    for (Hit& h : hits) out.push_back(std::move(h.result));
}

bool EventSystem::is_pointer_over_ui(int pointer_id) const {
    if (!input_.pointer_known(pointer_id)) return false;
    std::vector<RaycastResult> hits;
    raycast_all(input_.pointer_position(pointer_id), hits);
    return !hits.empty();
}

void EventSystem::set_selected(GameObject* object, PointerEventData* data) {
    if (selecting_) {
        Log::error("EventSystem::set_selected called while the selection changes; ignored");
        return;
    }
    if (selected_.get() == object) return;
    // The old object hears Deselect while selected() still returns it; the new one is stored
    // before it hears Select. execute() catches what handlers throw, so the flag is cleared again.
    selecting_ = true;
    PointerEventData& d = data ? *data : selection_data_;
    if (GameObject* old = selected_.get()) execute(old, EventKind::Deselect, d);
    selected_ = object;
    if (object) execute(object, EventKind::Select, d);
    selecting_ = false;
}

const PointerEventData* EventSystem::pointer_data(int pointer_id) const {
    for (const Pointer& p : pointers_)
        if (p.id == pointer_id) return &p.data;
    return nullptr;
}

EventSystem::Pointer& EventSystem::pointer(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    // The first input of an id creates its entry, which then stays, so click counts carry over
    // between presses.
    pointers_.push_back({});
    pointers_.back().id = id;
    pointers_.back().data.pointer_id = id;
    return pointers_.back();
}

RaycastResult EventSystem::front_hit(Vec2 screen_point) {
    raycast_all(screen_point, hits_);
    return hits_.empty() ? RaycastResult{} : hits_.front();
}

void EventSystem::process(const PointerInput& input) {
    Pointer& p = pointer(input.pointer_id);
    switch (input.action) {
        case PointerAction::Down: press(p, input.position); break;
        case PointerAction::Move: move(p, input.position); break;
        case PointerAction::Up: release(p, input.position); break;
    }
}

void EventSystem::enter_and_exit(PointerEventData& data, GameObject* target) {
    // With no target or no previous object there is no shared ancestor to find, so everything
    // still hovered is exited. The list is moved out first, so handlers that change data.hovered
    // do not disturb the loop.
    if (!target || !data.pointer_enter) {
        const std::vector<Handle<GameObject>> hovered = std::move(data.hovered);
        data.hovered.clear();
        for (const auto& h : hovered) execute(h.get(), EventKind::PointerExit, data);
        if (!target) {
            data.pointer_enter = nullptr;
            return;
        }
    }
    GameObject* old = data.pointer_enter.get();
    if (old == target) return;
    // The nearest object above (or at) target that the pointer is still over stays entered.
    GameObject* common = nullptr;
    // Moving from button A to button B in panel P finds P: A is exited, B is entered, and P and
    // its parents hear nothing. Moving from a child onto its own parent only exits the child.
    for (GameObject* t = target; t && !common; t = t->parent())
        for (GameObject* o = old; o; o = o->parent())
            if (o == t) {
                common = t;
                break;
            }
    for (GameObject* o = old; o && o != common; o = o->parent()) {
        execute(o, EventKind::PointerExit, data);
        std::erase_if(data.hovered, [o](const Handle<GameObject>& h) { return h.get() == o || !h; });
    }
    data.pointer_enter = target;
    for (GameObject* t = target; t && t != common; t = t->parent()) {
        if (!t->alive()) break;
        execute(t, EventKind::PointerEnter, data);
        data.hovered.push_back(t);
    }
}

void EventSystem::press(Pointer& p, Vec2 position) {
    PointerEventData& d = p.data;
    if (p.pressed) release(p, d.position);  // a lost release
    d.delta = {};
    d.position = position;
    d.press_position = position;
    d.used = false;
    d.eligible_for_click = true;
    d.dragging = false;
    d.pointer_current_raycast = front_hit(position);
    d.pointer_press_raycast = d.pointer_current_raycast;
    GameObject* current = d.current_object();
    p.pressed = true;

    enter_and_exit(d, current);
    // Runs before pointer down, so a handler there can select the pressed object without this
    // clearing it again. A hit on a child without a select handler resolves to the selected object
    // above it and keeps the selection.
    if (GameObject* selected = selected_.get(); selected && get_event_handler(current, EventKind::Select) != selected)
        set_selected(nullptr, &d);

    GameObject* pressed = execute_hierarchy(current, EventKind::PointerDown, d);
    if (!pressed) pressed = get_event_handler(current, EventKind::PointerClick);
    const double now = world_.clock().realtime_since_startup();
    // The window runs from the previous press, not from the first of the series: presses on one
    // object at 10.0, 10.2 and 10.6 s count 1, 2, 1.
    if (pressed && pressed == p.last_press.get() && now - d.click_time < kDoubleClickTime)
        ++d.click_count;
    else
        d.click_count = 1;
    d.click_time = now;
    d.pointer_press = pressed;
    d.raw_pointer_press = current;
    p.last_press = pressed;
    d.pointer_drag = get_event_handler(current, EventKind::Drag);
}

void EventSystem::move(Pointer& p, Vec2 position) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    d.pointer_current_raycast = front_hit(position);
    enter_and_exit(d, d.current_object());
    if (!p.pressed) return;

    GameObject* drag = d.pointer_drag.get();
    if (!drag) return;
    // Measured from the press point, not from the last event, so slow movement adds up. At the
    // default threshold of 10, an offset of (6, 8) starts the drag.
    const Vec2 moved = d.position - d.press_position;
    if (!d.dragging && std::hypot(moved.x, moved.y) >= drag_threshold_) {
        execute(drag, EventKind::BeginDrag, d);
        d.dragging = true;
    }
    if (!d.dragging) return;
    // After the first pass pointer_press is empty and still differs from drag, so this branch runs
    // on later moves too; execute() ignores the null object.
    if (d.pointer_press.get() != drag) {
        execute(d.pointer_press.get(), EventKind::PointerUp, d);
        d.eligible_for_click = false;
        d.pointer_press = nullptr;
        d.raw_pointer_press = nullptr;
    }
    execute(d.pointer_drag.get(), EventKind::Drag, d);
}

void EventSystem::release(Pointer& p, Vec2 position) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    d.pointer_current_raycast = front_hit(position);
    if (!p.pressed) {
        enter_and_exit(d, nullptr);
        return;
    }
    p.pressed = false;
    GameObject* current = d.current_object();

    execute(d.pointer_press.get(), EventKind::PointerUp, d);
    GameObject* click_handler = get_event_handler(current, EventKind::PointerClick);
    GameObject* pressed = d.pointer_press.get();
    // The null check keeps two missing handlers from matching as a click. A click rules out the
    // drop, even after a drag that stayed on one object.
    if (pressed && pressed == click_handler && d.eligible_for_click)
        execute(pressed, EventKind::PointerClick, d);
    else if (d.pointer_drag && d.dragging)
        execute_hierarchy(current, EventKind::Drop, d);
    d.eligible_for_click = false;
    d.pointer_press = nullptr;
    d.raw_pointer_press = nullptr;
    // EndDrag comes after any Drop and before dragging is reset, so its handler still sees the
    // drag state.
    if (d.pointer_drag && d.dragging) execute(d.pointer_drag.get(), EventKind::EndDrag, d);
    d.dragging = false;
    d.pointer_drag = nullptr;
    enter_and_exit(d, nullptr);
}

void EventSystem::frame() {
    for (const PointerInput& input : input_.take_pointer_events()) process(input);
    // Runs after the pointers, so an object selected in this frame is updated at once, and before
    // the typed text is discarded.
    if (GameObject* selected = selected_.get()) execute(selected, EventKind::UpdateSelected, selection_data_);
    input_.take_typed_text();  // what no focused field took is dropped
}

}  // namespace engine::ui
