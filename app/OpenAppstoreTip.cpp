/*
 * Builds the prompt in awake(), keeping buttons that are already set, and wires them in start(),
 * which relies on awake() having left both non-null.
 */
#include "app/OpenAppstoreTip.h"

#include "app/Login_bg.h"
#include "core/platform/channel.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "ui/common/Widgets.h"

void OpenAppstoreTip::awake() {
    engine::SingleInstance<OpenAppstoreTip>::awake();
    widgets::ensure_canvas(game_object(), Login_bg::kTipSortOrder);
    widgets::image(game_object(), "bg", {800, 500}, {}, {0.1f, 0.1f, 0.1f, 0.95f});
    widgets::text(game_object(), "text", "当前版本过低，请及时更新", {760, 200}, {0, 100}, 36);
    if (!mUpdate_appstore_btn)
        mUpdate_appstore_btn = widgets::button(game_object(), "mUpdate_appstore_btn", "更新", {260, 100}, {-160, -150});
    if (!mCannotUpdate_btn)
        mCannotUpdate_btn = widgets::button(game_object(), "mCannotUpdate_btn", "无法更新", {260, 100}, {160, -150});
}

void OpenAppstoreTip::start() {
    mUpdate_appstore_btn->on_click().add_listener([this] {
        // The channel is checked at the click and not when the listener is added, so in another
        // channel, or without a channel object, the button stays visible but does nothing.
        if (channel::channelId == 2 && channel::inst)
            world().service<engine::Platform>().open_url(channel::inst->get_appStore_url());
    });
    mCannotUpdate_btn->on_click().add_listener([] {
        if (channel::channelId == 2 && channel::inst) channel::inst->gonggao();
    });
}
