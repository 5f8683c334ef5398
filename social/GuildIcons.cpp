/*
 * Holds the table of guild icons and draws one of them on a background image and an emblem image.
 */
#include "social/GuildIcons.h"

#include <array>

#include "engine/resources.h"
#include "engine/world.h"
#include "ui/kit/Kit.h"

namespace guild_icons {

namespace {
struct Item {
    engine::ui::Color bg;
    const char* emblem;
};
constexpr std::array<Item, kCount> kItems{{
    {{0.35f, 0.67f, 0.28f, 1}, "guild"},
    {{0.25f, 0.5f, 0.85f, 1}, "trophy"},
    {{0.86f, 0.24f, 0.2f, 1}, "arena"},
    {{1.0f, 0.81f, 0.24f, 1}, "master"},
    {{0.55f, 0.35f, 0.75f, 1}, "coop"},
    {{0.2f, 0.7f, 0.7f, 1}, "member"},
    {{0.59f, 0.36f, 0.22f, 1}, "chest"},
    {{0.9f, 0.5f, 0.2f, 1}, "community"},
}};
}  // namespace

// The id is checked before the table is read, since id 0 would turn id - 1 into a huge index. An
// image hidden by an invalid id is switched on again by the next valid one, so the same pair can
// be reused: id 3 reads item 2, the red arena icon.
void show(engine::ui::Image* bg, engine::ui::Image* emblem, uint32_t id) {
    const bool ok = valid(id);
    if (bg) {
        bg->game_object()->set_active(ok);
        if (ok) bg->set_color(kItems[id - 1].bg);
    }
    if (emblem) {
        emblem->game_object()->set_active(ok);
        if (ok)
            emblem->set_sprite(emblem->game_object()->world().service<engine::Resources>().load<engine::Sprite>(
                kit::icon_path(kItems[id - 1].emblem)));
    }
}

}  // namespace guild_icons
