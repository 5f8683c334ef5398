// Stands in for a player at a headless client who visits the competitive modes instead of playing the lobby's
// battle, by the taps a player makes: both rankings, the master tournament page (the VIP card through the
// purchase flow, the reward table, a card pack in the master shop, a master battle with an emote, the bot's
// answer, and the page again with the new record), the random arena (five picks, a battle lost, a reward
// claimed, the retry), the co-op daily page (an extra try and a sweep), a co-op battle with the bot as partner
// (a chat line sent and the bot's answer) and its replay played from the co-op ranking. Each step is logged as
// "modes tour: ..." once what it waits for has come; a step that does not come in kStepSeconds is logged as
// "modes tour: stuck at <step>" and the tour stops.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/world.h"

class ModesTour {
public:
    static constexpr double kStepGap = 0.4;
    static constexpr double kStepSeconds = 120;

    explicit ModesTour(engine::World& world);

    // Once per frame.
    void frame();

private:
    struct Step {
        const char* name;
        std::function<void()> go;        // repeated every kStepGap until done
        std::function<bool()> done;
        std::function<std::string()> report;  // the line logged when done
    };

    double now() const { return world_.clock().realtime_since_startup(); }

    engine::World& world_;
    std::vector<Step> steps_;
    size_t at_ = 0;
    double since_ = -1, last_go_ = -1;
    // What the master page showed before the battle.
    int score_before_ = 0, entries_before_ = 0, coins_before_ = 0;
    int tries_before_ = 0;
    bool chat_sent_ = false, replay_asked_ = false;
    static constexpr const char* kChatLine = "我来守左路";
};
