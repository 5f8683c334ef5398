// The lobby decoration. Shown and hidden as an object.
#pragma once

#include "engine/single_instance.h"

class BgItemMove : public engine::SingleInstance<BgItemMove> {};
