// The settlement page of master-tournament battles and its reward panel UIdashiVictory: laid out like
// the versus settlement, with the tournament score and its change where versus shows a win rate, no ad
// bonus, and a continue button that always returns to the lobby. Shown and hidden as objects.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/protocol/BattleEntryMsg.h"
#include "engine/single_instance.h"
#include "match/Settlement.h"
#include "engine/ui/selectable.h"

class UIjiesuandashi : public engine::SingleInstance<UIjiesuandashi> {
public:
    std::string eName;
    std::array<Protocal::hero_pd, 5> eSlotsData{};
    // The opponent's trophies and line, and which outcome marks show.
    std::string mEnemyExp, mEnemyJindu, mEnemyName;
    bool mMineWin = false, mMineLose = false;
    // The last result, and whether it comes from a replay.
    std::optional<Protocal::battle_result_nt> mResult;
    bool mReview = false;
    engine::ui::Button* btnFirst = nullptr;
    // The score line's label in both blocks.
    static constexpr const char* kScoreLabel = "积分";

    void SetData(const Protocal::battle_enter_req::res& res);
    void SetData(const Protocal::battle_restore_req::res& res);
    // The result; a live one (Review false) sets the shown diamonds.
    void SetData(const Protocal::battle_result_nt& tRes, bool Review);
    void NameEnenmy(const std::string& a) { mEnemyName = a; }
    // Continue: straight back to the lobby.
    void OnContinue();

protected:
    void awake() override;
    void start() override;
    void on_enable() override;
    // Shows the page's and the reward panel's fields on the two blocks.
    void update() override;

private:
    settlement::PlayerBlock mEnemyBlock, mOwnBlock;
};

class UIdashiVictory : public engine::SingleInstance<UIdashiVictory> {
public:
    std::string mName;
    std::array<Protocal::hero_pd, 5> mSlotsData{};
    // The score line (score and its change), the trophy line and the win streak.
    std::string mJingdu, mExp, mlnum;
    uint32_t mExpReward = 0, mCoinReward = 0, mDiamondReward = 0;
    std::optional<Protocal::battle_result_nt> mResult;

    // The own name and team from the fight data.
    void SetData(const Protocal::fight_enter_data_req::res& res);
    // The reward panel from a result.
    void SetData(const Protocal::battle_result_nt& res);
    // The score line: the score, "(+", its change, ")".
    static std::string ScoreLine(uint32_t points, uint32_t add);
};
