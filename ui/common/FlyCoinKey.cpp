#include "ui/common/FlyCoinKey.h"

#include <algorithm>

#include "engine/log.h"
#include "ui/common/AudioMgr.h"

void FlyCoinKey::OpenFly(int kind, engine::GameObject* start, int count) {
    (void)start;
    FlyCoinKey* fly = inst;
    if (!fly || !fly->alive()) return;
    fly->mFlights.clear();
    if (AudioMgr* audio = AudioMgr::inst) audio->CommonGetSound();
    if (!page::shown(fly)) return;
    const int n = std::min(count, kMaxSprites);
    fly->mFlights.push_back({kind, n});
    engine::Log::info("FlyCoinKey: ", n, " sprites of kind ", kind);
}

void FlyCoinKey::CleanAll() {
    if (FlyCoinKey* fly = inst; fly && fly->alive()) fly->mFlights.clear();
}
