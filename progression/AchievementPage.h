// The achievement page: one row per achievement kind, showing the stage next to claim with its progress,
// its reward and a star for every stage claimed. Claimable rows go to the top, finished ones to the
// bottom; the lobby's badge counts the claimable rows. The server counts and grants.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/EconomyTables.h"
#include "core/protocol/ProgressionMsg.h"
#include "engine/single_instance.h"
#include "progression/ProgressWidgets.h"
#include "ui/kit/Kit.h"

class AchievementGroup : public engine::Component {
public:
    engine::ui::Text* mTitle = nullptr;
    engine::ui::Text* mDesc = nullptr;
    engine::ui::Image* mReward_rt = nullptr;
    engine::ui::Text* mReward_rc = nullptr;
    kit::LabelButton btn_Reward;
    kit::ProgressBar mSlider;  // its text is mSlider_desc
    progress::SpriteRef _startSprite;
    progress::SpriteRef mStarOff;
    std::array<engine::ui::Image*, 3> mStars{};
    engine::GameObject* mAllrightImage = nullptr;
    const AchievementSD_Record* cur_td = nullptr;
    // mBtnStata: 0 claimable (the reward look), 1 not claimable (grey).
    int mBtnStata = 1;

    // The row for a record: title, description, reward icon and "X" + count.
    void SetData(const AchievementSD_Record& record);
    // The row for s claimed stages and progress n; true when the row counts as claimable, and where it
    // moves: -1 to the top, 1 to the bottom, 0 nowhere.
    struct Refresh {
        bool claimable = false;
        int move = 0;
    };
    Refresh RefreshData(uint32_t s, uint32_t n);
    // Builds the row's views below its object.
    void Build();
    // 190 for the shown stage.
    void Claim() const;
};

class AchievementPage : public engine::SingleInstance<AchievementPage> {
public:
    static constexpr float kRowHeight = 190;
    static constexpr float kRowGap = 12;

    kit::Panel mPanel;
    engine::ui::Button* btn_Close = nullptr;
    progress::ScrollList mList;  // mContant is mList.content
    std::vector<engine::GameObject*> mAllRewards;
    std::vector<AchievementGroup*> mAllRedata;
    int redPointCounts = 0;

    // Every login: the handlers of 188 and 191, the rows rebuilt (Init).
    void LoginRegist();
    // Rows for the kinds' first stages in id order, then 187.
    void Init();
    // The progress words of 188, one per row; rows without a word keep their look.
    void RefreshData(const std::vector<uint32_t>& words);
    // The claim answer 191.
    void OnClaim(const receve_achievement_rewards::res& res);

    // Claimed stages of a progress word: the set bits counted up from bit 29 until the first clear one.
    static uint32_t ClaimedStages(uint32_t word);
    // Whether progress n completes a stage of target c (kind 8 is a rank: 0 < n <= c).
    static bool Complete(int kind, uint32_t n, int32_t c);

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;
};
