/*
 * Hides the child effects in advance, resets their records on each enable, then passes every
 * record the frame's game time to advance it.
 */
#include "battle/DelayPlaySubEffect.h"

#include "engine/world.h"

void DelayPlaySubEffect::Prepare() {
    m_trans = game_object();
    for (SubEffect& e : allSubEffect)
        if (engine::GameObject* o = e.effect.get()) o->set_active(false);
}

void DelayPlaySubEffect::on_enable() {
    for (SubEffect& e : allSubEffect) e.Reset();
}

void DelayPlaySubEffect::update() {
    const float dt = float(world().clock().delta_time());
    for (SubEffect& e : allSubEffect) e.Elapsed(dt);
}
