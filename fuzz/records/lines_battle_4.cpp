/*
 * Defines add_battle_4, the last of five battle parts, counted from 0.
 */
#include "core/protocol/BattleMsg.h"
#include "fuzz/records/record_lines.h"

TD_RECORD_LINES(battle, 4, 5)
