// The settings page.
#pragma once

#include "engine/single_instance.h"

class SetPage : public engine::SingleInstance<SetPage> {
public:
    // Applies the stored music and sound settings.
    void SetMusic_Sound();

    // How many times the stored settings were applied.
    int applied = 0;

    // The page's part of channel 2 and the entry shown on the other channels (set in the scene).
    engine::GameObject* mTw_page = nullptr;
    engine::GameObject* btn_guoneishow = nullptr;

    // true shows mTw_page and hides btn_guoneishow; false the other way round.
    void SetTW_page(bool isTW);
};
