/*
 * The battle notice family in a single part, so every record gets its reading here.
 */
#include "core/protocol/BattleNoticeMsg.h"
#include "core/protocol/readers/reader_lines.h"

TD_READER_LINES(battle_notice, 0, 1)
