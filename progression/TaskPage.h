// The task page: the day's tasks with their progress, reward and claim button, the replacement of an
// unfinished task after an ad, and three daily gifts (coins, keys, hero cards) taken plain or doubled after
// an ad. The server owns the list, the progress, the gifts and every reward; the page shows the answers.
// The task red point follows the server's notice 160 whether or not the page was ever shown.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/protocol/ProgressionMsg.h"
#include "engine/single_instance.h"
#include "ui/kit/Kit.h"

// One task row.
struct TaskGroup {
    // What fills a row.
    struct Group {
        int taskSid = 0;
        std::string name, des;
        int progress = 0;
        int count = 0;
        int rt = 0;  // reward type: 1 coins, 2 keys, other hero cards
        int rc = 0;
        int stat = 0;  // 0 under way, 1 done and claimable, 2 claimed
    };
    int sid = 0;
    Group shown;
    bool claimed = false;        // the claimed overlay
    bool replaceable = true;     // the replace button
    bool claim_live = false;     // the claim button's live background (a claimable task)

    kit::ListRow view;
    kit::ProgressBar mSlider;
    kit::LabelButton mJiangliBtn;
    kit::IconButton mRefreshBtn;
    engine::ui::Text* mRewardsNum = nullptr;
    engine::ui::Image* mRewardsImage = nullptr;
    engine::ui::Text* mGetPage = nullptr;

    // Fills the row (the view too, when it has one).
    void SetGroup(const Group& g);
    // Marks the row claimed.
    void RecveRewards();
    // The bar's value: progress / count, 0 for a count of 0 or less.
    [[nodiscard]] static float BarValue(int progress, int count);
    // The reward icon's name by type (1 coins, 2 keys, any other hero cards).
    [[nodiscard]] static const char* RewardIcon(int rt);
};

// The gift popup: one gift (0 coins, 1 keys, 2 hero cards) taken plain or doubled after an ad.
struct TaskRecRewards {
    engine::GameObject* root = nullptr;
    kit::Popup popup;
    int type = 0;
    engine::ui::Image* mIcon = nullptr;
    engine::ui::Text* numText = nullptr;
    kit::LabelButton mRecive, mReciveDouble;
};

// The replace-task popup.
struct ChangeTaskTip {
    engine::GameObject* root = nullptr;
    kit::Popup popup;
    int sid = 0;
    kit::LabelButton ChangeTaskBtn;
};

class TaskPage : public engine::SingleInstance<TaskPage> {
public:
    // The number on the task red point, from the task notice 160 (0 hides it).
    uint32_t mRedPoints = 0;
    // The version of the task list held, sent with the next list request 148 (0 asks for the whole list).
    uint32_t version = 0;
    // A popup of the page is open (the back key leaves the page alone).
    static inline bool mThirdPage = false;

    // The rows in the order of the answer.
    std::vector<TaskGroup> mAllGroup;
    // The gifts: still to take today (by the answer's bits 1 coins, 2 keys, 4 cards) and their buttons.
    std::array<bool, 3> mGiftOpen{};
    std::array<kit::LabelButton, 3> mGiftBtns{};
    std::array<engine::ui::Text*, 3> mGiftTaken{};
    TaskRecRewards mGiftTip;
    ChangeTaskTip mChangeTip;
    kit::Panel mPanel;
    engine::GameObject* mInstantiatePlace = nullptr;

    // Registers the handler of the task notice 160.
    void RegisterMsgListeners();

    // The answers.
    void OnTaskList(const tasklist_req::res& res);
    void OnReplace(const refresh_task_req::res& res);
    void OnClaim(const recv_task_reward_req::res& res);
    void OnGift(const recv_daily_reward_req::res& res);
    // The gift states of a list answer (applied before its error is looked at).
    void EveryDayRewards(uint32_t daily_reward_stat);
    // Rebuilds the rows from a list answer.
    void SetTaskList(const tasklist_req::res& res);
    // Taps.
    void OnGiftTap(int type);
    void OnReplaceTap(int sid);
    void SetGiftTip(int type);
    void TakeGift(bool doubled);
    void ReplaceAfterAd();

    // The gift amount text: "X" and the constant of the gift type.
    [[nodiscard]] static std::string GiftText(int type);

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    TaskGroup* FindRow(uint32_t sid);
    void BuildRowView(TaskGroup& row, size_t index);
    void ShowGifts();
};
