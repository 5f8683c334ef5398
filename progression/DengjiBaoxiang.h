// The trophy-road page: the rewards of the account levels along the trophy count.
#pragma once

#include <vector>

#include "core/app/PageInst.h"
#include "core/data/PvplvlRewardsSD.h"

class DengjiBaoxiang : public PageInst<DengjiBaoxiang> {
public:
    // The trophy-road reward records, copied at login.
    std::vector<PvplvlRewardsSD::Record> mRecords;

    // Copies the reward table's records (none without a table).
    void Login();
    // Recomputes which rewards are reached (the view is not built yet: nothing to redraw).
    void refreshCanOpenRewards() {}
};
