// Named points of a model template; no behaviour.
#pragma once

#include "engine/object.h"

namespace engine {
class Prefabs;
}

class AnchorPoints : public engine::Component {
public:
    // Leaves both handles empty until they are assigned.
    AnchorPoints() = default;
    AnchorPoints(engine::GameObject* fire, engine::GameObject* behit) : fireStart(fire), behitPoint(behit) {}

    // Handles do not own their objects, so test a point before use.
    engine::Handle<engine::GameObject> fireStart;
    engine::Handle<engine::GameObject> behitPoint;

    static void RegisterPrefab(engine::Prefabs& prefabs);
};
