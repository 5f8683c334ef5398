/*
 * Fills the boss panel from a monster record, looked up by kind id, either on a direct call or
 * from the state of a rejoined battle, and hides the panel on a click.
 */
#include "battle/BossDesc.h"

#include "core/data/MonsterSD.h"
#include "core/text/LocalLanguage.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "ui/common/TouchDownEL.h"

void BossDesc::start() {
    if (TouchDownEL* touch = TouchDownEL::get(game_object())) touch->onClick = [this] { game_object()->set_active(false); };
}

void BossDesc::SetBossDesc(uint32_t sid) {
    // The cap keeps an id above INT32_MAX from turning negative in the cast to int.
    const MonsterSD_Record* r = MonsterSD::inst ? MonsterSD::inst->find(int(std::min<uint32_t>(sid, INT32_MAX))) : nullptr;
    // An unknown kind leaves the previous boss's texts and pictures in place.
    if (!r) return;
    auto& resources = world().service<engine::Resources>();
    if (engine::ui::Text* t = text_Name.get()) t->set_text(LocalLanguage::L(r->name));
    if (engine::ui::Image* i = image_Bg.get()) i->set_sprite(resources.load<engine::Sprite>(r->bg));
    if (engine::ui::Image* i = image_icon.get()) i->set_sprite(resources.load<engine::Sprite>(r->icon));
    if (engine::ui::Text* t = text_Desc.get()) t->set_text(LocalLanguage::L(r->desc));
}

void BossDesc::RestoreReq(const Protocal::battle_restore_req::res& res) {
    if (res.warning_boss_sid != 0) SetBossDesc(res.warning_boss_sid);
}
