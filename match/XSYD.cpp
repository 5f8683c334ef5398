#include "match/XSYD.h"

#include "core/app/Servers.h"
#include "core/protocol/ServerMsg.h"
#include "engine/log.h"
#include "engine/world.h"

void XSYD::Start_XSYD(const Protocal::login::res& answer) {
    if (answer.novice_guild == 1) {
        engine::Log::info("XSYD: tutorial done before");
        End(true);
        return;
    }
    isOpenXSYD = false;
    mStep = 1;
    engine::Log::info("XSYD: first step");
}

void XSYD::Result_nt() {
    if (isOpenXSYD) engine::Log::info("XSYD: 完成对战战斗");
}

void XSYD::StopSix() {
    stop_all_routines();
    mStep = 0;
    engine::Log::info("XSYD: tutorial battle over");
    End(false);
}

void XSYD::StartThirdStep() {
    if (!running()) return;
    isOpenXSYD = true;
    mStep = 3;
    engine::Log::info("XSYD: third step");
}

void XSYD::ReturnMainPage_nt() {
    if (!running() || !isOpenXSYD) return;
    stop_all_routines();
    engine::Log::info("XSYD: back in the lobby; tutorial ends");
    End(true);
}

void XSYD::End(bool close) {
    Servers::SendMsg<first_tutorial_done>();
    if (close) world().destroy(game_object());
}
