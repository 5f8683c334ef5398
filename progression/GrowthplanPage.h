// The growth-plan page. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class GrowthplanPage : public PageInst<GrowthplanPage> {
public:
    // Registers the handlers of 247 and 249 and asks for the plan's state (246).
    void Login_Init();
};
