// What the pages do with the end of a battle that the board reports: the settlement page of the mode,
// the history, the replay store, the profile, the lobby and the trophy road.
#pragma once

#include "battle/scenesManager.h"

class BattleEnd final : public scenesManager::Outcome {
public:
    void Result(scenesManager& board, const Protocal::battle_result_nt& res, NetSession* ns) override;
    void ChestGranted(const Protocal::fight_result_save::res& res) override;
    void PveDayTimes(const Protocal::fight_result_save::res_pve_day_times_chg& res) override;
    void OwnMerge() override;
};
