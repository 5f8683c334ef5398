// Stands in for the person at a headless client: answers the prompts a first run stops at, through the
// UI as a player would (taps), so that a run without a window gets a new player into the game.
#pragma once

#include "engine/ui/driver.h"
#include "engine/world.h"

class HeadlessPlayer {
public:
    explicit HeadlessPlayer(engine::World& world) : world_(world), ui_(world) {}

    // Once per frame: when the account-creation page waits with a proposed name, taps its confirm button
    // (at most once a second, so a refused name is not hammered).
    void frame();

private:
    engine::World& world_;
    engine::ui::Driver ui_;
    double last_tap_ = -1;
};
