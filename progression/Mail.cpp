#include "progression/Mail.h"

#include "core/net/NetSession.h"
#include "engine/log.h"

void Mail::Init() {
    NetSession::RegisterMsg(240, [](NetSession*, ByteStream&, uint32_t) {
        if (inst) inst->mNewMail = true;
        engine::Log::info("new mail");
    });
}
