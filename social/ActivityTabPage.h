// The activity tab page (tab 4): the random arena's tile with the time left until its reset, the arena
// rules, a tile that opens the daily sign-in and a decorative tile. Showing it asks for the arena state.
#pragma once

#include "core/protocol/RankMsg.h"
#include "engine/seam.h"
#include "engine/single_instance.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class UIspecialMainpage : public engine::SingleInstance<UIspecialMainpage> {
public:
    static constexpr float kPressScale = 0.97f;

    engine::ui::Text* mTime_hour = nullptr;
    engine::ui::Text* mTime_minutes = nullptr;
    engine::GameObject* RandFightPage = nullptr;
    engine::GameObject* RandFightShuoming = nullptr;
    engine::ui::Button* RandFightShuoming_btn = nullptr;
    engine::ui::Button* RF_btn_close = nullptr;
    engine::GameObject* mNewhandRewards = nullptr;
    engine::GameObject* mPlantsSpace = nullptr;

    void awake() override;
    void SetResetTime(int minutes);
    // The arena tile: the arena page once five heroes are picked, the pick page before.
    void OpenArena();
    void OnState(const get_rand_arena_datas_req::res& state);

protected:
    void on_enable() override;
    void on_disable() override;
    // While the rules are shown, the back key closes them.
    void update() override;
};
