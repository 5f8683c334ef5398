// Toggles and toggle groups: what is reported, in which order, and what the group allows.
#include <gtest/gtest.h>

#include "engine/ui/toggle.h"
#include "ui_rig.h"

namespace engine_ui_test {
namespace {

using engine::ui::Toggle;
using engine::ui::ToggleGroup;

// Three toggles a, b, c in one group, side by side (100 pixels wide, from x = 0, 200, 400).
struct GroupRig : UiRig {
    // Members are initialised in declaration order and after the UiRig base, so the group exists
    // when make() reads it for a, b and c. The group's box has no Image of its own.
    ToggleGroup* group = box("group", {0, 0, 600, 100}, nullptr, false)->add_component<ToggleGroup>();
    Toggle* a = make("a", 0);
    Toggle* b = make("b", 200);
    Toggle* c = make("c", 400);

    // Builds one toggle under the group's object. The listener is added after set_group(), so
    // whatever joining might report is not recorded.
    Toggle* make(const std::string& name, float x) {
        Toggle* t = box(name, {x, 0, 100, 100}, group->game_object())->add_component<Toggle>();
        t->set_group(group);
        // The name is captured by value because the listener lives on after make() returns. It
        // also holds this, so the rig must stay where it was built.
        t->on_value_changed().add_listener([this, name](bool on) { events.push_back(name + (on ? ":on" : ":off")); });
        return t;
    }
    // Reads the toggles themselves rather than the events, so changes made without notification
    // show here too.
    std::string states() const {
        return std::string("a=") + (a->is_on() ? "1" : "0") + " b=" + (b->is_on() ? "1" : "0") +
               " c=" + (c->is_on() ? "1" : "0");
    }
};

// One row: the starting state, one action, then the exact event list and the text states() must
// give. Rows start with b and c off.
struct GroupCase {
    const char* name;
    bool allow_switch_off;
    bool a_on;  // set without notify before acting
    std::function<void(GroupRig&)> act;
    Events expected;
    const char* states;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GroupCase. Failures then show the row's name.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class Groups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(Groups, ReportChangesInOrder) {
    const GroupCase& c = GetParam();
    GroupRig g;
    g.group->set_allow_switch_off(c.allow_switch_off);
    g.a->set_is_on_without_notify(c.a_on);
    // Proves that the set-up reported nothing, so what take() returns below comes from act alone.
    ASSERT_TRUE(g.take().empty());
    c.act(g);
    EXPECT_EQ(g.take(), c.expected);
    EXPECT_EQ(g.states(), c.states);
}

// In the first row a is on and b is set on: the events must be a:off and then b:on, leaving only b
// on.
const GroupCase kGroupCases[] = {
    {"OldOneOffBeforeNewOneOn", false, true, [](GroupRig& g) { g.b->set_is_on(true); }, {"a:off", "b:on"},
     "a=0 b=1 c=0"},
    {"TappingAnother", false, true,
     [](GroupRig& g) {
         // A tap must give the same order as the setter: the old toggle's off before the new one's
         // on.
         g.driver.tap(g.c->game_object());
         g.frame();
     },
     {"a:off", "c:on"}, "a=0 b=0 c=1"},
    {"NoCallWhenUnchanged", false, true, [](GroupRig& g) { g.a->set_is_on(true); }, {}, "a=1 b=0 c=0"},
    {"LastOneOnStaysOn", false, true, [](GroupRig& g) { g.a->set_is_on(false); }, {}, "a=1 b=0 c=0"},
    {"TappingTheOneOnChangesNothing", false, true,
     [](GroupRig& g) {
         // A tap would flip a to off, but the group must keep one on, so neither state nor events
         // change.
         g.driver.tap(g.a->game_object());
         g.frame();
     },
     {}, "a=1 b=0 c=0"},
    {"AllowSwitchOff", true, true, [](GroupRig& g) { g.a->set_is_on(false); }, {"a:off"}, "a=0 b=0 c=0"},
    {"TappingOffWithAllowSwitchOff", true, true,
     [](GroupRig& g) {
         // The same tap as above, now permitted by the group: a goes off and says so once.
         g.driver.tap(g.a->game_object());
         g.frame();
     },
     {"a:off"}, "a=0 b=0 c=0"},
    {"WithoutNotifyTellsNobody", false, true, [](GroupRig& g) { g.b->set_is_on_without_notify(true); }, {},
     "a=0 b=1 c=0"},
    {"FirstOneOnFromNone", true, false, [](GroupRig& g) { g.b->set_is_on(true); }, {"b:on"}, "a=0 b=1 c=0"},
    {"AllOffEvenWithoutAllowSwitchOff", false, true, [](GroupRig& g) { g.group->set_all_toggles_off(); },
     {"a:off"}, "a=0 b=0 c=0"},
    {"HiddenToggleIsOutOfTheGroup", false, true,
     [](GroupRig& g) {
         // While its object is inactive, c can go on without turning a off, so two toggles end up
         // on.
         g.c->game_object()->set_active(false);
         g.c->set_is_on(true);
     },
     {"c:on"}, "a=1 b=0 c=1"},
    {"ShownAgainItRejoins", false, true,
     [](GroupRig& g) {
         // No frame runs between hiding and showing, so c must be exclusive again as soon as it is
         // active.
         g.c->game_object()->set_active(false);
         g.c->game_object()->set_active(true);
         g.c->set_is_on(true);
     },
     {"a:off", "c:on"}, "a=0 b=0 c=1"},
    {"LeavingTheGroup", false, true,
     [](GroupRig& g) {
         // Outside the group b still reports its own change but no longer affects a.
         g.b->set_group(nullptr);
         g.b->set_is_on(true);
     },
     {"b:on"}, "a=1 b=1 c=0"},
    {"JoiningWhileOnTurnsTheOthersOff", false, true,
     [](GroupRig& g) {
         // The order is reversed here: b goes on while alone and reports first, and a goes off
         // only when b joins.
         g.b->set_group(nullptr);
         g.b->set_is_on(true);
         g.b->set_group(g.group);
     },
     {"b:on", "a:off"}, "a=0 b=1 c=0"},
    {"NoneOnIsMendedAtStart", false, false, [](GroupRig& g) { g.frame(); }, {"a:on"}, "a=1 b=0 c=0"},
    {"DisabledGroupIsNotExclusive", false, true,
     [](GroupRig& g) {
         // Disabling the group component lifts the rule while its toggles keep their group, so a
         // and b are both on.
         g.group->set_enabled(false);
         g.b->set_is_on(true);
     },
     {"b:on"}, "a=1 b=1 c=0"},
};

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// so each row's name has to follow that.
INSTANTIATE_TEST_SUITE_P(Cases, Groups, ::testing::ValuesIn(kGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Toggle, AloneItFlipsAndShowsItsMark) {
    UiRig ui;
    GameObject* o = ui.box("t", {0, 0, 100, 100});
    auto* mark = ui.box("mark", {0, 0, 50, 50}, o)->get_component<engine::ui::Image>();
    auto* t = o->add_component<Toggle>();
    t->set_graphic(mark);
    Events seen;
    t->on_value_changed().add_listener([&](bool on) { seen.push_back(on ? "on" : "off"); });
    // Attaching the graphic must already apply the off state, since no frame has run yet.
    EXPECT_FALSE(mark->enabled());
    ui.driver.tap(o);
    ui.frame();
    EXPECT_TRUE(t->is_on());
    EXPECT_TRUE(mark->enabled());
    ui.driver.tap(o);
    ui.frame();
    t->set_is_on(false);  // already off
    EXPECT_EQ(seen, (Events{"on", "off"}));
    EXPECT_FALSE(mark->enabled());
}

TEST(Toggle, NotInteractableIgnoresTaps) {
    UiRig ui;
    GameObject* o = ui.box("t", {0, 0, 100, 100});
    auto* t = o->add_component<Toggle>();
    t->set_interactable(false);
    ui.driver.tap(o);
    ui.frame();
    EXPECT_FALSE(t->is_on());
}

TEST(ToggleGroup, ReportsItsMembers) {
    GroupRig g;
    // A state set without notification must still count in the group's queries.
    g.a->set_is_on_without_notify(true);
    EXPECT_TRUE(g.group->any_toggles_on());
    EXPECT_EQ(g.group->first_active_toggle(), g.a);
    EXPECT_EQ(g.group->toggles().size(), 3u);
    // The frame runs before the list is read again. The other two must remain in their order, with
    // no pointer left to the destroyed toggle.
    g.world.destroy(g.b->game_object());
    g.frame();
    EXPECT_EQ(g.group->toggles(), (std::vector<Toggle*>{g.a, g.c}));
}

}  // namespace
}  // namespace engine_ui_test
