// The pieces the social pages share: the panel of a popup page, whose close button hides the whole page
// (the panel, its dim and all), and a text field with its length limit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/resources.h"
#include "engine/ui/input_field.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll.h"
#include "engine/world.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

namespace social_ui {

inline kit::Panel page_panel(engine::GameObject* page, std::string_view title, kit::Vec2 size, kit::Vec2 pos = {},
                             bool translate_title = true) {
    kit::Panel p = kit::panel(page, "panel", title, size, pos, {true, false, translate_title});
    if (p.close) p.close->on_click().add_listener([page] { page->set_active(false); });
    return p;
}

// A one-line field of at most `limit` characters on a light strip, its typed text at the left.
inline engine::ui::InputField* input_field(engine::GameObject* parent, std::string name, kit::Vec2 size, kit::Vec2 pos,
                                           size_t limit) {
    engine::ui::Image* field = widgets::image(parent, std::move(name), size, pos);
    field->set_sprite(parent->world().service<engine::Resources>().load<engine::Sprite>(kit::pictures::kRow));
    auto* in = field->game_object()->add_component<engine::ui::InputField>();
    engine::ui::Text* typed = widgets::text(field->game_object(), "Text", "", {size.x - 30, size.y - 10}, {}, kit::kBodySize);
    typed->set_alignment(engine::ui::Alignment::MiddleLeft);
    typed->set_color(kit::palette::kInk);
    in->set_text_component(typed);
    in->set_character_limit(static_cast<int>(limit));
    return in;
}

// A scrolling list of chat bubbles, masked to its rectangle on a light background: the scroll and the
// content the bubbles go under.
struct BubbleList {
    engine::ui::ScrollRect* scroll = nullptr;
    engine::GameObject* content = nullptr;
};
inline BubbleList bubble_list(engine::GameObject* parent, kit::Vec2 size, kit::Vec2 pos) {
    engine::GameObject* list = widgets::rect(parent, "mScrollView", size, pos);
    list->add_component<engine::ui::RectMask>();
    widgets::image(list, "listBg", size, {}, {0.96f, 0.9f, 0.76f, 1});
    BubbleList out;
    out.scroll = list->add_component<engine::ui::ScrollRect>();
    out.scroll->set_horizontal(false);
    out.content = widgets::rect(list, "content", size);
    out.scroll->set_content(out.content->get_component<engine::ui::RectTransform>());
    return out;
}

}  // namespace social_ui
