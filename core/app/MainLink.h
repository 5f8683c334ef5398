// What the layers below the main object and the login controller (the platform bridge and the server
// manager) ask of them. Those two include neither GameMain nor UILogin: the upper part of the core fills
// the seam at start-up (CoreLinks::Connect) and the lower files call through it. Asking before it is
// filled logs an error and gets nothing, and the main object's start checks it.
#pragma once

#include <string>
#include <string_view>

#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/LoginMsg.h"
#include "engine/seam.h"

namespace engine {
class GameObject;
}

class MainLink {
public:
    // ---- for the server manager ----

    // Gives object the login controller when it has none.
    virtual void AddLogin(engine::GameObject& object) = 0;
    // The login controller sends its request (nothing without one).
    virtual void LoginRequest() = 0;
    // The login is complete (UILogin::LoginCmpt), and the last successful login answer (UILogin::loginRes).
    virtual bool LoginComplete() const = 0;
    virtual const Protocal::login::res& LoginAnswer() const = 0;
    // The main object clears the lobby (GameMain::CleanData) and starts rejoining a running battle from
    // a restore answer (GameMain::OnAutoRestoreReq); nothing without a main object.
    virtual void CleanLobby() = 0;
    virtual void RestoreBattle(Protocal::battle_restore_req::res res) = 0;
    // A battle's map is loading (GameMain::battle_routine_running): its session is held meanwhile.
    virtual bool BattleLoading() const = 0;

    // ---- for the platform bridge ----

    // Writes the main object's status line of the bridge's start-up.
    virtual void Status(std::string_view text) = 0;
    // The main object's login background; null without one.
    virtual engine::GameObject* LoginBackground() const = 0;
    // While true, a tap on the login background does nothing (UILogin::logOut_).
    virtual void SetLoggingOut(bool logging_out) = 0;
    // Clears the logged-in player's data (GameMain::ClearDataLogin).
    virtual void ClearLogin() = 0;
    // The reports to the logic server: a rewarded ad was watched (189), an ad's end (GameMain::ReportAd)
    // and the account binding (GameMain::Bundled_account).
    virtual void AdWatched() = 0;
    virtual void ReportAd(const std::string& type, const std::string& rewards, const std::string& result) = 0;
    virtual void BundledAccount() = 0;

    static engine::Seam<MainLink> seam;

protected:
    ~MainLink() = default;
};
