// The growth-plan page. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class GrowthplanPage : public PageInst<GrowthplanPage> {};
