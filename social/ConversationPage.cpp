#include "social/ConversationPage.h"

#include "core/app/GameMain.h"
#include "core/app/PageListen.h"
#include "core/protocol/SocialMsg.h"
#include "engine/log.h"

void ConversationPage::LoginRegister() { page::listen("ConversationPage", {proto::id<chatmsg::rec>(), proto::id<senderror>()}); }

void ConversationPage::StartGame(NetSession* ns, Protocal::battle_enter_req::res res) {
    GameMain* game = GameMain::inst;
    if (!game || !game->alive()) {
        engine::Log::error("ConversationPage: no main object; the battle cannot start");
        return;
    }
    game->start_routine(game->OnEnterBattleSuccessfull(ns, std::move(res)));
}
