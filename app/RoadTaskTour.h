// Stands in for a player at a headless client who, after the headless player's battle, walks the progress
// pages by the taps a player makes. Each step is logged as "road-task tour: ...":
//   "login: trophies <n>, road rows claimed <k>, gifts open <bits>"   the road is built after the login
//   "after the win: trophies <n>, road rewards waiting <k>"            back in the lobby after a won battle
//   "trophy road row <r> claimed"                                       the road's free reward, from its slot
//   "task <sid> claimed"                                                a done task's claim button
//   "task <sid> replaced by <sid>"                                      a task's replace button, after the ad
//   "gift <idx> taken doubled"                                          a gift's double button, after the ad
//   "ad task <id> claimed"                                              the ad-task page's claim button
//   "ad countdown <text>"                                               the lobby's ad button counts down
//   "done"
// A step that finds nothing to do logs "no ..." and the tour stops there.
#pragma once

#include <cstddef>

#include "app/TourTaps.h"
#include "engine/world.h"

class RoadTaskTour {
public:
    // Real seconds between two steps, and the longest wait for an answer.
    static constexpr double kStepGap = 0.5;
    static constexpr double kAnswerWait = kTourStepLastStop;

    explicit RoadTaskTour(engine::World& world) : world_(world) {}

    // Once per frame.
    void frame();

private:
    enum class Step { login, win, road, road_wait, tasks, task_claim_wait, replace, replace_wait, gift, gift_wait,
                      ad_page, ad_claim_wait, countdown, done };

    double now() const { return world_.clock().realtime_since_startup(); }
    void next(Step s);
    bool waited_too_long(const char* what);

    engine::World& world_;
    Step step_ = Step::login;
    double at_ = -1;
    int row_ = 0;     // the road row claimed
    int sid_ = 0;     // the task claimed or replaced
    size_t index_ = 0;  // the row of the task replaced
    int id_ = 0;      // the ad task claimed
};
