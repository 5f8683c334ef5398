// The second cumulative-purchase page.
#pragma once

#include "engine/single_instance.h"

class New_CumelativePay : public engine::SingleInstance<New_CumelativePay> {
public:
    // Registers the handlers of 327, 329 and 331 and asks for the activity's state (326).
    void Init();
};
