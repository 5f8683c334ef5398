// The task page.
#pragma once

#include <cstdint>

#include "core/app/PageInst.h"

class TaskPage : public PageInst<TaskPage> {
public:
    // The number on the task red point, from the task notice 160 (0 hides it).
    uint32_t mRedPoints = 0;

    // Registers the handler of the task notice 160.
    void RegisterMsgListeners();
};
