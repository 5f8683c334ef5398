/*
 * Reward shop lines and their readings, undivided: part 0 of 1.
 */
#include "core/protocol/RewardShopMsg.h"
#include "core/protocol/readers/reader_lines.h"

TD_READER_LINES(reward_shop, 0, 1)
