// The intro comic.
#pragma once

#include "core/protocol/LoginMsg.h"
#include "engine/object.h"

class Manhua : public engine::Component {
public:
    // The live comic; null once its object is destroyed.
    static Manhua* inst;

    // The comic whose object still exists, or null.
    static Manhua* live() { return inst && inst->alive() ? inst : nullptr; }

    // Times the comic was played.
    int played = 0;

    // Destroys the comic's object when the tutorial of the answer is done (novice_guild 1).
    void Login(const Protocal::login::res& answer);
    // Plays the comic animation "manhua".
    void Play();

    ~Manhua() override;

protected:
    void awake() override { inst = this; }
};
