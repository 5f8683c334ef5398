// The master-tournament page. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class UIdashiMain : public PageInst<UIdashiMain> {};
