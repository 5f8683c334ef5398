/*
 * Shop lines for part 0 of 2; part 1's records stay null here.
 */
#include "core/protocol/ShopMsg.h"
#include "core/protocol/readers/reader_lines.h"

TD_READER_LINES(shop, 0, 2)
