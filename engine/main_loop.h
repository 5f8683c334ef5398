// Drives a world from the wall clock: one World::step per frame at the clock's target frame rate.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class World;

class MainLoop {
public:
    // Seconds on a monotonic clock, and sleeping until a point on it.
    class TimeSource {
    public:
        virtual ~TimeSource() = default;
        virtual double now() = 0;
        virtual void sleep_until(double seconds) = 0;
    };
    // std::chrono::steady_clock and std::this_thread; 0 when it is made.
    class WallClock final : public TimeSource {
    public:
        double now() override;
        void sleep_until(double seconds) override;

    private:
        std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
    };

    // On the wall clock.
    explicit MainLoop(World& world);
    MainLoop(World& world, TimeSource& time);
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    // Runs frames, each stepping the world by the real time since the previous one (the first, at once, by
    // the time since run() began), sleeping until the next frame is due (1 / target frame rate after the
    // previous one is due; no sleeping for a rate <= 0).
    // After a frame that overran by more than a whole frame the schedule restarts from now instead of
    // rushing to catch up. Stops after the frame in which stop() was called, should_stop returned true, or
    // max_real_seconds (when > 0) have passed since run() began. Returns the number of frames run.
    uint64_t run(const std::function<bool()>& should_stop = {}, double max_real_seconds = 0);
    uint64_t run_for(double real_seconds) { return run({}, real_seconds); }
    // Ends run() after the current frame.
    void stop() { stop_requested_ = true; }
    bool running() const { return running_; }

private:
    World& world_;
    WallClock wall_clock_;
    TimeSource& time_;
    bool stop_requested_ = false;
    bool running_ = false;
};

}  // namespace engine
