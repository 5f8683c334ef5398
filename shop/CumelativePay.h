// The cumulative-purchase page. Shown and hidden as an object.
#pragma once

#include "engine/single_instance.h"

class CumelativePay : public engine::SingleInstance<CumelativePay> {
public:
    // Registers the handlers of 257, 259, 273 and 325 and asks for the activity's time (272).
    void Init();
};
