/*
 * Defines add_battle_notice_0, the battle_notice family's lines as a single part.
 */
#include "core/protocol/BattleNoticeMsg.h"
#include "fuzz/records/record_lines.h"

TD_RECORD_LINES(battle_notice, 0, 1)
