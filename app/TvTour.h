// Stands in for a player at a headless client who watches the replay TV: the menu, its TV entry (the
// page opens at his arena level), then the right arrow page by page until a page lists battles, and the
// first row's play button; the replay is downloaded from the logic server and played. Each step is
// logged as "tv tour: ...":
//   "menu", "TV"                              the top bar's menu button, its TV entry
//   "page <index> '<label>': <n> battles"     an answer 145 was drawn
//   "right arrow"
//   "play <pid>_<fight times>"                the first row's play button
//   "watching the replay"                     the replayed battle's board is up; the tour ends
//   "nothing to watch"                        the last page came without battles; the tour ends
#pragma once

#include <cstddef>

#include "app/TourTaps.h"

class TvTour {
public:
    static constexpr double kTapGap = 0.5;

    explicit TvTour(engine::World& world) : taps_(world, "tv tour", kTapGap) {}

    void frame();

private:
    enum class Step { login, menu, page, watching, done };

    TourTaps taps_;
    Step step_ = Step::login;
    // The rows of the page last drawn are counted once its answer came.
    size_t answers_seen_ = 0;
};
