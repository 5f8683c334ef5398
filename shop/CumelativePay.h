// The cumulative recharge pages: eight reward rows, each reached at a paid total and claimed once, and a
// bar toward four self-select boxes reached at higher totals and claimed with a hero chosen in the
// self-select dialog. The server keeps the total and what was claimed; the page asks, orders its rows,
// claims and shows what a claim granted.
//
// CumelativePay runs inside the window the server announces (272/273); New_CumelativePay belongs to the
// second week of a new account, on its own ids (326-331). Shown and hidden as objects.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/data/EconomyTables.h"
#include "core/protocol/ProgressionMsg.h"
#include "core/protocol/ShopMsg.h"
#include "engine/single_instance.h"
#include "heroes/SelfSelectAlerts.h"
#include "ui/kit/Kit.h"

enum class lc_stat { none = 0, notRec = 1, canRec = 2, Reced = 3 };

// One row (position 0-7, its CumulativePaySD record id position + 1).
class Cp_group : public engine::Component {
public:
    engine::ui::Text* mTitle = nullptr;
    engine::ui::Image* mF_img = nullptr;
    engine::ui::Image* mS_img = nullptr;
    engine::ui::Text* mF_txt = nullptr;
    engine::ui::Text* mS_txt = nullptr;
    engine::ui::Image* mT_img = nullptr;  // the third reward: a hero's icon
    engine::GameObject* Tbox = nullptr;   // the third reward: a chest
    engine::GameObject* Cards = nullptr;  // the third reward: cards
    engine::ui::Text* mProcess = nullptr;
    kit::LabelButton rec_btn;
    kit::RedPoint mRedPoint;
    int cur_index = 0;
    const CumulativePaySD::Record* sd = nullptr;
    lc_stat tStat = lc_stat::none;
    // The row's tap, run by the page.
    std::function<void(Cp_group&)> OnTap;

    // Builds the row's widgets under its object.
    void Make();
    // Shows the row of position index; a missing record leaves the row empty (logged).
    void SetData(int index);
    // The row's state from the total and the claimed bits; returns whether it is claimable.
    bool refreshStat(uint32_t all_money, uint32_t rec);
};

// The bar's value of money toward the four thresholds: 0.215 of the bar to the first, 0.22 to 0.225 of it
// between the next ones, 1 at or past the last; a zero or reversed span adds nothing.
float CumulativeSlider(uint32_t money, const std::array<int, 4>& thresholds);
// The rows' new order (row positions in display order) from their order now and their states: claimable
// rows first in table order, then those below their amount in their order now, then the claimed ones in
// reverse table order.
std::vector<int> CumulativeOrder(const std::vector<std::pair<int, lc_stat>>& shown);

template <typename T>
class CumulativePage : public engine::SingleInstance<T> {
public:
    static constexpr int kRows = 8;
    static constexpr int kBoxes = 4;
    using RecPage = std::function<void()>;

    kit::Panel panel;
    // The corners of the clipping rectangle of the rows.
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;
    engine::ui::Button* mClose_btn = nullptr;
    engine::GameObject* mContent = nullptr;
    std::array<engine::ui::Button*, kBoxes> mBoxes{};
    std::array<engine::ui::Text*, kBoxes> mMoneyCount{};
    std::array<int, kBoxes> mProcessCount{};
    std::array<engine::GameObject*, kBoxes> Masks{};
    engine::ui::Text* mAllMoney = nullptr;
    uint32_t mAll_money = 0;
    kit::ProgressBar mSlider;
    std::vector<Cp_group*> groups;
    int rp_count = 0;
    RecPage CB;

    // The login fan-out: builds the rows from the table, registers the handlers and asks for the state.
    void Init();
    void getList(const get_list& gl);
    void SetSlider(uint32_t money);
    void OnRowTap(Cp_group& row);
    void OnRowAnswer(const get_rewards::res& res);
    void OnBox(int k);
    void OnBoxAnswer(const get_top_rewards2::res& res);
    // The chest reveal: out of view when a chest reward starts (true), back when it ends (false).
    void SetPos(bool move);

protected:
    void awake() override;
    void on_enable() override;
    void Build(const char* title);
    void SendState();
    void LayoutRows();
};

class CumelativePay : public CumulativePage<CumelativePay> {
public:
    uint64_t mEndTime = 0;  // end of the window, UTC seconds
    Buy_active_alert2* alert = nullptr;

    void OnActivityTime(const get_activity_time& t);
};

class New_CumelativePay : public CumulativePage<New_CumelativePay> {
public:
    Buy_active_alert3* alert = nullptr;
};
