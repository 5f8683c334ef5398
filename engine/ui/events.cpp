/*
 * Delivers an event to the components that implement its interface. The same dispatch() path
 * serves two purposes: with null data it only asks whether a component handles the kind, with data
 * it calls the handler. The climb through the parents uses the question, execute() uses both, and
 * execute_hierarchy() joins them into bubbling. EventTrigger forwards the events it receives to
 * stored callbacks.
 */
#include "engine/ui/events.h"

#include <exception>

#include "engine/log.h"

namespace engine::ui {
namespace {

// The handler interfaces do not derive from Component, so the cast goes sideways through the
// component's real type; a component without the interface gives null.
template <typename Handler>
bool call(Component* c, PointerEventData* data, void (Handler::*method)(PointerEventData&)) {
    auto* handler = dynamic_cast<Handler*>(c);
    if (!handler) return false;
    if (data) (handler->*method)(*data);
    return true;
}

// Runs the kind on c when it has the interface (only checks it when data is null).
bool dispatch(Component* c, EventKind kind, PointerEventData* data) {
    // A new EventKind needs a case here and in to_string(), and kEventKindCount must grow with it,
    // since it sizes EventTrigger's callback array.
    switch (kind) {
        case EventKind::PointerEnter: return call(c, data, &PointerEnterHandler::on_pointer_enter);
        case EventKind::PointerExit: return call(c, data, &PointerExitHandler::on_pointer_exit);
        case EventKind::PointerDown: return call(c, data, &PointerDownHandler::on_pointer_down);
        case EventKind::PointerUp: return call(c, data, &PointerUpHandler::on_pointer_up);
        case EventKind::PointerClick: return call(c, data, &PointerClickHandler::on_pointer_click);
        case EventKind::BeginDrag: return call(c, data, &BeginDragHandler::on_begin_drag);
        case EventKind::Drag: return call(c, data, &DragHandler::on_drag);
        case EventKind::EndDrag: return call(c, data, &EndDragHandler::on_end_drag);
        case EventKind::Drop: return call(c, data, &DropHandler::on_drop);
        case EventKind::Select: return call(c, data, &SelectHandler::on_select);
        case EventKind::Deselect: return call(c, data, &DeselectHandler::on_deselect);
        case EventKind::UpdateSelected: return call(c, data, &UpdateSelectedHandler::on_update_selected);
    }
    return false;
}

}  // namespace

std::string_view to_string(EventKind kind) {
    switch (kind) {
        case EventKind::PointerEnter: return "pointer enter";
        case EventKind::PointerExit: return "pointer exit";
        case EventKind::PointerDown: return "pointer down";
        case EventKind::PointerUp: return "pointer up";
        case EventKind::PointerClick: return "pointer click";
        case EventKind::BeginDrag: return "begin drag";
        case EventKind::Drag: return "drag";
        case EventKind::EndDrag: return "end drag";
        case EventKind::Drop: return "drop";
        case EventKind::Select: return "select";
        case EventKind::Deselect: return "deselect";
        case EventKind::UpdateSelected: return "update selected";
    }
    return "?";
}

bool has_handler(const GameObject* object, EventKind kind) {
    if (!object || !object->alive()) return false;
    for (Component* c : object->get_components<Component>())
        if (c->is_active_and_enabled() && dispatch(c, kind, nullptr)) return true;
    return false;
}

bool execute(GameObject* object, EventKind kind, PointerEventData& data) {
    if (!object || !object->alive()) return false;
    // Handlers may add or remove components: walk a snapshot (nothing is freed before the frame ends).
    const std::vector<Component*> components = object->get_components<Component>();
    bool handled = false;
    for (Component* c : components) {
        // Checked for each component just before its turn, since an earlier handler may have
        // destroyed or disabled it.
        if (!c->alive() || !c->is_active_and_enabled() || !dispatch(c, kind, nullptr)) continue;
        handled = true;
        // The try block sits inside the loop, so the components after a throwing one still get the
        // event.
        try {
            dispatch(c, kind, &data);
        } catch (const std::exception& e) {
            Log::exception("UI ", to_string(kind), " on '", object->name(), "': ", e.what());
        } catch (...) {
            Log::exception("UI ", to_string(kind), " on '", object->name(), "': unknown exception");
        }
    }
    return handled;
}

GameObject* get_event_handler(GameObject* object, EventKind kind) {
    // A destroyed object ends the climb even if it has living parents. Having the interface is
    // enough to stop here, so an enabled EventTrigger keeps a kind from its parents even with no
    // callbacks for it.
    for (GameObject* o = object; o && o->alive(); o = o->parent())
        if (has_handler(o, kind)) return o;
    return nullptr;
}

GameObject* execute_hierarchy(GameObject* object, EventKind kind, PointerEventData& data) {
    GameObject* target = get_event_handler(object, kind);
    return target && execute(target, kind, data) ? target : nullptr;
}

void EventTrigger::add(EventKind kind, Callback callback) {
    callbacks_[static_cast<size_t>(kind)].push_back(std::move(callback));
}

void EventTrigger::clear(EventKind kind) { callbacks_[static_cast<size_t>(kind)].clear(); }

void EventTrigger::run(EventKind kind, PointerEventData& data) {
    // A copy, so callbacks may add or clear entries while running; the change counts from the next
    // event. Empty functions are skipped, as calling one throws std::bad_function_call. An
    // exception from one callback skips the rest of this list.
    const std::vector<Callback> callbacks = callbacks_[static_cast<size_t>(kind)];
    for (const Callback& callback : callbacks)
        if (callback) callback(data);
}

}  // namespace engine::ui
