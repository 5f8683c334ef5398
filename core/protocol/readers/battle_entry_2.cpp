/*
 * Part 2 of 0 to 3: battle entry lines, reading only its own share.
 */
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/readers/reader_lines.h"

TD_READER_LINES(battle_entry, 2, 4)
