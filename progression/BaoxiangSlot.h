// One chest slot of the lobby.
#pragma once

struct TboxSD_Record;

#include <cstdint>

#include "engine/object.h"

class BaoxiangSlot : public engine::Component {
public:
    // The slot's number, 1 to 4.
    int num = 0;
    // The chest in the slot (its static id; 0 for an empty slot) and when its unlock started.
    uint32_t sid = 0;
    uint64_t mStartTime = 0;
    // Where the chest model sits, and the model itself (none for an empty slot).
    engine::GameObject* mBoxPoint = nullptr;
    engine::Handle<engine::GameObject> mBoxModel;

    // Empties the slot: no chest, start time 0, and every object under the chest point and the chest
    // model destroyed.
    void ReceviedRewards();
    // Puts a chest won in battle into the slot (rt may be null for a kind without a record).
    void GetTbox(const TboxSD_Record* rt, int sid, int boxpos);
};
