/*
 * Holds the label pairs of the ad positions and fills the records that need more than member
 * defaults. A position's integer value picks its table row, so enum order and row order must
 * change together.
 */
#include "core/platform/DataReport.h"

#include "engine/log.h"

const std::array<std::array<std::string, 2>, DataReport::kAdPositions> DataReport::AdPosNames = {{
    {"商店刷新", "重置"},
    {"开宝箱加速", "加速"},
    {"任务刷新", "重置"},
    {"任务翻倍", "多倍奖励"},
    {"竞技场复活", "重置"},
    {"竞技场选英雄", "重置"},
    {"级奖励翻倍", "多倍奖励"},
    {"对战翻倍", "多倍奖励"},
    {"协同次数", "重置"},
    {"商店得钥匙", "多倍奖励"},
}};

DataReport::PlayerInfo::PlayerInfo(std::string uid, std::string nick, int exp, int pvp_level, int round_max)
    : user_id(std::move(uid)),
      user_name(std::move(nick)),
      extra_2(std::to_string(exp)),
      extra_3(std::to_string(pvp_level)),
      extra_4(std::to_string(round_max)) {}

DataReport::AdButtonShow::AdButtonShow(AdPosition position, int rit) : rit_id(rit) {
    const int row = static_cast<int>(position);
    // The cast accepts integers outside the enum, so the row is checked before it indexes: 9
    // passes, 10 and -1 are logged. rit_id is already set by then.
    if (row < 0 || static_cast<size_t>(row) >= kAdPositions) {
        engine::Log::error("DataReport: no ad position ", row);
        return;
    }
    ad_position = AdPosNames[static_cast<size_t>(row)][0];
    ad_position_type = AdPosNames[static_cast<size_t>(row)][1];
}
