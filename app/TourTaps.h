// The taps of a headless tour: one at a time, at least a gap of real time apart, each logged with the
// tour's name ("<tour>: <what>"), a tap that finds nothing to tap logged as an error.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/app/Servers.h"
#include "core/net/NetSession.h"

#include "engine/log.h"
#include "engine/ui/driver.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"

// The longest a tour waits for one step before it logs it as stuck: a last stop far above what a loaded
// machine (or a sanitizer build) needs; an answer that does not come is given up by the client first.
constexpr double kTourStepLastStop = 180;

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

// Keeps a tour from asking again while its question is still on its way: a step's action that sent a
// frame is not repeated until the session it went on has heard something since (its answer, as a rule),
// or until the client's own answer bound has passed; an action that sent nothing may be repeated.
class RequestGate {
public:
    // Runs the action and notes what it sent.
    template <typename Action>
    void run(Action&& action, double now) {
        const auto before = sessions();
        action();
        const auto after = sessions();
        pending_ = {};
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i].session && after[i].session == before[i].session && after[i].sent != before[i].sent)
                pending_[i] = after[i];
        at_ = now;
    }
    // Whether the action may run again.
    [[nodiscard]] bool open(double now) const {
        if (now - at_ >= Servers::AnswerWait) return true;
        const auto current = sessions();
        for (size_t i = 0; i < current.size(); ++i)
            if (pending_[i].session && current[i].session == pending_[i].session && current[i].heard == pending_[i].heard)
                return false;
        return true;
    }
    // A new step: nothing of the last one is waited for.
    void reset() { pending_ = {}; }

private:
    struct Seen {
        const NetSession* session = nullptr;
        uint64_t sent = 0, heard = 0;
    };
    static std::array<Seen, 2> sessions() {
        std::array<Seen, 2> seen{};
        if (const Servers* servers = Servers::inst) {
            const NetSession* both[2] = {servers->logicServer(), servers->getCurrentBattleServer()};
            for (size_t i = 0; i < 2; ++i)
                if (both[i]) seen[i] = {both[i], both[i]->frames_sent(), both[i]->frames_heard()};
        }
        return seen;
    }

    std::array<Seen, 2> pending_{};
    double at_ = 0;
};
