// The chest dialog; it may be absent. Shown and hidden as an object.
#pragma once

#include "engine/single_instance.h"

class BaoxiangAlert : public engine::SingleInstance<BaoxiangAlert> {};
