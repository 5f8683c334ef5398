#include "progression/DengjiBaoxiang.h"

#include "engine/log.h"

void DengjiBaoxiang::Login() {
    mRecords.clear();
    if (PvplvlRewardsSD::inst) mRecords = PvplvlRewardsSD::inst->records;
    engine::Log::info("DengjiBaoxiang: ", mRecords.size(), " trophy-road rewards");
}
