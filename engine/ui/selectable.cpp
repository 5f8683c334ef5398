/*
 * Reduces pointer and selection events to a few flags, from which state() and tint() work out the
 * look on demand, so no stored colour can go stale. Pressing and select() only ask the EventSystem
 * to select the object; has_selection_ itself changes in on_select and on_deselect.
 */
#include "engine/ui/selectable.h"

namespace engine::ui {

void Selectable::awake() {
    game_object()->get_or_add_component<RectTransform>();
    // A graphic assigned before awake is kept; the object's own is only the fallback.
    if (!target_graphic_) target_graphic_ = game_object()->get_component<Graphic>();
}

void Selectable::on_disable() {
    pressed_ = false;
    hovered_ = false;
}

void Selectable::set_interactable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) {
        pressed_ = false;
        // The selection is cleared only if this object holds it, so switching off one control
        // leaves another's selection alone.
        EventSystem* events = world().find_service<EventSystem>();
        if (events && events->selected() == game_object()) events->set_selected(nullptr);
    }
}

// The order of the tests is the priority: a control pressed, selected and hovered at once shows
// Pressed, then Selected after release.
SelectionState Selectable::state() const {
    if (!is_interactable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (has_selection_) return SelectionState::Selected;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::tint() const {
    switch (state()) {
        case SelectionState::Normal: return colors.normal;
        case SelectionState::Highlighted: return colors.highlighted;
        case SelectionState::Pressed: return colors.pressed;
        case SelectionState::Selected: return colors.selected;
        case SelectionState::Disabled: return colors.disabled;
    }
    return colors.normal;
}

void Selectable::select() {
    if (is_interactable()) world().service<EventSystem>().set_selected(game_object());
}

void Selectable::on_pointer_down(PointerEventData& data) {
    if (!is_interactable()) return;
    pressed_ = true;
    world().service<EventSystem>().set_selected(game_object(), &data);
}

void Selectable::on_pointer_up(PointerEventData&) { pressed_ = false; }

void Selectable::on_pointer_enter(PointerEventData&) { hovered_ = true; }

void Selectable::on_pointer_exit(PointerEventData&) { hovered_ = false; }

void Selectable::on_select(PointerEventData&) { has_selection_ = true; }

void Selectable::on_deselect(PointerEventData&) { has_selection_ = false; }

void Button::on_pointer_click(PointerEventData&) {
    if (is_interactable()) on_click_.invoke();
}

}  // namespace engine::ui
