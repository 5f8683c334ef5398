// Destroys its object, or calls a function, after a delay divided by the time scale.
//
// The delay is d / time scale seconds of game time, the scale taken when the request is made. At time scale
// 0 the division gives no finite delay: the request never fires. Each DelayCall keeps its own callback, so a
// second request on the same object neither replaces nor hastens the first one.
//
// It sits with the tables because the attack-type table's effects (AtypesSD::PlayEff) end through it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "engine/object.h"

class TimeDestory : public engine::Component {
public:
    using TimeCB = std::function<void()>;

    // The callbacks still to be called, by request.
    std::map<uint64_t, TimeCB> mTimeCB;

    // Asks for this component's object to be destroyed after t / time scale seconds; returns the object.
    // bCached is not used.
    engine::GameObject* Delay(double t, bool bCached);
    // Adds a new TimeDestory to go and calls Delay(t, false) on it; nothing for no object.
    static void DelayDestroy(engine::GameObject* go, double t, bool bCached);

    // Calls cb once, delay / time scale seconds of game time from now.
    void DelayCall(TimeCB cb, double delay);
    // Takes the request's callback out, then calls it.
    void OnTime(uint64_t request);

    // t / scale when that is a finite number of seconds; nullopt when the request can never fire.
    static std::optional<double> ScaledDelay(double t, double scale);

    static constexpr const char* kDelay = "Delay";
    static constexpr const char* kOnTime = "OnTime";

private:
    std::optional<double> scaled(double t) const;

    uint64_t next_request_ = 0;
};
