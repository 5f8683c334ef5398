// Stands in for a player at a headless client who visits the paid activities instead of playing a battle,
// by the taps a player makes. Each step is logged as "paid tour: ...", and so is what the login brought, so
// that a second run shows what was kept:
//   "cells standing <row 1>/<row 2>, new-player <row 1>/<row 2>"   the lobby is up (each row as five 0 or
//                                                                   1, cell 1 first, 1 bought)
//   "new cumulative at login: claimed rows <n>, boxes <b>"         the second week's recharge page's state
//                                                                   came (b: four 0 or 1, box 1 first)
//   "new-player: closed after the first week"  an older account finds the new-player page's entry closed
//   "new cumulative: closed outside the second week"   likewise the second week's recharge page
//   "<page>: bought row <r> cell <c>"        a cell's purchase answer came (after its pay order)
//   "<page>: chest revealed"                  a cell's chest reward is on show in the reveal
//   "<page>: deferred popup"                  the reveal closed and the page showed the rest of the reward
//   "<page>: refused: <toast>"                a second cell the same day
//   "<page>: top chest 1 with hero <sid>"     the top chest of row 1 claimed with the hero chosen
//   "<page>: box 1 with hero <sid>"           the first self-select box claimed
//   "first purchase: day 1 gift"              the first-purchase page's day-1 gift claimed
//   "<page>: row claimed", "<page>: box 1 with hero <sid>"   on both cumulative pages
//   "done"
// Steps are at least kStepGap seconds of real time apart.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/world.h"

class PaidTour {
public:
    static constexpr double kStepGap = 0.25;

    explicit PaidTour(engine::World& world);

    // Once per frame.
    void frame();

private:
    // A step waits until ready() holds, then acts and its log line (when not empty) is written.
    struct Step {
        std::function<bool()> ready;
        std::function<std::string()> act;
    };

    double now() const { return world_.clock().realtime_since_startup(); }
    void add(std::function<bool()> ready, std::function<std::string()> act) { steps_.push_back({std::move(ready), std::move(act)}); }
    // The steps of one purchase page: both rows, the refusal, a top chest and a box.
    template <typename Page>
    void purchase_page(const char* name);
    template <typename Page>
    void cumulative_page(const char* name);
    // Chooses the first hero of the page's open self-select dialog and presses open.
    template <typename Page>
    void choose_and_open();
    // A page of the new-player windows: once the lobby knows the account's creation, a page whose entry
    // is not open() is gone past (to the step *end, set once the page's steps are added) with line.
    void skip_when_closed(std::function<bool()> open, std::shared_ptr<size_t> end, std::string line);
    // Waits for the reward popups of a claim and closes them.
    void dismiss();

    engine::World& world_;
    std::vector<Step> steps_;
    size_t at_ = 0;
    // A step that skips what follows sets where the tour goes on.
    std::optional<size_t> jump_;
    double last_ = -1;
};
