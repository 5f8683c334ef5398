// The new cumulative recharge page lives with the cumulative recharge page.
#pragma once

#include "shop/CumelativePay.h"
