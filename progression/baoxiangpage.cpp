#include "progression/baoxiangpage.h"

#include <algorithm>

void baoxiangpage::InitTbox_h() {
    mHeroCards.clear();
    if (!tbox_h::inst) return;
    const auto& records = tbox_h::inst->records;
    mHeroCards.assign(records.begin(), records.begin() + std::min(records.size(), kHeroCards));
}

void baoxiangpage::InitPage(int boxid, uint64_t startTime, int pos, bool pool) {
    (void)startTime;
    (void)pool;
    mBoxId = boxid;
    mPos = pos;
    page::show(this);
}
