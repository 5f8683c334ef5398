// The main object of the main scene.
#pragma once

#include <string>

#include "core/protocol/BattleEntryMsg.h"
#include "engine/object.h"
#include "engine/routine.h"

class GameMain : public engine::Component {
public:
    static GameMain* inst;

    // The login background panel (set in the scene).
    engine::GameObject* Login_bg = nullptr;
    // The status line written by the bridge's start-up routine.
    std::string mStat_tip;

    // Reports the end of a rewarded ad (225), on channel 2 only.
    void ReportAd(const std::string& type, const std::string& rewards, const std::string& result);
    // Clears the logged-in player's data after a platform-account logout.
    void ClearDataLogin();
    // Sends 245 (no body).
    static void Bundled_account();

    // Rejoins a running battle from the restore answer.
    engine::Routine OnAutoRestoreReq(Protocal::battle_restore_req::res res);

    ~GameMain() override;

protected:
    void awake() override { inst = this; }
};
