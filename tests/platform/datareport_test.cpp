// The analytics records: the ad position table and records that send nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/platform/DataReport.h"
#include "tests/platform/platform_fixture.h"

namespace {

using platform_test::BridgeTest;
using Pos = DataReport::AdPosition;

TEST_F(BridgeTest, AdButtonRecordsTakeTheirTextsFromThePositionTable) {
    const struct {
        Pos position;
        const char* ad_position;
        const char* ad_position_type;
    } cases[] = {
        {Pos::refresh_shop, "商店刷新", "重置"},
        {Pos::tbox_cd, "开宝箱加速", "加速"},
        {Pos::refresh_task, "任务刷新", "重置"},
        {Pos::task_double, "任务翻倍", "多倍奖励"},
        {Pos::rand_battle_relife, "竞技场复活", "重置"},
        {Pos::rand_battle_refresh_hero, "竞技场选英雄", "重置"},
        {Pos::pvp_lvl_reward_double, "级奖励翻倍", "多倍奖励"},
        {Pos::pvp_double, "对战翻倍", "多倍奖励"},
        {Pos::pve_times, "协同次数", "重置"},
        {Pos::getkeys_shop, "商店得钥匙", "多倍奖励"},
    };
    // The session is attached to `wire` before the loop, so a record that did send something would
    // leave a frame there for the check at the end.
    connect_logic_session();
    for (const auto& c : cases) {
        // The ten rows share the same checks, so the trace names the row in a failure message.
        SCOPED_TRACE(c.ad_position);
        DataReport::AdButtonShow show(c.position);
        EXPECT_EQ(show.ad_type, "激励视频");
        EXPECT_EQ(show.ad_position, c.ad_position);
        EXPECT_EQ(show.ad_position_type, c.ad_position_type);
        show.Report();
        DataReport::AdShowResult result(c.position, "成功");
        EXPECT_EQ(result.ad_position, c.ad_position);
        EXPECT_EQ(result.rit_id, 0);
        result.Report();
    }
    EXPECT_TRUE(wire->sent.empty());  // reporting sends nothing
}

TEST_F(BridgeTest, AdButtonRecordOutsideTheTableStaysEmpty) {
    // The cast builds a value for which the table has no row. The constructor must still finish:
    // both texts stay empty, and the logged error carries the number 10.
    DataReport::AdButtonShow show(static_cast<Pos>(10));
    EXPECT_EQ(show.ad_position, "");
    EXPECT_EQ(show.ad_position_type, "");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no ad position 10"));
}

TEST(DataReport, PlayerInfoWritesTheNumbersAsText) {
    // The three numbers land in extra_2, extra_3 and extra_4 in argument order, as plain decimal
    // text: 1200 becomes "1200", with no grouping or padding.
    const DataReport::PlayerInfo info("u1", "nick", 1200, 5, 31);
    EXPECT_EQ(info.user_id, "u1");
    EXPECT_EQ(info.user_name, "nick");
    EXPECT_EQ(info.extra_2, "1200");
    EXPECT_EQ(info.extra_3, "5");
    EXPECT_EQ(info.extra_4, "31");
}

}  // namespace
