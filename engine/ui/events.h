// Pointer events: their kinds, their data, the handler interfaces and how one event reaches an object.
//
// A component handles a kind of event by deriving from its interface (PointerClickHandler, ...). Executing
// an event on an object calls that interface on every active and enabled component of the object that has
// it, and on that object alone; execute_hierarchy() first walks up from the object to the nearest one with
// such a component, as a press, a click or a drag looks for its handler above what was hit. An exception
// escaping a handler is logged with Log::exception; the event still counts as handled.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace engine::ui {

class Graphic;

enum class EventKind : uint8_t {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag,
    Drop,
    Select,
    Deselect,
    UpdateSelected,
};
inline constexpr size_t kEventKindCount = 12;

std::string_view to_string(EventKind kind);

// One graphic under a screen point.
struct RaycastResult {
    Handle<GameObject> game_object;
    Handle<Graphic> graphic;
    Vec2 screen_position;
    int sort_order = 0;  // of its root canvas
    size_t depth = 0;    // in the object tree

    GameObject* object() const { return game_object.get(); }
    bool valid() const { return static_cast<bool>(game_object); }
};

// The state of one pointer, handed to every handler of its events.
struct PointerEventData {
    int pointer_id = 0;
    Vec2 position;        // screen pixels, now
    Vec2 delta;           // since the previous event of this pointer
    Vec2 press_position;  // where it went down
    RaycastResult pointer_current_raycast;  // the front-most hit under position
    RaycastResult pointer_press_raycast;    // the front-most hit when it went down
    Handle<GameObject> pointer_enter;      // the object it is over
    Handle<GameObject> pointer_press;      // the object that took the press (or would take the click)
    Handle<GameObject> raw_pointer_press;  // the object hit when it went down
    Handle<GameObject> pointer_drag;       // the object that takes the drag
    std::vector<Handle<GameObject>> hovered;  // pointer_enter and the objects above it
    bool eligible_for_click = false;
    bool dragging = false;
    int click_count = 0;
    double click_time = 0;  // real time of the last click
    bool used = false;      // a handler may mark it

    GameObject* current_object() const { return pointer_current_raycast.object(); }
    bool is_pointer_moving() const { return delta.x != 0 || delta.y != 0; }
    void use() { used = true; }
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void on_pointer_enter(PointerEventData& data) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void on_pointer_exit(PointerEventData& data) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void on_pointer_down(PointerEventData& data) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void on_pointer_up(PointerEventData& data) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void on_pointer_click(PointerEventData& data) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void on_begin_drag(PointerEventData& data) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void on_drag(PointerEventData& data) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void on_end_drag(PointerEventData& data) = 0;
};
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void on_drop(PointerEventData& data) = 0;
};
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void on_select(PointerEventData& data) = 0;
};
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void on_deselect(PointerEventData& data) = 0;
};
class UpdateSelectedHandler {
public:
    virtual ~UpdateSelectedHandler() = default;
    virtual void on_update_selected(PointerEventData& data) = 0;
};

// Whether an active and enabled component of the object handles the kind.
bool has_handler(const GameObject* object, EventKind kind);
// Runs the kind on the object's handlers; true when at least one ran. Nothing for a destroyed object.
bool execute(GameObject* object, EventKind kind, PointerEventData& data);
// The object or the nearest one above it with a handler of the kind; nullptr when there is none.
GameObject* get_event_handler(GameObject* object, EventKind kind);
// Executes on get_event_handler(object, kind) and returns that object (nullptr when nothing handled it).
GameObject* execute_hierarchy(GameObject* object, EventKind kind, PointerEventData& data);

// Handles every kind of event: each calls the callbacks added for its kind. Derived classes may replace
// any handler. Since it handles everything, execute() on its object always reports handled.
class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public DropHandler,
                     public SelectHandler,
                     public DeselectHandler,
                     public UpdateSelectedHandler {
public:
    using Callback = std::function<void(PointerEventData&)>;

    void add(EventKind kind, Callback callback);
    void clear(EventKind kind);

    void on_pointer_enter(PointerEventData& data) override { run(EventKind::PointerEnter, data); }
    void on_pointer_exit(PointerEventData& data) override { run(EventKind::PointerExit, data); }
    void on_pointer_down(PointerEventData& data) override { run(EventKind::PointerDown, data); }
    void on_pointer_up(PointerEventData& data) override { run(EventKind::PointerUp, data); }
    void on_pointer_click(PointerEventData& data) override { run(EventKind::PointerClick, data); }
    void on_begin_drag(PointerEventData& data) override { run(EventKind::BeginDrag, data); }
    void on_drag(PointerEventData& data) override { run(EventKind::Drag, data); }
    void on_end_drag(PointerEventData& data) override { run(EventKind::EndDrag, data); }
    void on_drop(PointerEventData& data) override { run(EventKind::Drop, data); }
    void on_select(PointerEventData& data) override { run(EventKind::Select, data); }
    void on_deselect(PointerEventData& data) override { run(EventKind::Deselect, data); }
    void on_update_selected(PointerEventData& data) override { run(EventKind::UpdateSelected, data); }

private:
    void run(EventKind kind, PointerEventData& data);

    std::vector<Callback> callbacks_[kEventKindCount];
};

}  // namespace engine::ui
