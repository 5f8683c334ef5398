/*
 * Forwards pointer presses, releases and clicks to the matching callback, skipping an empty one;
 * repeated get calls on an object reach the same component.
 */
#include "ui/common/TouchDownEL.h"

TouchDownEL* TouchDownEL::get(engine::GameObject* object) {
    return object && object->alive() ? object->get_or_add_component<TouchDownEL>() : nullptr;
}

void TouchDownEL::on_pointer_down(engine::ui::PointerEventData&) {
    if (onDown) onDown();
}

void TouchDownEL::on_pointer_up(engine::ui::PointerEventData&) {
    if (onUp) onUp();
}

void TouchDownEL::on_pointer_click(engine::ui::PointerEventData&) {
    if (onClick) onClick();
}
