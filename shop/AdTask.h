// The ad-task page: task rows that each watch one of the server's ad counters against a target and pay
// their rewards (stars among them) when claimed, and a star slider with four milestone rewards. The lobby's
// ad button opens it and carries its red point. Every claim is one request (270); the server decides.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/AdtaskSD.h"
#include "core/protocol/ShopMsg.h"
#include "engine/seam.h"
#include "engine/single_instance.h"
#include "ui/kit/Kit.h"

// One task row of the page.
struct Ad_group {
    const AdtaskSD::Record* mSd = nullptr;  // null for a row the table lacks
    int id = 0;                             // the row's table id (row object k shows id k + 5)
    uint32_t progress = 0;
    bool claimed = false;
    bool claimable = false;

    kit::ListRow view;
    engine::ui::Text* mJindu = nullptr;
    kit::LabelButton btn_rec;
    kit::RedPoint red;
};

class AdTask : public engine::SingleInstance<AdTask> {
public:
    // The reward popup and the lobby's ad button, above this layer.
    class Neighbours {
    public:
        // A resource popup of coins (type 1) or keys (type 2) with the amount.
        virtual void show_resource(int type, int amount) = 0;
        // The hero-card popup of one card of hero sid (owned level, owned cards + 1).
        virtual void show_hero_card(uint32_t sid) = 0;
        // The lobby ad button's red point.
        virtual void set_red_point(bool shown) = 0;
        // Starts the lobby's ad-button countdown.
        virtual void start_countdown() = 0;

    protected:
        ~Neighbours() = default;
    };
    static inline engine::Seam<Neighbours> neighbours{"AdTask neighbours (AdTask::Neighbours)"};

    static constexpr size_t kMilestones = 4;
    static constexpr int kFirstRowId = 5;
    // The claimed marks are the bits of one u32: no row id from 32 on.
    static constexpr int kRowIdLimit = 32;

    // The milestones' threshold texts, claimed covers and buttons; the stars text and slider.
    std::array<kit::IconButton, kMilestones> Rewards{};
    std::array<engine::ui::Text*, kMilestones> mSliderIndex{};
    std::array<engine::ui::Text*, kMilestones> mRewardsCount{};
    std::array<engine::ui::Text*, kMilestones> Re_mask{};
    engine::ui::Text* startsAllCount = nullptr;
    kit::ProgressBar mSlider;
    kit::Panel mPanel;
    engine::GameObject* mRowsParent = nullptr;
    // The task rows in page order, and how many can be claimed now.
    std::vector<Ad_group> groupDs;
    int RedPointsCount = 0;

    // At every login: handlers of 269 and 271, milestones and rows from the table, the lobby countdown.
    void Init();
    // Asks for the counters (268).
    static void send();
    // The counters answer (269) and the claim answer (271).
    void OnCounters(const ad_task_datalist& res);
    void OnClaim(const ad_task_rec::res& res);

    // The star slider's value for n stars (a line of four pieces, 1 from 90 on).
    [[nodiscard]] static float SliderValue(uint32_t n);
    // The counter a row of this type watches (0 for a type without one).
    [[nodiscard]] static uint32_t Counter(const ad_task_datalist& res, int type);
    // The reward icon of a type (1 coins, 2 keys, 5 hero card, 8 chest, 9 stars), empty for others.
    [[nodiscard]] static const char* RewardIcon(int type);

protected:
    void awake() override;
    void on_enable() override;

private:
    void BuildRows();
    void ShowPair(uint32_t type, uint32_t amount);
};
