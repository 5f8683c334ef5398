// The login controller: sends the login request once the platform user id is known, handles the answer
// (its refusals, or the whole player state handed to every page in a fixed order), resumes a battle that
// ran when the app last stopped, counts online time and makes the login-day reports of the platform SDK.
// What it does in the pages goes through UILogin::hooks, which app/LoginFanOut.cpp fills at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/protocol/LoginMsg.h"
#include "engine/prefs.h"
#include "engine/routine.h"
#include "engine/seam.h"
#include "engine/single_instance.h"

class NetSession;
class ByteStream;

class UILogin : public engine::SingleInstance<UILogin> {
public:
    // The last successful login answer, kept for the run.
    static Protocal::login::res loginRes;
    // Whether the login is complete.
    static bool LoginCmpt;

    // Stored preferences.
    static constexpr std::string_view kFighting = "fighting";
    static constexpr std::string_view kBattleServerId = "CurrentBattleSeversID";
    static constexpr std::string_view kCurPlayer = "cur_player_pid";
    // Per-player keys: the decimal player id followed by one of these.
    static constexpr std::string_view kRunTime = "add_runTime_get";
    static constexpr std::string_view kSixtyOnline = "sixTy_onLine_allRight";
    static constexpr std::string_view kLoginTwo = "login_two";
    static constexpr std::string_view kLoginSeven = "login_seven";
    static constexpr std::string_view kLoginSevenEight = "login_seven_eight";

    static constexpr double kRunTimeStep = 600;  // seconds of game time per online-time step
    static constexpr int kRunTimeMinutes = 10;   // minutes counted per step
    static constexpr int kSixtyMinutes = 60;
    static constexpr double kSignInDelay = 0.3;

    // What the login does in the pages, registered at start-up by app/.
    class Pages {
    public:
        // Every answer, first: closes what an answer closes and makes a tap on the login background (null
        // without one) call OnLoginBgClick.
        virtual void answered(UILogin& login, engine::GameObject* login_bg) = 0;
        // Error 1: the client is too old.
        virtual void too_old() = 0;
        // Error 2: no account yet; the account creation opens.
        virtual void create_account() = 0;
        // A refusal's line in the tips box (translated, following language changes).
        virtual void tips(std::string_view text) = 0;
        // A refusal's notice.
        virtual void refused_notice(std::string_view title, std::string_view content) = 0;
        // A successful answer: the player state handed to the pages in their fixed order. Returns the
        // global crit of the heroes, the power of the role report.
        virtual int logged_in(UILogin& login, const Protocal::login::res& res) = 0;
        // Another player logs in on the device: the previous one's battle history and the replays go.
        virtual void delete_history(engine::Prefs& prefs, const std::string& pid) = 0;
        virtual void delete_replays() = 0;
        // RecQiandao: the daily sign-in page.
        virtual void sign_in() = 0;
        // OnLoginBgClick: the intro comic.
        virtual void bg_tapped() = 0;
        // The battle resumed at launch: the replay recorder opens a recording.
        virtual void restore_recording() = 0;

    protected:
        ~Pages() = default;
    };
    static engine::Seam<Pages> pages;

    // While true, a tap on the login background does nothing.
    bool logOut_ = false;
    // An answer said that the account does not exist yet; cleared once the creation is reported.
    bool isCreateAccount = false;
    // Successful logins handled in this run.
    int LoginOnce = 0;
    // True until the battle that ran when the app stopped has been asked back and answered (or the
    // wait for its answer given up), or found to be none: what the first login leads to is not known yet.
    bool LaunchRestoreAhead() const;

    void LoginRequest();

    // The device's first IPv4 address as text, or "" (logged "ip is null"). Blocks while it looks up.
    static std::string get_ip();
    // Deletes the stored battle history of the player last logged in on the device and "fighting".
    void deletePlayerPres();
    // The online-time counter.
    void Get_runTime();
    void add_runTime();
    // Shows the daily sign-in page while today's reward waits and no tutorial runs.
    void RecQiandao();
    // The login background's tap.
    void OnLoginBgClick();
    void LogOut();
    void ReLogin();
    // Reports the tutorial done (338).
    void novice_guildance_cmpt();
    // The name of the device's system language.
    std::string Get_Local_language();

    // The handler of the login answer 21.
    // The answer 21; a refused login's tail follows the record in the body.
    static void OnLoginRes(NetSession* ns, Protocal::login::res res, const NetSession::Incoming& in);

    // The login request of the bridge's user id, as sendLogin and account creation build it.
    static Protocal::login BuildLoginRequest();
    // The stored player id read as an unsigned 64-bit decimal number; nothing for another text.
    static std::optional<uint64_t> ParsePid(std::string_view text);

protected:
    void awake() override;
    void start() override;

private:
    engine::Routine sendLogin();
    engine::Routine Fighting();
    bool fightingOver_ = false;  // the routine Fighting has ended
    void HandleAnswer(Protocal::login::res res, ByteStream& body);
    void Refused(const Protocal::login::res& res, ByteStream& body);
    void Succeeded(const Protocal::login::res& res);
    void LoginDayReports(const Protocal::login::res& res);
    std::string player_key(std::string_view suffix) const;
};
