// The scrolling marquee.
#pragma once

#include "core/app/PageInst.h"

class HorseraceLamp : public PageInst<HorseraceLamp> {
public:
    // Registers the marquee handlers of 220 and 318.
    void Init();
};
