// Tweens: values animated over time by the world's Tweens service.
//
//   engine::local_move_to(coin, {0, 120, 0}, 0.4f).set_ease(engine::Ease::Linear).on_complete([] { ... });
//   world.service<engine::Tweens>().to(label, [label] { return label->alpha(); },
//                                      [label](float a) { label->set_alpha(a); }, 0.0f, 0.3f);
//
// Timing. Tweens advance in the service phase of each frame (after routines, before late_update) by the
// frame's game time, or by its real time with set_unscaled(true); a time scale of 0 freezes game-time
// tweens. A tween made before that phase (in an update, a routine, between frames) advances in the same
// frame; one made inside it (from a tween callback) starts with the next frame. The start value is read
// when the delay is over, on the first advance that reaches it, not when the tween is made.
//
// Easing. Ease::OutQuad unless set otherwise (kDefaultEase); shakes and sequences default to Linear
// (a shake's path is shaped already; a sequence's children ease themselves).
//
// Loops. set_loops(n) plays the tween n times, each from its start value (-1: forever); on_complete runs
// once, after the last loop. Repeats crossed in one long frame are played in turn (callbacks included)
// up to 1000 per frame; beyond that the middle ones are skipped.
//
// Ending. A tween that reaches its end is killed and then runs on_complete (its handle is inert there
// already), unless set_auto_kill(false): it then stays at its end value, not playing, until restart() or
// kill(); restart() from its on_complete plays it again. kill() stops it where it is;
// kill(true) first moves it to its end and runs on_complete. A tween bound to a target (object or
// component) dies with it: it is killed on its next advance without any callback, and its setter is never
// called once the target is destroyed.
//
// Handles. Tween and Sequence are weak handles: every call on a killed tween (or a default handle) does
// nothing and the queries answer false / 0. Options (ease, delay, loops...) may be set at any time.
//
// Anchored positions of UI rect transforms: anchored_move_to() and friends below take an
// engine::ui::RectTransform (or any component with `Vec2 anchored_position() const` and
// `void set_anchored_position(Vec2)`), e.g. anchored_move_y_to(content_rect, -860.0f, 0.5f).
// For another property, bind it with Tweens::to directly, e.g.:
//   tweens.to(rect, [rect] { return rect->anchored_position(); },
//             [rect](engine::Vec2 p) { rect->set_anchored_position(p); }, engine::Vec2{0, -860}, 0.5f);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InOutSine };

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress of t in [0, 1] (clamped); 0 gives 0 and 1 gives 1 for every kind.
float ease(Ease kind, float t);

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

class Tweens;

class Tween {
public:
    Tween() = default;

    // Not killed, and its target (if it has one) still alive.
    bool active() const;
    // Advancing: active, not paused and not at its end.
    bool is_playing() const;
    // At its end (a finished tween kept by set_auto_kill(false), or inside a finished sequence).
    bool is_complete() const;
    // One loop, without the delay; 0 for an inert handle.
    float duration() const;
    // Seconds since it was made or restarted, delay included.
    float elapsed() const;

    Tween& set_ease(Ease kind);
    Tween& set_delay(float seconds);
    // Plays count times (0 counts as 1); -1 (any negative) repeats forever.
    Tween& set_loops(int count);
    // Real time instead of game time.
    Tween& set_unscaled(bool unscaled);
    Tween& set_auto_kill(bool auto_kill);
    // Replaces the previous completion callback.
    Tween& on_complete(std::function<void()> fn);

    void pause();
    // Resumes a paused tween; a finished one stays finished (use restart()).
    void play();
    // Back to the start value and playing again from the beginning, the delay included unless told not to.
    void restart(bool include_delay = true);
    void kill(bool complete = false);

protected:
    friend class Tweens;
    friend class Sequence;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> lock() const;

    std::weak_ptr<detail::TweenCore> core_;
};

// Tweens and callbacks placed on one timeline, played as one tween. Build it before it starts (in the
// frame it is made): adding to a sequence that has started is refused (logged). A tween added to a
// sequence belongs to it from then on: it is driven by the sequence only, and restart/kill/pause on its
// own handle are refused. Only fresh tweens can be added (not started, not already in a sequence); a child
// that loops forever plays once. A child whose target is destroyed is skipped; the sequence goes on.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the current end of the timeline.
    Sequence& append(Tween tween);
    // At the start of the item appended or inserted last (0 when none).
    Sequence& join(Tween tween);
    Sequence& insert(float at, Tween tween);
    // Moves the end of the timeline by seconds.
    Sequence& append_interval(float seconds);
    Sequence& append_callback(std::function<void()> fn);
    Sequence& insert_callback(float at, std::function<void()> fn);

private:
    friend class Tweens;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
    std::shared_ptr<detail::SequenceCore> sequence() const;
};

class Tweens : public Service {
public:
    explicit Tweens(World& world);
    ~Tweens() override;

    // Animates a value from what get() returns when the tween starts to end, through set(). target may
    // be null (no target); a destroyed target, or a missing getter or setter (logged), gives an inert handle.
    Tween to(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
             float duration);
    Tween to(const Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
             float duration);
    Tween to(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
             float duration);
    // The same bound to a handle's object: inert when the handle is empty or its object is gone.
    template <typename T, typename... Args>
    Tween to(const Handle<T>& target, Args&&... args) {
        if (!target) return {};
        return to(static_cast<const Object*>(target.get()), std::forward<Args>(args)...);
    }

