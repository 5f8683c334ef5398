#include "engine/main_loop.h"

#include <chrono>
#include <thread>

#include "engine/world.h"

namespace engine {
namespace {

// Time differences within this count as equal.
constexpr double kSlack = 1e-9;

}  // namespace

double MainLoop::WallClock::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

void MainLoop::WallClock::sleep_until(double seconds) {
    std::this_thread::sleep_until(origin_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<double>(seconds)));
}

MainLoop::MainLoop(World& world) : world_(world), time_(wall_clock_) {}

MainLoop::MainLoop(World& world, TimeSource& time) : world_(world), time_(time) {}

uint64_t MainLoop::run(const std::function<bool()>& should_stop, double max_real_seconds) {
    stop_requested_ = false;
    running_ = true;
    uint64_t frames = 0;
    const double start = time_.now();
    double last = start;
    // Frames are due at origin + n * period (no drift from summing periods); an overrun moves the origin.
    double origin = start;
    uint64_t beat = 0;
    int beat_fps = 0;
    while (true) {
        const int fps = world_.clock().target_frame_rate();
        // The first frame runs at once (the app's first picture waits for nothing); the beat starts there.
        if (frames == 0) {
            beat_fps = fps;
        } else if (fps > 0) {
            const double period = 1.0 / fps;
            const double now = time_.now();
            if (fps != beat_fps) {  // the rate changed
                beat_fps = fps;
                origin = last;
                beat = 0;
            }
            double due = origin + static_cast<double>(++beat) * period;
            if (due < now - period) {  // overran by more than a frame: restart the beat
                origin = now;
                beat = 0;
                due = now;
            }
            if (due > now) time_.sleep_until(due);
        }
        const double now = time_.now();
        world_.step(now - last);
        last = now;
        ++frames;
        if (stop_requested_ || (should_stop && should_stop())) break;
        if (max_real_seconds > 0 && time_.now() - start >= max_real_seconds - kSlack) break;
    }
    running_ = false;
    return frames;
}

}  // namespace engine
