// The shared reward popup that lists what a claim granted. Shown and hidden as an object.
#pragma once

#include "engine/single_instance.h"

class RecRewards : public engine::SingleInstance<RecRewards> {};
