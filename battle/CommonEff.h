// The shared effect templates, on the stored template "CommonEff" kept across scene loads.
#pragma once

#include <string>

#include "engine/object.h"

namespace engine {
class Prefabs;
}

class CommonEff : public engine::Component {
public:
    struct Settings {
        std::string prepareEff, SpSphere, HurtsFont;
    };

    // The live instance: the last one made that still exists.
    static CommonEff* inst;

    CommonEff() { inst = this; }
    explicit CommonEff(Settings settings);
    ~CommonEff() override;

    // Template paths: the boss preparation effect, the SP orb and the damage number.
    std::string prepareEff;
    std::string SpSphere;
    std::string HurtsFont;

    static void RegisterPrefab(engine::Prefabs& prefabs);
};
