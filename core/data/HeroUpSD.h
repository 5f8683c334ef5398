// Hero level-up prices: one record per quality (id 1..4), arrays indexed by the hero's current level.
#pragma once

#include <cstdint>
#include <vector>

#include "core/data/dbtable.h"

struct HeroUpSD_Record : dbtable::record {
    std::vector<int32_t> card;  // hero cards needed
    std::vector<int32_t> coin;  // coins needed

    template <typename V>
    void visit(V& v) {
        v("card", card);
        v("coin", coin);
    }
};

class HeroUpSD : public SDTable<HeroUpSD, HeroUpSD_Record> {
    TD_SDTABLE(HeroUpSD)
    const Record* find(int) const = delete;  // rows are reached through GetLevelUpConsume

    // The price of the next level-up of a hero of that quality at level lvl. A quality without a row is
    // priced from the last row; a level at or past the last column uses the last column. False, with
    // cards and coins 0, when the table has no rows or the row has no price columns; a coin column shorter
    // than the card column gives its own last entry. Negative entries read 0.
    bool GetLevelUpConsume(uint32_t quality, uint32_t lvl, uint32_t& cards, uint32_t& coins) const;
};
