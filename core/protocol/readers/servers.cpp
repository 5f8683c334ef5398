/*
 * Server message lines, each bound to its reading in this sole part.
 */
#include "core/protocol/ServerMsg.h"
#include "core/protocol/readers/reader_lines.h"

TD_READER_LINES(servers, 0, 1)
