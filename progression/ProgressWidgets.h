// What the progression pages share: a clipped vertical list, the hero and wallet changes of a claim, and
// the received-items slot of the mail and redeem-code pages (a resource card or a hero card with its count).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/protocol/LoginMsg.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/seam.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll.h"
#include "engine/ui/text.h"

class UIHeroSlot;

namespace progress {

using SpriteRef = std::shared_ptr<const engine::Sprite>;

// A vertical list clipped to its viewport; rows are the content's children.
struct ScrollList {
    engine::GameObject* viewport = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;
    engine::GameObject* content = nullptr;
};
ScrollList scroll_list(engine::GameObject* parent, std::string name, engine::Vec2 size, engine::Vec2 pos = {});
// Puts the content's shown children one under another from the top, in sibling order, each row_height
// high with gap between them, and makes the content as tall as they are (at least the viewport).
void stack_rows(const ScrollList& list, float row_height, float gap);
// The content back at the top.
void scroll_to_top(const ScrollList& list);

// A hero record for a gain of cards: the owned level (the base level when not owned, at least 1) and the
// owned cards plus the gain.
Protocal::hero_pd owned_plus(uint32_t sid, uint32_t gained);
// The hero collection takes the record (a hero not owned before becomes owned).
void merge_hero(const Protocal::hero_pd& hero);
// The shown wallet: amounts added, or totals set.
void add_coins(int64_t amount);
void add_keys(int64_t amount);
void set_coins(int64_t total);
void set_keys(int64_t total);
// The reward popup's shared icons (null before it exists).
SpriteRef coin_sprite();
SpriteRef key_sprite();
SpriteRef dashi_sprite();
// A picture by path (a plain stand-in when the file is missing).
SpriteRef picture(engine::GameObject* any, const std::string& path);
// The hero-card picture of quality 1 to 4 (green, blue, purple, gold); the plain cards otherwise.
SpriteRef quality_cards(engine::GameObject* any, int quality);
// A toast of a source text, translated.
void toast(std::string_view source);
// An image that shows a sprite with the grey material, or without any.
void grey(engine::ui::Image* image, bool on);

// One slot of a received-items page: the card frame, the icon (child 1), the name (child 2), the
// description "资源卡" (child 3), the count (child 4) and the hero card (child 5) for hero items.
struct ItemSlot {
    engine::GameObject* root = nullptr;
    engine::ui::Image* frame = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* name = nullptr;
    engine::ui::Text* desc = nullptr;
    engine::ui::Text* count = nullptr;
    UIHeroSlot* hero = nullptr;
    // A resource: the quality-1 frame, its icon and name, "资源卡", "X" + count; the hero card hidden.
    void resource(const SpriteRef& sprite, std::string_view source_name, int64_t amount) const;
    // A hero: its card drawn from the record, "X" + count.
    void hero_card(const Protocal::hero_pd& record, int64_t amount) const;
    void show(bool on) const;
    [[nodiscard]] bool shown() const;
};
ItemSlot item_slot(engine::GameObject* parent, std::string name, engine::Vec2 pos);

// One received item of a mail or a code: added to its counter (a hero's cards to the collection, unless
// the hero is not in the table) and drawn on the slot when there is one.
enum class Gain { coins, keys, master_coins, hero };
void receive_item(const ItemSlot* slot, Gain gain, uint32_t count, uint32_t hero_sid);

}  // namespace progress

namespace progress {

// What the progression pages change above them: the lobby's wheel and growth-plan buttons and badges and
// the master coins. Filled by the app.
class Lobby {
public:
    virtual ~Lobby() = default;
    virtual void add_master_coins(int amount) = 0;
    // The wheel's lobby button and its red point; the window's end for the lobby countdown.
    virtual void wheel_button(bool shown) = 0;
    virtual void wheel_red_point(bool shown) = 0;
    virtual void wheel_window(uint64_t end_time) = 0;
    // The growth plan's lobby button with the first-purchase button, its red point, and the countdowns
    // that run from the account's creation (UTC seconds).
    virtual void growth_buttons(bool shown) = 0;
    virtual void growth_red_point(bool shown) = 0;
    virtual void growth_countdown(uint64_t created) = 0;
};
inline engine::Seam<Lobby> lobby{"progression lobby (progress::Lobby)"};

}  // namespace progress
