/*
 * Animates values by reading a start value through a getter and passing eased values to a setter
 * as time advances. The service owns tweens in two lists, running and parked, while handles hold
 * weak references. frame() gives the new elapsed time to advance_to(), which waits out the delay,
 * reads the start value once, plays loops and finishes. A sequence is itself a tween whose
 * timeline drives its children, which leave the service's lists. Setters and callbacks may kill or
 * restart the tween that calls them, so an advance compares epochs afterwards and stops if it was
 * overtaken.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/log.h"

namespace engine {
namespace {

// Times within this of a boundary count as reached: sums of decimal deltas round either way, and
// durations come as floats (0.3f is a little over 0.3).
constexpr double kEpsilon = 1e-6;
// Bounds the work of one long frame. With a loop of 0.001 s and a jump of 5 s, about 5000 loops
// are due: the first 4000 are counted as done without being shown and the last 1000 are played.
constexpr int64_t kMaxLoopsPerAdvance = 1000;
constexpr float kPi = 3.14159265358979323846f;

template <typename Fn>
void run_callback(const Fn& fn) {
    // An exception from a callback is logged and goes no further, so the tween that called it
    // carries on. One from a getter or setter is not caught here and reaches frame(), which kills
    // the tween.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::exception("tween callback threw: ", e.what());
    } catch (...) {
        Log::exception("tween callback threw an unknown exception");
    }
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
Vec3 lerp(Vec3 a, Vec3 b, float t) { return Vec3::lerp(a, b, t); }

// NaN fails the comparison, so it becomes 0 just as a negative length does.
double sane_seconds(float seconds) { return seconds > 0 ? static_cast<double>(seconds) : 0.0; }

}  // namespace

float ease(Ease kind, float t) {
    // The ends are fixed before any curve is computed, so rounding inside a curve cannot leave a
    // tween short of 1 or push it past.
    if (!(t > 0)) return 0;  // NaN too
    if (t >= 1) return 1;
    switch (kind) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // The two halves meet at 0.5: t = 0.25 gives 0.125, t = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            const float u = 1 - t;
            // Same shape as the quadratic one but steeper in the middle: t = 0.25 gives 4 / 64 =
            // 0.0625, and both halves give 0.5 at t = 0.5.
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        }
        case Ease::InOutSine: return 0.5f * (1 - std::cos(kPi * t));
    }
    // Reached for a value outside the enumeration, which is treated as linear.
    return t;
}

namespace detail {

// One tween: its options, its progress, and where the service keeps it.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    // Running tweens are advanced by frame(). Parked ones are paused, or complete and kept for a
    // restart. Nested ones belong to a sequence and are moved by it alone. Dead is final: no path
    // leads out of it.
    enum class State : uint8_t { Running, Parked, Nested, Dead };

    explicit TweenCore(Tweens& service) : service(service) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    Tweens& service;
    // Shares the target's life record rather than the target, so the tween can see that the target
    // died without keeping it or touching it.
    std::shared_ptr<const Life> target;  // null: no target
    const Object* target_ptr = nullptr;  // for kill(target); never dereferenced
    std::weak_ptr<TweenCore> parent;      // the sequence it belongs to
    double duration = 0;
    double delay = 0;
    int loops = 1;
    Ease ease_kind = kDefaultEase;
    bool unscaled = false;
    bool auto_kill = true;
    std::function<void()> completed;

    double elapsed = 0;  // since made or restarted, delay included
    int64_t loops_done = 0;
    uint64_t epoch = 0;  // bumped by restart and kill: an advance under way stops
    // Set just before begin() and kept through a restart, so the start value is read once. A
    // sequence also refuses new items from then on.
    bool started = false;
    // While set, advance_to() does nothing; reset() clears it.
    bool complete = false;
    bool gone = false;  // a child whose target died: skipped by its sequence
    State state = State::Running;
    // Whether active_ still has an entry for this tween. Parking or nesting leaves the entry there
    // until the end of frame(), so this can be true in states other than Running.
    bool in_active = false;
    // Position in parked_, meaningful only while the state is Parked; unpark() keeps it right when
    // it moves entries.
    size_t parked_index = 0;

    bool target_gone() const { return target && !target->alive; }

    bool alive() const {
        // A complete tween that was kept counts as alive. A child is alive only as long as the
        // sequences above it are.
        if (state == State::Dead || gone || target_gone()) return false;
        if (state == State::Nested) {
            auto p = parent.lock();
            return p && p->alive();
        }
        return true;
    }

    bool playing() const {
        if (!alive() || complete) return false;
        if (state == State::Nested) {
            auto p = parent.lock();
            return p && p->playing();
        }
        return state == State::Running;
    }

    // Length on a sequence's timeline: delay and every loop (one for a child that loops forever).
    double span() const { return delay + duration * static_cast<double>(std::max(loops, 1)); }

    // True once the advance that noted epoch `at` must stop. The extra test of gone is needed
    // because a child marked gone keeps its epoch.
    bool halted(uint64_t at) const { return epoch != at || state == State::Dead || gone; }

    // Moves the tween to `to` seconds since its (re)start, running what it crosses.
    void advance_to(double to) {
        if (complete || state == State::Dead || gone) return;
        if (target_gone()) {
            // A dead target ends the tween without its completion callback.
            kill_silently();
            return;
        }
        // Noted before anything can call out; each halted(at) below asks whether a getter, setter
        // or callback has killed or restarted this tween meanwhile.
        const uint64_t at = epoch;
        elapsed = to;
        if (elapsed + kEpsilon < delay) return;
        if (!started) {
            // Set before begin(), so a getter that leads back here does not begin the tween twice.
            started = true;
            begin();
            if (halted(at)) return;
        }
        // Taken after begin(), as are the tests of duration below, because a sequence works out
        // its duration again in begin().
        const double t = std::max(0.0, elapsed - delay);
        // Handled apart because the loop count below divides by duration. Progress counts as 1
        // here, so a value tween shows its end value at once, whatever its loop count.
        if (duration <= 0) {
            apply(0);
            if (halted(at)) return;
            finish();
            return;
        }
        const bool forever = loops < 0;
        if (!forever && loops_done >= loops) {  // loops lowered below those played
            apply(duration);
            if (!halted(at)) finish();
            return;
        }
        // The cap keeps the value inside the range of int64_t, since converting a larger double
        // would be undefined.
        const double whole = std::min(std::floor((t + kEpsilon) / duration), 1e15);
        int64_t reached = static_cast<int64_t>(whole);
        if (!forever) reached = std::min<int64_t>(reached, loops);
        if (reached - loops_done > kMaxLoopsPerAdvance) loops_done = reached - kMaxLoopsPerAdvance;
        // Each crossed loop is shown at its end and then rewound, so a sequence fires its
        // callbacks once per loop. With duration 0.5 and 3 loops, a jump to t = 1.2 gives reached
        // = 2: two ends, two rewinds, then 0.2 s into the third loop.
        while (loops_done < reached) {
            apply(duration);
            if (halted(at)) return;
            ++loops_done;
            // The last loop finishes without a rewind, so the end value stays showing.
            if (!forever && loops_done >= loops) {
                finish();
                return;
            }
            rewind();
            if (halted(at)) return;
        }
        // The difference can be slightly negative because a loop counts as reached a little early:
        // t = 0.9999995 with duration 1 leaves -0.0000005, clamped to 0.
        apply(std::clamp(t - static_cast<double>(loops_done) * duration, 0.0, duration));
    }

    // Back to the start, ready to play again; the start value is kept.
    void reset(bool include_delay) {
        // Raised first, so an advance under way further up the call stack stops instead of going
        // on with the old time.
        ++epoch;
        // A tween still in its delay has no start value yet, so there is nothing to show again.
        if (started) rewind();
        // Starting at delay rather than 0 makes the next advance skip the wait.
        elapsed = include_delay ? 0 : delay;
        loops_done = 0;
        complete = false;
    }

    void finish();
    void drop();
    void kill_silently() {
        // A child is marked rather than dropped: its item stays in the sequence with its span, so
        // the items after it keep their times.
        if (state == State::Nested)
            gone = true;
        else
            drop();
    }

    // Reads the start values; runs once, when the delay is over.
    virtual void begin() {}
    // Shows the tween at t seconds into the current loop (0..duration).
    virtual void apply(double t) = 0;
    // Shows the start of a loop again.
    virtual void rewind() { apply(0); }

protected:
    // Eased progress of t into the loop.
    float progress(double t) const {
        // Without a duration the progress is 1, which also avoids dividing by zero.
        return duration > 0 ? ease(ease_kind, static_cast<float>(t / duration)) : 1.0f;
    }
    // False, and the tween killed silently, once the target is gone: nothing may touch it then.
    bool target_ok() {
        if (!target_gone()) return true;
        kill_silently();
        return false;
    }
};

void TweenCore::drop() {
    if (state == State::Dead) return;
    // Must come before the state is set: unpark() finds the entry by its index and leaves the
    // state at Running, which would undo Dead.
    if (state == State::Parked) service.unpark(*this);
    state = State::Dead;
    ++epoch;
}

void TweenCore::finish() {
    complete = true;
    // A copy, so a callback that calls on_complete() on this tween does not destroy the function
    // that is being run.
    const std::function<void()> fn = completed;
    // State and lists are settled before the callback runs. With auto_kill the tween is already
    // dead inside it, so restart() there does nothing; without it the tween is parked and can be
    // restarted from there. A child ignores auto_kill and stays with its sequence.
    if (state != State::Nested) {
        if (auto_kill)
            drop();
        else
            service.park(*this);
    }
    if (fn) run_callback(fn);
}

template <typename T>
class ValueTween final : public TweenCore {
public:
    ValueTween(Tweens& service, std::function<T()> get, std::function<void(T)> set, T end)
        : TweenCore(service), get_(std::move(get)), set_(std::move(set)), end_(end) {}

    void begin() override {
        // Read when the delay is over, not when the tween is made, so a tween appended after
        // another starts from the value that one left.
        if (target_ok()) start_ = get_();
    }
    void apply(double t) override {
        if (target_ok()) set_(lerp(start_, end_, progress(t)));
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
};

class ShakeTween final : public TweenCore {
public:
    ShakeTween(Tweens& service, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 strength,
               int vibrato, float randomness, bool fade_out)
        : TweenCore(service),
          get_(std::move(get)),
          set_(std::move(set)),
          strength_(strength),
          vibrato_(std::max(vibrato, 1)),
          randomness_(std::clamp(std::isnan(randomness) ? 0.0f : randomness, 0.0f, 180.0f)),
          fade_out_(fade_out) {
        // Replaces the general default so that the swings come evenly in time; set_ease() can
        // still change it.
        ease_kind = Ease::Linear;
    }

    void begin() override {
        if (!target_ok()) return;
        start_ = get_();
        // Offsets at evenly spaced times: 0 at both ends, alternating sides in between.
        const int segments = std::max(2, static_cast<int>(std::lround(vibrato_ * duration)));
        // begin() runs once, so the swings drawn here are the same in every loop and after a
        // restart.
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::mt19937& random = service.random();
        float side[3];
        // Picks the side each axis swings to first; the alternating sign below flips it from point
        // to point.
        for (float& s : side) s = unit(random) < 0.5f ? -1.0f : 1.0f;
        // The share of the strength that chance may take away: a randomness of 90 gives 0.5, so
        // each swing has between half and all of its decayed strength.
        const float jitter = randomness_ / 180.0f;
        // The first and last points stay zero, so the shake leaves from the start value and
        // returns to it. A vibrato of 10 over 0.5 s makes 5 segments and 6 points.
        points_.assign(static_cast<size_t>(segments) + 1, Vec3{});
        for (int k = 1; k < segments; ++k) {
            // Falls in a straight line towards the end: with 5 segments the inner points get 0.8,
            // 0.6, 0.4 and 0.2.
            const float decay = fade_out_ ? static_cast<float>(segments - k) / static_cast<float>(segments) : 1.0f;
            const float sign = (k % 2 == 1) ? 1.0f : -1.0f;
            float axis[3];
            for (int a = 0; a < 3; ++a) axis[a] = sign * side[a] * (1.0f - jitter * unit(random)) * decay;
            points_[static_cast<size_t>(k)] = {strength_.x * axis[0], strength_.y * axis[1], strength_.z * axis[2]};
        }
    }

    void apply(double t) override {
        if (!target_ok()) return;
        const float f = progress(t);
        // Sets the exact start value at the end, so repeated shakes do not add up rounding errors.
        // It also covers a shake that has no points.
        if (points_.size() < 2 || f >= 1) {
            set_(start_);
            return;
        }
        // Position measured in segments. With 6 points, f = 0.5 gives x = 2.5, halfway between
        // points 2 and 3; the limit on i keeps i + 1 inside the array.
        const float x = f * static_cast<float>(points_.size() - 1);
        const size_t i = std::min(static_cast<size_t>(x), points_.size() - 2);
        set_(start_ + lerp(points_[i], points_[i + 1], x - static_cast<float>(i)));
    }

private:
    std::function<Vec3()> get_;
    std::function<void(Vec3)> set_;
    Vec3 strength_;
    int vibrato_;
    float randomness_;
    bool fade_out_;
    Vec3 start_{};
    std::vector<Vec3> points_;
};

class JumpTween final : public TweenCore {
public:
    JumpTween(Tweens& service, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float power,
              int jumps)
        : TweenCore(service),
          get_(std::move(get)),
          set_(std::move(set)),
          end_(end),
          power_(std::isnan(power) ? 0.0f : power),
          jumps_(std::max(jumps, 1)) {}

    void begin() override {
        if (target_ok()) start_ = get_();
    }
    void apply(double t) override {
        if (!target_ok()) return;
        Vec3 p = lerp(start_, end_, progress(t));
        // Hops follow plain time while the path follows the eased progress, so every hop lasts
        // equally long whatever the ease.
        const double f = duration > 0 ? std::clamp(t / duration, 0.0, 1.0) : 1.0;
        if (f < 1) {
            // The fraction is the position within one hop, and 4h(1 - h) is a parabola that is 0
            // at both ends and 1 in the middle. With 2 jumps, f = 0.25 gives hop = 0.5, the full
            // height of power_.
            double hop = f * jumps_;
            hop -= std::floor(hop);
            p.y += power_ * static_cast<float>(4 * hop * (1 - hop));
        }
        set_(p);
    }

private:
    std::function<Vec3()> get_;
    std::function<void(Vec3)> set_;
    Vec3 end_;
    float power_;
    int jumps_;
    Vec3 start_{};
};

class SequenceCore final : public TweenCore {
public:
    enum class Kind : uint8_t { Append, Join, Insert, Interval, Callback, InsertCallback };
    // What `at` means depends on the kind: a timeline position for the two inserts, a length for
    // an interval, and unused for the others.
    struct Item {
        Kind kind;
        double at = 0;
        std::shared_ptr<TweenCore> child;
        std::function<void()> fn;
        double start = 0;  // on the timeline, set by layout()
    };
    // A moment at which the sequence must stop while advancing: the end of a child or the time of
    // a callback.
    struct Event {
        double time;
        size_t item;
    };

    // Linear keeps the timeline at normal speed; each child still applies its own ease.
    explicit SequenceCore(Tweens& service) : TweenCore(service) { ease_kind = Ease::Linear; }

    void add(Item item) {
        items_.push_back(std::move(item));
        // Laid out after each addition, so duration is right before the sequence has started, also
        // for a sequence that contains this one.
        layout();
    }

    // Whether `core` is this sequence or one of the sequences above it.
    bool is_self_or_above(const TweenCore* core) const {
        const TweenCore* at = this;
        while (at) {
            if (at == core) return true;
            auto p = at->parent.lock();
            at = p.get();
        }
        return false;
    }

    void begin() override {
        for (auto& item : items_)
            if (item.child && item.child->loops < 0) {
                // An endless child would have no end on the timeline, so nothing could be placed
                // after it.
                Log::error("Sequence: a child that loops forever plays once");
                item.child->loops = 1;
            }
        // Children can still be changed after they were added. If a 1 s child gets a delay of 0.5
        // s, its span becomes 1.5 and the item appended after it moves from 1 to 1.5.
        layout();
        events_.clear();
        for (size_t i = 0; i < items_.size(); ++i) {
            const Item& item = items_[i];
            if (item.child)
                events_.push_back({item.start + item.child->span(), i});
            else if (item.kind == Kind::Callback || item.kind == Kind::InsertCallback)
                events_.push_back({item.start, i});
        }
        // Stable, so callbacks set for the same time run in the order they were added.
        std::stable_sort(events_.begin(), events_.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
        next_event_ = 0;
    }

    void apply(double t) override {
        if (!target_ok()) return;
        const uint64_t at = epoch;
        double local = t;
        // The ease bends the timeline itself: over 2 s with InQuad, t = 1 gives progress 0.25 and
        // so a local time of 0.5.
        if (ease_kind != Ease::Linear && duration > 0) local = duration * static_cast<double>(progress(t));
        while (next_event_ < events_.size() && events_[next_event_].time <= local + kEpsilon) {
            // Counted as done before anything runs, so the event cannot fire again if its callback
            // leads back into this sequence.
            const Event ev = events_[next_event_++];
            // Children are brought to the event's time first, so the callback sees their values as
            // of that moment even in a long frame.
            if (!move_children(ev.time, at)) return;
            const Item& item = items_[ev.item];
            if (!item.child && item.fn) {
                const std::function<void()> fn = item.fn;
                run_callback(fn);
                if (halted(at)) return;
            }
        }
        move_children(local, at);
    }

    void rewind() override {
        // Last first, so that the earliest start values are the ones left showing.
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            TweenCore* child = it->child.get();
            if (!child || child->gone) continue;
            // The delay is included because it is part of the child's span. Children that have not
            // started keep their values untouched.
            child->reset(true);
        }
        next_event_ = 0;
    }

private:
    // Lays the items out on the timeline and sets the duration.
    void layout() {
        // `end` is where the next append goes; `last` is the start of the latest tween, which a
        // join shares. Append 1 s, join 2 s, interval 0.5 and append 1 s give starts 0, 0 and 2.5
        // and a duration of 3.5.
        double end = 0;
        double last = 0;
        for (Item& item : items_) {
            switch (item.kind) {
                case Kind::Append:
                    item.start = end;
                    last = item.start;
                    break;
                case Kind::Join: item.start = last; break;
                case Kind::Insert:
                    item.start = item.at;
                    last = item.start;
                    break;
                // Leaves `last` alone, so a join after an interval still lines up with the tween
                // before it.
                case Kind::Interval: end += item.at; continue;
                case Kind::Callback: item.start = end; continue;
                case Kind::InsertCallback:
                    item.start = item.at;
                    // Extends the timeline to a callback placed after the last tween, which would
                    // otherwise lie beyond the end.
                    end = std::max(end, item.at);
                    continue;
            }
            end = std::max(end, item.start + item.child->span());
        }
        duration = end;
    }

    bool move_children(double s, uint64_t at) {
        for (Item& item : items_) {
            TweenCore* child = item.child.get();
            if (!child || child->gone || s + kEpsilon < item.start) continue;
            // The child's time is set from the timeline rather than added up, so its own unscaled
            // option has no effect. A child already complete returns at once.
            child->advance_to(std::max(0.0, s - item.start));
            // A child's callback may have killed or restarted the whole sequence; moving the other
            // children to the old time would then undo the rewind.
            if (halted(at)) return false;
        }
        return true;
    }

    std::vector<Item> items_;
    std::vector<Event> events_;
    size_t next_event_ = 0;
};

}  // namespace detail

namespace {
using detail::TweenCore;
using State = TweenCore::State;
}  // namespace

// Tween

std::shared_ptr<TweenCore> Tween::lock() const { return core_.lock(); }

bool Tween::active() const {
    auto c = lock();
    return c && c->alive();
}

bool Tween::is_playing() const {
    auto c = lock();
    return c && c->playing();
}

bool Tween::is_complete() const {
    auto c = lock();
    // A tween killed on completion is no longer alive, so this holds only for one kept with
    // auto_kill off, or a child of a living sequence.
    return c && c->alive() && c->complete;
}

float Tween::duration() const {
    auto c = lock();
    // The length of one loop, without the delay.
    return c ? static_cast<float>(c->duration) : 0.0f;
}

float Tween::elapsed() const {
    auto c = lock();
    // Counts from the start or restart, with the delay and all loops included.
    return c ? static_cast<float>(c->elapsed) : 0.0f;
}

Tween& Tween::set_ease(Ease kind) {
    // The setters do nothing on a handle whose tween is gone, so a chain of calls on an empty
    // handle needs no check.
    if (auto c = lock()) c->ease_kind = kind;
    return *this;
}

Tween& Tween::set_delay(float seconds) {
    if (auto c = lock()) c->delay = sane_seconds(seconds);
    return *this;
}

Tween& Tween::set_loops(int count) {
    // Any negative count means forever and is stored as -1; 0 becomes 1.
    if (auto c = lock()) c->loops = count < 0 ? -1 : std::max(count, 1);
    return *this;
}

Tween& Tween::set_unscaled(bool unscaled) {
    if (auto c = lock()) c->unscaled = unscaled;
    return *this;
}

Tween& Tween::set_auto_kill(bool auto_kill) {
    if (auto c = lock()) c->auto_kill = auto_kill;
    return *this;
}

Tween& Tween::on_complete(std::function<void()> fn) {
    if (auto c = lock()) c->completed = std::move(fn);
    return *this;
}

namespace {

// Nested tweens are driven by their sequence alone.
bool refuse_nested(const TweenCore& c, const char* what) {
    if (c.state != State::Nested) return false;
    Log::error("Tween::", what, ": the tween belongs to a sequence; refused");
    return true;
}

}  // namespace

void Tween::pause() {
    auto c = lock();
    if (!c || !c->alive() || refuse_nested(*c, "pause")) return;
    // Elapsed time is kept, so play() goes on from the same point.
    if (c->state == State::Running) c->service.park(*c);
}

void Tween::play() {
    auto c = lock();
    if (!c || !c->alive() || refuse_nested(*c, "play")) return;
    // A complete tween stays where it is; it takes restart() to play it again.
    if (c->state == State::Parked && !c->complete) c->service.resume(*c);
}

void Tween::restart(bool include_delay) {
    auto c = lock();
    // Tests the state and not alive(), so that a tween whose target died is dropped below instead
    // of staying in a list.
    if (!c || c->state == State::Dead || refuse_nested(*c, "restart")) return;
    if (c->target_gone()) {
        c->drop();
        return;
    }
    c->reset(include_delay);
    // The rewind calls the setter, which may have killed the tween; resuming it then would bring
    // it back from Dead.
    if (c->state != State::Dead) c->service.resume(*c);
}

void Tween::kill(bool complete) {
    auto c = lock();
    if (!c || c->state == State::Dead || refuse_nested(*c, "kill")) return;
    if (complete && !c->complete && !c->target_gone()) {
        if (c->loops >= 0) {
            // Jumps to the end of the last loop, showing the end value and running the completion
            // callback.
            c->advance_to(c->span());
        } else {
            // An endless tween has no last loop, so it is shown at the end of one loop and
            // finished by hand. One still in its delay needs begin() first, or it would have no
            // start value.
            const uint64_t at = c->epoch;
            if (!c->started) {
                c->started = true;
                c->begin();
            }
            if (!c->halted(at)) c->apply(c->duration);
            if (!c->halted(at)) c->finish();
        }
    }
    // Does nothing if finish() has already dropped the tween; it ends those with auto_kill off,
    // even if their callback restarted them.
    c->drop();
}

// Sequence

std::shared_ptr<detail::SequenceCore> Sequence::sequence() const {
    return std::static_pointer_cast<detail::SequenceCore>(lock());
}

namespace {

// The sequence can take the child: both usable, the sequence not started, the child fresh.
bool can_add(detail::SequenceCore& seq, TweenCore* child) {
    if (seq.state == State::Dead) return false;
    // Checks the whole chain above, because a sequence that has started has already fixed its
    // timeline from the spans below it.
    for (auto p = seq.parent.lock(); p; p = p->parent.lock())
        if (p->started) {
            Log::error("Sequence: the sequence it belongs to has started; nothing can be added");
            return false;
        }
    if (seq.started) {
        Log::error("Sequence: it has started; nothing can be added");
        return false;
    }
    if (!child) return false;  // an inert tween: nothing to add
    // The last test stops a sequence from being put inside itself or inside one it contains, which
    // would make a ring of owners that is never freed.
    if (child->state == State::Dead || child->state == State::Nested || child->started ||
        seq.is_self_or_above(child)) {
        Log::error("Sequence: only a fresh tween that is in no sequence can be added");
        return false;
    }
    return true;
}

}  // namespace

Sequence& Sequence::append(Tween tween) {
    auto seq = sequence();
    auto child = tween.lock();
    if (!seq || !can_add(*seq, child.get())) return *this;
    // Must come before the state is set, since unpark() leaves it at Running. A running child
    // needs no such step: frame() drops its entry from active_ once it sees another state.
    if (child->state == State::Parked) seq->service.unpark(*child);
    child->state = State::Nested;
    child->parent = seq;
    // The sequence owns the child, while the child points back weakly, so the two do not keep each
    // other alive.
    seq->add({detail::SequenceCore::Kind::Append, 0, child, {}});
    return *this;
}

Sequence& Sequence::join(Tween tween) {
    auto seq = sequence();
    auto child = tween.lock();
    if (!seq || !can_add(*seq, child.get())) return *this;
    if (child->state == State::Parked) seq->service.unpark(*child);
    child->state = State::Nested;
    child->parent = seq;
    // Starts together with the tween placed last, or at 0 when there is none.
    seq->add({detail::SequenceCore::Kind::Join, 0, child, {}});
    return *this;
}

Sequence& Sequence::insert(float at, Tween tween) {
    auto seq = sequence();
    auto child = tween.lock();
    if (!seq || !can_add(*seq, child.get())) return *this;
    if (child->state == State::Parked) seq->service.unpark(*child);
    child->state = State::Nested;
    child->parent = seq;
    // A negative or NaN time places the tween at 0. Tweens appended later start after its end if
    // that is the latest.
    seq->add({detail::SequenceCore::Kind::Insert, sane_seconds(at), child, {}});
    return *this;
}

Sequence& Sequence::append_interval(float seconds) {
    auto seq = sequence();
    if (!seq || seq->state == State::Dead) return *this;
    if (seq->started) {
        Log::error("Sequence: it has started; nothing can be added");
        return *this;
    }
    // Appending an interval last makes the sequence, and each of its loops, longer by that pause.
    seq->add({detail::SequenceCore::Kind::Interval, sane_seconds(seconds), nullptr, {}});
    return *this;
}

Sequence& Sequence::append_callback(std::function<void()> fn) {
    auto seq = sequence();
    if (!seq || seq->state == State::Dead) return *this;
    if (seq->started) {
        Log::error("Sequence: it has started; nothing can be added");
        return *this;
    }
    // Fires when the timeline reaches the end of what was added so far; tweens appended later
    // begin at that same moment.
    seq->add({detail::SequenceCore::Kind::Callback, 0, nullptr, std::move(fn)});
    return *this;
}

Sequence& Sequence::insert_callback(float at, std::function<void()> fn) {
    auto seq = sequence();
    if (!seq || seq->state == State::Dead) return *this;
    if (seq->started) {
        Log::error("Sequence: it has started; nothing can be added");
        return *this;
    }
    seq->add({detail::SequenceCore::Kind::InsertCallback, sane_seconds(at), nullptr, std::move(fn)});
    return *this;
}

// Tweens

Tweens::Tweens(World& world) : world_(world) {}

Tweens::~Tweens() {
    // Callbacks may hold anything; none runs from here on.
    for (auto& c : active_) c->state = State::Dead;
    // All tweens are marked dead before any is freed, because freeing one destroys what its
    // functions hold, and that code may still ask a handle about another tween.
    for (auto& c : parked_) c->state = State::Dead;
    parked_.clear();
    active_.clear();
}

Tween Tweens::adopt(std::shared_ptr<TweenCore> core, const Object* target) {
    if (target) {
        core->target = target->life();
        core->target_ptr = target;
    }
    core->state = State::Running;
    core->in_active = true;
    // The list owns the tween and the returned handle refers to it weakly, so dropping the handle
    // does not stop the tween.
    active_.push_back(core);
    return Tween(core);
}

namespace {

template <typename T>
bool usable(const Object* target, const std::function<T()>& get, const std::function<void(T)>& set) {
    // A dead target is an ordinary case and gives an empty handle without a message; a missing
    // function is logged as an error. A null target is allowed, and the tween then has no life to
    // follow.
    if (target && !target->alive()) return false;
    if (!get || !set) {
        Log::error("Tweens: a getter and a setter are needed; no tween made");
        return false;
    }
    return true;
}

}  // namespace

Tween Tweens::to(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                 float duration) {
    // The getter is not called here but when the delay is over. A duration of 0 or less shows the
    // end value on the first advance and completes.
    if (!usable(target, get, set)) return {};
    auto core = std::make_shared<detail::ValueTween<float>>(*this, std::move(get), std::move(set), end);
    core->duration = sane_seconds(duration);
    return adopt(std::move(core), target);
}

Tween Tweens::to(const Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                 float duration) {
    if (!usable(target, get, set)) return {};
    auto core = std::make_shared<detail::ValueTween<Vec2>>(*this, std::move(get), std::move(set), end);
    core->duration = sane_seconds(duration);
    return adopt(std::move(core), target);
}

Tween Tweens::to(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                 float duration) {
    if (!usable(target, get, set)) return {};
    auto core = std::make_shared<detail::ValueTween<Vec3>>(*this, std::move(get), std::move(set), end);
    core->duration = sane_seconds(duration);
    return adopt(std::move(core), target);
}

Tween Tweens::shake(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
                    Vec3 strength, int vibrato, float randomness, bool fade_out) {
    if (!usable(target, get, set)) return {};
    auto core = std::make_shared<detail::ShakeTween>(*this, std::move(get), std::move(set), strength, vibrato,
                                                     randomness, fade_out);
    core->duration = sane_seconds(duration);
    return adopt(std::move(core), target);
}

Tween Tweens::jump(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                   float power, int jumps, float duration) {
    if (!usable(target, get, set)) return {};
    auto core = std::make_shared<detail::JumpTween>(*this, std::move(get), std::move(set), end, power, jumps);
    core->duration = sane_seconds(duration);
    return adopt(std::move(core), target);
}

Sequence Tweens::sequence(const Object* target) {
    if (target && !target->alive()) return {};
    auto core = std::make_shared<detail::SequenceCore>(*this);
    // Runs from the next frame() unless paused, so it should be filled before then: an empty one
    // completes at once, and a started one refuses additions.
    Tween t = adopt(core, target);
    return Sequence(t.core_);
}

size_t Tweens::kill(const Object* target, bool complete) {
    // Collected first, because killing changes parked_ and completion callbacks may change both
    // lists. Handles are weak, so a tween freed meanwhile is simply passed over.
    std::vector<Tween> doomed;
    // The state test skips tweens that were paused or nested but still have an entry here. Paused
    // ones are found in parked_; nested ones end with their sequence.
    for (const auto& c : active_)
        if (c->state == State::Running && c->target_ptr == target && target) doomed.push_back(Tween(c));
    for (const auto& c : parked_)
        if (c->target_ptr == target && target) doomed.push_back(Tween(c));
    for (Tween& t : doomed) t.kill(complete);
    return doomed.size();
}

size_t Tweens::kill_all(bool complete) {
    std::vector<Tween> doomed;
    for (const auto& c : active_)
        if (c->state == State::Running) doomed.push_back(Tween(c));
    for (const auto& c : parked_) doomed.push_back(Tween(c));
    for (Tween& t : doomed) t.kill(complete);
    return doomed.size();
}

size_t Tweens::size() const {
    size_t n = 0;
    // Counting just Running ones here keeps a tween paused since the last frame from being counted
    // in both lists.
    for (const auto& c : active_)
        if (c->state == State::Running && c->alive()) ++n;
    for (const auto& c : parked_)
        if (c->alive()) ++n;
    return n;
}

size_t Tweens::playing_count() const {
    size_t n = 0;
    for (const auto& c : active_)
        if (c->state == State::Running && c->alive()) ++n;
    return n;
}

void Tweens::resume(TweenCore& core) {
    if (core.state == State::Parked) unpark(core);
    core.state = State::Running;
    // A tween paused and resumed before frame() tidies up still has its old entry; a second one
    // would advance it twice per frame.
    if (!core.in_active) {
        core.in_active = true;
        active_.push_back(core.shared_from_this());
    }
}

void Tweens::park(TweenCore& core) {
    if (core.state == State::Parked) return;
    core.state = State::Parked;
    core.parked_index = parked_.size();
    parked_.push_back(core.shared_from_this());
}

void Tweens::unpark(TweenCore& core) {
    const size_t i = core.parked_index;
    if (i >= parked_.size() || parked_[i].get() != &core) return;
    std::shared_ptr<TweenCore> keep = std::move(parked_[i]);  // the caller may hold only a reference
    // The last entry fills the gap, so removal takes constant time but does not keep the order.
    // Removing index 0 of three moves the third there and sets its parked_index to 0.
    if (i + 1 != parked_.size()) {
        parked_[i] = std::move(parked_.back());
        parked_[i]->parked_index = i;
    }
    parked_.pop_back();
    core.state = State::Running;  // callers set the state they want next
}

void Tweens::maybe_sweep() {
    // Parked tweens are not advanced, so nothing else would notice that their target died and they
    // would pile up.
    if (parked_.size() < sweep_at_) return;
    // Gathered first because drop() takes entries out of parked_, which would upset the loop over
    // it.
    std::vector<std::shared_ptr<TweenCore>> gone;
    for (const auto& c : parked_)
        if (c->target_gone()) gone.push_back(c);
    for (auto& c : gone) c->drop();
    // Waiting until the list has doubled spreads the cost of the scan: with 40 left the next one
    // comes at 80.
    sweep_at_ = std::max<size_t>(16, parked_.size() * 2);
}

void Tweens::frame() {
    const double game = world_.clock().delta_time();
    const double real = world_.clock().unscaled_delta_time();
    // Tweens made from callbacks below (appended past count) start with the next frame.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, because a callback that makes a tween can reallocate active_, and one that drops
        // this tween must not free it while it runs.
        std::shared_ptr<TweenCore> c = active_[i];
        if (c->state != State::Running) continue;
        try {
            c->advance_to(c->elapsed + (c->unscaled ? real : game));
        } catch (const std::exception& e) {
            Log::exception("tween threw: ", e.what(), "; killed");
            // A throw from a child's setter also arrives here and ends the whole sequence, since
            // the entry in this list is the outermost one.
            c->drop();
        } catch (...) {
            Log::exception("tween threw an unknown exception; killed");
            c->drop();
        }
    }
    // Drop what stopped running; free it only once the list is consistent again.
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        if (active_[i]->state == State::Running) {
            if (kept != i) active_[kept] = std::move(active_[i]);
            ++kept;
        } else {
            // Cleared so that a later resume() adds the tween to the list again.
            active_[i]->in_active = false;
            stopped_.push_back(std::move(active_[i]));
        }
    }
    active_.resize(kept);
    stopped_.clear();
    maybe_sweep();
}

// Transform helpers

namespace {

Tweens* tweens_of(GameObject* object) {
    // Null for an absent or dead object; the helpers below then return an empty handle, on which
    // further calls do nothing.
    return object && object->alive() ? &object->world().service<Tweens>() : nullptr;
}

Tween move_axis(GameObject* o, float Vec3::*axis, bool local, float end, float duration) {
    Tweens* t = tweens_of(o);
    if (!t) return {};
    // The functions hold a plain pointer to the object. This relies on the object also being the
    // target, since the tween checks that it is alive before calling them.
    return t->to(
        o, [o, axis, local] { return (local ? o->local_position() : o->position()).*axis; },
        [o, axis, local](float v) {
            // The position is read anew each time and one coordinate replaced, so tweens on
            // different axes can run together: v = 5 on x turns (1, 2, 3) into (5, 2, 3).
            Vec3 p = local ? o->local_position() : o->position();
            p.*axis = v;
            if (local)
                o->set_local_position(p);
            else
                o->set_position(p);
        },
        end, duration);
}

}  // namespace

Tween move_to(GameObject* o, Vec3 end, float duration) {
    Tweens* t = tweens_of(o);
    if (!t) return {};
    // Writes all three coordinates, so of this and a single-axis tween on the same object, the one
    // advanced later in the frame wins.
    return t->to(o, [o] { return o->position(); }, [o](Vec3 p) { o->set_position(p); }, end, duration);
}

Tween move_x_to(GameObject* o, float end, float duration) { return move_axis(o, &Vec3::x, false, end, duration); }
Tween move_y_to(GameObject* o, float end, float duration) { return move_axis(o, &Vec3::y, false, end, duration); }
Tween move_z_to(GameObject* o, float end, float duration) { return move_axis(o, &Vec3::z, false, end, duration); }

Tween local_move_to(GameObject* o, Vec3 end, float duration) {
    Tweens* t = tweens_of(o);
    if (!t) return {};
    return t->to(o, [o] { return o->local_position(); }, [o](Vec3 p) { o->set_local_position(p); }, end, duration);
}

Tween local_move_x_to(GameObject* o, float end, float duration) {
    return move_axis(o, &Vec3::x, true, end, duration);
}
Tween local_move_y_to(GameObject* o, float end, float duration) {
    return move_axis(o, &Vec3::y, true, end, duration);
}
Tween local_move_z_to(GameObject* o, float end, float duration) {
    return move_axis(o, &Vec3::z, true, end, duration);
}

Tween scale_to(GameObject* o, Vec3 end, float duration) {
    Tweens* t = tweens_of(o);
    if (!t) return {};
    return t->to(o, [o] { return o->local_scale(); }, [o](Vec3 s) { o->set_local_scale(s); }, end, duration);
}

Tween scale_to(GameObject* o, float end, float duration) { return scale_to(o, Vec3{end, end, end}, duration); }

Tween shake_scale(GameObject* o, float duration, Vec3 strength, int vibrato, float randomness, bool fade_out) {
    Tweens* t = tweens_of(o);
    if (!t) return {};
    // The scale found when the shake begins is the one it returns to, so a shake begun during
    // another scale tween returns to a passing value.
    return t->shake(o, [o] { return o->local_scale(); }, [o](Vec3 s) { o->set_local_scale(s); }, duration, strength,
                    vibrato, randomness, fade_out);
}

Tween shake_scale(GameObject* o, float duration, float strength, int vibrato, float randomness, bool fade_out) {
    return shake_scale(o, duration, Vec3{strength, strength, strength}, vibrato, randomness, fade_out);
}

Tween jump_to(GameObject* o, Vec3 end, float power, int jumps, float duration) {
    Tweens* t = tweens_of(o);
    if (!t) return {};
    // The hop is added to the world y, on top of the straight path to end.
    return t->jump(o, [o] { return o->position(); }, [o](Vec3 p) { o->set_position(p); }, end, power, jumps,
                   duration);
}

Tween local_jump_to(GameObject* o, Vec3 end, float power, int jumps, float duration) {
    Tweens* t = tweens_of(o);
    if (!t) return {};
    // Here the hop follows the y axis of the parent's space, so it tilts with the parent.
    return t->jump(o, [o] { return o->local_position(); }, [o](Vec3 p) { o->set_local_position(p); }, end, power,
                   jumps, duration);
}

}  // namespace engine
