/*
 * Draws a burst of sparks from the clock of a particle system on the same object. Make finds or
 * adds that system and builds the sparks; after that late_update first moves the object to the
 * followed one and then calls Place, which works out each spark afresh from the system's time and
 * keeps nothing between frames.
 */
#include "ui/common/UIParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/common/Widgets.h"

using engine::GameObject;

engine::ParticleSystem* UIParticleBurst::Make(std::shared_ptr<const engine::Sprite> picture, engine::ui::Color tint) {
    GameObject* o = game_object();
    engine::ParticleSystem* ps = o->get_component<engine::ParticleSystem>();
    if (!ps) ps = o->add_component<engine::ParticleSystem>();
    system_ = ps;
    tint_ = tint;
    for (int i = 0; i < kSparks; ++i) {
        engine::ui::Image* spark = widgets::image(o, "spark" + std::to_string(i), {spark_size, spark_size}, {}, tint);
        spark->set_sprite(picture);
        // The sparks only show: taps go through them to what lies below.
        spark->set_raycast_target(false);
        sparks_.push_back(spark);
    }
    Place();
    return ps;
}

void UIParticleBurst::late_update() {
    if (GameObject* target = follow.get(); target && target->alive()) {
        const engine::Vec3 at = target->position();
        const engine::Vec3 here = game_object()->position();
        // The object keeps its own z, so following does not change its depth.
        game_object()->set_position({at.x, at.y, here.z});
    }
    Place();
}

void UIParticleBurst::Place() {
    const engine::ParticleSystem* ps = system_.get();
    const bool playing = ps && ps->is_playing();
    // The floor of 0.05 keeps the division below away from a zero duration.
    const float duration = ps ? std::max(ps->duration(), 0.05f) : 1.0f;
    const float u = playing ? std::clamp(ps->time() / duration, 0.0f, 1.0f) : 0.0f;
    // Out fast, then slowing; fading towards the end of the cycle.
    const float spread = 1 - (1 - u) * (1 - u);
    // Halfway through (u = 0.5) spread is 0.75 and alpha is 0.75 of the tint's.
    const float alpha = tint_.a * (1 - u * u);
    constexpr float kTurn = 6.2831853f;
    for (size_t i = 0; i < sparks_.size(); ++i) {
        GameObject* s = sparks_[i]->game_object();
        s->set_active(playing);
        if (!playing) continue;
        // Every other spark on an inner ring, a little turned, so the burst is not a plain circle.
        const bool inner = i % 2 == 1;
        const float angle = kTurn * float(i) / float(sparks_.size()) + u * 0.6f;
        // With reach 200 the outer ring runs from 30 to 200 and the inner one from 19.5 to 130.
        const float d = reach * (0.15f + 0.85f * spread) * (inner ? 0.65f : 1.0f);
        s->set_local_position({std::cos(angle) * d, std::sin(angle) * d, 0});
        const float scale = (inner ? 0.7f : 1.0f) * (1.1f - 0.5f * u);
        s->set_local_scale({scale, scale, 1});
        sparks_[i]->set_color(tint_.with_alpha(alpha));
    }
}
