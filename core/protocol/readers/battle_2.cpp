/*
 * Third of three parts: battle lines, with readings for part 2's records.
 */
#include "core/protocol/BattleMsg.h"
#include "core/protocol/readers/reader_lines.h"

TD_READER_LINES(battle, 2, 3)
