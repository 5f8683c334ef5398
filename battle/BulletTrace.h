// A projectile without attack data: it removes its own object while it has no target.
#pragma once

#include "engine/object.h"

class BulletTrace : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;

protected:
    void update() override;
};
