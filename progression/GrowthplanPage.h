// The growth plan: for ten days after the account was created, seven day tabs with tasks, a chest for
// finishing each day's tasks and four milestone rewards unlocked by the plan points the tasks pay. Day n
// opens once more than n - 1 days have passed since the account was created. The server keeps the
// counters and the claims; the page compares the counters with the task table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/EconomyTables.h"
#include "core/protocol/ProgressionMsg.h"
#include "engine/single_instance.h"
#include "progression/ProgressWidgets.h"
#include "ui/kit/Kit.h"

class GrowthPlan_group : public engine::Component {
public:
    engine::ui::Text* mTitle = nullptr;
    engine::ui::Image* icon1 = nullptr;
    engine::ui::Image* icon2 = nullptr;
    engine::ui::Text* count1 = nullptr;
    engine::ui::Text* count2 = nullptr;
    kit::LabelButton rec_btn;
    kit::RedPoint redPoint;
    int Index = 0;
    uint32_t task_id = 0;
    // The position of the row whose claim button was pressed last.
    static inline int onclick_near = 0;

    void Build();
    void SetData(const NovicetaskSD_Record& task, const get_data_list& res, int index, bool claimed);
    // Progress and target of a task as the row shows them (type 15: the flag, out of 1).
    static std::pair<uint32_t, uint32_t> Progress(const NovicetaskSD_Record& task, const get_data_list& res);
    static bool ChecCmpt(const NovicetaskSD_Record& task, const get_data_list& res);
};

class GrowthplanPage : public engine::SingleInstance<GrowthplanPage> {
public:
    static constexpr uint64_t kWindow = 864000;
    static constexpr int kDays = 7;
    static constexpr size_t kRows = 4;
    static constexpr size_t kMilestones = 4;

    kit::Panel mPanel;
    engine::ui::Button* mClose_btn = nullptr;
    kit::ProgressBar mSlider;
    engine::ui::Text* mJF_count = nullptr;
    std::array<engine::ui::Button*, kMilestones> Rewards{};
    std::array<engine::ui::Image*, kMilestones> four_re{};
    std::array<engine::ui::Text*, kMilestones> re_count{};
    std::array<engine::GameObject*, kMilestones> tBoxPoint{}, tHeroPoint{}, tAllright_rec{};
    kit::TabStrip btns;
    std::array<kit::RedPoint, kDays> btns_redPoint{};
    engine::ui::Button* mTopProcessPage = nullptr;
    engine::GameObject* pTbox_point = nullptr;
    kit::ProgressBar pSlider;  // its text is pSlider_text
    std::array<GrowthPlan_group*, kRows> groups{};
    int cur_page_index = 0;
    engine::ui::Text* mAcitveTime = nullptr;
    std::array<std::vector<const NovicetaskSD_Record*>, kDays + 1> day_data{};
    get_data_list res;
    bool mHasRes = false;
    uint64_t c_a_t = 0;

    // Every login: the records sorted by day, the milestones, the handlers of 247 and 249, then 246.
    void Login_Init();
    void Slider_Init();
    void OnProgress(const get_data_list& answer);
    void OnClaim(const Rec_rewards::res& answer);
    void Set_List_data();
    void SetTime();
    void cutdown_time();
    void Set_btns_stat();
    void ToggleOnclick(bool isOn, int i, bool reorder);
    void ChangePaper(const std::vector<const NovicetaskSD_Record*>& list, bool reorder);
    void CheckRedPoint();
    void get_rewards(const Rec_rewards::res& answer);
    void SetPos(bool move);
    bool OpenDaysOnclick(int day) const;
    // Day n is open when more than n - 1 days passed since the creation (a clock behind: none passed).
    static bool DayOpen(int day, uint64_t now, uint64_t created);
    // The points bar: five stretches up to 330 points.
    static float BarValue(uint32_t points);
    // The countdown text for seconds left.
    static std::string TimeText(int64_t left);

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    std::vector<size_t> row_order_;  // rows by position after a player's choice of day
    bool drawing_ = false;
};
