// A listener set on objects of the stored scenes and templates: a parameterless callback for each of ten
// pointer, drag and selection events and, with bPassEvent, the same pointer or drag event handed on to
// the first object beneath the pointer that handles it, so that a transparent overlay can react to a touch
// and still let what is under it receive the touch.
#pragma once

#include <functional>

#include "engine/object.h"
#include "engine/ui/events.h"

class TouchEventListener : public engine::ui::EventTrigger {
public:
    using VoidDelegate = std::function<void()>;
    // Runs one kind of event on an object; true when a handler there ran.
    using ExecuteFn = std::function<bool(engine::GameObject* object, engine::ui::PointerEventData& data)>;

    VoidDelegate onClick;
    VoidDelegate onDown;
    VoidDelegate onEnter;
    VoidDelegate onExit;
    VoidDelegate onUp;
    VoidDelegate onDrag;
    VoidDelegate onSelect;
    VoidDelegate onUpdateSelect;
    VoidDelegate onDrop;
    VoidDelegate onDragEnd;

    // Pointer and drag events go on to the objects beneath (scene data).
    bool bPassEvent = false;
    // True while this listener is passing an event on.
    bool processed = false;

    // The object's listener, added first when it has none (nullptr for no object). nxt_el is not used.
    static TouchEventListener* Get(engine::GameObject* object);
    static TouchEventListener* Get(engine::GameObject* object, engine::GameObject* nxt_el);

    // The toolkit's execution of one kind of event.
    static ExecuteFn Executor(engine::ui::EventKind kind);

    void on_pointer_enter(engine::ui::PointerEventData& data) override;
    void on_pointer_exit(engine::ui::PointerEventData& data) override;
    void on_drag(engine::ui::PointerEventData& data) override;
    void on_drop(engine::ui::PointerEventData& data) override;
    void on_pointer_down(engine::ui::PointerEventData& data) override;
    void on_pointer_up(engine::ui::PointerEventData& data) override;
    void on_pointer_click(engine::ui::PointerEventData& data) override;
    void on_select(engine::ui::PointerEventData& data) override;
    void on_update_selected(engine::ui::PointerEventData& data) override;
    void on_end_drag(engine::ui::PointerEventData& data) override;

    // Hands the event to the first object under the pointer, other than the one the event system hit and
    // this listener's own, that handles it (when bPassEvent is set and this listener is not passing one on already). processed is
    // false again when this returns, also when fn throws.
    void PassEvent(engine::ui::PointerEventData& data, const ExecuteFn& fn);

private:
    void raise(const VoidDelegate& callback, engine::ui::PointerEventData& data, engine::ui::EventKind kind);
};
