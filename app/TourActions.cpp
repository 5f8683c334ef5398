/*
 * Drives pages by calling their handlers and toggles directly, reading state from the page
 * singletons instead of keeping its own.
 */
#include "app/TourActions.h"

#include "app/Login_bg.h"
#include "core/app/UILogin.h"
#include "match/UIfightmainpage.h"
#include "ui/common/TipsAlert.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/UIselectbtns.h"

namespace tour {

void tap(engine::GameObject* o) {
    TouchDownEL* t = shown(o) ? o->get_component<TouchDownEL>() : nullptr;
    if (!t) return;
    if (t->onDown) t->onDown();
    if (t->onUp) t->onUp();
    if (t->onClick) t->onClick();
}

bool lobby_up() {
    return UILogin::LoginCmpt && page::shown(UIfightmainpage::inst) && !page::shown(Login_bg::inst) &&
           TipsAlert::shown().empty();
}

// A missing bar, or no toggle for n, makes this do nothing.
void tab(int n) {
    if (UIselectbtns* bar = UIselectbtns::inst)
        if (engine::ui::Toggle* t = bar->TabToggle(n)) t->set_is_on(true);
}

}  // namespace tour
