#include "shop/AdTask.h"

#include "core/app/PageListen.h"
#include "core/protocol/ShopMsg.h"

void AdTask::Init() { page::listen("AdTask", {proto::id<ad_task_datalist>(), proto::id<ad_task_rec::res>()}); }
