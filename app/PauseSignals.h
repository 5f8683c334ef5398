// The app's pause and resume from the terminal, for a client without a window: SIGTSTP (Ctrl-Z) sends
// the app to the background and SIGCONT (fg) brings it back. The signal handlers only set flags; poll(),
// once per frame on the main thread, tells the platform and only then stops the process for real.
//
// The resume is told one frame after the process goes on, so that the frame clock has counted the time
// it stood still (the frame after a stop lasts that long).
#pragma once

#include <functional>

namespace engine {
class Platform;
}

class PauseSignals {
public:
    // `stop` stops the process until SIGCONT (raise(SIGSTOP) when empty).
    explicit PauseSignals(std::function<void()> stop = {});
    ~PauseSignals();
    PauseSignals(const PauseSignals&) = delete;
    PauseSignals& operator=(const PauseSignals&) = delete;

    // Once per frame, after the world's step.
    void poll(engine::Platform& platform);

private:
    std::function<void()> stop_;
};
