// The lucky wheel: a timed activity with 12 prizes on a wheel and a draw button. The server decides at
// every login whether a wheel runs, and which: the ad wheel (a draw after a rewarded ad, up to three a day)
// or the diamond wheel (a draw for keys at the price of constant 26). A draw's answer spins the wheel,
// which lights the items one after another, slows down and stops on the prize, then shows it; a toggle
// skips the spin. A chest prize is opened by the chest system instead. One draw at a time: a draw waits
// for its answer and its spin.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/data/EconomyTables.h"
#include "core/protocol/ProgressionMsg.h"
#include "core/protocol/RewardShopMsg.h"
#include "engine/single_instance.h"
#include "progression/ProgressWidgets.h"
#include "ui/kit/Kit.h"

class flower_item : public engine::Component {
public:
    static constexpr float kFlashSeconds = 0.3f;

    engine::ui::Image* img = nullptr;       // child 0: the highlight
    engine::ui::Image* mHb_img = nullptr;   // child 1: coins or diamonds
    engine::ui::Image* mCard_img = nullptr;  // child 2: hero cards
    engine::GameObject* mTbox_point = nullptr;  // child 3: the chest
    engine::GameObject* mHero_point = nullptr;  // child 4: the hero
    engine::ui::Text* mCount = nullptr;          // child 5
    const TurntableSD_Record* mRecord = nullptr;
    // The "flower_disc" flash: played once, or looping on the prize.
    bool mLoop = false;
    float mFlash = 0;

    // Finds its children (built once).
    void login();
    void SetData(const TurntableSD_Record& record);
    void Clean();
    void HitOn();
    void endHit();
    void startHit();
    [[nodiscard]] bool lit() const;

protected:
    void update() override;
};

class flower_page : public engine::SingleInstance<flower_page> {
public:
    static constexpr size_t kItems = 12;
    static constexpr float kPrizeWait = 0.75f;
    static constexpr int kPriceId = 26;
    static constexpr int kLimitId = 27;

    std::array<flower_item*, kItems> items{};
    kit::Panel mPanel;
    kit::LabelButton btn_ad;    // its label is btn_ad_text
    kit::LabelButton btn_diam;  // its label is btn_diam_value
    engine::ui::Button* btn_close = nullptr;
    kit::LabelledToggle JumpAd;
    engine::GameObject* mTipbg = nullptr;
    engine::ui::Text* mTiptext = nullptr;
    progress::SpriteRef mCoin, mDiamond, mPone, mPtwo, mPthree, mPfour;
    // Skip the spin.
    bool Jump = false;
    std::function<void()> cb;
    uint64_t mEndTime = 0;
    bool InitCmpt = false;
    int Version = 0;
    int ad_v_counts = 0;
    float speed = 0.1f, start_speed = 0.1f, changeValueb = 0.1f;
    int endCut = 7, qcount = 3;
    bool isMoving = false;
    // A draw was asked and its answer has not come.
    bool mDrawPending = false;

    // Every login: the items find their children, the handlers of 280, 282, 283, 285, then 281 and 284.
    void login();
    // A window answer (282 kind 1, 283 kind 2).
    void OnWindow(const get_activity_time& res, int kind);
    void Init(int kind);
    void OnAdCounts(const flower_ad_counts& res);
    void OnDraw(const get_rewards_fp::res& res);
    void DrawAd();
    void DrawDiamond();
    // The prize display of a draw answer.
    void rec_rewrard(const get_rewards_fp::res& res);
    // Starts the spin that stops on item (id - 1) mod 12; nothing while one runs.
    void PlayMove(int id);
    // The chest reveal starts (true) or ends (false) over the page.
    void needOpen(bool move);
    // The waits of a spin: one per step, the last on the prize.
    static std::vector<float> SpinWaits(int id, int end_cut, float start_speed, float change, int qcount);

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    void AdTexts(int left, int today);
    void Step();
    // The running spin: its steps, the one next, and the time left of the current wait.
    int spin_steps_ = 0, spin_k_ = 0;
    bool slowing_ = false;
    float wait_ = 0;
};
