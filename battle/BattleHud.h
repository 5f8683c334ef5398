// The battle HUD's layout, built in code below the main object: both sides' names, rank icons, hearts
// and deck cards, the summon button with its cost, the shown SP, the exit button, the boss timer and
// warning, the co-op round panel, the master-tournament panel, the replay mask with its exit and speed
// buttons, the co-op chat, and beside the HUD the boss panel and the round banners.
//
// A deck card is a hero card (UIHeroSlot) with a picture, a level label, a name, a level-up cost label
// with its icon, an effect point and (own cards) the count of this kind on the board; the builder hands
// the HUD the parts it writes (UIatking::DeckCard).
#pragma once

#include "engine/object.h"
#include "engine/world.h"

class UIatking;
namespace engine {
class Resources;
}

namespace battle_hud {

// The chat bubbles that the HUD makes under its chat list (UIatking's talk_mine and talk_other).
inline constexpr const char* kTalkMine = "battle/talk_mine";
inline constexpr const char* kTalkOther = "battle/talk_other";
void RegisterTemplates(engine::Resources& resources);

// Fills hud's widgets below its own object.
void Build(UIatking& hud);
// The boss panel (BossDesc) and the round banners (RoundShow), hidden, below parent.
void BuildPanels(engine::World& world, engine::GameObject* parent);

}  // namespace battle_hud
