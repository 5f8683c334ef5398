// The lobby: the main page under the tab bar. It shows the account level and the experience bar, the
// current team, the four chest slots, the co-op points toward the seed chest, the co-op tries left, the
// master schedule, a one-line chat ticker and the trophy-road reminder, and holds the buttons that open
// the entry dialogs and the lobby's other pages.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/single_instance.h"
#include "core/protocol/HeroMsg.h"
#include "core/protocol/LoginMsg.h"
#include "core/protocol/RankMsg.h"
#include "engine/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "ui/kit/Kit.h"

namespace engine {
class Animation;
}
class BaoxiangSlot;
class UIHeroSlot;

class UIfightmainpage : public engine::SingleInstance<UIfightmainpage> {
public:
    using SpriteRef = std::shared_ptr<const engine::Sprite>;

    static constexpr int kJifenFull = 40;
    static constexpr double kTickerSeconds = 3;
    static constexpr double kTip1Seconds = 300;
    static constexpr double kTip2Seconds = 3;
    // Levels up to this one have their own middle background; the ones above share the last.
    static constexpr int kMiddleBgLevels = 21;
    // The 1 s countdowns of the activity buttons, stopped when the page hides.
    static constexpr std::array<const char*, 7> kCountdowns = {"activity_time_reset", "GrowthPlanTime",
                                                              "cumelative_time",     "Ad_Time",
                                                              "turntable_time",      "r_activities",
                                                              "Ontime"};

    // The mode buttons: versus dialog, co-op dialog, master-tournament page.
    engine::ui::Button* fightBtn = nullptr;
    engine::ui::Button* xietongBtn = nullptr;
    engine::ui::Button* dashiBtn = nullptr;
    // The trophy-road icon, its level background and the rank icon, with their sprites by level.
    engine::ui::Button* mMiddleIcon = nullptr;
    engine::ui::Image* mMiddleSmallIconBg = nullptr;
    std::vector<SpriteRef> mMiddelIconBg;
    engine::ui::Image* mDuanweiImage = nullptr;
    std::vector<SpriteRef> mLevelIcons;
    // The fight button's two icons (its child 1 shows one).
    SpriteRef mLG_pvp_icon, mReturn_pvp_icon;
    // The other buttons.
    engine::ui::Button* mZhongzibaoxiang = nullptr;
    engine::ui::Button* mPve_gift = nullptr;
    engine::ui::Button* mTask = nullptr;
    engine::ui::Button* mAchevement = nullptr;
    engine::ui::Button* mConversationBtn = nullptr;
    engine::ui::Button* mNewLeichong_btn = nullptr;
    engine::ui::Button* mNewLeigou_btn = nullptr;
    engine::ui::Button* leijiPay_btn = nullptr;
    engine::ui::Button* btn_buy_active = nullptr;
    engine::ui::Button* mFirstPayPage_btn = nullptr;
    engine::ui::Button* mGrowplan_btn = nullptr;
    engine::ui::Button* turntable_btn = nullptr;
    engine::ui::Button* ad_btn = nullptr;
    // The trophy-road reminders (child 1 an image, child 3 a text) and their reward icons.
    engine::GameObject* mAlertTip1 = nullptr;
    engine::GameObject* mAlertTip2 = nullptr;
    SpriteRef mCoin, mKey, mCards;
    // The five cards of the current team and the four chest-slot objects, each carrying a BaoxiangSlot.
    std::vector<engine::GameObject*> slots;
    std::vector<engine::GameObject*> mTboxs;

    // What the lobby shows: the account level, the experience line and bar, the co-op tries left, the
    // co-op points and their bar, the season's end and the chat ticker.
    int mCurrentLvl = 1;
    std::string mExpValue;
    float mExpSlider = 0;
    std::string mPveCountText;
    int mCurrentpve_jifen = 0;
    std::string mPve_jifenText;
    float mPve_jifenSlider = 0;
    bool mRedPoint2 = false;
    std::string mSeasonText;
    std::string mDownTipsText;
    std::string talkText;
    // What shows them: the experience bar (its text mExpValue), the co-op tries counter, the points bar,
    // the ticker line (a hint to tap for the chat while no line came) and the red points on the buttons
    // (the tasks, achievements and seed-chest ones are the badges SmallRedPoint sets).
    kit::ProgressBar mExpBar;
    kit::Counter mPveCount;
    kit::ProgressBar mPve_jifenBar;
    // The experience and points bars' shake ("doshake"), played as reward sprites land on them.
    engine::Animation* ExpShake = nullptr;
    engine::Animation* JfShake = nullptr;
    engine::ui::Text* mDownTips = nullptr;
    static constexpr const char* kTickerEmpty = "点击这里聊天";
    kit::RedPoint mTaskRedPoint, mAchievementRedPoint, mZzBoxRedPoint;
    kit::RedPoint mGrowthplan_redpoint, turntable_rp;
    // The active team shown on the lobby's five team cards (an empty card where a place has no hero).
    std::array<std::optional<Protocal::hero_pd>, Protocal::enter_war_max_num> mTeamShown{};

