/*
 * Starts a timer of kLife seconds on enable that destroys the whole object, so whoever spawns the
 * number need not remove it.
 */
#include "battle/BulletHurts.h"

#include "engine/prefab.h"
#include "engine/world.h"

void BulletHurts::on_enable() {
    invoke("DestroySelf", kLife, [this] { world().destroy(game_object()); });
}

void BulletHurts::RegisterPrefab(engine::Prefabs& prefabs) {
    prefabs.register_component("BulletHurts", [](engine::GameObject& node, const nlohmann::json&,
                                                 const engine::PrefabContext&) { node.add_component<BulletHurts>(); });
}
