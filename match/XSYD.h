// The first-battle tutorial. Its object exists only while the tutorial runs.
//
// Until its guide panels are built the tutorial is in its least form: it shows no step of its own, takes
// the player's first versus battle as its match and ends where the guided tutorial ends, when the player
// leaves that battle's settlement (338 goes out and the object goes away, so the match box's cancel and
// the sign-in page are the player's again).
#pragma once

#include "core/protocol/LoginMsg.h"
#include "engine/single_instance.h"

class XSYD : public engine::SingleInstance<XSYD> {
public:
    // Whether the tutorial object exists now.
    static bool running() { return inst != nullptr && inst->alive(); }

    // The tutorial step shown (0 none yet).
    int mStep = 0;
    // The tutorial's match has started (its versus battle board was built).
    bool isOpenXSYD = false;

    // With the tutorial of the answer done (novice_guild 1) it ends the tutorial: 338 goes out and the
    // object is destroyed; a tutorial still running then shows its first step.
    void Start_XSYD(const Protocal::login::res& answer);
    // The tutorial battle's result arrived.
    void Result_nt();
    // The versus result: stops the tutorial's routines and tells the logic server it is over (the object
    // stays until the settlement is left).
    void StopSix();
    // The battle board of a versus battle is built: while the tutorial runs, this is its match and its
    // third step shows.
    void StartThirdStep();
    // A settlement page leads back to the lobby: after the tutorial's match the tutorial ends.
    void ReturnMainPage_nt();
    // Tells the logic server the tutorial is over (338); with close, the object is destroyed too.
    void End(bool close);
};
