// The achievement page.
#pragma once

#include "engine/single_instance.h"

class AchievementPage : public engine::SingleInstance<AchievementPage> {
public:
    // Registers the achievement handlers of 188 and 191.
    void LoginRegist();
};
