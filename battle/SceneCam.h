// Holds the battle camera: the camera on the same object.
#pragma once

#include "engine/camera.h"
#include "engine/object.h"

namespace engine {
class Prefabs;
}

class SceneCam : public engine::Component {
public:
    // The battle camera; empty once its object is gone.
    static engine::Handle<engine::Camera> cam;

    static void RegisterPrefab(engine::Prefabs& prefabs);

protected:
    void awake() override;
    void on_destroy() override;
};
