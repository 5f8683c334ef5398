// The end of a battle: the result 50 is reported to the pages above (outcome), then the board is cleared.
// The chest won (63) and the co-op tries of the day (165) come after a battle and are reported with or
// without a board.
#include "battle/StandposEffMgr.h"
#include "battle/scenesManager.h"
#include "engine/world.h"

using engine::GameObject;

engine::Seam<scenesManager::Outcome> scenesManager::outcome("battle outcome (scenesManager::Outcome)");

void scenesManager::OnBattleResult(NetSession* ns, const Protocal::battle_result_nt& res) {
    if (!inst) return;
    BattleResult(res, ns);
}

void scenesManager::BattleResult(const Protocal::battle_result_nt& res, NetSession* ns) {
    scenesManager* sm = inst;
    if (!sm) return;
    if (Outcome* o = outcome.get()) o->Result(*sm, res, ns);
    sm->ClearBoard();
}

void scenesManager::ClearBoard() {
    for (const auto& e : mAllEntities) {
        if (e->IsMonster() && e->go)
            if (GameObject* g = e->go.get()) g->world().destroy(g);
        KeepUntilNextFrame(e);
    }
    mBoard.Clear();
    if (inst == this) inst = nullptr;
}

void scenesManager::OnChestGranted(NetSession*, const Protocal::fight_result_save::res& res) {
    if (Outcome* o = outcome.get()) o->ChestGranted(res);
}

void scenesManager::OnPveDayTimes(NetSession*, const Protocal::fight_result_save::res_pve_day_times_chg& res) {
    if (Outcome* o = outcome.get()) o->PveDayTimes(res);
}