    // Stores the experience total in Playerdata (raising Exp_max) and shows its level, its rank icon, the
    // next level's experience and the bar.
    void OnExpUpdate(int CurExp);
    // Shows maxcount - curcount, "/" and maxcount.
    void refreshPveCount(int curcount, int maxcount);
    // Fills the chest slot of the same index for each chest of the answer whose static id is not 0; chests
    // past the four slots are logged and left out.
    void InitTbox(const Protocal::login::res& answer);

    // ---- chest answers (match/LobbyChests.cpp) ----
    // Seconds before a chest of the lucky wheel, and one of the master items 21 and 22, is revealed.
    static constexpr double kWheelRevealDelay = 5.5;
    static constexpr double kMasterRevealDelay = 0.5;
    // The chest result kept for a delayed reveal.
    std::optional<Protocal::tbox_open_new_req::res> tres;
    // The unlock answer (125), the open answer (127) and the extra co-op try (164).
    void OnTboxUnlock(const Protocal::tbox_unlock_res& res);
    void OnTboxOpen(const Protocal::tbox_open_new_req::res& res);
    void OnAdPveTry(const Protocal::ad_dec_pve_res& res);
    // Reveals the kept result as one of the lobby's own (source 4).
    void InvokeOpenTbox();
    // The toast text of an open answer's error, empty for none.
    static std::string OpenErrorText(uint32_t error);
    // The slot component of position i, or null.
    BaoxiangSlot* Slot(size_t i) const;
    // Sets (or adds to) the co-op points; the red point shows once the bar of 40 is full.
    void OnJifenUpdate(int currentJifen, bool isAdd);
    // The middle icon's level background.
    void RefreshMiddleBgIcon();
    // "赛季结束：" and the local date of sEndtime (seconds since 1970).
    void SetTimeInSeason(uint64_t sEndtime);
    // The fight button's normal icon, and its other one (nothing calls the latter).
    void Pvp_Pve_btn_return();
    void PVPshow_lookLG_btn();
    // The chat ticker: the latest line, shown at the next 3 s tick.
    void ShowDownTips(const std::string& t) { talkText = t; }
    void RefreshDownTips() { mDownTipsText = talkText; }
    // The trophy-road reminder.
    void setAlerttip();
    // Fills the five team cards from mTeamShown (an empty card where a place has no hero).
    void ShowTeamCards();
    // Fills card i of the team with entry i.
    void OnCurrentTeamHeros(const std::vector<Protocal::hero_pd>& tHerodatas);

    // ---- countdowns and activity windows (match/LobbyCountdowns.cpp) ----
    // The windows: the account's creation (UTC seconds, 0 until the growth plan says), the end times of
    // the purchase activity, the cumulative recharge and the lucky wheel, and the master schedule.
    int64_t c_a_t = 0;
    uint64_t buy_active_end = 0, cumelative_end = 0, turntable_end = 0;
    int64_t dashiTimeTotal = 0;
    int dashiTimeStauts = -1;
    int mHour = 0, mMin = 0, mS = 0;
    // The texts on the buttons (a line under each button's name) and the master schedule's objects.
    engine::ui::Text *gp_time = nullptr, *FP_text = nullptr, *lg_time_text = nullptr, *lc_time_text = nullptr,
                     *buy_active_time = nullptr, *leijiPay_btn_text = nullptr, *turntable_text = nullptr,
                     *ad_btn_text = nullptr, *dashiTime = nullptr;
    engine::GameObject *kaiqiobj = nullptr, *jiesuobj = nullptr;
    void BuildCountdownTexts();
    // On every show after the login: the updates of the buttons shown.
    void StartCountdowns();
    // Started by the activity pages when their data arrives.
    void Star_GrowthPlanTime(int64_t created);
    void start_Ad_task();
    void start_leiji(uint64_t end);
    void start_turntable(uint64_t end);
    void get_activity_time(uint64_t end);
    void Resident_activities();
    // The master schedule: total seconds and status (0 not open yet, 1 open, 2 none today, 3 over).
    void showTime(int64_t total, int status);
    // The updates, one second each.
    void UpdateEndWindow(const char* name);
    void UpdateAdTime();
    void UpdateGrowthPlanTime();
    void UpdateResidentActivities();
    void UpdateOntime();
    // Texts: hh:mm:ss, or whole days and "天" above 24 hours; days and hours while a day remains, else
    // h:m:s; the master's mm:ss or hh:mm:ss; the season's end date at a UTC offset.
    [[nodiscard]] static std::string ClockText(int64_t secs);
    [[nodiscard]] static std::string DayText(int64_t secs);
    [[nodiscard]] static std::string MasterText(int h, int m, int s);
    [[nodiscard]] static std::string SeasonText(uint64_t sEndtime, int64_t utc_offset);

    // The middle background index of an account level (level - 1 up to level 21, the last from 22 on).
    static size_t MiddleBgIndex(int level, size_t count);

protected:
    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;
    // Keeps the shown texts and bars in step with the fields other pages write.
    void update() override;

private:
    SpriteRef RewardIcon(int type) const;
};
