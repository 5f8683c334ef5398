/*
 * Registers its object with the world as soon as it awakes.
 */
#include "app/DontDestroy.h"

#include "engine/world.h"

void DontDestroy::awake() { world().keep_across_loads(game_object()); }
