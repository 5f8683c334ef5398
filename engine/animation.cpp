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

Vec3 ClipCurve::evaluate(float time) const {
    if (keys.empty()) return {};
    if (property == ClipProperty::Active) {
        Vec3 value = keys.front().value;
        for (const ClipKey& k : keys) {
            if (k.time > time) break;
            value = k.value;
        }
        return value;
    }
    if (!(time >= keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const ClipKey& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    const float f = span > 0 ? (time - prev->time) / span : 1.0f;
    return Vec3::lerp(prev->value, next->value, f);
}

Animation::State* Animation::find(std::string_view name) {
    for (State& s : states_)
        if (s.clip.name == name) return &s;
    return nullptr;
}

const Animation::State* Animation::find(std::string_view name) const {
    for (const State& s : states_)
        if (s.clip.name == name) return &s;
    return nullptr;
}

void Animation::add_clip(AnimationClip clip) {
    if (!(clip.length > 0)) clip.length = 0;
    for (ClipCurve& c : clip.curves)
        std::stable_sort(c.keys.begin(), c.keys.end(),
                         [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
    if (default_clip_.empty()) default_clip_ = clip.name;
    State fresh;
    fresh.clip = std::move(clip);
    if (State* existing = find(fresh.clip.name)) {
        *existing = std::move(fresh);
        return;
    }
    states_.push_back(std::move(fresh));
}

bool Animation::has(std::string_view name) const { return find(name) != nullptr; }

float Animation::length(std::string_view name) const {
    const State* s = find(name);
    return s ? s->clip.length : 0.0f;
}

float Animation::speed(std::string_view name) const {
    const State* s = find(name);
    return s ? s->speed : 0.0f;
}

void Animation::set_speed(std::string_view name, float speed) {
    if (State* s = find(name)) s->speed = std::isnan(speed) ? 0.0f : speed;
}

float Animation::time(std::string_view name) const {
    const State* s = find(name);
    return s ? static_cast<float>(s->time) : 0.0f;
}

void Animation::set_time(std::string_view name, float seconds) {
    if (State* s = find(name)) s->time = std::isnan(seconds) ? 0.0 : static_cast<double>(seconds);
}

float Animation::normalized_time(std::string_view name) const {
    const State* s = find(name);
    if (!s || !(s->clip.length > 0)) return 0.0f;
    return static_cast<float>(s->time / s->clip.length);
}

void Animation::set_normalized_time(std::string_view name, float fraction) {
    if (State* s = find(name)) set_time(name, fraction * s->clip.length);
}

int Animation::index_of(std::string_view name) const {
    const State* s = find(name);
    return s ? static_cast<int>(s - states_.data()) : -1;
}

void Animation::play_state(State& target) {
    for (State& s : states_)
        if (&s != &target) {
            s.playing = false;
            s.time = 0;
        }
    target.playing = true;
}

bool Animation::play(std::string_view name) {
    State* target = find(name);
    if (!target) {
        Log::error("Animation: no clip '", name, "' on '", game_object() ? game_object()->name() : std::string(), "'");
        return false;
    }
    play_state(*target);
    return true;
}

bool Animation::play_at(int index) {
    if (index < 0 || static_cast<size_t>(index) >= states_.size()) {
        Log::error("Animation: no clip ", index, " on '", game_object() ? game_object()->name() : std::string(), "'");
        return false;
    }
    play_state(states_[static_cast<size_t>(index)]);
    return true;
}

bool Animation::play() { return play(default_clip_); }

void Animation::stop() {
    for (State& s : states_) {
        s.playing = false;
        s.time = 0;
    }
}

void Animation::stop(std::string_view name) {
    if (State* s = find(name)) {
        s->playing = false;
        s->time = 0;
    }
}

bool Animation::is_playing() const {
    return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing; });
}

bool Animation::is_playing(std::string_view name) const {
    const State* s = find(name);
    return s && s->playing;
}

void Animation::apply(State& state, float time) {
    GameObject* root = game_object();
    if (!root || !alive()) return;
    if (!state.bound) {
        state.targets.assign(state.clip.curves.size(), Handle<GameObject>());
        state.bound = true;
    }
    for (size_t i = 0; i < state.clip.curves.size(); ++i) {
        const ClipCurve& curve = state.clip.curves[i];
        if (curve.keys.empty()) continue;
        Handle<GameObject>& handle = state.targets[i];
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
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].playing) apply(states_[i], static_cast<float>(states_[i].time));
}

void Animation::sample(std::string_view name) {
    if (State* s = find(name)) apply(*s, static_cast<float>(s->time));
}

void Animation::on_enable() {
    if (play_automatically_ && find(default_clip_)) {
        stop();
        play(default_clip_);
    }
}

void Animation::on_disable() { stop(); }

void Animation::update() {
    const double dt = world().clock().delta_time();
    ended_.clear();
    // By index: an active key may run hooks that add clips.
    for (size_t i = 0; i < states_.size(); ++i) {
        State& s = states_[i];
        if (!s.playing) continue;
        const double length = s.clip.length;
        s.time += dt * s.speed;
        if (s.clip.loop) {
            if (length > 0) {
                s.time = std::fmod(s.time, length);
                if (s.time < 0) s.time += length;
            } else {
                s.time = 0;
            }
            apply(states_[i], static_cast<float>(states_[i].time));
            continue;
        }
        const bool forward = s.speed >= 0;
        if (forward ? s.time + kEpsilon >= length : s.time <= kEpsilon) {
            const std::string name = s.clip.name;
            s.playing = false;
            s.time = 0;
            apply(states_[i], forward ? static_cast<float>(length) : 0.0f);
            ended_.push_back(name);
            continue;
        }
        apply(states_[i], static_cast<float>(s.time));
    }
    if (!on_end_) return;
    const std::vector<std::string> ended = std::move(ended_);
    ended_.clear();
    for (const std::string& name : ended) {
        const EndListener listener = on_end_;
        try {
            listener(name);
        } catch (const std::exception& e) {
            Log::exception("Animation end listener for '", name, "' threw: ", e.what());
        } catch (...) {
            Log::exception("Animation end listener for '", name, "' threw an unknown exception");
        }
        if (!alive()) return;
    }
}

}  // namespace engine
