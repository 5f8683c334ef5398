// The first-battle tutorial. Its object exists only while the tutorial runs.
#pragma once

#include "core/protocol/LoginMsg.h"
#include "engine/single_instance.h"

class XSYD : public engine::SingleInstance<XSYD> {
public:
    // Whether the tutorial object exists now.
    static bool running() { return inst != nullptr && inst->alive(); }

    // The tutorial step shown (0 none yet).
    int mStep = 0;

    // With the tutorial of the answer done (novice_guild 1) it ends the tutorial: 338 goes out and the
    // object is destroyed; a tutorial still running then shows its first step.
    void Start_XSYD(const Protocal::login::res& answer);
    // The tutorial battle's result arrived.
    void Result_nt();
    // Stops and ends the tutorial (its object stays).
    void StopSix();
    // The battle board of a versus battle is built: while the tutorial runs, its third step shows.
    void StartThirdStep();
    // A settlement page leads back to the lobby.
    void ReturnMainPage_nt();
};
