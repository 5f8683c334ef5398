// What the settlement pages share: the road back to the lobby and the win-rate text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace settlement {

// The scene between the battle maps and the lobby.
inline constexpr std::string_view kEmptyScene = "empty";

// Loads the scene "empty", shows the remembered main tab, the tab bar and the lobby decoration, hides
// the battle HUD and plays the lobby music.
void ReturnToLobby();
// "0%" without battles, else the truncated wins x 100 / battles (single precision) followed by "%".
std::string WinRate(uint32_t wins, uint32_t battles);
// The settlement's rank icons take the sprites of the battle HUD's own and opponent rank icons.
void CopyRankIcons(engine::ui::Image* mine, engine::ui::Image* enemy);

}  // namespace settlement
