// A beam drawn from an attacker to its target every frame: a half-sine arch over the line's points.
#pragma once

#include <vector>

#include "engine/line_renderer.h"
#include "engine/object.h"
#include "engine/render.h"

namespace engine {
class Prefabs;
}

class WaterColumn : public engine::Component {
public:
    engine::Handle<engine::GameObject> shuihua;  // the splash at the beam's end
    engine::Handle<engine::LineRenderer> lr;
    engine::Handle<engine::GameObject> start;
    engine::Handle<engine::GameObject> end;
    // The renderers whose materials repeat the texture along the beam (the beam object's and the line's).
    std::vector<engine::Handle<engine::Renderer>> mats;

    WaterColumn() = default;
    WaterColumn(engine::GameObject* splash, engine::LineRenderer* line) : shuihua(splash), lr(line) {}

    // Shows the beam between two objects and moves it to start.
    void Set(engine::GameObject* startObj, engine::GameObject* endObj);

    // "WaterColumn" {"shuihua": path, "lr": path of the node with the LineRenderer}.
    static void RegisterPrefab(engine::Prefabs& prefabs);

    // Beam height at the middle as a share of its length.
    static constexpr float kArch = 0.25f;
    // Beam length covered by one repeat of the texture.
    static constexpr float kTextureRepeat = 3.0f;

protected:
    void awake() override;
    void update() override;
};
