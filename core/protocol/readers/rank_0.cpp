/*
 * Rank lines for part 0 of 2, null where part 1 reads.
 */
#include "core/protocol/RankMsg.h"
#include "core/protocol/readers/reader_lines.h"

TD_READER_LINES(rank, 0, 2)
