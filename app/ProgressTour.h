// Stands in for a player at a headless client who takes the day's rewards instead of playing: the
// sign-in (with the rate-us prompt when it is the second day), an achievement, the welcome mail, a redeem
// code, a draw on the lucky wheel and a growth-plan task, each by the taps a player makes. Each step is
// logged as "progress tour: ...":
//   "signed <days> days, coins <n>, diamonds <n>"   the lobby is up after the login
//   "signed day <n>"                                the day's cell took the claimed look
//   "rate-us prompt"                                closing the sign-in asked for a rating
//   "achievement <kind> stage <n>"                  the claim's reward popup came up
//   "mail: <n> items"                               the received-items page came up
//   "code <code>: <n> rewards"                      the received-items page came up
//   "wheel prize <id> (type <t>)"                   the spin ended on the prize
//   "growth-plan task <id>"                         the claim's reward came
//   "stuck at <step>"                               a step did not come within its time
//   "done"
#pragma once

#include <cstdint>
#include <string>

#include "engine/world.h"

class ProgressTour {
public:
    static constexpr double kStepGap = 0.4;
    static constexpr double kStepTimeout = 10;
    static constexpr const char* kCode = "PLANT2026";

    explicit ProgressTour(engine::World& world) : world_(world) {}

    // Once per frame.
    void frame();

private:
    enum class Step {
        login, sign_in, sign_in_wait, sign_in_close, rate_us, achievement, achievement_claim, achievement_wait,
        mail, mail_open, mail_claim, mail_wait, code, code_send, code_wait, wheel, wheel_draw, wheel_wait,
        plan, plan_claim, plan_wait, done
    };

    double now() const { return world_.clock().realtime_since_startup(); }
    void next(Step s);
    // Closes the reward popup and any received-items page; true when nothing was left to close.
    bool close_popups();

    engine::World& world_;
    Step step_ = Step::login;
    double at_ = -1;
    double step_since_ = 0;
    int sign_day_ = 0;
    uint32_t task_ = 0;
};
