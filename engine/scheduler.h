// Delayed calls and routines of the components of one world.
//
// Pending timers sit in binary heaps keyed by due time (game time, real time, frame number); a cancelled
// timer is left in its heap and skipped when it comes up (each entry carries the generation of its slot),
// and a heap is rebuilt once stale entries outnumber live ones. Condition waits are polled once per frame.
//
// Delayed calls:
//   - due in game time; a call fires in the first frame whose game time reaches its due time (within a
//     nanosecond, so sums of decimal deltas do not slip a frame); frames of zero game time fire nothing;
//   - a call scheduled from inside the delayed-call phase fires in a later frame at the earliest;
//   - a repeating call fires at most once per frame: the periods a long frame skipped are dropped and the
//     next one stays on the original beat (due + k * rate); a rate <= 0 repeats in every frame;
//   - calls keep firing while their component is disabled or hidden; destroying it cancels them.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "engine/routine.h"

namespace engine {

class Component;

namespace detail {

// Min-heap of timers by (due, sequence): equal due times keep their scheduling order.
template <typename Key>
class TimerHeap {
public:
    struct Entry {
        Key due;
        uint64_t seq;
        uint32_t slot;
        uint32_t generation;
    };

    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    const Entry& top() const { return entries_.front(); }
    void push(const Entry& entry);
    Entry pop();
    // Drops the entries for which live(entry) is false.
    template <typename Live>
    void compact(Live live);
    void clear() { entries_.clear(); }

private:
    static bool later(const Entry& a, const Entry& b) { return a.due > b.due || (a.due == b.due && a.seq > b.seq); }
    std::vector<Entry> entries_;
};

}  // namespace detail

class Scheduler {
public:
    explicit Scheduler(const FrameClock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Delayed calls keyed by name (several may share a name).
    void invoke(Component& owner, std::string name, double delay, double rate, bool repeating,
                std::function<void()> fn);
    void cancel_invoke(Component& owner, std::string_view name);
    void cancel_invokes(Component& owner);
    bool is_invoking(const Component& owner, std::string_view name) const;
    bool is_invoking(const Component& owner) const;
    size_t pending_invokes() const { return live_invokes_; }

    // Routines. start() runs the routine up to its first wait; the handle is already ended when the
    // routine finished without waiting.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(Component& owner, RoutineHandle handle);
    void stop_all(Component& owner);
    bool running(const Component& owner, RoutineHandle handle) const;
    size_t routine_count() const { return live_tasks_; }

    // Frame phases, run by World::step.
    void run_invokes();
    void run_routines();
    // Ends every routine and drops every delayed call.
    void shutdown();

    // Used by the awaitables: park the task's current leaf until the wait ends.
    void suspend_frames(uint32_t task, std::coroutine_handle<> leaf, uint64_t frames);
    void suspend_game_seconds(uint32_t task, std::coroutine_handle<> leaf, double seconds);
    void suspend_real_seconds(uint32_t task, std::coroutine_handle<> leaf, double seconds);
    void suspend_until(uint32_t task, std::coroutine_handle<> leaf, const std::function<bool()>* condition);

private:
    enum class WaitKind : uint8_t { None, Frames, GameTime, RealTime, Condition };
    static constexpr size_t kWaitKinds = 5;

    struct InvokeSlot {
        Component* owner = nullptr;
        std::string name;
        std::function<void()> fn;
        double rate = 0;
        uint64_t seq = 0;  // sequence of the heap entry that is current
        uint32_t generation = 0;
        bool repeating = false;
        bool in_use = false;
    };

    struct Task {
        Routine root;
        std::coroutine_handle<> leaf;  // the innermost routine, where it waits
        Component* owner = nullptr;
        uint64_t wait_seq = 0;  // sequence of the pending wait; 0 while none
        WaitKind wait_kind = WaitKind::None;
        uint32_t generation = 0;
        bool in_use = false;
        bool running = false;         // resumed or polled right now: ending it is deferred
        bool stop_requested = false;  // ended while running
    };

    struct ConditionWait {
        uint32_t slot;
        uint32_t generation;
        uint64_t seq;
        const std::function<bool()>* condition;
    };

    using TimeHeap = detail::TimerHeap<double>;
    using FrameHeap = detail::TimerHeap<uint64_t>;

    // Delayed calls.
    void fire_invoke(const TimeHeap::Entry& entry, double now);
    void release_invoke(uint32_t slot);
    bool invoke_live(const TimeHeap::Entry& entry) const;
    void push_invoke(uint32_t slot, double due);

    // Routines.
    uint32_t allocate_task();
    bool task_valid(uint32_t slot, uint32_t generation) const;
    bool wait_live(uint32_t slot, uint32_t generation, uint64_t seq) const;
    // Registers the wait of a task; false when the task is gone or ending.
    bool begin_wait(uint32_t task, std::coroutine_handle<> leaf, WaitKind kind, uint64_t& seq);
    void resume_task(uint32_t slot);
    void end_task(uint32_t slot);
    void finish_task(uint32_t slot);
    template <typename Heap, typename Key>
    void run_heap(Heap& heap, Key now, uint64_t seq_limit);
    void poll_conditions(uint64_t seq_limit);
    void maybe_compact();

    const FrameClock& clock_;
    uint64_t next_seq_ = 1;

    std::vector<InvokeSlot> invokes_;
    std::vector<uint32_t> free_invokes_;
    TimeHeap invoke_heap_;
    size_t live_invokes_ = 0;
    std::vector<TimeHeap::Entry> deferred_invokes_;  // scratch of run_invokes

    std::vector<Task> tasks_;
    std::vector<uint32_t> free_tasks_;
    size_t live_tasks_ = 0;
    size_t waiting_[kWaitKinds] = {};
    FrameHeap frame_heap_;
    TimeHeap game_heap_;
    TimeHeap real_heap_;
    std::vector<ConditionWait> conditions_;
    std::vector<TimeHeap::Entry> deferred_time_;     // scratch of run_heap
    std::vector<FrameHeap::Entry> deferred_frames_;  // scratch of run_heap
};

}  // namespace engine
