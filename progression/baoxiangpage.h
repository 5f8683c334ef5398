// The chest page.
#pragma once

#include <cstdint>
#include <vector>

#include "core/data/tbox_h.h"
#include "engine/single_instance.h"

class baoxiangpage : public engine::SingleInstance<baoxiangpage> {
public:
    static constexpr size_t kHeroCards = 10;

    // What the page's ten hero cards show: the first ten records of the chest-hero table.
    std::vector<tbox_h::Record> mHeroCards;

    void InitTbox_h();
    // Opens the page for one chest: its table id, unlock start, position (5 the seed chest) and whether it
    // is a card-pool chest.
    void InitPage(int boxid, uint64_t startTime, int pos, bool pool);
    int mBoxId = 0;
    int mPos = 0;
    // The countdown the page shows: the unlock start of the chest it is open for (0: none).
    uint64_t mStartTime = 0;

    // The unlock of chest boxid started at startTime: the page counts down.
    void StartOnclick(uint64_t startTime, int boxid);
    // Stops the countdown and closes the page.
    void BreakOntime();
};
