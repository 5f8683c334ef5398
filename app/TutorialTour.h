// Stands in for a new player at a headless client who follows the first-battle tutorial: the login
// background, the question ("new"), the guide's step buttons over the fight button and quick match, four
// summons through the step over the summon button, then the battle's exit, the settlement's continue and
// OK, and back in the lobby, where the second chain leads through the hero tab and a co-op battle. The intro comic is closed when its closing tip asks for a tap. Each step is
// logged as "tutorial tour: ...":
//   "no tutorial"                          the login ended the tutorial (it was done before); the tour ends
//   "login background", "new player", "the comic's end"
//   "step 1", "step 2", "summon <n>"        the guide's buttons
//   "exit", "continue", "OK"
//   "step 7" ... "step 20"                   the second chain's buttons (steps 14, 18 and 19 have none)
//   "exit", "the exit confirmation", "co-op OK"
//                                          the co-op battle of the chain, left once step 18 showed its hints
//   "tutorial over"                        the tutorial object is gone after the chain; the tour ends
//   "back in the lobby, tutorial over"      the lobby is up and the tutorial ended without the chain
// Taps are at least kTapGap seconds of real time apart.
#pragma once

#include "app/TourTaps.h"

class XSYD;

class TutorialTour {
public:
    static constexpr double kTapGap = 0.7;  // above the guide's half second between summons

    explicit TutorialTour(engine::World& world) : taps_(world, "tutorial tour", kTapGap) {}

    // Once per frame.
    void frame();

private:
    enum class Step { login, guide, battle, settlement, chain, done };

    void chain(XSYD* guide);

    TourTaps taps_;
    Step step_ = Step::login;
    int summons_ = 0;
    double summoned_at_ = -1;
    bool coop_hints_ = false;  // the co-op battle showed the last hint of step 18
};
