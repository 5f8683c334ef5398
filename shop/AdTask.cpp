#include "shop/AdTask.h"

#include "core/app/PageListen.h"

void AdTask::Init() { page::listen("AdTask", {269, 271}); }
