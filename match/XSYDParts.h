// The tutorial overlay's building blocks, shared by its first battle and its second chain.
#pragma once

#include <string_view>

#include "engine/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace xsyd {

// Graphics that only show: taps go through them to the controls below.
void pass_taps(engine::GameObject* object);
// A hint: a small titled panel with one text, which taps go through. A text that is not kept in the
// current language (translate false) is set translated by its step.
engine::ui::Text* hint(engine::GameObject* parent, const char* name, std::string_view text, engine::Vec2 pos,
                       engine::Vec2 size = {820, 250}, bool translate = true);
// A finger that points down at the spot under it, or up at the spot above it.
engine::GameObject* finger(engine::GameObject* parent, const char* name, bool up = false);
// A step button: a gold frame laid over the real control with a finger, unless finger_out is null and
// with_finger false. The finger rests above the button pointing down, or, given finger_below, sits that far
// below the button's centre (interface units) pointing up.
engine::ui::Button* step_button(engine::GameObject* parent, const char* name, engine::GameObject** finger_out = nullptr,
                                bool with_finger = true, float finger_below = 0);
// A gold frame that only marks a control (taps go through).
engine::GameObject* marker(engine::GameObject* parent, const char* name);
engine::ui::RectTransform* rect_of(const engine::GameObject* o);
// Puts the marker (below the overlay) over the target control; false when either has no rectangle.
bool put_over(engine::GameObject* marker, const engine::GameObject* target);

}  // namespace xsyd
