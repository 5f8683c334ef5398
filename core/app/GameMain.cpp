#include "core/app/GameMain.h"

#include "core/app/UILogin.h"
#include "core/net/Servers.h"
#include "core/platform/channel.h"
#include "core/protocol/LoginMsg.h"
#include "engine/log.h"

GameMain* GameMain::inst = nullptr;

GameMain::~GameMain() {
    if (inst == this) inst = nullptr;
}

engine::Routine GameMain::OnAutoRestoreReq(Protocal::battle_restore_req::res res) {
    engine::Log::info("battle restore answer: result ", res.result);
    co_return;
}

void GameMain::ReportAd(const std::string& type, const std::string& rewards, const std::string& result) {
    if (channel::channelId != 2) return;
    ad_report msg;
    msg.ad_type = type;
    msg.ad_rewards = rewards;
    msg.ad_result = result;
    Servers::SendMsg(msg, 225);
    engine::Log::info("ad_end_report");
}

void GameMain::ClearDataLogin() {
    UILogin::LoginCmpt = false;
    engine::Log::info("login data cleared");
}

void GameMain::Bundled_account() { Servers::SendMsg(245); }
