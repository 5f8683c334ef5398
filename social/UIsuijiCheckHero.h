// The random arena's pick page: the five heroes picked so far, three candidates offered by the server
// (a tap picks one, an information button shows its details) and two refresh buttons.
#pragma once

#include <array>
#include <cstdint>

#include "core/protocol/RankMsg.h"
#include "engine/single_instance.h"
#include "engine/ui/selectable.h"
#include "heroes/UIHeroSlot.h"

class UIsuijiCheckHero : public engine::SingleInstance<UIsuijiCheckHero> {
public:
    static constexpr uint32_t kRefreshes = 5;
    static constexpr uint32_t kCandidateLevel = 7;

    std::array<UIHeroSlot*, 5> mAllSelectRightHeros{};
    std::array<UIHeroSlot*, 3> mSelectHeros{};
    std::array<engine::GameObject*, 3> mSelectheroObj{};
    std::array<engine::ui::Button*, 3> btn_HeroInformation{};
    engine::ui::Button* btn_refresh = nullptr;
    engine::ui::Button* btn_adRefresh = nullptr;
    engine::ui::Button* close = nullptr;
    uint32_t refresh_count = 0;

    void awake() override;
    // From an arena state (178): the picks shown or hidden, the candidates at their base level.
    void SetData(const get_rand_arena_datas_req::res& state);
    void OnPick(const rand_arena_select_hero_req::res& res);
    void OnRefresh(const ad_refresh_select_heros_req::res& res);
    void RefreshMyheros(const std::array<uint32_t, 5>& ids);
    void RefreshSelectHeros(const std::array<uint32_t, 3>& ids);
    // Hides the pick page and shows the arena with the picked five.
    void GoToArena();
    [[nodiscard]] bool AllPicked() const;

protected:
    void on_enable() override;
    void on_disable() override;
    // The back key goes back to the activity page.
    void update() override;

private:
    void ShowRefresh(uint32_t ad_times);
    void ShowInformation(size_t i);
};
