// What the settlement pages share: the road back to the lobby and the win-rate text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/protocol/LoginMsg.h"
#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

class UIHeroSlot;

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
// A settlement's hero card shows the hero and its level, not the card progress of the collection.
void LevelOnly(UIHeroSlot& card);

// One player's block of a settlement page: the name on top, the rank icon, the trophies, a second line
// after its label (the win rate, or the tournament score), the five heroes showing their levels, and the
// win and loss marks at the top right (both hidden at first).
struct PlayerBlock {
    engine::GameObject* root = nullptr;
    engine::GameObject* content = nullptr;
    engine::ui::Text* name = nullptr;
    engine::ui::Image* rank = nullptr;
    engine::ui::Text* trophies = nullptr;
    engine::ui::Text* line = nullptr;
    std::array<UIHeroSlot*, 5> cards{};
    engine::GameObject* win = nullptr;
    engine::GameObject* lose = nullptr;
    // Shows the win mark, the loss mark, or neither.
    void ShowOutcome(bool won, bool lost) const;
    // Shows a team on the cards when it differs from the one shown (a slot without a hero stays empty).
    void ShowTeam(const std::array<Protocal::hero_pd, 5>& team);

private:
    std::optional<std::array<Protocal::hero_pd, 5>> shown_team_;
};
inline constexpr engine::Vec2 kBlockSize{1000, 560};
inline constexpr const char* kWinRateLabel = "胜率";
PlayerBlock player_block(engine::GameObject* parent, std::string name, engine::Vec2 pos,
                         std::string_view line_label = kWinRateLabel);
// The badge between the two blocks.
engine::GameObject* versus_badge(engine::GameObject* parent, engine::Vec2 pos);
// The page's backdrop: the battle behind it darkened almost to black.
void backdrop(engine::GameObject* page);
// Sets a text that may be absent.
void set_text(engine::ui::Text* text, const std::string& value);

}  // namespace settlement
