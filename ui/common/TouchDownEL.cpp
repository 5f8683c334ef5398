#include "ui/common/TouchDownEL.h"

TouchDownEL* TouchDownEL::get(engine::GameObject* object) {
    return object ? object->get_or_add_component<TouchDownEL>() : nullptr;
}
