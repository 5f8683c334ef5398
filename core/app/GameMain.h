// The main object of the main scene: starts the client and holds the flags and small helpers that the
// pages share (the click gate, the secondary-page flag and the back key, the remembered main tab, the
// account-level icons, the chat-list scroll helpers, the clean-up after a lost connection, the reports).
// What it does in the pages goes through GameMain::hooks, which app/PageHooks.cpp fills at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/protocol/BattleEntryMsg.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/seam.h"
#include "engine/single_instance.h"
#include "engine/ui/scroll.h"

class NetSession;

class GameMain : public engine::SingleInstance<GameMain> {
public:
    using SpriteRef = std::shared_ptr<const engine::Sprite>;

    // The click gate: false for 0.5 s of game time after a gated press.
    static bool ctrl_restart;
    // The battle restore now running was started at launch.
    static bool IsFromLanuch;
    // A secondary page is open over the lobby.
    static bool mSecPage;

    static constexpr int kFrameRate = 45;
    static constexpr double kClickGateSeconds = 0.5;
    // Account levels above this one share the last icon.
    static constexpr int kTopIconLevel = 20;
    static constexpr const char* kDbconfig = "dbconfig";
    static constexpr const char* kCommonEff = "CommonEff";

    // What the main object does in the pages, registered at start-up by app/.
    class Pages {
    public:
        // Start-up, before the server manager is added (the task page's handler) and after it (the saved
        // sound settings, the new-mail notice).
        virtual void starting() = 0;
        virtual void started() = 0;
        // The back key's state: the more-menu and the random arena are shown; the exit panel for an id.
        virtual bool menu_shown() = 0;
        virtual bool random_arena_shown() = 0;
        virtual void exit_game(int id) = 0;
        // Shows the main page of a FromPageTo value (PlayGameFromTo).
        virtual void show_page(int page) = 0;
        // Hides the main pages (ClosePage).
        virtual void close_pages() = 0;
        // Clears the lobby's pages (CleanData), and what ClearDataLogin clears besides.
        virtual void clean_pages() = 0;
        virtual void clear_login_pages() = 0;

    protected:
        ~Pages() = default;
    };
    static engine::Seam<Pages> pages;

    // Set in the scene: the camera of the 2D UI (cleared when the main object is destroyed), the star
    // icons (index star count - 1), the account-level icons (index level - 1), the login background and
    // the status line of the bridge's start-up.
    engine::GameObject* UIcamera = nullptr;
    std::vector<SpriteRef> mAllStarsSprite;
    std::vector<SpriteRef> mAllExpLvlIcon;
    engine::GameObject* Login_bg = nullptr;
    std::string mStat_tip;

    // True while a recorded battle plays: the summon button and the drag-to-merge do nothing.
    bool mPlaymovie = false;
    // The main tab to show again after a battle or a replay: 1 shop, 2 heroes, 3 lobby, 4 activities,
    // 5 guild.
    int FromPageTo = 3;

    // The instances of the stored templates, kept across scene loads.
    engine::Handle<engine::GameObject> mDbconfig;
    engine::Handle<engine::GameObject> mCommonEff;


    // Click gate. A gated button acts only when PassClickGate() returns true: it then closes the gate and
    // opens it again 0.5 s of game time later.
    static bool PassClickGate();
    // Schedules Set_btn on the main object 0.5 s of game time from now.
    void set_btn_recover();
    void Set_btn();

    // Back key. What the key does in a state: 0 nothing, else the id given to TipsAlert::ExitGame.
    static int BackKeyExit(bool loginCmpt, bool secPage, bool menuShown, bool randomArenaShown,
                           uint32_t channelId);
    // The key went down: asks for the exit when the state allows it (as it is now or was at the end of the
    // last frame).
    void OnBackKey();

    // Shows the page of FromPageTo (any other value shows nothing); hides nothing.
    void PlayGameFromTo();
    // Hides the main pages before a battle map loads.
    void ClosePage();
    // The icon of the account level that exp reaches; nullptr without icons.
    SpriteRef GetLvlIconByExp(int exp) const;
    // The icon of an account level: element level - 1, the last one above level 20 (or past the list).
    SpriteRef LvlIcon(int lvl) const;

    // Chat-list scroll helpers: hide some rows' parts, wait three frames, set the vertical scroll bar of sr
    // to pos (the vertical position when sr has no bar), show the parts again. SetScrollBarPos hides the
    // children 1 and 0 of the grandparent of dataobj, SetScrollBarPos_mine the first child of dataobj;
    // without dataobj nothing is hidden.
    static engine::Routine SetScrollBarPos(engine::ui::ScrollRect* sr, float pos, engine::GameObject* dataobj);
    static engine::Routine SetScrollBarPos_mine(engine::ui::ScrollRect* sr, float pos, engine::GameObject* dataobj);

    // Clears the lobby after the logic session was lost outside a battle.
    void CleanData();
    // Clears the logged-in player's data after a platform-account logout.
    void ClearDataLogin();

    // One-way reports to the logic server: the end (225) and the start (232) of a rewarded ad, on
    // channel 2 only, and the account binding (245), on every channel.
    void ReportAd(const std::string& type, const std::string& rewards, const std::string& result);
    static void ReportAdStart(const std::string& type);
    static void Bundled_account();

    // Waits t seconds of game time, then calls func once. Started on the caller's own component: hiding
    // or destroying it ends the wait, and func is then never called.
    static engine::Routine DelayCall(double t, std::function<void()> func);

    // The battle start from a successful entry answer 23 (from: the session it came on, null in a
    // replay) and the rejoining of a running battle from the restore answer 31. Both run the routine that
    // the layer holding the battle and its pages installed (mEnterBattle, mRestoreBattle). While a battle
    // map loads, a second answer starts nothing (it is logged).
    engine::Routine OnEnterBattleSuccessfull(NetSession* from, Protocal::battle_enter_req::res res);
    engine::Routine OnAutoRestoreReq(Protocal::battle_restore_req::res res);
    using EnterBattleFn = std::function<engine::Routine(NetSession*, Protocal::battle_enter_req::res)>;
    using RestoreBattleFn = std::function<engine::Routine(Protocal::battle_restore_req::res)>;
    EnterBattleFn mEnterBattle;
    RestoreBattleFn mRestoreBattle;
    // A battle start or restore routine runs.
    bool battle_routine_running() const { return mBattleRoutine; }

protected:
    bool mBattleRoutine = false;
    // What kept the back key from quitting at the end of the last frame.
    struct BackTaken {
        bool sec_page = false, menu = false, random_arena = false;
    } back_taken_;

    // The start-up steps, once the main scene is built.
    void start() override;
    void update() override;
    void on_destroy() override;
};
