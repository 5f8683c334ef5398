// The scrolling marquee.
#pragma once

#include "engine/single_instance.h"

class HorseraceLamp : public engine::SingleInstance<HorseraceLamp> {
public:
    // Registers the marquee handlers of 220 and 318.
    void Init();
};
