/*
 * Publishes the camera of its own object through a static handle for as long as that object lives.
 */
#include "battle/SceneCam.h"

#include "engine/prefab.h"

engine::Handle<engine::Camera> SceneCam::cam;

void SceneCam::awake() { cam = game_object()->get_component<engine::Camera>(); }

void SceneCam::on_destroy() {
    // Clears the handle only if it still names this object's camera, so one set by another
    // SceneCam since then is kept.
    if (cam && cam->game_object() == game_object()) cam.reset();
}

void SceneCam::RegisterPrefab(engine::Prefabs& prefabs) {
    prefabs.register_component("SceneCam", [](engine::GameObject& node, const nlohmann::json&,
                                              const engine::PrefabContext&) { node.add_component<SceneCam>(); });
}
