// Switches the looping of a set of particle systems: play() starts them looping, stop() lets them finish.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/particles.h"

namespace engine {
class Prefabs;
}

class ParticlesGrayout : public engine::Component {
public:
    ParticlesGrayout() = default;
    explicit ParticlesGrayout(std::vector<engine::ParticleSystem*> list);

    std::vector<engine::Handle<engine::ParticleSystem>> systems;

    // Every system that does not play starts (with its children); every system loops.
    void play();
    // Every system stops looping, so its particles finish their cycle.
    void stop();

    static void RegisterPrefab(engine::Prefabs& prefabs);
};
