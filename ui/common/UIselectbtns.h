// The tab bar at the foot of the main pages, with the currency bar.
#pragma once

#include "core/app/PageInst.h"
#include "engine/ui/toggle.h"

class UIselectbtns : public PageInst<UIselectbtns> {
public:
    // The tabs of the activity page and of the lobby (set in the scene).
    engine::ui::Toggle* UIActiveToggle = nullptr;
    engine::ui::Toggle* UIfightToggle = nullptr;
};
