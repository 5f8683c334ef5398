// The chest dialog; it may be absent. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class BaoxiangAlert : public PageInst<BaoxiangAlert> {};
