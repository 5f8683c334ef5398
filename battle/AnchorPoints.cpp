/*
 * Puts an AnchorPoints on a prefab node, looking up its two points by field name through the
 * prefab context.
 */
#include "battle/AnchorPoints.h"

#include "engine/prefab.h"

void AnchorPoints::RegisterPrefab(engine::Prefabs& prefabs) {
    prefabs.register_component("AnchorPoints", [](engine::GameObject& node, const nlohmann::json& f,
                                                  const engine::PrefabContext& ctx) {
        node.add_component<AnchorPoints>(ctx.find_field(f, "fireStart"), ctx.find_field(f, "behitPoint"));
    });
}
