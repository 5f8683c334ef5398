#include "social/ConversationPage.h"

#include "core/app/GameMain.h"
#include "core/app/PageListen.h"
#include "engine/log.h"

void ConversationPage::LoginRegister() { page::listen("ConversationPage", {174, 175}); }

void ConversationPage::StartGame(NetSession* ns, Protocal::battle_enter_req::res res) {
    GameMain* game = GameMain::inst;
    if (!game || !game->alive()) {
        engine::Log::error("ConversationPage: no main object; the battle cannot start");
        return;
    }
    game->start_routine(game->OnEnterBattleSuccessfull(ns, std::move(res)));
}
