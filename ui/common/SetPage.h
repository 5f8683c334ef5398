// The settings page.
#pragma once

#include "core/app/PageInst.h"

class SetPage : public PageInst<SetPage> {
public:
    // Applies the stored music and sound settings.
    void SetMusic_Sound();

    // How many times the stored settings were applied.
    int applied = 0;
};
