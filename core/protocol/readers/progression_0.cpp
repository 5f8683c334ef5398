/*
 * First half of the progression readings; the other records are listed with null.
 */
#include "core/protocol/ProgressionMsg.h"
#include "core/protocol/readers/reader_lines.h"

TD_READER_LINES(progression, 0, 2)
