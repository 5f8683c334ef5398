// The second cumulative-purchase page.
#pragma once

#include "core/app/PageInst.h"

class New_CumelativePay : public PageInst<New_CumelativePay> {
public:
    // Registers the handlers of 327, 329 and 331 and asks for the activity's state (326).
    void Init();
};
