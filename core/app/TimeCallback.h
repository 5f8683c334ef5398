// Calls a function once after a delay in game time; a new request on the same object replaces the pending
// one, callback and time.
#pragma once

#include <functional>

#include "engine/object.h"

class TimeCallback : public engine::Component {
public:
    using TimeCb = std::function<void()>;

    // The pending callback, or none.
    TimeCb cb;

    // The object's TimeCallback (added when it has none) with BeginTime(cb, t) called on it; nullptr for
    // no object.
    static TimeCallback* TimeCB(engine::GameObject* go, double t, TimeCb cb);

    // Stores tCb and schedules Ontime t seconds of game time from now, cancelling a pending one.
    void BeginTime(TimeCb tCb, double t);
    // Clears the stored callback, then calls it (so the callback may store a new one).
    void Ontime();

    static constexpr const char* kOntime = "Ontime";
};
