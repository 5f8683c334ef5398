/*
 * Defines add_servers_0, the only part that the servers family has.
 */
#include "core/protocol/ServerMsg.h"
#include "fuzz/records/record_lines.h"

TD_RECORD_LINES(servers, 0, 1)
