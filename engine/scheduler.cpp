/*
 * Runs delayed calls and suspended coroutines for components, each kept in a reusable slot that is
 * also listed with its owner. Timers go into heaps ordered by due time, and cancelling leaves the
 * heap entry behind: an entry counts only while its slot's generation and sequence number still
 * match. Both phases note next_seq_ at their start and put off whatever was scheduled after it, so
 * zero delays cannot loop within a frame. Owners must outlive their slots in use, since freeing a
 * slot edits the owner's list.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/log.h"
#include "engine/object.h"

namespace engine {
namespace {

// Due times within this of the clock count as reached (sums of decimal deltas round either way).
constexpr double kEpsilon = 1e-9;
// A heap is rebuilt when it holds more than this and over twice as many entries as live timers.
constexpr size_t kCompactMin = 64;

// NaN compares false with everything, so as a due time it would break the heap order and never
// count as reached. Other values pass through: a negative delay is due already.
double sane(double seconds) { return std::isnan(seconds) ? 0.0 : seconds; }

template <typename T>
void erase_value(std::vector<T>& v, T value) {
    // Fills the gap with the last element, so order is lost but nothing shifts. A missing value is
    // no error: stop_all removes the slot before end_task looks for it.
    auto it = std::find(v.begin(), v.end(), value);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

std::string owner_name(const Component* owner) {
    return owner && owner->game_object() ? owner->game_object()->name() : std::string();
}

std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

namespace detail {

template <typename Key>
void TimerHeap<Key>::push(const Entry& entry) {
    entries_.push_back(entry);
    std::push_heap(entries_.begin(), entries_.end(), later);
}

template <typename Key>
typename TimerHeap<Key>::Entry TimerHeap<Key>::pop() {
    std::pop_heap(entries_.begin(), entries_.end(), later);
    Entry entry = entries_.back();
    entries_.pop_back();
    return entry;
}

template <typename Key>
template <typename Live>
void TimerHeap<Key>::compact(Live live) {
    std::erase_if(entries_, [&](const Entry& e) { return !live(e); });
    std::make_heap(entries_.begin(), entries_.end(), later);
}

// The member functions are defined in this source file, so the key types are instantiated here:
// double for seconds, uint64_t for frame counts.
template class TimerHeap<double>;
template class TimerHeap<uint64_t>;

}  // namespace detail

Scheduler::Scheduler(const FrameClock& clock) : clock_(clock) {}

Scheduler::~Scheduler() { shutdown(); }

// Delayed calls

void Scheduler::invoke(Component& owner, std::string name, double delay, double rate, bool repeating,
                       std::function<void()> fn) {
    if (!owner.alive() || !fn) return;
    uint32_t slot;
    if (!free_invokes_.empty()) {
        slot = free_invokes_.back();
        free_invokes_.pop_back();
    } else {
        slot = static_cast<uint32_t>(invokes_.size());
        invokes_.emplace_back();
    }
    InvokeSlot& s = invokes_[slot];
    s.owner = &owner;
    s.name = std::move(name);
    s.fn = std::move(fn);
    s.rate = sane(rate);
    s.repeating = repeating;
    s.in_use = true;
    owner.slots().invokes.push_back(slot);
    ++live_invokes_;
    push_invoke(slot, clock_.time() + sane(delay));
}

void Scheduler::push_invoke(uint32_t slot, double due) {
    InvokeSlot& s = invokes_[slot];
    s.seq = next_seq_++;
    invoke_heap_.push({due, s.seq, slot, s.generation});
    // With 70 entries for 30 live calls, 70 exceeds both 64 and 60 and the dead entries are
    // dropped; with 40 live calls they stay.
    if (invoke_heap_.size() > kCompactMin && invoke_heap_.size() > 2 * live_invokes_)
        invoke_heap_.compact([this](const TimeHeap::Entry& e) { return invoke_live(e); });
}

bool Scheduler::invoke_live(const TimeHeap::Entry& e) const {
    if (e.slot >= invokes_.size()) return false;
    const InvokeSlot& s = invokes_[e.slot];
    return s.in_use && s.generation == e.generation && s.seq == e.seq;
}

void Scheduler::release_invoke(uint32_t slot) {
    InvokeSlot& s = invokes_[slot];
    // A second release does nothing, which shutdown relies on as it sweeps the free slots too.
    if (!s.in_use) return;
    // Destroyed last: its captures may call back into the scheduler.
    std::function<void()> fn = std::move(s.fn);
    Component* owner = s.owner;
    s.in_use = false;
    ++s.generation;
    s.owner = nullptr;
    s.name.clear();
    free_invokes_.push_back(slot);
    --live_invokes_;
    erase_value(owner->slots().invokes, slot);
}

void Scheduler::cancel_invoke(Component& owner, std::string_view name) {
    if (!owner.slots_) return;
    for (size_t i = 0; i < owner.slots_->invokes.size();) {
        const uint32_t slot = owner.slots_->invokes[i];
        if (invokes_[slot].name == name)
            release_invoke(slot);  // moves the last one into i
        else
            ++i;
    }
}

void Scheduler::cancel_invokes(Component& owner) {
    if (!owner.slots_) return;
    while (!owner.slots_->invokes.empty()) release_invoke(owner.slots_->invokes.back());
}

// A one-shot call no longer counts while it runs, because fire_invoke frees its slot first; a
// repeating one still does.
bool Scheduler::is_invoking(const Component& owner, std::string_view name) const {
    if (!owner.slots_) return false;
    for (uint32_t slot : owner.slots_->invokes)
        if (invokes_[slot].name == name) return true;
    return false;
}

bool Scheduler::is_invoking(const Component& owner) const { return owner.slots_ && !owner.slots_->invokes.empty(); }

void Scheduler::run_invokes() {
    if (!(clock_.delta_time() > 0)) return;  // paused game time: nothing is due
    const double now = clock_.time();
    const uint64_t seq_limit = next_seq_;
    deferred_invokes_.clear();
    while (!invoke_heap_.empty() && invoke_heap_.top().due <= now + kEpsilon) {
        const TimeHeap::Entry entry = invoke_heap_.pop();
        if (!invoke_live(entry)) continue;
        if (entry.seq >= seq_limit) {
            deferred_invokes_.push_back(entry);  // scheduled during this phase
            continue;
        }
        fire_invoke(entry, now);
    }
    // Put back only after the loop, which would otherwise pop them again without end.
    for (const auto& entry : deferred_invokes_) invoke_heap_.push(entry);
}

// The function is moved out of its slot before it runs, so a call that cancels itself does not
// destroy the code being executed. A repeating call keeps its slot, which is looked up by index
// afterwards because fn may add slots.
void Scheduler::fire_invoke(const TimeHeap::Entry& entry, double now) {
    const uint32_t slot = entry.slot;
    InvokeSlot& s = invokes_[slot];
    std::function<void()> fn = std::move(s.fn);
    const bool repeating = s.repeating;
    const double rate = s.rate;
    std::string name;
    if (!repeating) {
        name = std::move(s.name);
        release_invoke(slot);
    }
    try {
        fn();
    } catch (const std::exception& e) {
        Log::exception("Delayed call '", repeating ? invokes_[slot].name : name, "' threw: ", e.what());
    } catch (...) {
        Log::exception("Delayed call '", repeating ? invokes_[slot].name : name, "' threw an unknown exception");
    }
    if (!repeating || !invoke_live(entry)) return;  // cancelled by the call

    // Once per frame: the next beat after now, skipped beats are dropped.
    double next = now;
    // Beats stay on the grid of the original due time: due 1.0, rate 0.5 and now 2.2 give 1.0 + (2
    // + 1) * 0.5 = 2.5, dropping 1.5 and 2.0. With a rate of zero or less, next stays now and the
    // new sequence number moves the call to the next frame that has game time.
    if (rate > kEpsilon) {
        next = entry.due + rate;
        if (next <= now + kEpsilon) next = entry.due + (std::floor((now + kEpsilon - entry.due) / rate) + 1) * rate;
        if (next <= now + kEpsilon) next = now + kEpsilon + rate;
    }
    invokes_[slot].fn = std::move(fn);
    push_invoke(slot, next);
}

// Routines

uint32_t Scheduler::allocate_task() {
    if (!free_tasks_.empty()) {
        const uint32_t slot = free_tasks_.back();
        free_tasks_.pop_back();
        return slot;
    }
    tasks_.emplace_back();
    return static_cast<uint32_t>(tasks_.size() - 1);
}

bool Scheduler::task_valid(uint32_t slot, uint32_t generation) const {
    return slot < tasks_.size() && tasks_[slot].in_use && tasks_[slot].generation == generation;
}

bool Scheduler::wait_live(uint32_t slot, uint32_t generation, uint64_t seq) const {
    return task_valid(slot, generation) && tasks_[slot].wait_seq == seq;
}

// Sets up the bookkeeping, then runs the routine to its first wait. The promise needs the
// scheduler and slot before that, because awaitables register through them.
RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    if (!routine.valid() || routine.done()) return {};
    const uint32_t slot = allocate_task();
    Task& t = tasks_[slot];
    t.root = std::move(routine);
    t.leaf = t.root.handle_;
    t.owner = &owner;
    t.in_use = true;
    t.running = false;
    t.stop_requested = false;
    t.wait_seq = 0;
    t.wait_kind = WaitKind::None;
    auto& promise = t.root.handle_.promise();
    promise.scheduler = this;
    promise.task = slot;
    owner.slots().routines.push_back(slot);
    ++live_tasks_;
    // Built before resuming, since the routine may end at once and raise the slot's generation;
    // the caller then gets a handle that is already stale.
    const RoutineHandle handle(slot, t.generation);
    resume_task(slot);
    return handle;
}

void Scheduler::stop(Component& owner, RoutineHandle handle) {
    if (!task_valid(handle.slot_, handle.generation_) || tasks_[handle.slot_].owner != &owner) return;
    end_task(handle.slot_);
}

void Scheduler::stop_all(Component& owner) {
    // Popped one by one: ending a routine may start or stop others.
    if (!owner.slots_) return;
    while (!owner.slots_->routines.empty()) {
        const uint32_t slot = owner.slots_->routines.back();
        // end_task only flags a routine that is running, so the slot must leave the list here or
        // the loop would never end.
        owner.slots_->routines.pop_back();
        end_task(slot);
    }
}

bool Scheduler::running(const Component& owner, RoutineHandle handle) const {
    if (!task_valid(handle.slot_, handle.generation_)) return false;
    const Task& t = tasks_[handle.slot_];
    return t.owner == &owner && !t.stop_requested;
}

// Records what the task waits for and hands out the number its heap or condition entry must carry.
// A task told to stop is refused, and finish_task then ends it. leaf is the innermost suspended
// coroutine, so a wait inside a child resumes the child directly and the parent follows through
// its continuation.
bool Scheduler::begin_wait(uint32_t task, std::coroutine_handle<> leaf, WaitKind kind, uint64_t& seq) {
    if (task >= tasks_.size()) return false;
    Task& t = tasks_[task];
    if (!t.in_use || t.stop_requested) return false;
    t.leaf = leaf;
    t.wait_kind = kind;
    seq = t.wait_seq = next_seq_++;
    ++waiting_[static_cast<size_t>(kind)];
    return true;
}

void Scheduler::suspend_frames(uint32_t task, std::coroutine_handle<> leaf, uint64_t frames) {
    uint64_t seq;
    if (!begin_wait(task, leaf, WaitKind::Frames, seq)) return;
    frame_heap_.push({clock_.frame_count() + frames, seq, task, tasks_[task].generation});
    maybe_compact();
}

void Scheduler::suspend_game_seconds(uint32_t task, std::coroutine_handle<> leaf, double seconds) {
    uint64_t seq;
    if (!begin_wait(task, leaf, WaitKind::GameTime, seq)) return;
    game_heap_.push({clock_.time() + sane(seconds), seq, task, tasks_[task].generation});
    maybe_compact();
}

void Scheduler::suspend_real_seconds(uint32_t task, std::coroutine_handle<> leaf, double seconds) {
    uint64_t seq;
    if (!begin_wait(task, leaf, WaitKind::RealTime, seq)) return;
    real_heap_.push({clock_.realtime_since_startup() + sane(seconds), seq, task, tasks_[task].generation});
    maybe_compact();
}

void Scheduler::suspend_until(uint32_t task, std::coroutine_handle<> leaf, const std::function<bool()>* condition) {
    uint64_t seq;
    if (!begin_wait(task, leaf, WaitKind::Condition, seq)) return;
    // Stores only a pointer, which dangles once the routine's frame is gone; that is why
    // poll_conditions checks wait_live before following it.
    conditions_.push_back({task, tasks_[task].generation, seq, condition});
}

void Scheduler::resume_task(uint32_t slot) {
    // While this is set, end_task postpones its work, because destroying a coroutine that is not
    // suspended is undefined.
    tasks_[slot].running = true;
    tasks_[slot].leaf.resume();  // may start, stop or allocate tasks: no references across it
    finish_task(slot);
}

// Decides what became of a routine once control is back. The stop test must precede the wait test,
// since a stopped task is refused its wait and would be reported as an error.
void Scheduler::finish_task(uint32_t slot) {
    Task& t = tasks_[slot];
    t.running = false;
    if (t.root.done()) {
        if (auto error = t.root.handle_.promise().error)
            Log::exception("Routine on '", owner_name(t.owner), "' failed: ", describe(error));
        end_task(slot);
    } else if (t.stop_requested) {
        end_task(slot);
    } else if (t.wait_seq == 0) {
        Log::error("Routine on '", owner_name(t.owner), "' suspended without a wait; ended");
        end_task(slot);
    }
}

// Frees the slot completely before the frames go, so destructors in them can start or stop
// routines. Any heap entry stays behind and is rejected by the raised generation.
void Scheduler::end_task(uint32_t slot) {
    Task& t = tasks_[slot];
    if (!t.in_use) return;
    if (t.running) {
        t.stop_requested = true;  // ended when it next suspends
        return;
    }
    if (t.wait_kind != WaitKind::None) --waiting_[static_cast<size_t>(t.wait_kind)];
    t.wait_kind = WaitKind::None;
    t.wait_seq = 0;
    Routine root = std::move(t.root);
    Component* owner = t.owner;
    t.owner = nullptr;
    t.leaf = {};
    t.in_use = false;
    t.stop_requested = false;
    ++t.generation;
    free_tasks_.push_back(slot);
    --live_tasks_;
    erase_value(owner->slots().routines, slot);
    // root goes out of scope here: the frames and their locals are destroyed.
}

template <typename Heap, typename Key>
void Scheduler::run_heap(Heap& heap, Key now, uint64_t seq_limit) {
    using Entry = typename Heap::Entry;
    std::vector<Entry>* deferred;
    if constexpr (std::is_same_v<Heap, FrameHeap>)
        deferred = &deferred_frames_;
    else
        deferred = &deferred_time_;
    deferred->clear();
    while (!heap.empty() && heap.top().due <= now) {
        const Entry entry = heap.pop();
        if (!wait_live(entry.slot, entry.generation, entry.seq)) continue;
        if (entry.seq >= seq_limit) {
            deferred->push_back(entry);  // began waiting during this phase
            continue;
        }
        Task& t = tasks_[entry.slot];
        // The wait is cleared before resuming, so that finish_task can tell whether the routine
        // began a new one.
        --waiting_[static_cast<size_t>(t.wait_kind)];
        t.wait_kind = WaitKind::None;
        t.wait_seq = 0;
        resume_task(entry.slot);
    }
    for (const auto& entry : *deferred) heap.push(entry);
}

void Scheduler::poll_conditions(uint64_t seq_limit) {
    const size_t count = conditions_.size();  // waits added while polling start next frame
    for (size_t i = 0; i < count; ++i) {
        const ConditionWait w = conditions_[i];
        if (w.seq >= seq_limit || !wait_live(w.slot, w.generation, w.seq)) continue;
        tasks_[w.slot].running = true;  // the condition lives in the routine's frame
        bool ready = false;
        std::exception_ptr error;
        try {
            // An exception here ends the routine from outside and its body cannot catch it; in the
            // first test, made by await_ready, it can.
            ready = (*w.condition)();
        } catch (...) {
            error = std::current_exception();
        }
        Task& t = tasks_[w.slot];
        t.running = false;
        if (error) Log::exception("Routine on '", owner_name(t.owner), "' failed: ", describe(error));
        if (error || t.stop_requested) {
            end_task(w.slot);
        } else if (ready) {
            --waiting_[static_cast<size_t>(WaitKind::Condition)];
            t.wait_kind = WaitKind::None;
            t.wait_seq = 0;
            resume_task(w.slot);
        }
    }
    // Erased only after the loop so that the indexes hold; conditions not yet true keep their
    // number and stay.
    std::erase_if(conditions_, [this](const ConditionWait& w) { return !wait_live(w.slot, w.generation, w.seq); });
}

void Scheduler::run_routines() {
    // One limit serves all four passes: a routine resumed by the frame heap that then waits 0 s is
    // not picked up by the game time pass of the same frame.
    const uint64_t seq_limit = next_seq_;
    run_heap(frame_heap_, clock_.frame_count(), seq_limit);
    if (clock_.delta_time() > 0) run_heap(game_heap_, clock_.time() + kEpsilon, seq_limit);
    run_heap(real_heap_, clock_.realtime_since_startup() + kEpsilon, seq_limit);
    poll_conditions(seq_limit);
    maybe_compact();
}

// Stopped routines leave dead entries in the heaps, and waiting_ holds the live count per kind to
// measure them against. Conditions need no check, since poll_conditions clears out its own.
void Scheduler::maybe_compact() {
    auto live = [this](const auto& e) { return wait_live(e.slot, e.generation, e.seq); };
    auto check = [&](auto& heap, WaitKind kind) {
        if (heap.size() > kCompactMin && heap.size() > 2 * waiting_[static_cast<size_t>(kind)]) heap.compact(live);
    };
    check(frame_heap_, WaitKind::Frames);
    check(game_heap_, WaitKind::GameTime);
    check(real_heap_, WaitKind::RealTime);
}

// The 8 rounds bound the work when destructors keep starting routines. The heaps are cleared last
// because destructors run by the loops above may still push entries.
void Scheduler::shutdown() {
    // Ending a routine may start another from a destructor in its frame: repeat until none is left.
    for (int round = 0; round < 8 && live_tasks_ > 0; ++round)
        for (uint32_t slot = 0; slot < tasks_.size(); ++slot)
            if (tasks_[slot].in_use) end_task(slot);
    for (uint32_t slot = 0; slot < invokes_.size(); ++slot) release_invoke(slot);
    frame_heap_.clear();
    game_heap_.clear();
    real_heap_.clear();
    conditions_.clear();
    invoke_heap_.clear();
}

// Awaitables

void WaitFrames::await_suspend(Routine::Handle self) {
    // A child's promise got its scheduler and task from the awaiting parent, so a wait at any
    // depth is booked on the outermost routine.
    auto& p = self.promise();
    if (p.scheduler) p.scheduler->suspend_frames(p.task, self, frames_);
}

void WaitSeconds::await_suspend(Routine::Handle self) {
    auto& p = self.promise();
    if (p.scheduler) p.scheduler->suspend_game_seconds(p.task, self, seconds_);
}

void WaitRealSeconds::await_suspend(Routine::Handle self) {
    auto& p = self.promise();
    if (p.scheduler) p.scheduler->suspend_real_seconds(p.task, self, seconds_);
}

void WaitUntil::await_suspend(Routine::Handle self) {
    auto& p = self.promise();
    if (p.scheduler) p.scheduler->suspend_until(p.task, self, &condition_);
}

}  // namespace engine
