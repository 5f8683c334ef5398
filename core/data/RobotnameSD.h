// RobotnameSD lives with the other small tables.
#pragma once

#include "core/data/SmallTables.h"
