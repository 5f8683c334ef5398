// The chest page.
#pragma once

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
};
