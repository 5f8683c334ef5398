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

// The page's panel and its list: returns the list's content, which rows are put under from its top.
struct ListPage {
    engine::ui::Button* close = nullptr;
    engine::GameObject* content = nullptr;
};
ListPage make_page(engine::GameObject* root, std::string_view title);
// Lays the rows out from the content's top, each row_height tall, and sizes the content to them.
void lay_out(engine::GameObject* content, float row_height);

// The rank badge: a coloured trophy for ranks 1 to 3 (the badge sprites), the number for the others; the
// row frame is drawn in the colour of its rank (entry 3 for ranks past the third).
struct Badge {
    engine::ui::Image* mPMimage = nullptr;
    engine::ui::Text* number = nullptr;
    engine::ui::Image* mPMtop = nullptr;
};
Badge make_badge(engine::GameObject* row, engine::Vec2 pos);
void show_rank(const Badge& badge, int rank);

// Five small hero cards in a row at pos, each with its "Lv." text.
std::array<UIHeroSlot*, 5> make_cards(engine::GameObject* row, std::string name, engine::Vec2 pos, float size);
// Fills a card from the hero table; a hero the table lacks hides the card.
void show_hero(UIHeroSlot* card, const rank_hero& hero);

}  // namespace rank_rows
