/*
 * Defines the process-wide versus-battle flag, which starts out false.
 */
#include "core/app/GameDatas.h"

bool GameDatas::BattleIsPVP = false;
