// Small builders for pages that make their widgets in code: rectangles, texts, images and buttons placed
// around the centre of their parent.
#pragma once

#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace widgets {

// The picture of the buttons made here.
inline constexpr const char* kButtonSprite = "ui/common/button";

// A rectangle of size at pos from the centre of the parent's rectangle.
engine::GameObject* rect(engine::GameObject* parent, std::string name, engine::Vec2 size, engine::Vec2 pos = {});
// A rectangle covering the parent's rectangle.
engine::GameObject* stretch(engine::GameObject* parent, std::string name);
engine::ui::Image* image(engine::GameObject* parent, std::string name, engine::Vec2 size, engine::Vec2 pos = {},
                         engine::ui::Color color = engine::ui::Color::white());
engine::ui::Text* text(engine::GameObject* parent, std::string name, std::string_view value, engine::Vec2 size,
                       engine::Vec2 pos = {}, int font_size = 36);
// An image (the button picture) with a button and, when label is given, a centred label as its first child; the label follows
// language changes.
engine::ui::Button* button(engine::GameObject* parent, std::string name, std::string_view label, engine::Vec2 size,
                           engine::Vec2 pos = {});

// Makes object a root canvas at sort_order, scaled to a 1080 x 1920 layout, unless a canvas is above it.
void ensure_canvas(engine::GameObject* object, int sort_order);

}  // namespace widgets
