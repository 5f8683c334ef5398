#include "match/XSYD.h"

#include "core/app/Servers.h"
#include "core/protocol/ServerMsg.h"
#include "engine/log.h"
#include "engine/world.h"

void XSYD::Start_XSYD(const Protocal::login::res& answer) {
    if (answer.novice_guild == 1) {
        Servers::SendMsg<first_tutorial_done>();
        world().destroy(game_object());
        engine::Log::info("XSYD: tutorial done before");
        return;
    }
    mStep = 1;
    engine::Log::info("XSYD: first step");
}

void XSYD::Result_nt() { engine::Log::info("XSYD: 完成对战战斗"); }

void XSYD::StopSix() {
    stop_all_routines();
    mStep = 0;
    engine::Log::info("XSYD: tutorial ends");
}

void XSYD::StartThirdStep() {
    if (!running()) return;
    mStep = 3;
    engine::Log::info("XSYD: third step");
}

void XSYD::ReturnMainPage_nt() {
    if (running()) engine::Log::info("XSYD: back in the lobby");
}
