/*
 * Defines add_page67_0, which appends the page67 lines as one unsplit part.
 */
#include "core/protocol/PageMsg67.h"
#include "fuzz/records/record_lines.h"

TD_RECORD_LINES(page67, 0, 1)
