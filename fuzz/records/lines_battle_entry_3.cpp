/*
 * Defines add_battle_entry_3, supplying functions for part 3 of seven.
 */
#include "core/protocol/BattleEntryMsg.h"
#include "fuzz/records/record_lines.h"

TD_RECORD_LINES(battle_entry, 3, 7)
