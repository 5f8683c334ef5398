// Stands in for a player at a headless client who opens chests instead of playing a battle, by the taps a
// player makes: the chest in lobby slot 0 is unlocked from its dialog, sped up for diamonds until it is
// ready, opened and revealed tap by tap; then the seed chest is opened from the lobby's seed button and
// revealed all at once. Each step is logged as "chest tour: ...":
//   "slot 0 holds chest <sid> (<view>), diamonds <n>, points <p>"   the lobby is up after the login
//   "dialog of chest <sid>: <action>"                               the chest dialog shows its action
//   "unlocking: <h>小时<m>分钟 left"                                  the unlock started (125)
//   "sped up: diamonds <n>, <h>小时<m>分钟 left"                      a diamond speed-up was answered (167)
//   "the chest is ready"
//   "reveal of <n> items"                                           the reveal shows
//   "item <i>: <X count> (<left> to come)"                          one tap, one item
//   "effect over item <i>"                                          before the tap after item i: the chest's
//                                                                   effect plays over the chest ("no effect
//                                                                   over item <i>" when it does not)
//   "summary of <n> items"
//   "open all"                                                      the open-all button was offered and taken
//   "reveal closed, effect stopped"                                 ("effect still playing" when it goes on)
//   "done"
#pragma once

#include <string>

#include "engine/ui/driver.h"
#include "engine/world.h"

class ChestTour {
public:
    static constexpr double kStepGap = 0.5;
    // Seconds after the login screen within which the sign-in page may still open by itself.
    static constexpr double kSignInWait = 2;

    explicit ChestTour(engine::World& world) : world_(world), ui_(world) {}

    // Once per frame.
    void frame();

private:
    enum class Step {
        login,
        slot_dialog,
        unlocking,
        speed_up,
        buy,
        sped_up,
        ready,
        reveal,
        seed_dialog,
        seed,
        seed_reveal,
        done
    };

    double now() const { return world_.clock().realtime_since_startup(); }
    void next(Step s);
    bool tap(const engine::GameObject* object, const char* what);
    // One tap of a reveal; true once it closed.
    bool reveal_step();

    engine::World& world_;
    engine::ui::Driver ui_;
    Step step_ = Step::login;
    double at_ = -1;
    int keys_ = 0;
    int shown_items_ = 0;
    bool summary_logged_ = false;
    bool revealing_ = false;
    double login_at_ = 0;
};
