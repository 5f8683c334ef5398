// The versus ranking page, opened from the more-menu: the best players by trophies with their teams, as
// the answer 129 lists them. An answer "unchanged" keeps the rows shown.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/protocol/RankMsg.h"
#include "engine/single_instance.h"
#include "social/RankRows.h"

// A row: the rank badge and frame, the name, the trophies with their level icon and the team.
class RangkinglistGroup : public engine::Component {
public:
    rank_rows::Badge badge;
    engine::ui::Text* mName = nullptr;
    engine::ui::Text* mJiangbeiCounts = nullptr;
    engine::ui::Image* mIconduanwei = nullptr;  // hidden when the trophies have no level icon
    std::array<UIHeroSlot*, 5> mSlots{};

    void SetData(int rank, const std::string& name, int trophies, const std::array<rank_hero, 5>& heros);
    static RangkinglistGroup* Make(engine::GameObject* parent, size_t index);
};

class Rankinglist : public engine::SingleInstance<Rankinglist> {
public:
    static constexpr float kRowHeight = 184;

    engine::GameObject* mContent = nullptr;
    engine::ui::Button* mClosebtn = nullptr;
    engine::ui::Text* mEmpty = nullptr;  // "nobody ranked yet", shown over an empty list
    std::vector<RangkinglistGroup*> Groups;

    // Builds the page and registers 129.
    void awake() override;
    void OnAnswer(const pvp_rank_req::res& res);

protected:
    void on_enable() override;
    void on_disable() override;
    // The back key hides the page.
    void update() override;
};
