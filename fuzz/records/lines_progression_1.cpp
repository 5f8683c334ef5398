/*
 * Defines add_progression_1, the middle one of three progression parts.
 */
#include "core/protocol/ProgressionMsg.h"
#include "fuzz/records/record_lines.h"

TD_RECORD_LINES(progression, 1, 3)
