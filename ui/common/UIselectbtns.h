// The tab bar at the foot of the main pages, with the currency bar.
#pragma once

#include "core/app/PageInst.h"

class UIselectbtns : public PageInst<UIselectbtns> {
public:
    // The activity tab and the lobby tab.
    bool UIActiveToggle = false;
    bool UIfightToggle = true;

    void SetUIActiveToggle(bool on) { UIActiveToggle = on; }
    void SetUIfightToggle(bool on) { UIfightToggle = on; }
};
