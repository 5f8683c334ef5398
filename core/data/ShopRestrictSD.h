// ShopRestrictSD lives with the other economy and progression tables.
#pragma once

#include "core/data/EconomyTables.h"
