// The pages of the login stage and the pages that take the login answer, made under the main object of the
// main scene (all hidden but the ones that show at start).
#pragma once

#include "engine/object.h"
#include "engine/world.h"

namespace LoginPages {

// Adds the pages that the main scene has no object for yet; a page whose live instance exists is left
// alone.
void Build(engine::World& world, engine::GameObject* main);

}  // namespace LoginPages
