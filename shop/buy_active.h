// The purchase activity pages: two rows of five paid cells, one cell a UTC day in each row, bought in order
// from the first through the purchase flow; each bought cell grants two rewards (a chest reward plays in
// the chest reveal first, the rest of the popup waits for it), each row has a top chest and the page five
// self-select boxes, claimed with a hero chosen in the self-select dialog.
//
// buy_active runs inside the window the server announces (230/231); New_buy_active is the same page for
// the first seven days of an account, on its own ids and login fields. Shown and hidden as objects.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/protocol/LoginMsg.h"
#include "core/protocol/ProgressionMsg.h"
#include "core/protocol/RewardShopMsg.h"
#include "core/protocol/ShopMsg.h"
#include "engine/single_instance.h"
#include "heroes/SelfSelectAlerts.h"
#include "ui/kit/Kit.h"

// One cell: (type, row, sid) name it to the server: type 0 row 1, 1 row 2; row 0-4 its place; sid 1-5 in
// row 1 and 6-10 in row 2.
class buyactive_pre : public engine::Component {
public:
    engine::GameObject* mFir = nullptr;  // the cell's two reward pictures
    engine::GameObject* mSec = nullptr;
    engine::ui::Text* mPricetext = nullptr;
    engine::ui::Text* mDaycountText = nullptr;
    engine::GameObject* mMask = nullptr;
    engine::ui::Button* button = nullptr;
    bool Isbuy = false;
    bool IsRecBox = false;
    int mType = 0;
    int mRow = 0;
    int mSid = 0;
    // Runs the purchase of (type, row, sid); set by the page.
    std::function<void(int type, int row, int sid)> OnBuy;

    void SetData(int type, int row, int sid);
    void SetBuy();
    void lost_mask();
    void rec_ZX() { IsRecBox = true; }
    void Click();
};

// What a login says of one row: the cells bought and open, and the highest bought cell, lowered by one
// when the row's latest purchase was today (-1: none).
struct PayActiveRow {
    static constexpr int kCells = 5;
    std::array<bool, kCells> bought{};
    std::array<bool, kCells> open{};
    int rec_index = -1;

    // bits: bit i cell i bought; last_day: the UTC day of the row's latest purchase.
    static PayActiveRow AtLogin(uint32_t bits, uint64_t last_day, uint64_t today);
};

// What a purchase answer's rewards show: the popups at once, those deferred behind a chest reveal, and
// the hero record to update at once. Types: 1 coins, 2 hero cards, 3 a chest.
struct PayActiveRewards {
    enum class Popup { coins, hero };
    struct Shown {
        Popup popup;
        uint32_t count;
    };
    bool valid = false;          // both types within 1-3
    bool leaves_view = false;    // one is a chest
    std::vector<Shown> now;      // in order, each after the one before closes
    std::vector<Shown> deferred;
    std::optional<uint32_t> hero_now;  // cards of the answer's hero to update at once

    static PayActiveRewards Of(uint32_t rt1, uint32_t rc1, uint32_t rt2, uint32_t rc2);
    // Whether a popup of that kind shows, now or deferred.
    [[nodiscard]] bool Names(Popup popup) const;
    // Leaves the hero out: no card shown, no hero updated (the coins still show).
    void DropHero();
};

template <typename T>
class PayActivePage : public engine::SingleInstance<T> {
public:
    static constexpr int max_rows = PayActiveRow::kCells;
    using rec_Rewards = std::function<void()>;

    kit::Panel panel;
    // The corners of the clipping rectangle of the cells.
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;
    engine::ui::Button* btn_close = nullptr;
    engine::ui::Text* time_tip = nullptr;
    std::array<std::array<engine::GameObject*, max_rows>, 2> rewards{};  // left_rewards, right_rewards
    engine::ui::Text* left_progress_front = nullptr;
    engine::ui::Text* right_progress_front = nullptr;
    engine::ui::Text* left_progress = nullptr;
    engine::ui::Text* right_progress = nullptr;
    std::array<buyactive_pre*, max_rows> left_group{}, right_group{};
    int buy_left_count = 0, buy_right_count = 0;
    rec_Rewards cb_r;
    engine::ui::Button* ZX_tbox_1 = nullptr;
    engine::ui::Button* ZX_tbox_2 = nullptr;
    std::array<engine::ui::Button*, 5> ZX_boxes{};
    engine::ui::Text* hm_box_count = nullptr;
    engine::ui::Text* sy_box_count = nullptr;
    int openTboxes_idx = -1;
    int first_rec_index = -1, second_rec_index = -1;
    bool left_top_re = false, right_top_re = false;

    // The login fan-out: the cells from the login answer's fields, then Init, the counts and the chests.
    void Login(const Protocal::login::res& answer);
    void Init();
    void refreshBuyCount();
    void setLogin_top_tbox(uint32_t num);
    // The purchase of a cell, through the purchase flow's gate.
    void Purchase(int type, int row, int sid);
    void OnBuyAnswer(const pay_active_rewards_req::res& res);
    void get_rewards(const pay_active_rewards_req::res& res);
    void get_top_rewards(const ::get_top_rewards::res& res);
    void OnZxAnswer(const get_zx_rewards::res& res);
    void OnBoxCounts(const pay_active_box_counts& c);
    void activity_time_reset();
    void refreshhero(const Protocal::hero_pd& hero);
    // A chest reveal ended while the page is shown: back in view and the deferred popup.
    void ComeBack();
    // Taps on the top chests and the boxes.
    void OpenTopChest(int which);
    void OpenBox(int a);

    // "活动结束" when ended, else the days and hours of seconds_left.
    [[nodiscard]] static std::string TimeText(bool ended, uint64_t seconds_left);

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

    // The page's own dialog.
    auto* Dialog() const;
    void Build(const char* title);
    void LeaveView();
    std::array<buyactive_pre*, max_rows>& Row(int type) { return type == 0 ? left_group : right_group; }
};

class buy_active : public PayActivePage<buy_active> {
public:
    uint64_t mEndTime = 0;  // end of the window, UTC seconds (0 until it arrives)
    buy_active_alert* alert = nullptr;

    void OnActivityTime(const get_activity_time& t);
};

class New_buy_active : public PayActivePage<New_buy_active> {
public:
    static constexpr int64_t kWindow = 604800;  // seven days from the account's creation
    buy_active_alert_new* alert = nullptr;
};
