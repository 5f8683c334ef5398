// The intro comic.
#pragma once

#include "core/protocol/LoginMsg.h"
#include "engine/single_instance.h"

class Manhua : public engine::SingleInstance<Manhua> {
public:
    // The comic whose object still exists, or null.
    static Manhua* live() { return inst && inst->alive() ? inst : nullptr; }

    // Times the comic was played.
    int played = 0;

    // Destroys the comic's object when the tutorial of the answer is done (novice_guild 1).
    void Login(const Protocal::login::res& answer);
    // Plays the comic animation "manhua".
    void Play();
};
