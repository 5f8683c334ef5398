/*
 * Second of two social parts: lists all social messages, reads part 1's.
 */
#include "core/protocol/SocialMsg.h"
#include "core/protocol/readers/reader_lines.h"

TD_READER_LINES(social, 1, 2)
