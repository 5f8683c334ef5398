/*
 * Derives the card and coin counts of a chest from its columns and the account level, and groups
 * pool and trophy-road records by key as pointers into the tables' own records.
 */
#include "core/data/EconomyTables.h"

#include <algorithm>
#include <cmath>

int TboxSD_Record::CardCount(float product) {
    if (!(product > 0)) return 0;  // 0, negatives and NaN
    if (product <= 1) return 1;
    const double f = std::floor(static_cast<double>(product));
    return f >= 2147483647.0 ? 2147483647 : static_cast<int>(f);
}

int TboxSD_Record::CardsOfGrade(int k, int level) const {
    if (k < 0 || static_cast<size_t>(k) >= hccs.size() || hcc.empty()) return 0;
    const int last = static_cast<int>(hcc.size());
    const int mult = hcc[static_cast<size_t>(std::clamp(level, 1, last) - 1)];
    // Factor 0.25 with multiplier 10 gives 2.5, shown as 2; with multiplier 2 it gives 0.5, shown
    // as 1.
    return CardCount(hccs[static_cast<size_t>(k)] * static_cast<float>(mult));
}

int TboxSD_Record::CoinsAt(int level) const {
    if (coin.empty()) return 0;
    const int last = static_cast<int>(coin.size());
    return coin[static_cast<size_t>(std::clamp(level, 1, last) - 1)];
}

std::vector<const tbox_h::Record*> tbox_h::findByBoxId(uint32_t boxId) const {
    std::vector<const Record*> out;
    for (const Record& r : records)
        if (r.boxid == boxId) out.push_back(&r);
    return out;
}

void PvplvlRewardsSD::Created() {
    // Cleared first, so a repeated call neither doubles the rows nor keeps old pointers.
    RowMapRewards.clear();
    for (const Record& r : records) RowMapRewards[r.row].push_back(&r);
}
