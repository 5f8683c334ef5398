/*
 * Tracks the current login background panel and whether its quit tip is open.
 */
#include "core/app/Login_bg.h"

#include "engine/log.h"

Login_bg* Login_bg::inst = nullptr;

Login_bg::~Login_bg() {
    // A newer panel may have taken inst; it is then left alone.
    if (inst == this) inst = nullptr;
}

void Login_bg::OpenLoginbgTip() {
    tip_open_ = true;
    engine::Log::info("login quit tip shown");
}
