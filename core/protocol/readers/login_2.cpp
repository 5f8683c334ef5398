/*
 * Last of three login parts; records of parts 0 and 1 get null readings.
 */
#include "core/protocol/LoginMsg.h"
#include "core/protocol/readers/reader_lines.h"

TD_READER_LINES(login, 2, 3)
