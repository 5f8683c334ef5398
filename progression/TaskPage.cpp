#include "progression/TaskPage.h"

#include "core/net/NetSession.h"
#include "core/protocol/ProgressionMsg.h"
#include "engine/log.h"

void TaskPage::RegisterMsgListeners() {
    NetSession::On<task_readpoints_nt>([](NetSession*, const task_readpoints_nt& nt) {
        if (inst) inst->mRedPoints = nt.points;
        engine::Log::info("task red point: ", nt.points);
    });
}
