/*
 * Advances a playing system by the frame's game time in update(), ending a one-shot or wrapping a
 * loop. play() and stop() reach the systems below through play_self() and stop_self(), which the
 * enable hooks also use. The cycle count survives a stop and is zeroed by the next start, so it
 * can be read after a one-shot ends.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace engine {
namespace {

// Times within this of the end of a cycle count as reached (float durations, decimal deltas).
constexpr double kEpsilon = 1e-6;

}  // namespace

void ParticleSystem::play_self() {
    if (playing_ || !is_active_and_enabled()) return;
    playing_ = true;
    time_ = 0;
    cycles_ = 0;
}

void ParticleSystem::stop_self() {
    playing_ = false;
    time_ = 0;
}

void ParticleSystem::play(bool with_children) {
    if (!with_children || !game_object()) {
        play_self();
        return;
    }
    for (ParticleSystem* s : game_object()->get_components_in_children<ParticleSystem>()) s->play_self();
}

void ParticleSystem::stop(bool with_children) {
    if (!with_children || !game_object()) {
        stop_self();
        return;
    }
    // Inactive objects are included here, unlike in play(), so a system below one is rewound too.
    for (ParticleSystem* s : game_object()->get_components_in_children<ParticleSystem>(true)) s->stop_self();
}

bool ParticleSystem::is_playing(bool with_children) const {
    if (playing_) return true;
    if (!with_children || !game_object()) return false;
    for (const ParticleSystem* s : game_object()->get_components_in_children<ParticleSystem>())
        if (s->playing_) return true;
    return false;
}

void ParticleSystem::on_enable() {
    if (play_on_awake_) play_self();
}

void ParticleSystem::on_disable() { stop_self(); }

void ParticleSystem::update() {
    if (!playing_) return;
    time_ += world().clock().delta_time();
    if (time_ + kEpsilon < duration_) return;
    if (!looping_) {
        ++cycles_;
        stop_self();
        return;
    }
    if (duration_ > 0) {
        // A long frame can finish several cycles: with duration 2 and time 5, whole is 2 and the
        // time left is 1. The tolerance may close a cycle slightly early, so max() keeps the
        // remainder from going below zero.
        const double whole = std::floor((time_ + kEpsilon) / duration_);
        cycles_ += static_cast<int>(std::min(whole, 1e9));
        time_ = std::max(0.0, time_ - whole * duration_);
    }
}

}  // namespace engine
