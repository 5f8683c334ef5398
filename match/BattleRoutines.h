// The battle start and restore routines of the main object: they turn a successful battle-entry answer
// (23) or a restore answer (31) into a running battle scene. Both hand the answer to the settlement pages
// and the HUD, pause the battle session while the map loads behind the loading page, choose the map by the
// account level of the stronger player and the battle mode, and create the battle scene from the map's
// template "levelmap/" + map name. Install() puts them into GameMain at start-up.
//
// A map whose template is missing (or carries no battle scene) ends the routine with the battle session
// resumed and the player back in the lobby.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/data/AccountLvl.h"
#include "core/protocol/BattleEntryMsg.h"
#include "engine/routine.h"

class GameMain;
class NetSession;

namespace BattleRoutines {

enum class Music { pvp, pve };

// How a battle of one mode looks: the map scene and template name, the loading look (1 versus, 2 co-op),
// the music and the HUD's mode (UIatking.Pvp_Pve).
struct Look {
    std::string map;
    int loading = 1;
    Music music = Music::pvp;
    int pvp_pve = 1;
    friend bool operator==(const Look&, const Look&) = default;
};

// The look of a battle start of that mode (0 to 3); nothing for another mode.
std::optional<Look> EntryLook(const AccountLvl::Record& record, uint32_t mode);
// The look of a restored battle of that type; another type takes the co-op map and look.
Look RestoreLook(const AccountLvl::Record& record, uint32_t type);
// The load value shown: the progress below 0.9, 1 from 0.9 on.
float ShownLoadValue(float progress);

engine::Routine OnEnterBattleSuccessfull(NetSession* from, Protocal::battle_enter_req::res res);
engine::Routine OnAutoRestoreReq(Protocal::battle_restore_req::res res);

// Installs both routines into the main object.
void Install(GameMain& game);

}  // namespace BattleRoutines
