/*
 * Defines add_reward_shop_0, with the reward_shop family left in one part.
 */
#include "core/protocol/RewardShopMsg.h"
#include "fuzz/records/record_lines.h"

TD_RECORD_LINES(reward_shop, 0, 1)
