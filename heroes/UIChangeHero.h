// The swap overlay of the hero page: shows the hero being put into the active team while the player picks
// the member it replaces. Shown and hidden as an object.
#pragma once

#include "engine/single_instance.h"

class UIChangeHero : public engine::SingleInstance<UIChangeHero> {
public:
    // The object with the hero card of the incoming hero (set in the scene).
    engine::Handle<engine::GameObject> mCheckSlot;
};
