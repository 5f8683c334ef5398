/*
 * Converts delays to game time and schedules either the object's destruction or a callback.
 * Callbacks wait in mTimeCB under a request number until OnTime removes and runs them.
 */
#include "core/data/TimeDestory.h"

#include <cmath>
#include <utility>

#include "engine/world.h"

std::optional<double> TimeDestory::ScaledDelay(double t, double scale) {
    // The negated test also refuses a NaN scale.
    if (!(scale > 0)) return std::nullopt;
    // A delay of 3 at scale 2 becomes 1.5.
    const double d = t / scale;
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<double> TimeDestory::scaled(double t) const { return ScaledDelay(t, world().clock().time_scale()); }

engine::GameObject* TimeDestory::Delay(double t, bool bCached) {
    (void)bCached;
    if (const auto d = scaled(t)) invoke(kDelay, *d, [this] { world().destroy(game_object()); });
    return game_object();
}

void TimeDestory::DelayDestroy(engine::GameObject* go, double t, bool bCached) {
    (void)bCached;
    if (go == nullptr || !go->alive()) return;
    go->add_component<TimeDestory>()->Delay(t, false);
}

void TimeDestory::DelayCall(TimeCB cb, double delay) {
    const auto d = scaled(delay);
    if (!d) return;
    const uint64_t request = ++next_request_;
    mTimeCB.emplace(request, std::move(cb));
    invoke(kOnTime, *d, [this, request] { OnTime(request); });
}

void TimeDestory::OnTime(uint64_t request) {
    const auto it = mTimeCB.find(request);
    if (it == mTimeCB.end()) return;
    // Moved to a local and erased before the call, so the callback can add requests, and no member
    // is touched after it returns.
    TimeCB call = std::move(it->second);
    mTimeCB.erase(it);
    if (call) call();
}
