// The shared effect templates, on the stored template "CommonEff" kept across scene loads.
#pragma once

#include <string>

#include "engine/single_instance.h"

namespace engine {
class Prefabs;
}

// CommonEff::inst is the live instance: the last one added that still exists.
class CommonEff : public engine::SingleInstance<CommonEff> {
public:
    struct Settings {
        std::string prepareEff, SpSphere, HurtsFont;
    };

    CommonEff() = default;
    explicit CommonEff(Settings settings);

    // Template paths: the boss preparation effect, the SP orb and the damage number.
    std::string prepareEff;
    std::string SpSphere;
    std::string HurtsFont;

    static void RegisterPrefab(engine::Prefabs& prefabs);
};
