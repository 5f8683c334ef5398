// The ad-task page. Shown and hidden as an object.
#pragma once

#include "engine/single_instance.h"

class AdTask : public engine::SingleInstance<AdTask> {
public:
    // Registers the handlers of 269 and 271.
    void Init();
};
