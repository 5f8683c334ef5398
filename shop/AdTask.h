// The ad-task page. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class AdTask : public PageInst<AdTask> {
public:
    // Registers the handlers of 269 and 271.
    void Init();
};
