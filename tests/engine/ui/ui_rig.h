// A world with a screen canvas, boxes placed in screen pixels, and components that record the pointer
// events they receive.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/driver.h"
#include "engine/ui/graphic.h"
#include "engine/world.h"

namespace engine_ui_test {

using engine::GameObject;
using engine::Vec2;
using engine::World;
using engine::ui::EventKind;
using engine::ui::PointerEventData;
using engine::ui::Rect;

using Events = std::vector<std::string>;

// Records "label:kind" for each kind K it handles.
template <typename Derived, EventKind K>
struct Handles;

// Defines the Handles specialisation for one kind: it implements that kind's interface and passes
// the event to Derived::note(). The static_cast is valid because Recorder passes itself as
// Derived.
#define ENGINE_UI_TEST_HANDLES(KIND, INTERFACE, METHOD)                                                  \
    template <typename Derived>                                                                         \
    struct Handles<Derived, EventKind::KIND> : engine::ui::INTERFACE {                                  \
        void METHOD(PointerEventData& data) override { static_cast<Derived*>(this)->note(EventKind::KIND, data); } \
    };
// Each kind needs a line here. The primary template is only declared, so a Recorder for a kind
// without one does not compile.
ENGINE_UI_TEST_HANDLES(PointerEnter, PointerEnterHandler, on_pointer_enter)
ENGINE_UI_TEST_HANDLES(PointerExit, PointerExitHandler, on_pointer_exit)
ENGINE_UI_TEST_HANDLES(PointerDown, PointerDownHandler, on_pointer_down)
ENGINE_UI_TEST_HANDLES(PointerUp, PointerUpHandler, on_pointer_up)
ENGINE_UI_TEST_HANDLES(PointerClick, PointerClickHandler, on_pointer_click)
ENGINE_UI_TEST_HANDLES(BeginDrag, BeginDragHandler, on_begin_drag)
ENGINE_UI_TEST_HANDLES(Drag, DragHandler, on_drag)
ENGINE_UI_TEST_HANDLES(EndDrag, EndDragHandler, on_end_drag)
ENGINE_UI_TEST_HANDLES(Drop, DropHandler, on_drop)
ENGINE_UI_TEST_HANDLES(Select, SelectHandler, on_select)
ENGINE_UI_TEST_HANDLES(Deselect, DeselectHandler, on_deselect)
ENGINE_UI_TEST_HANDLES(UpdateSelected, UpdateSelectedHandler, on_update_selected)
#undef ENGINE_UI_TEST_HANDLES

template <EventKind... Kinds>
class Recorder : public engine::Component, public Handles<Recorder<Kinds...>, Kinds>... {
public:
    // The list is kept by reference and must outlive the recorder. Several recorders can share one
    // list, which then gives the order of events across them.
    Recorder(Events& events, std::string label) : events_(events), label_(std::move(label)) {}

    // The event is stored before action runs, so anything the action triggers is recorded after
    // it.
    void note(EventKind kind, PointerEventData& data) {
        events_.push_back(label_ + ":" + std::string(engine::ui::to_string(kind)));
        if (action) action(kind, data);
    }
    // Optional hook for a test to act during an event. When left empty, note() only records.
    std::function<void(EventKind, PointerEventData&)> action;

private:
    Events& events_;
    std::string label_;
};

using ClickRecorder = Recorder<EventKind::PointerClick>;
using PressRecorder = Recorder<EventKind::PointerDown, EventKind::PointerUp, EventKind::PointerClick>;
using DragRecorder = Recorder<EventKind::BeginDrag, EventKind::Drag, EventKind::EndDrag>;
using AllRecorder = Recorder<EventKind::PointerEnter, EventKind::PointerExit, EventKind::PointerDown,
                             EventKind::PointerUp, EventKind::PointerClick, EventKind::BeginDrag, EventKind::Drag,
                             EventKind::EndDrag, EventKind::Drop>;

// Members depend on their order: world comes before the screen, root, canvas and driver built from
// it, and they are destroyed in reverse, with events last.
struct UiRig {
    Events events;  // outlives the world, whose shut-down may still record
    World world;
    engine::ui::Screen& screen = world.service<engine::ui::Screen>();
    GameObject* root = world.create("canvas");
    engine::ui::Canvas* canvas = root->add_component<engine::ui::Canvas>();
    engine::ui::Driver driver{world};

    // A rectangle at r in its parent's units, measured from the parent's lower-left corner (anchored and
    // pivoted there), with an Image when image is true. Directly under the canvas r is in screen pixels.
    GameObject* box(const std::string& name, Rect r, GameObject* parent = nullptr, bool image = true) {
        // A null parent means the canvas object, so top-level boxes need not name it.
        GameObject* o = world.create(name, parent ? parent : root);
        auto* rect = o->add_component<engine::ui::RectTransform>();
        rect->set_anchors({0, 0}, {0, 0});
        rect->set_pivot({0, 0});
        // With both anchors on one point the size delta is the whole size, so {200, 0, 100, 100}
        // spans x from 200 to 300.
        rect->set_size_delta({r.width, r.height});
        rect->set_anchored_position({r.x, r.y});
        if (image) o->add_component<engine::ui::Image>();
        return o;
    }
    // Advances the world by one step, a sixtieth of a second unless the test says otherwise.
    void frame(double dt = 1.0 / 60) { world.step(dt); }
    // Returns the events since the last call and leaves the list empty, so successive checks do
    // not see each other's events.
    Events take() { return std::exchange(events, {}); }
};

}  // namespace engine_ui_test
