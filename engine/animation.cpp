/*
 * Plays at most one named clip per component by moving its time on and writing its curves' values
 * to the objects they drive. A play call picks the clip, update advances it, apply evaluates the
 * curves, and the end listener is called once the moving is done. A looping clip without keys only
 * needs its time moved, so a service of the world does that in place of update. Each change of
 * playing_ must be followed by follow_playing, which keeps the component in one of the two passes
 * and not both. states_ and plays_ share their indices and have to grow together.
 */
#include "engine/animation.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {

// Times within this of a clip's end count as reached (float lengths, decimal deltas).
constexpr double kEpsilon = 1e-6;

}  // namespace

// The looping clips without keys that play in a world: each frame moves them on in one walk, before the
// update pass, where each would otherwise cost its component a visit of its own.
class LoopClips : public Service {
public:
    explicit LoopClips(World& world) : world_(world) {}

    void add(Animation& anim) {
        anim.loop_slot_ = clips_.size();
        clips_.push_back(&anim);
    }
    void remove(Animation& anim) {
        // The last entry takes the freed slot, so removal needs no search: taking A out of A, B, C
        // leaves C, B with C's slot now 0. anim must be in the list.
        Animation* last = clips_.back();
        clips_[anim.loop_slot_] = last;
        last->loop_slot_ = anim.loop_slot_;
        clips_.pop_back();
    }
    void frame_start() override {
        const double dt = world_.clock().delta_time();
        // tick_loop moves a time and nothing else; it applies no pose and calls no listener, so
        // the list does not change during this walk.
        for (Animation* anim : clips_) anim->tick_loop(dt);
    }

private:
    World& world_;
    std::vector<Animation*> clips_;  // in no particular order: each moves on by itself
};

Animation::~Animation() {
    // The service holds a raw pointer, which its next walk would follow after this component is
    // gone.
    if (loop_clips_) loop_clips_->remove(*this);
}

Vec3 ClipCurve::evaluate(float time) const {
    if (keys.empty()) return {};
    // An active curve steps instead of blending: with x = 1 at 0 and x = 0 at 1 second, the value
    // at 0.9 is still 1.
    if (property == ClipProperty::Active) {
        Vec3 value = keys.front().value;
        for (const ClipKey& k : keys) {
            if (k.time > time) break;
            value = k.value;
        }
        return value;
    }
    // Written as a negation so that a NaN time also takes the first key.
    if (!(time >= keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above leave a time between the first and last key, so next is neither the
    // first key nor the end and prev exists. With keys at 0, 0.25 and 0.5, time 0.3 lies between
    // the last two and f is 0.05 / 0.25 = 0.2.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const ClipKey& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    const float f = span > 0 ? (time - prev->time) / span : 1.0f;
    return Vec3::lerp(prev->value, next->value, f);
}

int Animation::find_index(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].clip.name == name) return static_cast<int>(i);
    return -1;
}

Animation::Play* Animation::find_play(std::string_view name) {
    const int i = find_index(name);
    return i < 0 ? nullptr : &plays_[static_cast<size_t>(i)];
}

const Animation::Play* Animation::find_play(std::string_view name) const {
    const int i = find_index(name);
    return i < 0 ? nullptr : &plays_[static_cast<size_t>(i)];
}

