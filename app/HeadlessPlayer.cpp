#include "app/HeadlessPlayer.h"

#include "core/app/PageInst.h"
#include "app/UIChangeName.h"
#include "engine/log.h"
#include "engine/ui/input_field.h"

void HeadlessPlayer::frame() {
    UIChangeName* naming = UIChangeName::inst;
    if (!page::shown(naming) || naming->renaming() || !naming->btn_Sure || !naming->mInputName) return;
    const std::string& name = naming->mInputName->text();
    const double now = world_.clock().realtime_since_startup();
    if (name.empty() || (last_tap_ >= 0 && now - last_tap_ < 1.0)) return;
    last_tap_ = now;
    engine::Log::info("headless player: confirms the name '", name, "'");
    ui_.tap(naming->btn_Sure->game_object());
}
