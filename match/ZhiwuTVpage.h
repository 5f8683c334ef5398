// The replay TV: recorded versus battles of other players, one page per arena level (asked with 144,
// drawn from 145), one row (ZhiwuTVgroup) per battle; a row's play button downloads and plays its
// replay. Opened from the more-menu at the player's own arena level.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/protocol/LoginMsg.h"
#include "core/protocol/RankMsg.h"
#include "engine/single_instance.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class UIHeroSlot;
class ZhiwuTVgroup;

class ZhiwuTVpage : public engine::SingleInstance<ZhiwuTVpage> {
public:
    static constexpr int kTopIndex = 20;  // the catalogue's last page: arena level 21 and above
    static constexpr float kRowHeight = 480;

    int mPageIndex = 0;
    uint32_t mVersion = 0;
    engine::ui::Button* btn_Close = nullptr;
    engine::GameObject* btn_Left = nullptr;  // tappable through its TouchDownEL
    engine::ui::Button* btn_Right = nullptr;
    engine::ui::Text* mDownPageNum = nullptr;
    engine::GameObject* mContent = nullptr;
    std::vector<ZhiwuTVgroup*> AllGroup;
    // Answers 145 drawn so far.
    size_t answers = 0;

    // The index to ask for at an account level: level - 1, within 0 and kTopIndex.
    [[nodiscard]] static int IndexOfLevel(int level);
    // The arena label of a page index (source text: "<n>阶竞技场", 20 at most).
    [[nodiscard]] static std::string ArenaLabel(int index);
    // The age in whole minutes of a battle at fight_time seen at now (UTC seconds); 0 for one ahead of now.
    [[nodiscard]] static uint64_t AgeMinutes(uint64_t now, uint64_t fight_time);
    // "<n>分钟前" below an hour, else "<hours>小时前", localised.
    [[nodiscard]] static std::string AgeText(uint64_t minutes);

    // Shows the page at that account level and asks for its list.
    void Open(int level);
    // The 145 handler: redraws the page from an answer whose error is 0.
    void SetPage(const on_plant_tv_req::res& res);
    void OnLeft();
    void OnRight();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void on_enable() override;
    void on_disable() override;

private:
    void Ask() const;
    engine::GameObject* viewport_ = nullptr;
    engine::ui::Text* mEmpty = nullptr;  // shown over a page without battles
};

// One row: both players (name, trophies, rank icon, five cards), the battle's age and the play button.
class ZhiwuTVgroup : public engine::Component {
public:
    static constexpr double kFailTextSeconds = 1.5;

    struct News {
        std::string name;
        int exp = 0;
        std::array<Protocal::hero_pd, 5> heros{};
    };
    static News NewsOf(const on_plant_tv_req::player& p);

    engine::ui::Text *mName_text = nullptr, *mExp_text = nullptr, *eName_text = nullptr, *eExp_text = nullptr;
    engine::ui::Text* mTime_text = nullptr;
    engine::ui::Image *mIconduanwei = nullptr, *eIconduanwei = nullptr;
    std::array<UIHeroSlot*, 5> mSlots{}, eSlots{};
    engine::ui::Button* btn_Playmovie = nullptr;
    uint64_t video_pid = 0;
    uint32_t video_fight_times = 0;

    void SetGroup(const News& firstNews, const News& secondNews, uint64_t fight_time, const on_plant_tv_req::res& res,
                  int resIndex);
    // The play button: downloads (or finds) the replay and plays it behind the busy text.
    void PlayMovie();
    // The download's result: 0 plays; anything else shows the failure text, closed kFailTextSeconds later.
    void OnPlayResult(uint32_t status);
    void CloseTip();

protected:
    void awake() override;
};
