// Small pieces the paid-activity pages share: an icon picture, money as the shop writes it, and the
// hero record a reward of cards makes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/protocol/LoginMsg.h"
#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace paid {

// An image of the kit's named icon (see tools/make_textures.py), not a tap target.
engine::ui::Image* icon_image(engine::GameObject* parent, std::string name, std::string_view icon, engine::Vec2 size,
                              engine::Vec2 pos = {});
// Shows the Chinese source text translated on a text bound to its source (a kit label or button label),
// and keeps it as the source for later language changes.
void say(engine::ui::Text* text, std::string_view source);
// Hundredths of the currency unit as the shop writes money: 650 -> "6.5", 600 -> "6", 5 -> "0.05".
std::string money_text(uint64_t hundredths);
// The hero sid at its owned level with its owned cards plus gained ones.
Protocal::hero_pd hero_gained(uint32_t sid, uint32_t gained);
// Whether the hero table knows sid. A reward of an unknown hero shows no card and changes no hero: it
// would put a hero the collection cannot draw into it. what names the answer in the logged error.
bool known_hero(uint32_t sid, std::string_view what);
// An unsigned count as the popup's int.
inline int count_of(uint32_t n) { return n > uint32_t(INT32_MAX) ? INT32_MAX : int(n); }
// The object at the local position (x, y), keeping its z.
void place(engine::GameObject* o, float x, float y);
// A page's clipping rectangle: an area over the whole of parent whose corners are the objects left (top
// left) and right (bottom right); what is put under the area is drawn only inside it, so a list's
// pictures never spill over the page around it.
struct ClipArea {
    engine::GameObject* area = nullptr;
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;
};
ClipArea clip_area(engine::GameObject* parent, std::string name);
// Out of view, where a page waits during a chest reward.
inline constexpr float kOutOfView = 10000;
bool out_of_view(const engine::GameObject* o);

}  // namespace paid
