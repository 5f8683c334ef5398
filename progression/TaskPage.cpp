#include "progression/TaskPage.h"

#include "core/net/NetSession.h"
#include "core/protocol/ProgressionMsg.h"
#include "engine/log.h"

void TaskPage::RegisterMsgListeners() {
    NetSession::RegisterMsg(160, [](NetSession*, ByteStream& body, uint32_t) {
        const auto nt = proto::read<task_readpoints_nt>(body);
        if (inst) inst->mRedPoints = nt.points;
        engine::Log::info("task red point: ", nt.points);
    });
}
