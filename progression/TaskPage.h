// The task page.
#pragma once

#include <cstdint>

#include "engine/single_instance.h"

class TaskPage : public engine::SingleInstance<TaskPage> {
public:
    // The number on the task red point, from the task notice 160 (0 hides it).
    uint32_t mRedPoints = 0;
    // The version of the task list held, sent with the next list request 148 (0 asks for the whole list).
    uint32_t version = 0;

    // Registers the handler of the task notice 160.
    void RegisterMsgListeners();
};
