/*
 * Handlers and flags are process-wide, so one instance should live at a time: destroying it
 * restores the default actions for both signals.
 */
#include "app/PauseSignals.h"

#include <csignal>

#include "engine/log.h"
#include "engine/platform.h"

namespace {

volatile std::sig_atomic_t g_stop_asked = 0;
volatile std::sig_atomic_t g_continued = 0;

void on_tstp(int) { g_stop_asked = 1; }
void on_cont(int) { g_continued = 1; }

void install(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    // System calls interrupted by these signals are restarted where possible instead of failing
    // with EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
}

}  // namespace

PauseSignals::PauseSignals(std::function<void()> stop) : stop_(std::move(stop)) {
    g_stop_asked = 0;
    g_continued = 0;
    install(SIGTSTP, on_tstp);
    install(SIGCONT, on_cont);
}

PauseSignals::~PauseSignals() {
    install(SIGTSTP, SIG_DFL);
    install(SIGCONT, SIG_DFL);
}

void PauseSignals::poll(engine::Platform& platform) {
    // A SIGCONT that comes while the app runs tells a running platform nothing.
    if (g_continued) {
        g_continued = 0;
        platform.set_paused(false);
    }
    if (!g_stop_asked) return;
    g_stop_asked = 0;
    // Drops any earlier continue, so that only one arriving after this point is reported as a
    // resume by the next poll.
    g_continued = 0;
    platform.set_paused(true);
    engine::Log::info("td-client: stopped (SIGTSTP); SIGCONT resumes it");
    if (stop_) stop_();
    else std::raise(SIGSTOP);
}
