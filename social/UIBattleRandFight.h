// The random arena page: the five picked heroes, the wins with a bar that climbs to them, nine rewards
// (one per win count, taken and lock marks), the start button, the retry after a loss and a return button.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/protocol/RankMsg.h"
#include "engine/seam.h"
#include "engine/single_instance.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "heroes/UIHeroSlot.h"

class UIBattleRandFight : public engine::SingleInstance<UIBattleRandFight> {
public:
    static constexpr int kRewards = 9;
    static constexpr double kTipSeconds = 3;

    // Registered at start-up by app/.
    class Pages {
    public:
        // A quick match on the versus entry dialog (fight-data type 2 while this page is shown).
        virtual void start_battle() = 0;
        // The reward popup: coins, keys, or a hero's cards.
        virtual void reward_resource(int rt, int count) = 0;
        virtual void reward_hero(const Protocal::hero_pd& hero, int count) = 0;
        // The activity page's sign-in tile.
        virtual void show_signin() = 0;

    protected:
        ~Pages() = default;
    };
    static inline engine::Seam<Pages> pages{"random arena pages (UIBattleRandFight::Pages)"};

    engine::ui::Button *btn_Start = nullptr, *btn_return = nullptr, *btn_LookLG = nullptr;
    std::array<UIHeroSlot*, 5> mHeroGroup{};
    // Each reward: child 0 its icon, child 1 the taken mark, child 2 the lock mark.
    std::array<engine::GameObject*, kRewards> mRewards{};
    engine::GameObject* mTipAlert = nullptr;
    engine::ui::Text* mWinNum = nullptr;
    engine::ui::Text* mWinTip = nullptr;
    engine::ui::Image* mSliderFill = nullptr;
    float mSlider = 0;
    int mTipIndex = -1;
    int mRewardIndex = 0;
    float winLasttimes = 0;
    int Wintimes = 0;

    void awake() override;
    void SetData(const get_rand_arena_datas_req::res& state);
    // The five heroes of the pick page, ready to start.
    void SetData();
    void MoveSlider();
    void OnRewardTap(int i);
    void SetTipAlert(int i);
    void OnClaim(const ra_recv_reward_req::res& res);
    void OnRetry(const ad_re_fight_req::res& res);
    void Retry();

protected:
    void on_enable() override;
    void on_disable() override;
    void update() override;
};
