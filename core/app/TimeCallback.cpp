/*
 * Runs a stored callback once after a delay; cancelling the earlier invoke before scheduling again
 * makes a restarted timer fire a single time, at its new deadline.
 */
#include "core/app/TimeCallback.h"

#include <utility>

TimeCallback* TimeCallback::TimeCB(engine::GameObject* go, double t, TimeCb cb) {
    if (go == nullptr || !go->alive()) return nullptr;
    TimeCallback* timer = go->get_or_add_component<TimeCallback>();
    timer->BeginTime(std::move(cb), t);
    return timer;
}

void TimeCallback::BeginTime(TimeCb tCb, double t) {
    cb = std::move(tCb);
    cancel_invoke(kOntime);
    invoke(kOntime, t, [this] { Ontime(); });
}

void TimeCallback::Ontime() {
    if (!cb) return;
    TimeCb call = std::exchange(cb, nullptr);
    call();
}
