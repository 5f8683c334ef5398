// The cumulative-purchase page. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class CumelativePay : public PageInst<CumelativePay> {
public:
    // Registers the handlers of 257, 259, 273 and 325 and asks for the activity's time (272).
    void Init();
};
