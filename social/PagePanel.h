// The panel of a popup page: its close button hides the whole page (the panel, its dim and all).
#pragma once

#include <string_view>

#include "ui/kit/Kit.h"

namespace social_ui {

inline kit::Panel page_panel(engine::GameObject* page, std::string_view title, kit::Vec2 size, kit::Vec2 pos = {},
                             bool translate_title = true) {
    kit::Panel p = kit::panel(page, "panel", title, size, pos, {true, false, translate_title});
    if (p.close) p.close->on_click().add_listener([page] { page->set_active(false); });
    return p;
}

}  // namespace social_ui
