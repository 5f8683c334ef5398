#include "shop/PaidKit.h"

#include "core/text/ModifyLanguage.h"
#include "engine/resources.h"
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

std::string money_text(uint64_t hundredths) {
    std::string text = std::to_string(hundredths / 100);
    const uint64_t cents = hundredths % 100;
    if (cents == 0) return text;
    text += '.';
    text += char('0' + cents / 10);
    if (cents % 10 != 0) text += char('0' + cents % 10);
    return text;
}

Protocal::hero_pd hero_gained(uint32_t sid, uint32_t gained) {
    const UIheromainpage* heroes = UIheromainpage::instance;
    return {sid, heroes ? heroes->FindHeroLvl(sid) : 1, (heroes ? heroes->FindHeroCards(sid) : 0) + gained};
}

void place(engine::GameObject* o, float x, float y) {
    if (!o) return;
    o->set_local_position({x, y, o->local_position().z});
}

bool out_of_view(const engine::GameObject* o) { return o && o->local_position().x >= kOutOfView; }

}  // namespace paid
