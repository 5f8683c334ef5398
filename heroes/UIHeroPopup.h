// The hero popup of the collection page: team members and heroes not owned yet. Shown and hidden as an
// object.
#pragma once

#include "engine/single_instance.h"

class UIHeroSlot;

class UIHeroPopup : public engine::SingleInstance<UIHeroPopup> {
public:
    // The card the popup was opened for, and its type.
    engine::Handle<UIHeroSlot> mCurrentSlot;
    int Type = 0;

    void GetOnclickData(int type, UIHeroSlot* card);
    // Keeps the popup inside the visible part of the list.
    void Angle() {}
};
