// Removes a damage-number object one second after each time it becomes active.
#pragma once

#include "engine/object.h"

namespace engine {
class Prefabs;
}

class BulletHurts : public engine::Component {
public:
    static constexpr double kLife = 1.0;
    // "BulletHurts" (no fields).
    static void RegisterPrefab(engine::Prefabs& prefabs);

protected:
    void on_enable() override;
};
