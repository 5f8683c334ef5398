// The lucky-wheel page. Shown and hidden as an object.
#pragma once

#include "engine/single_instance.h"

class flower_page : public engine::SingleInstance<flower_page> {
public:
    // The skip option: results are shown at once, without the wheel's delay.
    bool Jump = false;
    // Registers the handlers of 280, 282, 283 and 285 and asks for the wheel's time (281) and ad count (284).
    void login();
};
