#include "core/app/GameMain.h"

#include "engine/log.h"

GameMain* GameMain::inst = nullptr;

GameMain::~GameMain() {
    if (inst == this) inst = nullptr;
}

engine::Routine GameMain::OnAutoRestoreReq(Protocal::battle_restore_req::res res) {
    engine::Log::info("battle restore answer: result ", res.result);
    co_return;
}
