/*
 * Defines add_page58_0, which appends the page58 lines as one unsplit part.
 */
#include "core/protocol/PageMsg58.h"
#include "fuzz/records/record_lines.h"

TD_RECORD_LINES(page58, 0, 1)
