// The achievement page.
#pragma once

#include "core/app/PageInst.h"

class AchievementPage : public PageInst<AchievementPage> {
public:
    // Registers the achievement handlers of 188 and 191.
    void LoginRegist();
};
