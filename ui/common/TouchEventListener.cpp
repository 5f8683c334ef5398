/*
 * Runs a listener's own callback for an event and then offers that event to the objects beneath.
 * The pointer and drag handlers go through raise, which calls PassEvent with an executor for the
 * same kind of event; the two selection handlers end at their callback. PassEvent walks the
 * raycast hits until one handles the event, and processed marks that walk so that an event coming
 * back to this listener meanwhile is not passed on again.
 */
#include "ui/common/TouchEventListener.h"

#include <vector>

#include "engine/ui/event_system.h"
#include "engine/world.h"

namespace {

// Clears a flag when the scope ends, however it ends.
class FlagReset {
public:
    // Does not set the flag: the caller sets it before making the guard.
    explicit FlagReset(bool& flag) : flag_(flag) {}
    ~FlagReset() { flag_ = false; }
    FlagReset(const FlagReset&) = delete;
    FlagReset& operator=(const FlagReset&) = delete;

private:
    bool& flag_;
};

}  // namespace

using engine::ui::EventKind;
using engine::ui::PointerEventData;

TouchEventListener* TouchEventListener::Get(engine::GameObject* object) {
    return object && object->alive() ? object->get_or_add_component<TouchEventListener>() : nullptr;
}

TouchEventListener* TouchEventListener::Get(engine::GameObject* object, engine::GameObject*) { return Get(object); }

TouchEventListener::ExecuteFn TouchEventListener::Executor(EventKind kind) {
    return [kind](engine::GameObject* object, PointerEventData& data) {
        return engine::ui::execute(object, kind, data);
    };
}

void TouchEventListener::raise(const VoidDelegate& callback, PointerEventData& data, EventKind kind) {
    // An empty std::function would throw when called. With no callback set, the event still goes
    // on to PassEvent.
    if (callback) callback();
    PassEvent(data, Executor(kind));
}

void TouchEventListener::on_pointer_enter(PointerEventData& data) { raise(onEnter, data, EventKind::PointerEnter); }
void TouchEventListener::on_pointer_exit(PointerEventData& data) { raise(onExit, data, EventKind::PointerExit); }
void TouchEventListener::on_drag(PointerEventData& data) { raise(onDrag, data, EventKind::Drag); }
void TouchEventListener::on_drop(PointerEventData& data) { raise(onDrop, data, EventKind::Drop); }
void TouchEventListener::on_pointer_down(PointerEventData& data) { raise(onDown, data, EventKind::PointerDown); }
void TouchEventListener::on_pointer_up(PointerEventData& data) { raise(onUp, data, EventKind::PointerUp); }
void TouchEventListener::on_pointer_click(PointerEventData& data) { raise(onClick, data, EventKind::PointerClick); }
void TouchEventListener::on_end_drag(PointerEventData& data) { raise(onDragEnd, data, EventKind::EndDrag); }

void TouchEventListener::on_select(PointerEventData&) {
    if (onSelect) onSelect();
}

void TouchEventListener::on_update_selected(PointerEventData&) {
    if (onUpdateSelect) onUpdateSelect();
}

void TouchEventListener::PassEvent(PointerEventData& data, const ExecuteFn& fn) {
    if (!bPassEvent || processed || !fn) return;
    processed = true;
    // Made after the early return above, so a nested call that finds processed set leaves it set
    // for the outer walk.
    const FlagReset reset(processed);

    engine::ui::EventSystem* events = world().find_service<engine::ui::EventSystem>();
    if (!events) return;
    // A copy: handlers beneath may raycast again or change the tree.
    const std::vector<engine::ui::RaycastResult> hits = events->raycast_all(data.position);
    const engine::GameObject* current = data.current_object();
    for (const engine::ui::RaycastResult& hit : hits) {
        engine::GameObject* object = hit.object();
        // Neither the object the event system hit nor this listener's own object (which would raise its
        // callback a second time and end the walk before anything beneath it).
        if (!object || object == current || object == game_object()) continue;
        // False means no handler ran on this object, so the walk tries the next hit.
        if (fn(object, data)) break;
    }
}
