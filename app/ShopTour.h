// Stands in for a player at a headless client who shops instead of playing a battle, by the taps a player
// makes on the shop page: the shop tab, a daily slot, the list's refresh after an ad, free diamonds after
// an ad, an emote, a coin pack, a diamond pack, a card-pool chest, the month card (its first day claimed at
// once) and the first-purchase pack. The real-money ones are paid through a pay order (106) and the
// platform's payment. A slot, an emote and a pack are bought from the purchase dialog their tap opens, the
// card pool from the chest dialog, whose cards are then tapped through in the reveal. The tour reads what
// the pages show. Each step is logged as "shop tour: ...":
//   "diamonds <n>, coins <n>, month card <mc_buy>, claimed today <0|1>, first pay <0|1>, emotes <n>"
//                                                after the login, so that a second run shows what was kept
//   "list version <v>"                           the shop tab is up with its list
//   "slot <i> bought: <type> x<count>"           the slot shows its cover
//   "list refreshed: version <v>"                the refresh after the ad brought a new list
//   "the list's refresh cools down: <h:m:s>"     (a relogin within the cooldown)
//   "free diamonds: +<n>, <left> left"
//   "emote <sid> bought"
//   "coin pack <i>: +<n> coins"
//   "diamond pack <i>: +<n> diamonds"
//   "card pool <boxid>: <n> cards"
//   "month card: day claimed, <days> days left, +<n> diamonds"
//   "the month card is on already"
//   "first-purchase pack: +<n> diamonds"
//   "the first-purchase pack is bought already"
//   "stuck at <step>"                            a step's answer did not come within kStepSeconds
//   "done"
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/net/NetSession.h"
#include "app/TourTaps.h"
#include "engine/world.h"

class ShopTour {
public:
    static constexpr double kStepGap = 0.5;
    static constexpr double kStepSeconds = kTourStepLastStop;
    static constexpr uint32_t kCardPool = 1;

    explicit ShopTour(engine::World& world) : world_(world) {}

    // Once per frame.
    void frame();

private:
    enum class Step { login, tab, slot, refresh, keys, emote, coins, diamonds, pool, pool_reveal, month_card, first_pack, done };

    double now() const { return world_.clock().realtime_since_startup(); }
    // The step's action ran: wait until done() holds, then log and go on.
    void wait(std::function<bool()> done, std::function<void()> report, Step then);
    void next(Step s);

    engine::World& world_;
    Step step_ = Step::login;
    double at_ = -1;
    std::function<bool()> done_;
    std::function<void()> report_;
    Step then_ = Step::login;
    double waiting_since_ = -1;
    int64_t before_ = 0;  // a counter before the step's tap
    size_t index_ = 0;    // the slot, emote or pack of the step
    uint32_t version_ = 0;
};
