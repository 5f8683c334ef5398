// Stands in for a player at a headless client who shops instead of playing a battle: a diamond pack and
// the month card, each paid through a pay order (106) and the platform's payment, then the card's first
// day claimed. The selling pages' answers are taken here for as long as the tour waits for them. Each step
// is logged as "shop tour: ...", and so is what the login brought, so that a second run shows what was kept:
//   "diamonds <n>, month card <mc_buy>, claimed today <0|1>"   the lobby is up after the login
//   "diamond pack <sid>: +<n> diamonds"                        the answer 206 came
//   "month card bought (co-op <cur>/<max>)"                    the answer 212 came; 213 goes out at once
//   "month card day <days>: +<n> diamonds"                     the answer 214 came
//   "refused: <answer> error <code>"                           an answer refused the purchase
//   "done"
// Each purchase goes through the purchase flow's gate (PayMgr::Begin / Done).
#pragma once

#include <cstdint>

#include "core/net/NetSession.h"
#include "engine/world.h"

class ShopTour {
public:
    static constexpr double kStepGap = 0.5;
    static constexpr uint32_t kDiamondPack = 1;

    explicit ShopTour(engine::World& world) : world_(world) {}

    // Once per frame.
    void frame();

private:
    enum class Step { login, diamonds, diamonds_wait, month_card, month_card_wait, done };

    double now() const { return world_.clock().realtime_since_startup(); }
    void next(Step s);

    engine::World& world_;
    Step step_ = Step::login;
    double at_ = -1;
    NetSession::Listener answer_;
    NetSession::Listener claim_;
};
