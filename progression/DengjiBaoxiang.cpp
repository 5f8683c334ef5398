#include "progression/DengjiBaoxiang.h"

#include "engine/log.h"

void DengjiBaoxiang::Login() {
    mRecords.clear();
    if (PvplvlRewardsSD::inst) mRecords = PvplvlRewardsSD::inst->records;
    isOk = true;
    engine::Log::info("DengjiBaoxiang: ", mRecords.size(), " trophy-road rewards");
}

void DengjiBaoxiang::refreshCanOpenRewards() { engine::Log::info("DengjiBaoxiang: rewards recounted"); }
