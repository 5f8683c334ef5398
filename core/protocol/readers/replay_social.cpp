/*
 * Replay social lines, all with readings, since the family has one part.
 */
#include "core/protocol/ReplaySocialMsg.h"
#include "core/protocol/readers/reader_lines.h"

TD_READER_LINES(replay_social, 0, 1)
