/*
 * Creates child objects under a given parent and attaches the transform and graphics they need.
 * image and text start from rect, and button starts from image and then calls text for its label,
 * so size and position are applied in rect alone. The image, text and button builders return the
 * component rather than its object, which callers reach through game_object().
 */
#include "ui/common/Widgets.h"

#include <utility>

#include "core/text/ModifyLanguage.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace widgets {

engine::GameObject* rect(engine::GameObject* parent, std::string name, engine::Vec2 size, engine::Vec2 pos) {
    engine::GameObject* o = parent->world().create(std::move(name), parent);
    auto* r = o->add_component<engine::ui::RectTransform>();
    r->set_size_delta(size);
    r->set_anchored_position(pos);
    return o;
}

engine::GameObject* stretch(engine::GameObject* parent, std::string name) {
    engine::GameObject* o = parent->world().create(std::move(name), parent);
    auto* r = o->add_component<engine::ui::RectTransform>();
    // The anchors sit on the parent's opposite corners, so the zero size delta below means exactly
    // the parent's size, also after the parent is resized.
    r->set_anchors({0, 0}, {1, 1});
    r->set_size_delta({0, 0});
    r->set_anchored_position({0, 0});
    return o;
}

engine::ui::Image* image(engine::GameObject* parent, std::string name, engine::Vec2 size, engine::Vec2 pos,
                         engine::ui::Color color) {
    auto* img = rect(parent, std::move(name), size, pos)->add_component<engine::ui::Image>();
    img->set_color(color);
    return img;
}

engine::ui::Text* text(engine::GameObject* parent, std::string name, std::string_view value, engine::Vec2 size,
                       engine::Vec2 pos, int font_size) {
    auto* t = rect(parent, std::move(name), size, pos)->add_component<engine::ui::Text>();
    t->set_font_size(font_size);
    t->set_alignment(engine::ui::Alignment::MiddleCenter);
    // Taps pass through the text to whatever lies behind it, such as the button it labels.
    t->set_raycast_target(false);
    t->set_text(std::string(value));
    return t;
}

engine::ui::Button* button(engine::GameObject* parent, std::string name, std::string_view label, engine::Vec2 size,
                           engine::Vec2 pos) {
    engine::ui::Image* img = image(parent, std::move(name), size, pos);
    img->set_sprite(parent->world().service<engine::Resources>().load<engine::Sprite>(kButtonSprite));
    auto* b = img->game_object()->add_component<engine::ui::Button>();
    if (!label.empty()) {
        engine::ui::Text* t = text(img->game_object(), "Text", label, size);
        // RefreshText runs at once, so the label doesn't wait for a language change to be looked
        // up.
        t->game_object()->add_component<ModifyLanguage>(std::string(label))->RefreshText();
    }
    return b;
}

void ensure_canvas(engine::GameObject* object, int sort_order) {
    // An object already under a canvas is left untouched, and sort_order is then ignored.
    if (engine::ui::canvas_of(object)) return;
    auto* canvas = object->add_component<engine::ui::Canvas>();
    canvas->set_scale_mode(engine::ui::ScaleMode::ScaleWithScreenSize);
    canvas->set_reference_resolution({1080, 1920});
    canvas->set_match_width_or_height(0.5f);
    canvas->set_sort_order(sort_order);
}

}  // namespace widgets
