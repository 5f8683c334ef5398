// The shared statics of the client, back to their start-up values: for fixtures that build a client
// again and again in one process (the tests, the fuzz targets of the client's pages).
#pragma once

#include "core/app/GameDatas.h"
#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/net/NetSession.h"
#include "core/platform/channel.h"
#include "ui/common/TipsAlert.h"

namespace app_test {

inline void reset_statics() {
    NetSession::mMsgL.clear();
    Servers::Host.clear();
    Servers::LogicServerPort = 0;
    Servers::mBattleServers.reset();
    UILogin::LoginCmpt = false;
    UILogin::loginRes = {};
    channel::channelId = 1;
    GameMain::ctrl_restart = true;
    GameMain::mSecPage = false;
    GameMain::IsFromLanuch = false;
    GameDatas::BattleIsPVP = false;
    Playerdata::Exp = Playerdata::Coins = Playerdata::Keys = 0;
    Playerdata::Exp_max = Playerdata::Round_max = 0;
    TipsAlert::Close();
}

}  // namespace app_test
