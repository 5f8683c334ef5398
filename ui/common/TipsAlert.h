// The modal tips box: one panel with a title that serves, one mode at a time, as the connection and loading
// spinner, the matchmaking wait box with its cancel button, the notice before leaving a battle or a replay,
// the rate-us prompt and the quit and exit panels. Every mode but RefreshMiddleBgIcon and openAPPinMarket
// starts with Close. The operations are static and act on the live box; without one they only keep what
// shown() reports.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources.h"
#include "engine/seam.h"
#include "engine/single_instance.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class NetSession;
namespace Protocal {
struct battle_enter_cancel_response;
}
class ByteStream;

class TipsAlert : public engine::SingleInstance<TipsAlert> {
public:
    using SpriteRef = std::shared_ptr<const engine::Sprite>;

    static constexpr double kLoadingSeconds = 15;
    // Account levels above this one share the last level background.
    static constexpr int kTopBgLevel = 20;
    static constexpr int kLevelBackgrounds = 21;
    static constexpr std::string_view kRateKey = "IOS_PopupWindow";
    static constexpr std::string_view kMarketUrl = "market://details?id=";
    static constexpr std::string_view kAppId = "com.example.tdclient";

    // What the box does in the pages, registered at start-up by app/.
    class Pages {
    public:
        // RefreshMiddleBgIcon: the level background of both battle-entry dialogs.
        virtual void refresh_entry_dialogs() = 0;
        // The matchmaking cancel does nothing while the first-battle tutorial runs.
        virtual bool tutorial_running() = 0;
        // Leaving a replay from the notice: the playback stops, then the battle pages close.
        virtual void stop_review() = 0;
        virtual void close_battle_pages() = 0;
        // The answer 62 closes the chat's wait page.
        virtual void cancel_wait_page() = 0;

    protected:
        ~Pages() = default;
    };
    static engine::Seam<Pages> pages;

    // The box (child "box"), its title, the notice body and the matchmaking tip line.
    engine::GameObject* box = nullptr;
    engine::ui::Text* mTitleText = nullptr;
    engine::ui::Text* mShow_tips = nullptr;
    engine::ui::Text* mShow = nullptr;
    // The matchmaking panel (its first child carries the level background) and its two icons.
    engine::GameObject* mPipeiBg = nullptr;
    engine::GameObject* icon_Fight = nullptr;
    engine::GameObject* icon_Xietong = nullptr;
    // Level backgrounds, index level - 1.
    std::vector<SpriteRef> mDengjiBg;
    engine::GameObject* mRotationflower = nullptr;
    engine::ui::Button* mBtnTips1 = nullptr;
    engine::ui::Button* mBtnTips2 = nullptr;
    engine::ui::Button* mBtnPipeiCancle = nullptr;
    engine::ui::InputField* mChangenameText = nullptr;
    engine::ui::Button* mBtnChangename = nullptr;
    engine::GameObject* mFiveStarsPage = nullptr;
    engine::ui::Button* mFiveStarBtn = nullptr;
    engine::ui::Button* mFIveStar_closebtn = nullptr;
    engine::ui::Button* mFiveStar_canclebtn = nullptr;
    engine::GameObject* mQuitgameObj = nullptr;
    engine::ui::Button* mQuitBtn = nullptr;
    engine::GameObject* exitGame = nullptr;
    engine::ui::Button* e_btn_sure = nullptr;
    engine::ui::Button* e_btn_cancle = nullptr;

    // The open notice was asked for from inside a replay.
    bool playView = false;
    // The loading timer runs, and the time it counted.
    bool LoadingLG = false;
    double time_ = 0;

    // Hides every part of the box and the box itself.
    static void Close();
    // Notice with confirm and cancel; View: asked from inside a replay.
    static void OpenTips(std::string_view text, bool View);
    // Matchmaking wait box: 0 versus icon, 1 co-op icon, anything else none.
    static void Pipei(unsigned type);
    // Busy box with the spinner; with noF the title follows later language changes.
    static void TipsText(std::string_view text, bool noF);
    // Busy box that hides itself 15 s of game time later.
    static void LGTipsText(std::string_view text);
    // The cancel answer said the battle has begun, but none is loaded or loading: its start answer was
    // lost. Asks for the restore of the running battle.
    static void RestoreUnstartedBattle();
    // The level background of the player's account level, here and in both battle-entry dialogs.
    static void RefreshMiddleBgIcon();
    // The rate-us prompt; marks it shown for the current player.
    static void FiveStars();
    static void QuitGame();
    // 2 hands the exit to the platform SDK and shows nothing; any other id opens the exit panel.
    static void ExitGame(int id);
    // Opens the store page of an app.
    static void openAPPinMarket(std::string_view appid);

    // The title of the box while it is shown; empty while it is closed.
    static std::string shown();

    // The level background of an account level (the last one above level 20 or past the list, the first
    // one below level 1); nullptr without backgrounds.
    SpriteRef LevelBackground(int level) const;
    SpriteRef LevelBackgroundByExp(int exp) const;

    // The answer to the matchmaking cancel (62).
    static void OnCancelAnswer(NetSession* ns, const Protocal::battle_enter_cancel_response& res);

protected:
    void awake() override;
    // Wires the buttons.
    void start() override;
    // The loading timer.
    void update() override;

private:
    static TipsAlert* live();
    static void hide_box();
    static void hide_parts(TipsAlert& t);
    // Writes the title: bound to source (shown translated, following language changes) when follow is
    // true, else text as it is.
    void set_title(std::string_view text, bool follow);
    static void log_shown(std::string_view body = {});
    // Leaves the replay that the notice was opened from.
    void leave_replay();

    static std::string shown_;
    // The panel under the dim, sized to the mode.
    engine::GameObject* panel_ = nullptr;
};
