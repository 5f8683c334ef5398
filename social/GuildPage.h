// The guild page (tab 5). Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class GuildPage : public PageInst<GuildPage> {};
