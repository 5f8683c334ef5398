#include "core/app/UILogin.h"

#include "engine/log.h"

UILogin* UILogin::inst = nullptr;
Protocal::login::res UILogin::loginRes;
bool UILogin::LoginCmpt = false;

UILogin::~UILogin() {
    if (inst == this) inst = nullptr;
}

void UILogin::LoginRequest() { engine::Log::info("login requested"); }
