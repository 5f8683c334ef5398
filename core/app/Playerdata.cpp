/*
 * Zeroed player counters; the two Refresh methods ignore a value that does not exceed the stored
 * maximum.
 */
#include "core/app/Playerdata.h"

int Playerdata::Exp = 0;
int Playerdata::Coins = 0;
int Playerdata::Keys = 0;
int Playerdata::Exp_max = 0;
int Playerdata::Round_max = 0;

void Playerdata::RefreshExp_max(int exp) {
    if (exp > Exp_max) Exp_max = exp;
}

void Playerdata::RefreshRound_max(int round) {
    if (round > Round_max) Round_max = round;
}
