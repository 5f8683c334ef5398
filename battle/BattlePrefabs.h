// Registers the factories of the battle's game components in prefab files.
#pragma once

namespace engine {
class Prefabs;
}

void RegisterBattlePrefabs(engine::Prefabs& prefabs);
