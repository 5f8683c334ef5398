// The first-purchase page. Shown and hidden as an object.
#pragma once

#include "engine/single_instance.h"

class FirstPayPage : public engine::SingleInstance<FirstPayPage> {
public:
    // Registers the handlers of 251, 253 and 255 and asks for the first-purchase state (254) 0.2 s later.
    void login_init();
};
