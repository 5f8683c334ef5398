#include "social/HorseraceLamp.h"

#include "core/app/PageListen.h"
#include "core/protocol/ReplaySocialMsg.h"
#include "core/protocol/SocialMsg.h"

void HorseraceLamp::Init() { page::listen("HorseraceLamp", {proto::id<rec_horseracelamp>(), proto::id<admin_horserace_text>()}); }
