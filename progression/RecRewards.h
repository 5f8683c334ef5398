// The shared reward popup that lists what a claim granted. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class RecRewards : public PageInst<RecRewards> {};
