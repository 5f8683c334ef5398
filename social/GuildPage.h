// The guild page (tab 5). Shown and hidden as an object.
#pragma once

#include "engine/single_instance.h"

class GuildPage : public engine::SingleInstance<GuildPage> {
public:
    // Registers the guild handlers of 300, 308, 310, 311, 312, 314 and 317 and asks for the player's
    // guild (299).
    void LoginInit();
};
