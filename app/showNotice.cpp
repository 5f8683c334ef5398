#include "app/showNotice.h"

#include "ui/common/Widgets.h"

void showNotice::awake() {
    engine::SingleInstance<showNotice>::awake();
    widgets::ensure_canvas(game_object(), 35);
    widgets::image(game_object(), "bg", {900, 1200}, {}, {0.1f, 0.1f, 0.1f, 0.95f});
    widgets::text(game_object(), "text", "游戏说明", {800, 1000}, {0, 50}, 36);
    if (!mBtn_close) mBtn_close = widgets::button(game_object(), "mBtn_close", "关闭", {200, 100}, {0, -520});
}

void showNotice::start() {
    mBtn_close->on_click().add_listener([this] { page::hide(this); });
}
