// The level map's factory: the board component with its UI root, paths and stand points.
#include "battle/scenesManager.h"
#include "engine/prefab.h"

using engine::GameObject;

// ---------------------------------------------------------------- prefab

void scenesManager::RegisterPrefab(engine::Prefabs& prefabs) {
    prefabs.register_component("scenesManager", [](GameObject& node, const nlohmann::json& fields,
                                                    const engine::PrefabContext& ctx) {
        auto* sm = node.add_component<scenesManager>();
        sm->SceneUIs = ctx.find_field(fields, "SceneUIs");
        auto list = [&](const char* key) {
            Points out;
            // The order of the list is kept and matters: waypoints are joined into a path in this
            // order, and stand points are indexed by a hero's stance.
            for (GameObject* g : ctx.find_list(fields, key)) out.emplace_back(g);
            return out;
        };
        sm->waypoints1 = list("waypoints1");
        sm->waypoints2 = list("waypoints2");
        sm->creatheroPoints1 = list("creatheroPoints1");
        sm->creatheroPoints2 = list("creatheroPoints2");
        // Must follow the lists above, since the paths are computed from the waypoints' positions.
        // Later steps only rebuild a path by themselves when its number of points differs.
        sm->RebuildPaths();
    });
}