    // Shakes a value around its start: vibrato moves per second, each within strength on every axis
    // (|offset.x| <= |strength.x| and so on), their directions turned at random by up to randomness
    // degrees (0..180) from a plain back-and-forth, shrinking towards the end with fade_out. It ends back
    // exactly on the start value. The random draws come from this service's source (seed()).
    Tween shake(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
                Vec3 strength, int vibrato = 10, float randomness = 90, bool fade_out = true);
    template <typename T, typename... Args>
    Tween shake(const Handle<T>& target, Args&&... args) {
        if (!target) return {};
        return shake(static_cast<const Object*>(target.get()), std::forward<Args>(args)...);
    }

    // Moves a point to end in `jumps` hops of height power along +y, landing exactly on end. The ease
    // applies to the travel; the hops are parabolas evenly spread in time.
    Tween jump(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
               float power, int jumps, float duration);
    template <typename T, typename... Args>
    Tween jump(const Handle<T>& target, Args&&... args) {
        if (!target) return {};
        return jump(static_cast<const Object*>(target.get()), std::forward<Args>(args)...);
    }

    // An empty sequence; with a target, it dies with it like any tween.
    Sequence sequence(const Object* target = nullptr);
    template <typename T>
    Sequence sequence(const Handle<T>& target) {
        if (!target) return {};
        return sequence(static_cast<const Object*>(target.get()));
    }

    // Kills every tween (not the children of sequences) bound to target; returns how many.
    size_t kill(const Object* target, bool complete = false);
    size_t kill_all(bool complete = false);

    // Tweens alive: playing, paused or kept at their end; children of sequences not counted.
    size_t size() const;
    size_t playing_count() const;

    // The random source of shakes.
    void seed(uint32_t value) { random_.seed(value); }
    std::mt19937& random() { return random_; }

    void frame() override;

private:
    friend class detail::TweenCore;
    friend class Tween;
    friend class Sequence;

    Tween adopt(std::shared_ptr<detail::TweenCore> core, const Object* target);
    void resume(detail::TweenCore& core);
    void park(detail::TweenCore& core);
    void unpark(detail::TweenCore& core);
    // Drops kept tweens whose targets are gone, when the kept list has doubled since the last sweep.
    void maybe_sweep();

    World& world_;
    std::vector<std::shared_ptr<detail::TweenCore>> active_;  // running, in the order they started
    std::vector<std::shared_ptr<detail::TweenCore>> parked_;  // paused or kept at their end
    std::vector<std::shared_ptr<detail::TweenCore>> stopped_;  // scratch of frame(), kept for its capacity
    size_t sweep_at_ = 16;
    std::mt19937 random_;
};

// Transform tweens on a game object, in world or local space. A null or destroyed object gives an
// inert handle.
Tween move_to(GameObject* object, Vec3 end, float duration);
Tween move_x_to(GameObject* object, float end, float duration);
Tween move_y_to(GameObject* object, float end, float duration);
Tween move_z_to(GameObject* object, float end, float duration);
Tween local_move_to(GameObject* object, Vec3 end, float duration);
Tween local_move_x_to(GameObject* object, float end, float duration);
Tween local_move_y_to(GameObject* object, float end, float duration);
Tween local_move_z_to(GameObject* object, float end, float duration);
Tween scale_to(GameObject* object, Vec3 end, float duration);
Tween scale_to(GameObject* object, float end, float duration);
Tween shake_scale(GameObject* object, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                  bool fade_out = true);
Tween shake_scale(GameObject* object, float duration, float strength, int vibrato = 10, float randomness = 90,
                  bool fade_out = true);
Tween jump_to(GameObject* object, Vec3 end, float power, int jumps, float duration);
Tween local_jump_to(GameObject* object, Vec3 end, float power, int jumps, float duration);

// Anchored position of a UI rect transform (any component with anchored_position/set_anchored_position).
template <typename Rect>
Tween anchored_move_to(Rect* rect, Vec2 end, float duration) {
    if (!rect || !rect->alive() || !rect->game_object()) return {};
    return rect->world().template service<Tweens>().to(
        rect, [rect] { return rect->anchored_position(); }, [rect](Vec2 p) { rect->set_anchored_position(p); },
        end, duration);
}
template <typename Rect>
Tween anchored_move_x_to(Rect* rect, float end, float duration) {
    if (!rect || !rect->alive() || !rect->game_object()) return {};
    return rect->world().template service<Tweens>().to(
        rect, [rect] { return rect->anchored_position().x; },
        [rect](float x) {
            Vec2 p = rect->anchored_position();
            p.x = x;
            rect->set_anchored_position(p);
        },
        end, duration);
}
template <typename Rect>
Tween anchored_move_y_to(Rect* rect, float end, float duration) {
    if (!rect || !rect->alive() || !rect->game_object()) return {};
    return rect->world().template service<Tweens>().to(
        rect, [rect] { return rect->anchored_position().y; },
        [rect](float y) {
            Vec2 p = rect->anchored_position();
            p.y = y;
            rect->set_anchored_position(p);
        },
        end, duration);
}

}  // namespace engine
