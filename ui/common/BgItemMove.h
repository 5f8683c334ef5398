// The drifting lobby decoration: moves from where it is to `end` over 100 s, then starts again at `startPoint`,
// forever. Battles hide its object, the lobby shows it again.
#pragma once

#include "engine/single_instance.h"

class BgItemMove : public engine::SingleInstance<BgItemMove> {
public:
    static constexpr float kSeconds = 100;

    // The two marker positions (the field the scenes call start) and the decoration.
    engine::GameObject* startPoint = nullptr;
    engine::GameObject* end = nullptr;
    engine::GameObject* mMoveObj = nullptr;

    void mMove();

protected:
    void start() override { mMove(); }
};
