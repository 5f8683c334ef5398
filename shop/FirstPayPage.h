// The first-purchase gift page: two tiers of three daily gifts that the server opens after purchases.
// The page asks for the state (254, answered on 255), shows which gifts can be claimed today, claims one
// with 252 (answered on 253) and shows what it granted in the reward popup; the first-purchase notice
// (251) goes on to the platform's report. Shown and hidden as an object.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/protocol/RewardShopMsg.h"
#include "core/protocol/ShopMsg.h"
#include "engine/single_instance.h"
#include "ui/kit/Kit.h"

class FirstPayPage : public engine::SingleInstance<FirstPayPage> {
public:
    static constexpr int kDays = 3;
    static constexpr uint32_t kGiftHero = 39;  // the hero whose cards gift type 1 grants

    // The tabs of tier 1 and 2, the shop button and the close button.
    kit::LabelButton btn_1, btn_2, btn_3;
    engine::ui::Button* close_btn = nullptr;
    // Per day: the gift pictures of tier 1 and 2, the tap target (with its label) and its red point.
    std::array<engine::GameObject*, kDays> slot1{}, slot2{};
    std::array<kit::LabelButton, kDays> slots{};
    std::array<kit::RedPoint, kDays> redpoints{};
    kit::RedPoint mBtn1Redpoint, mBtn2Redpoint;
    // The page's entry icon in the lobby carries the third red point (mIconRedpoint): shown or not.
    bool mIconRedpoint = false;
    engine::ui::Text* mAmount = nullptr;

    int pageId = 0;  // 0 tier 1, 1 tier 2
    std::array<uint32_t, 6> rec_Process{};
    int32_t day_1 = -1, day_2 = -1;
    FPget_data_list mLast{};

    // The day number of a tier since its start (0 on its start's UTC day), -1 while it has not started
    // (a start below one day's seconds).
    [[nodiscard]] static int32_t DayOf(uint64_t start, uint64_t now);
    // Gift i (0-2) of a tier is claimable: not claimed and the tier's day has reached it.
    [[nodiscard]] static bool Claimable(uint32_t claimed, int32_t day, int i) { return claimed == 0 && day >= i; }

    // Registers the handlers of 251, 255 and 253 and asks for the state (254) 0.2 s later.
    void login_init();
    void send();
    void data_list(const FPget_data_list& fp);
    void SetRedPoint(const FPget_data_list& fp);
    // Shows tab num (1 tier 1, 2 tier 2) with btn1 drawn as the selected tab.
    void SetBtnPage(kit::LabelButton& btn1, kit::LabelButton& btn2, int num);
    void Receive_rewards(const get_FPrewards::res& res);
    void OnClaimAnswer(const get_FPrewards::res& res);
    void OnFirstPay(const first_pay_nt& nt);
    // Tap on day i: claims gift i + 1 (+ 3 on tier 2).
    void Claim(int i);
    // Out of view while a chest reward plays (true), back after it (false); nothing while hidden.
    void movePage(bool move);

protected:
    void awake() override;
    void on_enable() override;

private:
    void Build();
    void DrawTier();
};
