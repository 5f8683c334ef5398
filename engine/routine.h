// Suspended routines: C++20 coroutines run by the world's scheduler, owned by a component.
//
//   engine::Routine blink(Lamp* lamp) {
//       for (;;) {
//           lamp->toggle();
//           co_await engine::wait_seconds(0.5);
//       }
//   }
//   lamp->start_routine(blink(lamp));
//
// A routine starts at once (it runs until its first wait inside start_routine) and then resumes in the
// routine phase of later frames. Waits:
//   next_frame(), wait_frames(n)   n frames later (counted even while the time scale is 0)
//   wait_seconds(s)                the first frame whose game time reaches now + s; frames of zero game
//                                  time (time scale 0) never end it
//   wait_real_seconds(s)           the same in unscaled real time
//   wait_until(pred)               pred is tested at once; when false, once per frame until it holds
//   co_await child_routine()       the child runs at once; the parent resumes as soon as it finishes
// A wait never resumes in the frame phase that started it: a routine waiting 0 s from inside the routine
// phase goes on in the next frame.
// g++ 12 destroys the captures of a temporary lambda inside a co_await expression twice: a condition
// that captures an owning value (a shared_ptr, a string) must be a named local, not a temporary:
//   auto ready = engine::wait_until([state] { return state->done; });
//   co_await ready;
// An exception escaping a child reaches the awaiting parent like one of a called function; one escaping
// the outermost routine is logged with Log::exception and ends that routine alone.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Scheduler;

namespace detail {
// Base of the awaitables a routine accepts.
struct RoutineWait {};
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // False once moved from (for example into start_routine).
    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    class ChildAwaiter;

private:
    friend class Scheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    void reset() {
        if (handle_) std::exchange(handle_, nullptr).destroy();
    }

    Handle handle_;
};

struct Routine::promise_type {
    Scheduler* scheduler = nullptr;  // set when it starts, or when a parent awaits it
    uint32_t task = UINT32_MAX;      // the outermost routine this frame runs for
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept {
            if (auto next = self.promise().continuation) return next;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // Only the engine's waits and other routines can be awaited.
    template <typename Wait>
        requires std::derived_from<std::remove_cvref_t<Wait>, detail::RoutineWait>
    Wait&& await_transform(Wait&& wait) noexcept {
        return std::forward<Wait>(wait);
    }
    Routine::ChildAwaiter await_transform(Routine&& child);
    Routine::ChildAwaiter await_transform(Routine& child);
};

class Routine::ChildAwaiter {
public:
    explicit ChildAwaiter(Handle child) : child_(child) {}
    bool await_ready() const noexcept { return !child_ || child_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        auto& promise = child_.promise();
        promise.scheduler = parent.promise().scheduler;
        promise.task = parent.promise().task;
        promise.continuation = parent;
        return child_;
    }
    void await_resume() {
        if (child_ && child_.promise().error) std::rethrow_exception(std::exchange(child_.promise().error, nullptr));
    }

private:
    Handle child_;
};

inline Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter(child.handle_);
}
inline Routine::ChildAwaiter Routine::promise_type::await_transform(Routine& child) {
    return ChildAwaiter(child.handle_);
}

// Identifies a started routine; stays comparable after the routine ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
    // False for a handle that never named a routine.
    bool empty() const { return slot_ == UINT32_MAX; }

private:
    friend class Scheduler;
    RoutineHandle(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    uint32_t slot_ = UINT32_MAX;
    uint32_t generation_ = 0;
};

class WaitFrames : public detail::RoutineWait {
public:
    explicit WaitFrames(uint64_t frames) : frames_(frames) {}
    bool await_ready() const noexcept { return frames_ == 0; }
    void await_suspend(Routine::Handle self);
    void await_resume() const noexcept {}

private:
    uint64_t frames_;
};

class WaitSeconds : public detail::RoutineWait {
public:
    explicit WaitSeconds(double seconds) : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self);
    void await_resume() const noexcept {}

private:
    double seconds_;
};

class WaitRealSeconds : public detail::RoutineWait {
public:
    explicit WaitRealSeconds(double seconds) : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self);
    void await_resume() const noexcept {}

private:
    double seconds_;
};

class WaitUntil : public detail::RoutineWait {
public:
    explicit WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {}
    bool await_ready() const { return !condition_ || condition_(); }
    void await_suspend(Routine::Handle self);
    void await_resume() const noexcept {}

private:
    std::function<bool()> condition_;
};

inline WaitFrames next_frame() { return WaitFrames(1); }
inline WaitFrames wait_frames(uint64_t frames) { return WaitFrames(frames); }
inline WaitSeconds wait_seconds(double seconds) { return WaitSeconds(seconds); }
inline WaitRealSeconds wait_real_seconds(double seconds) { return WaitRealSeconds(seconds); }
inline WaitUntil wait_until(std::function<bool()> condition) { return WaitUntil(std::move(condition)); }

}  // namespace engine
