// The growth-plan page. Shown and hidden as an object.
#pragma once

#include "engine/single_instance.h"

class GrowthplanPage : public engine::SingleInstance<GrowthplanPage> {
public:
    // Registers the handlers of 247 and 249 and asks for the plan's state (246).
    void Login_Init();
};
