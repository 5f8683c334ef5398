#include "core/app/Playerdata.h"

int Playerdata::Exp = 0;
int Playerdata::Coins = 0;
