/*
 * Defines add_login_4, the last of five login parts, counted from 0.
 */
#include "core/protocol/LoginMsg.h"
#include "fuzz/records/record_lines.h"

TD_RECORD_LINES(login, 4, 5)
