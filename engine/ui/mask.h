// Clips pointer hits of its object and everything below it to its rectangle (the viewport of a scroll
// view, for example).
#pragma once

#include "engine/ui/rect_transform.h"

namespace engine::ui {

class RectMask : public Component {
protected:
    void awake() override { game_object()->get_or_add_component<RectTransform>(); }
};

}  // namespace engine::ui
