/*
 * Restarts and winds down a fixed set of particle systems held by handle, so a system destroyed
 * elsewhere is passed over.
 */
#include "battle/ParticlesGrayout.h"

#include "engine/prefab.h"

ParticlesGrayout::ParticlesGrayout(std::vector<engine::ParticleSystem*> list) {
    for (auto* ps : list)
        if (ps) systems.emplace_back(ps);
}

void ParticlesGrayout::play() {
    for (auto& h : systems) {
        engine::ParticleSystem* ps = h.get();
        if (!ps) continue;
        // A system still finishing its cycle after stop() is not started again; it only gets its
        // looping back, which is why set_looping stands outside the test.
        if (!ps->is_playing()) ps->play(true);
        ps->set_looping(true);
    }
}

void ParticlesGrayout::stop() {
    for (auto& h : systems)
        if (engine::ParticleSystem* ps = h.get()) ps->set_looping(false);
}

void ParticlesGrayout::RegisterPrefab(engine::Prefabs& prefabs) {
    prefabs.register_component("ParticlesGrayout", [](engine::GameObject& node, const nlohmann::json& f,
                                                      const engine::PrefabContext& ctx) {
        std::vector<engine::ParticleSystem*> list;
        // Listed objects without a particle system are left out.
        for (engine::GameObject* o : ctx.find_list(f, "systems"))
            if (auto* ps = o->get_component<engine::ParticleSystem>()) list.push_back(ps);
        node.add_component<ParticlesGrayout>(std::move(list));
    });
}