void Animation::add_clip(AnimationClip clip) {
    // The negated test turns a NaN length into 0 as well as a negative one.
    if (!(clip.length > 0)) clip.length = 0;
    // evaluate relies on sorted keys; the stable sort keeps keys of equal time in the order they
    // were given.
    for (ClipCurve& c : clip.curves)
        std::stable_sort(c.keys.begin(), c.keys.end(),
                         [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
    if (default_clip_.empty()) default_clip_ = clip.name;
    Play play;
    play.length = clip.length;
    play.loop = clip.loop;
    play.keyed = std::any_of(clip.curves.begin(), clip.curves.end(), [](const ClipCurve& c) { return !c.keys.empty(); });
    State fresh;
    fresh.clip = std::move(clip);
    const int existing = find_index(fresh.clip.name);
    if (existing >= 0) {
        // The replacement keeps the index, so indices handed out by index_of still name this clip.
        // Its bound targets, time and speed start afresh.
        states_[static_cast<size_t>(existing)] = std::move(fresh);
        plays_[static_cast<size_t>(existing)] = play;
        if (playing_ == existing) {
            playing_ = -1;
            follow_playing();
        }
        return;
    }
    states_.push_back(std::move(fresh));
    plays_.push_back(play);
}

bool Animation::has(std::string_view name) const { return find_index(name) >= 0; }

float Animation::length(std::string_view name) const {
    const Play* p = find_play(name);
    return p ? p->length : 0.0f;
}

float Animation::speed(std::string_view name) const {
    const Play* p = find_play(name);
    return p ? p->speed : 0.0f;
}

void Animation::set_speed(std::string_view name, float speed) {
    // A NaN speed would turn the clip's time into NaN on the next frame, so it is stored as 0.
    if (Play* p = find_play(name)) p->speed = std::isnan(speed) ? 0.0f : speed;
}

float Animation::time(std::string_view name) const {
    const Play* p = find_play(name);
    return p ? static_cast<float>(p->time) : 0.0f;
}

void Animation::set_time(std::string_view name, float seconds) {
    if (Play* p = find_play(name)) p->time = std::isnan(seconds) ? 0.0 : static_cast<double>(seconds);
}

float Animation::normalized_time(std::string_view name) const {
    const Play* p = find_play(name);
    if (!p || !(p->length > 0)) return 0.0f;
    return static_cast<float>(p->time / p->length);
}

void Animation::set_normalized_time(std::string_view name, float fraction) {
    if (const Play* p = find_play(name)) set_time(name, fraction * p->length);
}

int Animation::index_of(std::string_view name) const { return find_index(name); }

void Animation::play_state(size_t index) {
    // The chosen clip's own time is left alone: a running clip goes on, and set_time(name, 0.2f)
    // before play(name) makes it start at 0.2.
    for (size_t i = 0; i < plays_.size(); ++i)
        if (i != index) plays_[i].time = 0;
    playing_ = static_cast<int>(index);
    follow_playing();
}

bool Animation::play(std::string_view name) {
    const int index = find_index(name);
    if (index < 0) {
        Log::error("Animation: no clip '", name, "' on '", game_object() ? game_object()->name() : std::string(), "'");
        return false;
    }
    play_state(static_cast<size_t>(index));
    return true;
}

bool Animation::play_at(int index) {
    if (index < 0 || static_cast<size_t>(index) >= states_.size()) {
        Log::error("Animation: no clip ", index, " on '", game_object() ? game_object()->name() : std::string(), "'");
        return false;
    }
    play_state(static_cast<size_t>(index));
    return true;
}

bool Animation::play() { return play(default_clip_); }

void Animation::stop() {
    for (Play& p : plays_) p.time = 0;
    playing_ = -1;
    follow_playing();
}

void Animation::stop(std::string_view name) {
    const int i = find_index(name);
    if (i < 0) return;
    plays_[static_cast<size_t>(i)].time = 0;
    if (playing_ == i) {
        playing_ = -1;
        follow_playing();
    }
}

bool Animation::is_playing(std::string_view name) const {
    const int i = find_index(name);
    return i >= 0 && i == playing_;
}

void Animation::apply(size_t index, float time) {
    // A clip without keys drives nothing.
    if (!plays_[index].keyed) return;
    GameObject* root = game_object();
    if (!root || !alive()) return;
    State& state = states_[index];
    if (!state.bound) {
        state.targets.assign(state.clip.curves.size(), Handle<GameObject>());
        state.bound = true;
    }
    for (size_t i = 0; i < state.clip.curves.size(); ++i) {
        const ClipCurve& curve = state.clip.curves[i];
        if (curve.keys.empty()) continue;
        Handle<GameObject>& handle = state.targets[i];
        // A handle that tests false is looked up again at each apply, so a child added after the
        // first one is still found. Until then only its curve is skipped.
        if (!handle) handle = curve.path.empty() ? root : root->find(curve.path);
        GameObject* target = handle.get();
        if (!target) continue;
        const Vec3 v = curve.evaluate(time);
        switch (curve.property) {
            case ClipProperty::LocalPosition: target->set_local_position(v); break;
            case ClipProperty::LocalScale: target->set_local_scale(v); break;
            case ClipProperty::Active: target->set_active(v.x > 0.5f); break;
        }
    }
}

void Animation::sample() {
    if (playing_ >= 0) apply(static_cast<size_t>(playing_), static_cast<float>(plays_[static_cast<size_t>(playing_)].time));
}

void Animation::sample(std::string_view name) {
    const int i = find_index(name);
    if (i >= 0) apply(static_cast<size_t>(i), static_cast<float>(plays_[static_cast<size_t>(i)].time));
}

void Animation::on_enable() {
    if (play_automatically_ && find_index(default_clip_) >= 0) {
        // play does not rewind the clip it starts, so stop comes first to make it begin at 0.
        stop();
        play(default_clip_);
    }
}

void Animation::on_disable() { stop(); }

inline void Animation::loop_on(Play& p, double dt) {
    const double length = p.length;
    p.time += dt * p.speed;
    if (length > 0) {
        if (p.time >= 0 && p.time < 2 * length) {
            // At most one turn past the start: the remainder is exact without a division.
            if (p.time >= length) p.time -= length;
        } else {
            // Reached by a negative time or one of two lengths and more. fmod keeps the sign,
            // hence the added length: for length 1, 3.5 becomes 0.5 and -0.3 becomes 0.7.
            p.time = std::fmod(p.time, length);
            if (p.time < 0) p.time += length;
        }
    } else {
        p.time = 0;
    }
}

void Animation::advance(size_t i, double dt) {
    Play& p = plays_[i];
    if (p.loop) {
        loop_on(p, dt);
        if (p.keyed) apply(i, static_cast<float>(p.time));
        return;
    }
    const double length = p.length;
    p.time += dt * p.speed;
    const bool forward = p.speed >= 0;
    // Speed 0 counts as forward. For length 0.5, a step from 0.49 to 0.51 ends the clip and
    // applies the pose at 0.5, not 0.51. A clip played backwards from time 0 ends on its first
    // step, so its time has to be set further on beforehand.
    if (forward ? p.time + kEpsilon >= length : p.time <= kEpsilon) {
        p.time = 0;
        // Cleared before apply, because setting an object active may run hooks that play another
        // clip; clearing afterwards would undo that. The name is noted before apply too, ahead of
        // such hooks.
        playing_ = -1;
        follow_playing();
        ended_.push_back(states_[i].clip.name);
        apply(i, forward ? static_cast<float>(length) : 0.0f);
        return;
    }
    if (p.keyed) apply(i, static_cast<float>(p.time));
}

void Animation::follow_playing() {
    const bool loop_only = playing_ >= 0 && plays_[static_cast<size_t>(playing_)].loop &&
                           !plays_[static_cast<size_t>(playing_)].keyed && game_object();
    // Already in the right pass. This also covers a change from one keyless loop to another: the
    // slot stays, and tick_loop reads playing_ to find the new clip.
    if (loop_only == (loop_clips_ != nullptr)) return;
    if (loop_only) {
        loop_clips_ = &world().service<LoopClips>();
        loop_clips_->add(*this);
        pause_update();
    } else {
        loop_clips_->remove(*this);
        loop_clips_ = nullptr;
        resume_update();
    }
}

void Animation::tick_loop(double dt) {
    // The same conditions under which update would run, since the service's walk also meets hidden
    // components and ones not started yet. playing_ is a valid index while the component is in the
    // service's list.
    if (is_active_and_enabled() && started()) loop_on(plays_[static_cast<size_t>(playing_)], dt);
}

void Animation::update() {
    // Nothing plays and nothing ends, or the loop clips move the clip that plays (this component leaves
    // the pass after this visit).
    if (playing_ < 0 || loop_clips_) return;
    const double dt = game_object()->world().clock().delta_time();
    Play& first = plays_[static_cast<size_t>(playing_)];
    if (first.loop && !first.keyed) {  // not handed over: no world to hand it to
        loop_on(first, dt);
        return;
    }
    play_clips(dt);
}

void Animation::play_clips(double dt) {
    ended_.clear();
    // At most one clip plays. An active key may run hooks that add clips or play another: one that
    // starts further on in the clips' order still moves this frame, as a walk over them in order would.
    for (int at = playing_; at >= 0 && static_cast<size_t>(at) < plays_.size();) {
        advance(static_cast<size_t>(at), dt);
        // If clip 0 plays and a hook starts clip 2, clip 2 moves in this frame too; if clip 2
        // plays and a hook starts clip 0, that one waits for the next frame. at only grows, so the
        // walk ends.
        if (playing_ <= at) break;  // still this one, none, or one the walk has passed
        at = playing_;
    }
    if (!on_end_ || ended_.empty()) return;
    // The names move to a local, so nothing a listener does to this component alters the list
    // being walked.
    const std::vector<std::string> ended = std::move(ended_);
    ended_.clear();
    for (const std::string& name : ended) {
        // A copy, because the listener may call set_on_end, which would otherwise replace the
        // function while it runs.
        const EndListener listener = on_end_;
        try {
            listener(name);
        } catch (const std::exception& e) {
            Log::exception("Animation end listener for '", name, "' threw: ", e.what());
        } catch (...) {
            Log::exception("Animation end listener for '", name, "' threw an unknown exception");
        }
        // A listener may destroy the component; the remaining names are then not reported.
        if (!alive()) return;
    }
}

}  // namespace engine
