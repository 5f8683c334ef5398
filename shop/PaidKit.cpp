/*
 * Builds the small widgets and values the paid pages share: pictures, translated texts, price
 * strings, hero records and a clipped area. The functions keep no state of their own; hero levels,
 * cards and the hero table are read from the live instances at each call, with a fallback where
 * one is absent.
 */
#include "shop/PaidKit.h"

#include "core/data/HeroSD.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "heroes/UIheromainpage.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

namespace paid {

engine::ui::Image* icon_image(engine::GameObject* parent, std::string name, std::string_view icon, engine::Vec2 size,
                              engine::Vec2 pos) {
    engine::ui::Image* image = widgets::image(parent, std::move(name), size, pos);
    image->set_sprite(parent->world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path(icon)));
    image->set_raycast_target(false);
    return image;
}

void say(engine::ui::Text* text, std::string_view source) {
    if (!text) return;
    if (ModifyLanguage* lg = ModifyLanguage::get(text->game_object())) lg->SetLG(source);
}

// Works in whole numbers, so no rounding enters: 605 gives "6", then cents 5 adds ".0" and "5" for
// "6.05"; 650 stops after the tens digit, "6.5".
std::string money_text(uint64_t hundredths) {
    std::string text = std::to_string(hundredths / 100);
    const uint64_t cents = hundredths % 100;
    if (cents == 0) return text;
    text += '.';
    text += char('0' + cents / 10);
    if (cents % 10 != 0) text += char('0' + cents % 10);
    return text;
}

// Without the hero page the record falls back to level 1 and the gained cards alone.
Protocal::hero_pd hero_gained(uint32_t sid, uint32_t gained) {
    const UIheromainpage* heroes = UIheromainpage::instance;
    return {sid, heroes ? heroes->FindHeroLvl(sid) : 1, (heroes ? heroes->FindHeroCards(sid) : 0) + gained};
}

bool known_hero(uint32_t sid, std::string_view what) {
    // The range is tested before the cast, so a large unsigned id cannot become a negative key.
    const bool known = HeroSD::inst && sid > 0 && sid <= uint32_t(INT32_MAX) && HeroSD::inst->find(int(sid));
    if (!known) engine::Log::error(what, ": hero ", sid, " is not in the hero table; its cards are not shown");
    return known;
}

ClipArea clip_area(engine::GameObject* parent, std::string name) {
    ClipArea c;
    c.area = widgets::stretch(parent, std::move(name));
    c.area->add_component<engine::ui::RectMask>();
    // Each corner is anchored to a point of the area, so it follows the area's size.
    auto corner = [&c](const char* which, engine::Vec2 at) {
        engine::GameObject* o = widgets::rect(c.area, which, {0, 0}, {});
        auto* r = o->get_component<engine::ui::RectTransform>();
        r->set_anchors(at, at);
        r->set_anchored_position({0, 0});
        return o;
    };
    c.left = corner("left", {0, 1});
    c.right = corner("right", {1, 0});
    return c;
}

void place(engine::GameObject* o, float x, float y) {
    if (!o) return;
    o->set_local_position({x, y, o->local_position().z});
}

bool out_of_view(const engine::GameObject* o) { return o && o->local_position().x >= kOutOfView; }

}  // namespace paid
