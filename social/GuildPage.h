// The guild page (tab 5). Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class GuildPage : public PageInst<GuildPage> {
public:
    // Registers the guild handlers of 300, 308, 310, 311, 312, 314 and 317 and asks for the player's
    // guild (299).
    void LoginInit();
};
