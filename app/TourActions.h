// What the headless walks (the tours, the gallery, the headless player) do to the pages: the checks a
// player makes with his eyes and the taps he makes, applied straight to the buttons and touch handlers.
#pragma once

#include "engine/object.h"
#include "engine/ui/selectable.h"

namespace tour {

inline bool shown(const engine::GameObject* o) { return o && o->alive() && o->active_in_hierarchy(); }
inline bool shown(const engine::ui::Button* b) { return b && b->alive() && shown(b->game_object()); }

// A button's click, as a tap on it gives: only while it is shown. Whether it was pressed.
inline bool press(engine::ui::Button* b) {
    if (!shown(b)) return false;
    b->on_click().invoke();
    return true;
}

// A tap on an object's touch handler: down, up and click, only while it is shown.
void tap(engine::GameObject* o);

// The lobby is up and free: logged in, its page shown, the login background gone and no tips box.
bool lobby_up();

// Turns on tab n of the tab bar.
void tab(int n);

}  // namespace tour
