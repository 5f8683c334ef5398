// The frame clock: game time (scaled) and real time (unscaled), advanced once per frame.
#pragma once

#include <cstdint>

namespace engine {

class FrameClock {
public:
    // Seconds of game time this frame (real delta times the time scale).
    double delta_time() const { return delta_time_; }
    double unscaled_delta_time() const { return unscaled_delta_time_; }
    // Game time since start-up: the sum of the scaled deltas.
    double time() const { return time_; }
    // Real time since start-up, never scaled.
    double realtime_since_startup() const { return realtime_; }
    uint64_t frame_count() const { return frame_count_; }

    double time_scale() const { return time_scale_; }
    // Negative and NaN scales count as 0.
    void set_time_scale(double scale) { time_scale_ = scale >= 0 ? scale : 0; }

    int target_frame_rate() const { return target_frame_rate_; }
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }

    // Starts a new frame that lasted real_delta seconds (negative and NaN count as 0).
    void advance(double real_delta) {
        if (!(real_delta >= 0)) real_delta = 0;
        unscaled_delta_time_ = real_delta;
        delta_time_ = real_delta * time_scale_;
        time_ += delta_time_;
        realtime_ += real_delta;
        ++frame_count_;
    }

private:
    double delta_time_ = 0;
    double unscaled_delta_time_ = 0;
    double time_ = 0;
    double realtime_ = 0;
    double time_scale_ = 1;
    uint64_t frame_count_ = 0;
    int target_frame_rate_ = 60;
};

}  // namespace engine
