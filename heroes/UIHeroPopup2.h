// The second hero popup of the collection page: owned heroes outside the active team. Shown and hidden as
// an object.
#pragma once

#include <optional>

#include "core/data/HeroSD.h"
#include "engine/single_instance.h"

class UIHeroSlot;

class UIHeroPopup2 : public engine::SingleInstance<UIHeroPopup2> {
public:
    // The card the popup was opened for, its type and its hero.
    engine::Handle<UIHeroSlot> mCurrentSlot;
    int Type = 0;
    std::optional<HeroSD::Record> r;

    void GetOnclickData(const HeroSD::Record& hero, int type, UIHeroSlot* card);
    // Keeps the popup inside the visible part of the list.
    void Angle() {}
};
