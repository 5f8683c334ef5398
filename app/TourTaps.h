// The taps of a headless tour: one at a time, at least a gap of real time apart, each logged with the
// tour's name ("<tour>: <what>"), a tap that finds nothing to tap logged as an error.
#pragma once

#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/ui/driver.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"

class TourTaps {
public:
    TourTaps(engine::World& world, std::string tour, double gap) : world_(world), ui_(world), tour_(std::move(tour)), gap_(gap) {}

    // Whether the gap since the last tap has passed.
    [[nodiscard]] bool ready() const { return last_ < 0 || now() - last_ >= gap_; }
    bool tap(const engine::GameObject* object, std::string_view what) {
        last_ = now();
        engine::Log::info(tour_, ": ", what);
        if (ui_.tap(object)) return true;
        engine::Log::error(tour_, ": cannot tap ", what);
        return false;
    }
    [[nodiscard]] double now() const { return world_.clock().realtime_since_startup(); }

    static bool shown(const engine::GameObject* o) { return o && o->alive() && o->active_in_hierarchy(); }
    static bool shown(const engine::ui::Button* b) { return b && b->alive() && shown(b->game_object()); }

private:
    engine::World& world_;
    engine::ui::Driver ui_;
    std::string tour_;
    double gap_;
    double last_ = -1;
};
