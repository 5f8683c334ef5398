#include "social/HorseraceLamp.h"

#include "core/app/PageListen.h"

void HorseraceLamp::Init() { page::listen("HorseraceLamp", {220, 318}); }
