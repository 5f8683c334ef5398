// The ad-button report components: each carries its position's texts and reports every time its button
// is shown, not while it stays shown or hidden, nor for a showing no frame saw.
#include <functional>

#include "tests/ui/ui_fixture.h"
#include "ui/common/AdButtonReports.h"

namespace ui_test {
namespace {

using Pos = DataReport::AdPosition;

struct Case {
    const char* component;
    // Adds the component under test and returns it as its base type, which lets one loop handle
    // all the classes.
    std::function<AdButtonReport*(engine::GameObject*)> add;
    Pos position;
    const char* ad_position;
    const char* ad_position_type;
};

// Wraps add_component for one type in a common signature. The component pointer converts to
// AdButtonReport*, so T must derive from it.
template <typename T>
std::function<AdButtonReport*(engine::GameObject*)> adder() {
    return [](engine::GameObject* o) { return o->add_component<T>(); };
}

class AdButtonReports : public WidgetTest {};

TEST_F(AdButtonReports, EachComponentReportsItsPositionEveryTimeItsButtonIsShown) {
    const Case cases[] = {
        {"shopbtn", adder<shopbtn>(), Pos::refresh_shop, "商店刷新", "重置"},
        {"refreshTaskbtn", adder<refreshTaskbtn>(), Pos::refresh_task, "任务刷新", "重置"},
        {"doubleTaskbtn", adder<doubleTaskbtn>(), Pos::task_double, "任务翻倍", "多倍奖励"},
        {"randfightbtn", adder<randfightbtn>(), Pos::rand_battle_relife, "竞技场复活", "重置"},
        {"randherobtn", adder<randherobtn>(), Pos::rand_battle_refresh_hero, "竞技场选英雄", "重置"},
        {"pvplvlrewarddoublebtn", adder<pvplvlrewarddoublebtn>(), Pos::pvp_lvl_reward_double, "级奖励翻倍", "多倍奖励"},
        {"fightbtn1", adder<fightbtn1>(), Pos::pvp_double, "对战翻倍", "多倍奖励"},
        {"fightbtn2", adder<fightbtn2>(), Pos::pve_times, "协同次数", "重置"},
        {"shopKeybtn", adder<shopKeybtn>(), Pos::getkeys_shop, "商店得钥匙", "多倍奖励"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        engine::GameObject* button = world.create(c.component);
        // Hidden before the component is added, otherwise adding it to a visible button would
        // already count as a showing.
        button->set_active(false);
        AdButtonReport* report = c.add(button);
        step();
        EXPECT_EQ(report->reports, 0) << "a hidden button reports nothing";
        // Both changes fall between two frames. Reporting therefore depends on a frame finding the
        // button visible and not on the activation itself.
        button->set_active(true);
        button->set_active(false);
        step();
        EXPECT_EQ(report->reports, 0) << "nor one shown and hidden before a frame ran";
        button->set_active(true);
        // The first step delivers the report and the second one checks that a button that stays
        // visible adds no other.
        step();
        step();
        EXPECT_EQ(report->reports, 1) << "once per showing";
        EXPECT_EQ(report->position, c.position);
        EXPECT_EQ(report->last.ad_type, "激励视频");
        EXPECT_EQ(report->last.ad_position, c.ad_position);
        EXPECT_EQ(report->last.ad_position_type, c.ad_position_type);
        // A frame passes while the button is hidden, which ends the first showing, and the next
        // one brings the count to 2.
        button->set_active(false);
        step();
        button->set_active(true);
        step();
        EXPECT_EQ(report->reports, 2);
    }
}

}  // namespace
}  // namespace ui_test
