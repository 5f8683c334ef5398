// The purchase-activity page. Shown and hidden as an object.
#pragma once

#include "core/app/PageInst.h"

class buy_active : public PageInst<buy_active> {};
