// The trophy-road page: the rewards of the account levels along the trophy count.
#pragma once

#include <vector>

#include "core/data/PvplvlRewardsSD.h"
#include "engine/single_instance.h"

class DengjiBaoxiang : public engine::SingleInstance<DengjiBaoxiang> {
public:
    // The trophy-road reward records, copied at login.
    std::vector<PvplvlRewardsSD::Record> mRecords;
    // One reward of the road: its type (0 coins, 1 keys, 5 hero cards) and count.
    struct Reward {
        int type = 0;
        int count = 0;
    };
    // The rewards that can be claimed now, every reward of the road, and the index of the next one to
    // reach; the road is ready once the login copied its records.
    std::vector<Reward> mCanOpenRewards;
    std::vector<Reward> mAllRewards;
    int ReIndex = 0;
    bool isOk = false;

    // Copies the reward table's records (none without a table).
    void Login();
    // Recomputes which rewards are reached and can be claimed.
    void refreshCanOpenRewards();
};
