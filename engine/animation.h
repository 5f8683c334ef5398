// Clip animation: named clips on an object, played in game time.
//
//   auto* anim = object->add_component<engine::Animation>();
//   anim->add_clip({"doshake", 0.5f, false, {{"", engine::ClipProperty::LocalScale,
//                                           {{0, {1, 1, 1}}, {0.25f, {1.2f, 1.2f, 1}}, {0.5f, {1, 1, 1}}}}}});
//   anim->play("doshake");
//
// A clip has a length, a loop flag and curves; each curve keys one property of the object itself (empty
// path) or of an object below it ("child/grandchild"). Position and scale curves interpolate linearly
// between keys and hold the first and last values outside them; an active curve shows the object while
// the value of its last key at or before the time has x > 0.5 (the first key's value before it).
//
// Playing. play(name) stops every other clip (rewinding it) and plays name; a clip that already plays goes
// on from where it is. Each frame (in update) every playing clip advances by the game time times its
// speed and is applied. A clip that does not loop ends when it reaches its end (or 0, played backwards):
// its last pose is applied, it stops and rewinds, and the end listener is called with its name after all
// clips of the frame were applied. A looping clip wraps and never ends. A looping clip without keys
// drives nothing (a model's walk): it moves on at the start of the frame's update pass instead, with
// every other such clip of the world, and its component leaves the update pass while it plays; one
// played during the update pass moves from the next frame on.
// Play on show (set_play_automatically(true), off by default): each time the component becomes active and
// enabled it plays the default clip (the first clip added, unless set) from its start. Hiding stops every
// clip and rewinds it; the pose stays as it was.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class LoopClips;

enum class ClipProperty { LocalPosition, LocalScale, Active };

struct ClipKey {
    float time = 0;
    Vec3 value{};
};

struct ClipCurve {
    std::string path;  // below the animated object; empty: the object itself
    ClipProperty property = ClipProperty::LocalPosition;
    std::vector<ClipKey> keys;  // sorted by time when the clip is added

    // The curve's value at time; {} without keys.
    Vec3 evaluate(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<ClipCurve> curves;
};

class Animation : public Component {
public:
    ~Animation() override;
    using EndListener = std::function<void(const std::string& clip)>;

    // Adds a clip or replaces the one of the same name (a replaced clip stops). Negative lengths count as 0.
    void add_clip(AnimationClip clip);
    bool has(std::string_view name) const;
    size_t clip_count() const { return states_.size(); }
    // 0 for a missing clip.
    float length(std::string_view name) const;

    // Per clip; 1 by default. Missing clips: 0, and setting does nothing.
    float speed(std::string_view name) const;
    void set_speed(std::string_view name, float speed);
    // Seconds into the clip, and the same as a fraction of its length. Setting it does not apply the pose
    // until the next frame or sample().
    float time(std::string_view name) const;
    void set_time(std::string_view name, float seconds);
    float normalized_time(std::string_view name) const;
    void set_normalized_time(std::string_view name, float fraction);

    // False (logged) for a missing clip; play() plays the default clip.
    bool play(std::string_view name);
    bool play();
    // Stops and rewinds every clip, or one.
    void stop();
    void stop(std::string_view name);
    bool is_playing() const { return playing_ >= 0; }
    bool is_playing(std::string_view name) const;

    // Clips by index, for callers that look a clip up once: a name's index stays that clip's for the
    // component's life (clips are added or replaced, never removed). -1 for a missing clip.
    int index_of(std::string_view name) const;
    // As is_playing(name) and play(name), for an index from index_of (false for one out of range).
    bool is_playing_at(int index) const {
        return index >= 0 && index == playing_;
    }
    bool play_at(int index);

    // Applies every playing clip at its current time now; sample(name) applies that clip whether it plays or not.
    void sample();
    void sample(std::string_view name);

    const std::string& default_clip() const { return default_clip_; }
    void set_default_clip(std::string name) { default_clip_ = std::move(name); }
    bool play_automatically() const { return play_automatically_; }
    void set_play_automatically(bool on) { play_automatically_ = on; }

    // Called when a clip that does not loop reaches its end.
    void set_on_end(EndListener listener) { on_end_ = std::move(listener); }

protected:
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    friend class LoopClips;

    // A clip with the objects its curves drive.
    struct State {
        AnimationClip clip;
        std::vector<Handle<GameObject>> targets;  // per curve, found on first use
        bool bound = false;
    };
    // What a frame reads and writes of each clip, by the clip's index, kept apart from the clips
    // themselves so that a frame walks one small array.
    struct Play {
        double time = 0;
        float speed = 1;
        float length = 0;
        bool loop = false;
        bool keyed = false;  // some curve has keys: applying it changes something
    };

    int find_index(std::string_view name) const;
    Play* find_play(std::string_view name);
    const Play* find_play(std::string_view name) const;
    void play_state(size_t index);
    void apply(size_t index, float time);
    // Moves clip `index`, which plays, on by dt of game time, and applies it.
    void advance(size_t index, double dt);
    // Moves a looping clip on by dt of game time, wrapped into its length.
    static void loop_on(Play& p, double dt);
    // The rest of update: the playing clip moves on and is applied, and the end listener hears of
    // the clips that ended.
    [[gnu::noinline]] void play_clips(double dt);
    // Hands the clip that plays to the world's loop clips when it is a looping clip without keys, and
    // takes it back (into the update pass) when it is not; after every change of which clip plays.
    void follow_playing();
    // The loop clips' frame: the playing clip moves on by dt, if this component's update would run.
    void tick_loop(double dt);

    // The play states, the first few inside the component itself (a model has three or four clips), so
    // that a frame finds them on the component's own cache lines.
    class Plays {
    public:
        size_t size() const { return size_; }
        Play& operator[](size_t i) { return data()[i]; }
        const Play& operator[](size_t i) const { return data()[i]; }
        Play* begin() { return data(); }
        Play* end() { return data() + size_; }
        const Play* begin() const { return data(); }
        const Play* end() const { return data() + size_; }
        void push_back(const Play& play) {
            if (size_ < kInline) {
                inline_[size_++] = play;
                return;
            }
            if (size_ == kInline) heap_.assign(inline_, inline_ + kInline);
            heap_.push_back(play);
            ++size_;
        }

    private:
        static constexpr size_t kInline = 4;
        Play* data() { return size_ <= kInline ? inline_ : heap_.data(); }
        const Play* data() const { return size_ <= kInline ? inline_ : heap_.data(); }

        Play inline_[kInline];
        std::vector<Play> heap_;  // all of them, once there are more than kInline
        size_t size_ = 0;
    };

    int playing_ = -1;  // the index of the one clip that plays (playing one stops the others), -1 for none
    Plays plays_;  // parallel to states_
    LoopClips* loop_clips_ = nullptr;  // while the loop clips move the clip that plays
    size_t loop_slot_ = 0;             // its place among them
    std::vector<State> states_;
    std::string default_clip_;
    bool play_automatically_ = false;
    EndListener on_end_;
    std::vector<std::string> ended_;  // scratch of update
};

}  // namespace engine
