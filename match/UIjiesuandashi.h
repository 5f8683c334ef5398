// The settlement page of master-tournament battles (for now what the battle entry, the restore and the
// battle's end hand it), and its reward panel UIdashiVictory. Shown and hidden as objects.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/protocol/BattleEntryMsg.h"
#include "engine/single_instance.h"
#include "engine/ui/selectable.h"

class UIjiesuandashi : public engine::SingleInstance<UIjiesuandashi> {
public:
    std::string eName;
    std::array<Protocal::hero_pd, 5> eSlotsData{};
    // The result shown, and whether it comes from a replay.
    std::optional<Protocal::battle_result_nt> mResult;
    bool mReview = false;
    engine::ui::Button* btnSure = nullptr;

    void SetData(const Protocal::battle_enter_req::res& res);
    void SetData(const Protocal::battle_restore_req::res& res);
    // Keeps the result; a live one (Review false) sets the shown diamonds.
    void SetData(const Protocal::battle_result_nt& res, bool Review);
    // The OK button: back to the lobby, the battle HUD hidden.
    void OnSure();

protected:
    void awake() override;
    void start() override;
};

class UIdashiVictory : public engine::SingleInstance<UIdashiVictory> {
public:
    std::string mName;
    std::array<Protocal::hero_pd, 5> mSlotsData{};
    uint32_t mExpReward = 0, mCoinReward = 0, mDiamondReward = 0;
    std::optional<Protocal::battle_result_nt> mResult;

    // The own name and team from the fight data.
    void SetData(const Protocal::fight_enter_data_req::res& res);
    // The reward panel from a result.
    void SetData(const Protocal::battle_result_nt& res);
};
