/*
 * Reads three template paths from the prefab's fields and moves them into a new component on the
 * node. They are kept as plain strings; no template is loaded here, so users of the shared
 * instance load what they need.
 */
#include "battle/CommonEff.h"

#include "engine/prefab.h"

CommonEff::CommonEff(Settings settings)
    : prepareEff(std::move(settings.prepareEff)),
      SpSphere(std::move(settings.SpSphere)),
      HurtsFont(std::move(settings.HurtsFont)) {}

void CommonEff::RegisterPrefab(engine::Prefabs& prefabs) {
    prefabs.register_component("CommonEff", [](engine::GameObject& node, const nlohmann::json& f,
                                               const engine::PrefabContext&) {
        Settings s;
        s.prepareEff = engine::prefab::get_string(f, "prepareEff");
        s.SpSphere = engine::prefab::get_string(f, "SpSphere");
        s.HurtsFont = engine::prefab::get_string(f, "HurtsFont");
        node.add_component<CommonEff>(std::move(s));
    });
}
