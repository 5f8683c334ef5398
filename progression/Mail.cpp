#include "progression/Mail.h"

#include "core/net/NetSession.h"
#include "core/protocol/ProgressionMsg.h"
#include "engine/log.h"

void Mail::Init() {
    NetSession::On<new_mail_nt>([](NetSession*, const new_mail_nt&) {
        if (inst) inst->mNewMail = true;
        engine::Log::info("new mail");
    });
}
