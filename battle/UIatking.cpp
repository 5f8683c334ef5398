#include "battle/UIatking.h"

#include "heroes/UIHeroSlot.h"

void UIatking::LoseBlood(int life, const std::vector<GoHandle>& hearts) {
    const size_t from = life < 0 ? 0 : size_t(life);
    for (size_t i = from; i < hearts.size(); ++i)
        if (engine::GameObject* h = hearts[i].get()) h->set_active(false);
}

void UIatking::BossTip() {
    if (engine::GameObject* eff = mEffect_bosstip.get()) eff->set_active(false);
    engine::GameObject* tip = mBossTip.get();
    if (!tip) return;
    if (tip->active_self()) {
        tip->set_active(false);
        return;
    }
    tip->set_active(true);
    invoke("BossTip", kBossTipSeconds, [this] { BossTip(); });
}

UIHeroSlot* UIatking::CardSlot(const engine::GameObject* card) {
    if (!card) return nullptr;
    if (auto* slot = card->get_component<UIHeroSlot>()) return slot;
    return card->get_component_in_children<UIHeroSlot>(true);
}

int UIatking::CardKind(const engine::GameObject* card) {
    const UIHeroSlot* slot = CardSlot(card);
    return slot ? slot->HeroId() : 0;
}
