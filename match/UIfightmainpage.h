// The lobby page.
#pragma once

#include <vector>

#include "core/app/PageInst.h"

class UIfightmainpage : public PageInst<UIfightmainpage> {
public:
    // The four chest-slot objects of the lobby, each carrying a BaoxiangSlot.
    std::vector<engine::GameObject*> mTboxs;
};
