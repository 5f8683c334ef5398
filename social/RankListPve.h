// The co-op ranking page, opened from the more-menu: pairs of partners with their best co-op battle, both
// teams and a button that plays the pair's recorded battle. The answer 133 lists the best pair last.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/protocol/RankMsg.h"
#include "engine/seam.h"
#include "engine/single_instance.h"
#include "social/RankRows.h"

class PveRankListGroup : public engine::Component {
public:
    static constexpr double kFailTipSeconds = 1.5;

    rank_rows::Badge badge;
    std::array<engine::ui::Text*, 2> mName{};
    std::array<engine::ui::Text*, 2> mExp{};
    std::array<UIHeroSlot*, 5> mHeros{}, eHeros{};
    engine::ui::Text* mJifenText = nullptr;
    engine::ui::Text* mRounds = nullptr;
    engine::ui::Image* mIconduanwei = nullptr;
    engine::ui::Image* eIconduanwei = nullptr;
    engine::ui::Button* mReviewbtn = nullptr;
    uint32_t video_fight_times = 0;
    uint64_t video_pid = 0;

    void SetData(int rank, const std::string& name1, const std::string& name2, int points,
                 const std::array<rank_hero, 5>& heros1, const std::array<rank_hero, 5>& heros2, int trophies1,
                 int trophies2, int rounds, uint32_t fight_times, uint64_t owner);
    // The replay button: plays the pair's battle, closing the page behind a busy box.
    void OnReview();
    void CloseTip();
    static PveRankListGroup* Make(engine::GameObject* parent, size_t index);
};

class RankListPve : public engine::SingleInstance<RankListPve> {
public:
    static constexpr float kRowHeight = 440;

    // Registered at start-up by app/: plays another player's recorded battle; result hears a non-zero
    // status when it cannot be downloaded.
    class Pages {
    public:
        virtual void play_remote(uint64_t pid, uint32_t fight_times, std::function<void(uint32_t stat)> result) = 0;

    protected:
        ~Pages() = default;
    };
    static inline engine::Seam<Pages> pages{"co-op ranking pages (RankListPve::Pages)"};

    engine::GameObject* mContent = nullptr;
    engine::ui::Button* mClosebtn = nullptr;
    engine::ui::Text* mEmpty = nullptr;  // "nobody ranked yet", shown over an empty list
    std::vector<PveRankListGroup*> mGroups;

    void awake() override;
    void OnAnswer(const pve_rank_req::res& res);

protected:
    void on_enable() override;
    void on_disable() override;
    // The back key hides the page.
    void update() override;
};
