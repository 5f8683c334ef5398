// Particle effects, headless: a system is a timed emitter whose playing state the game reads; what it
// would draw is left to a window backend.
//
// A system plays for `duration` seconds of game time, then stops, unless it loops: then it starts its
// next cycle. Turning looping off while it plays lets the current cycle finish. play() and stop() act on
// this system and, with with_children, on every system of the active objects below (depth first, this
// object first); a system that is not active and enabled does not start. Hiding a system stops it;
// showing one that plays on awake (the default) plays it from its start.
#pragma once

#include "engine/object.h"

namespace engine {

class ParticleSystem : public Component {
public:
    static constexpr float kDefaultDuration = 5.0f;

    float duration() const { return duration_; }
    // Seconds of one cycle; negative and NaN count as 0 (a cycle that ends on the next frame).
    void set_duration(float seconds) { duration_ = seconds > 0 ? seconds : 0.0f; }
    bool looping() const { return looping_; }
    void set_looping(bool looping) { looping_ = looping; }
    bool play_on_awake() const { return play_on_awake_; }
    void set_play_on_awake(bool on) { play_on_awake_ = on; }

    // Starts from the beginning of a cycle; a system that plays already goes on.
    void play(bool with_children = true);
    // Ends playing and rewinds.
    void stop(bool with_children = true);
    bool is_playing(bool with_children = false) const;
    // Seconds into the current cycle.
    float time() const { return static_cast<float>(time_); }
    // Cycles completed since the last play from rest.
    int cycles() const { return cycles_; }

protected:
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    void play_self();
    void stop_self();

    float duration_ = kDefaultDuration;
    bool looping_ = false;
    bool play_on_awake_ = true;
    bool playing_ = false;
    double time_ = 0;
    int cycles_ = 0;
};

}  // namespace engine
