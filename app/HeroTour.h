// Stands in for a player at a headless client who visits the heroes instead of playing a battle: the hero
// tab, one team change with its swap, one hero's detail and its level-up. Each step is logged as
// "hero tour: ...", and so is what the login brought, so that a second run shows what was kept:
//   "team <sids>; hero <sid> at level <lvl>"   the lobby is up after the login (the active team's cards,
//                                                the first card's level)
//   "hero tab"                                   the tab bar's hero tab
//   "use <sid> in place of <sid>"                an owned hero outside the team, put in place of the second
//                                                member through its popup, the swap overlay and a tap
//   "swap animation"                             the server accepted; the cards fly
//   "team <sids>"                                the team after the swap
//   "detail of <sid> at level <lvl>"             the first member's popup and its upgrade button
//   "level-up to <lvl>, card shows '<text>', coins <n>"   the level-up panel is up
//   "done"
// Steps are at least kStepGap seconds of real time apart.
#pragma once

#include <string>

#include "engine/world.h"

class HeroTour {
public:
    static constexpr double kStepGap = 0.5;
    // The swap lasts 0.7 s; the team is read after it.
    static constexpr double kSwapWait = 1.0;

    explicit HeroTour(engine::World& world) : world_(world) {}

    // Once per frame.
    void frame();

private:
    enum class Step { login, tab, use, swap, swapped, detail, upgrade, levelled, done };

    double now() const { return world_.clock().realtime_since_startup(); }
    bool ready() const { return at_ < 0 || now() - at_ >= kStepGap; }
    void next(Step s) {
        step_ = s;
        at_ = now();
    }
    static std::string team();

    engine::World& world_;
    Step step_ = Step::login;
    double at_ = -1;
    bool was_changing_ = false;
};
