/*
 * Defines add_battle_2, which supplies functions for part 2 of the five battle parts.
 */
#include "core/protocol/BattleMsg.h"
#include "fuzz/records/record_lines.h"

TD_RECORD_LINES(battle, 2, 5)
