// What the two ranking pages share: their panel with a scrolled list, the rank badge of a row and its
// hero cards.
#pragma once

#include <array>
#include <string>

#include "core/protocol/RankMsg.h"
#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "heroes/UIHeroSlot.h"

namespace rank_rows {

inline constexpr float kRowWidth = 960;

// The page's panel and its list: the list's content, which rows are put under from its top, and the
// line that says the list is empty.
struct ListPage {
    engine::ui::Button* close = nullptr;
    engine::GameObject* content = nullptr;
    engine::ui::Text* empty = nullptr;
};
ListPage make_page(engine::GameObject* root, std::string_view title);
// Lays the shown rows out downwards from the content's top, each row_height tall, sizes the content to
// them and shows the empty line when there is none.
void lay_out(engine::GameObject* content, engine::ui::Text* empty, float row_height);
// Scrolls the list back to its top (its x unchanged), where the next opening starts.
void to_top(engine::GameObject* content);

// Where a row's player block sits: the trophy-level icon, the name right of it, the trophies below.
struct PlayerBlock {
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* name = nullptr;
    engine::ui::Text* trophies = nullptr;
};
PlayerBlock make_player(engine::GameObject* row, const std::string& suffix, float y);
void show_player(const PlayerBlock& block, const std::string& name, int trophies);

// The rank badge: a coloured trophy for ranks 1 to 3 (the badge sprites), the number for the others; the
// row frame is drawn in the colour of its rank (entry 3 for ranks past the third).
struct Badge {
    engine::ui::Image* mPMimage = nullptr;
    engine::ui::Text* number = nullptr;
    engine::ui::Image* mPMtop = nullptr;
};
Badge make_badge(engine::GameObject* row, engine::Vec2 pos);
void show_rank(const Badge& badge, int rank);

// Five hero cards side by side right of the player block, centred at height y, each with its "Lv." text.
inline constexpr engine::Vec2 kCardSize{116, 150};
std::array<UIHeroSlot*, 5> make_cards(engine::GameObject* row, std::string name, float y);
// Fills a card from the hero table with its level (no card progress); a hero the table lacks hides the card.
void show_hero(UIHeroSlot* card, const rank_hero& hero);

}  // namespace rank_rows
