/*
 * Checks the handle every frame, so losing the target mid-flight counts too.
 */
#include "battle/BulletTrace.h"

#include "engine/world.h"

void BulletTrace::update() {
    if (!target) world().destroy(game_object());
}
