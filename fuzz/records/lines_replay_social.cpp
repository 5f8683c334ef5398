/*
 * Defines add_replay_social_0, with the replay_social family left in one part.
 */
#include "core/protocol/ReplaySocialMsg.h"
#include "fuzz/records/record_lines.h"

TD_RECORD_LINES(replay_social, 0, 1)
