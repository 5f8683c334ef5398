#include "progression/baoxiangpage.h"

#include <algorithm>

void baoxiangpage::InitTbox_h() {
    mHeroCards.clear();
    if (!tbox_h::inst) return;
    const auto& records = tbox_h::inst->records;
    mHeroCards.assign(records.begin(), records.begin() + std::min(records.size(), kHeroCards));
}
