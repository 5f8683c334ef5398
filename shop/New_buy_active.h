// The new-player purchase activity page lives with the purchase activity page.
#pragma once

#include "shop/buy_active.h"
