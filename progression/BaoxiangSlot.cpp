#include "progression/BaoxiangSlot.h"

#include <vector>

#include "engine/log.h"
#include "engine/world.h"

void BaoxiangSlot::ReceviedRewards() {
    sid = 0;
    mStartTime = 0;
    if (mBoxPoint != nullptr && mBoxPoint->alive()) {
        std::vector<engine::GameObject*> children;
        for (size_t i = 0; i < mBoxPoint->child_count(); ++i) children.push_back(mBoxPoint->child(i));
        for (engine::GameObject* c : children) world().destroy(c);
    }
    if (engine::GameObject* model = mBoxModel.get()) world().destroy(model);
    mBoxModel.reset();
}

void BaoxiangSlot::GetTbox(const TboxSD_Record* rt, int kind, int boxpos) {
    sid = kind < 0 ? 0 : static_cast<uint32_t>(kind);
    mStartTime = 0;
    engine::Log::info("BaoxiangSlot ", boxpos, ": chest ", kind, rt ? "" : " (no record)");
}
