/*
 * Defines add_rank_0, the first of three parts sharing the rank records.
 */
#include "core/protocol/RankMsg.h"
#include "fuzz/records/record_lines.h"

TD_RECORD_LINES(rank, 0, 3)
