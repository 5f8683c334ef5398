// A sub-effect shown from delay_play to delay_stop seconds after its owner was shown.
#pragma once

#include "engine/object.h"

struct SubEffect {
    engine::Handle<engine::GameObject> effect;
    float delay_play = 0;
    float delay_stop = 0;
    bool bShow = false;
    float elapsed = 0;

    // Advances by elsp seconds; shows the effect exactly while delay_play <= elapsed <= delay_stop.
    bool Elapsed(float elsp);
    void Reset() { elapsed = 0; }
};
