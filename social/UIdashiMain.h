// The master-tournament page. Shown and hidden as an object.
#pragma once

#include <cstdint>

#include "engine/single_instance.h"

class UIdashiMain : public engine::SingleInstance<UIdashiMain> {
public:
    // The versions of today's and of the previous tournament ranking held.
    uint32_t ranklist_v = 0;
    uint32_t ranklist_pre_v = 0;

    // Registers the handlers of 588, 589, 592 and 593 and asks for the rankings (588, with the versions
    // held), the records (593) and the tournament's time (592).
    void Init();
};
