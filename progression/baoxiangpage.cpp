#include "progression/baoxiangpage.h"

#include <algorithm>

void baoxiangpage::InitTbox_h() {
    mHeroCards.clear();
    if (!tbox_h::inst) return;
    const auto& records = tbox_h::inst->records;
    mHeroCards.assign(records.begin(), records.begin() + std::min(records.size(), kHeroCards));
}

void baoxiangpage::InitPage(int boxid, uint64_t startTime, int pos, bool pool) {
    (void)pool;
    mBoxId = boxid;
    mPos = pos;
    mStartTime = startTime;
    page::show(this);
}

void baoxiangpage::StartOnclick(uint64_t startTime, int boxid) {
    if (boxid == mBoxId) mStartTime = startTime;
}

void baoxiangpage::BreakOntime() {
    mStartTime = 0;
    page::hide(this);
}
