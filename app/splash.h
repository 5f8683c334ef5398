// The splash step of the first scene: names the logic server's port and asks for the main scene.
#pragma once

#include "engine/object.h"

class splash : public engine::Component {
public:
    static constexpr int kLogicServerPort = 30004;

protected:
    void start() override;
};
