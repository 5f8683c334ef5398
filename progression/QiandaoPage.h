// The daily sign-in page: a scrolling column of one cell per day of the sign-in table. Each day the player
// may claim the next cell once; a floating button jumps to the next gold-hero day. Built from the login
// answer; the server decides what a claim grants. After the second day's claim, closing the page asks
// once for a rating.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/EconomyTables.h"
#include "core/protocol/LoginMsg.h"
#include "core/protocol/ProgressionMsg.h"
#include "engine/single_instance.h"
#include "progression/ProgressWidgets.h"
#include "ui/kit/Kit.h"

class QiandaoGroup : public engine::Component {
public:
    enum class Look { Claimed, Claimable, Future };

    engine::ui::Text* mTitle_text = nullptr;
    engine::ui::Text* CoinText = nullptr;
    engine::ui::Text* DaimondText = nullptr;
    engine::ui::Image* mCard = nullptr;
    progress::SpriteRef mGoldCard;
    engine::ui::Image* mBg = nullptr;
    progress::SpriteRef mBluebg, mYellowbg;
    kit::LabelButton mBtnRec;  // its label is mBtnrecText
    std::vector<engine::ui::Text*> mAllText;
    engine::ui::Color blue{0.2f, 0.36f, 0.62f, 1};
    engine::ui::Color brown{0.45f, 0.25f, 0.12f, 1};
    engine::GameObject* Effect = nullptr;
    Look mLook = Look::Future;

    void Build(float width, float height);
    // The day (1-based) and its record: coins (type 1), keys (2), the gold hero card (6).
    void SetDate(int day, const DaysignSD_Record& record);
    void SetAllright();
    void SetCurrentRec();
    void SetinComing();
};

class QiandaoPage : public engine::SingleInstance<QiandaoPage> {
public:
    static constexpr float kCellHeight = 220;
    static constexpr float kCellGap = 14;
    static constexpr float kTweenSeconds = 0.5f;
    static constexpr double kJumpDelay = 0.1;
    static constexpr int kGoldDays[] = {7, 14, 22, 30};
    static constexpr const char* kRateKey = "IOS_PopupWindow";

    // The next day to claim, 1-based (days claimed + 1); sent in every claim.
    int mRewardsIndex = 1;
    // False once the login found today's cell claimable; read by those that open the page by themselves.
    bool dayRec = true;
    kit::Panel mPanel;
    engine::ui::Button* Close_btn = nullptr;
    progress::ScrollList mScroll;  // mContent is mScroll.content
    kit::LabelButton mDownBtn;     // its label is mDownbtn_text
    int mGoldDays = 7;
    int mgoldDays_bp = 0;
    std::vector<engine::GameObject*> mAllGroups;
    std::vector<QiandaoGroup*> mAllGroupDate;

    // Every login: the cells rebuilt from the sign-in state of the answer.
    void LoginRefreshGroup(const Protocal::login::res& answer);
    // The claim answer 159 without an error.
    void CRecRewards(const get_daysign_rewards::res& res);
    // A cell's claim button: 158 with the page's next day, whichever cell it is.
    void Claim();
    // The scroll offset of the content (0 at the top) and the offset that shows a day's cell.
    float ScrollOffset() const;
    float OffsetOfDay(int day) const;
    void SetScrollOffset(float offset);
    // The gold day the jump button targets at a scroll offset.
    int GoldDayAt(float offset) const;
    // The jump button: to the cell of mGoldDays.
    void JumpToGoldDay();
    void JumpInCurrent();
    // The key of the rating marker for the logged-in player.
    static std::string RateKey();

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    void TweenTo(float offset);
    bool tweening_ = false;
    float tween_from_ = 0, tween_to_ = 0, tween_t_ = 0;
};
