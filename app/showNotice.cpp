/*
 * Builds the how-to-play popup in awake() and, in start(), makes its close button hide the page.
 */
#include "app/showNotice.h"

#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

void showNotice::awake() {
    engine::SingleInstance<showNotice>::awake();
    widgets::ensure_canvas(game_object(), 35);
    kit::make_popup(game_object(), 35);
    kit::Panel panel = kit::panel(game_object(), "panel", "游戏说明", {920, 1100}, {}, {.close_hides = false});
    engine::ui::Text* body = kit::label(panel.content, "text", kHowToPlay, {800, 900}, {0, 0}, kit::kBodySize);
    body->set_color(kit::palette::kInk);
    body->set_alignment(engine::ui::Alignment::UpperLeft);
    // A button set beforehand is kept; start() uses mBtn_close without a null check.
    if (!mBtn_close) mBtn_close = panel.close;
}

void showNotice::start() {
    mBtn_close->on_click().add_listener([this] { page::hide(this); });
}
