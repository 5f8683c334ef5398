/*
 * Defines add_shop_0, the first of three parts sharing the shop records.
 */
#include "core/protocol/ShopMsg.h"
#include "fuzz/records/record_lines.h"

TD_RECORD_LINES(shop, 0, 3)
