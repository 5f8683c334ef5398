// The event system: which graphics a ray cast hits and in what order, how one event reaches one object,
// how press, click and drag look for their handlers, and the selection.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log.h"
#include "engine/ui/mask.h"
#include "engine/ui/selectable.h"
#include "ui_rig.h"

namespace engine_ui_test {
namespace {

using engine::ui::EventSystem;
using engine::ui::Image;
using engine::ui::RaycastResult;

// Names come in the order of the ray cast, front-most first. It asks the event system directly, so
// a test can check the result with no frame in between.
std::vector<std::string> hit_names(UiRig& ui, Vec2 at) {
    std::vector<std::string> names;
    for (const RaycastResult& r : ui.world.service<EventSystem>().raycast_all(at)) names.push_back(r.object()->name());
    return names;
}

struct OrderCase {
    const char* name;
    std::function<void(UiRig&)> build;
    std::vector<std::string> expected;  // at (50, 50)
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class RaycastOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(RaycastOrder, FrontMostFirst) {
    UiRig ui;
    GetParam().build(ui);
    EXPECT_EQ(hit_names(ui, {50, 50}), GetParam().expected);
}

// Order follows drawing: a parent, then its children, then the next sibling, each over the one
// before, and hits are the reverse. So a, its child a1 and then b are hit as b, a1, a. Between
// canvases the sort order decides first, and on a tie the later root wins.
const OrderCase kOrderCases[] = {
    {"LaterSiblingOnTop",
     [](UiRig& ui) {
         ui.box("a", {0, 0, 100, 100});
         ui.box("b", {0, 0, 100, 100});
     },
     {"b", "a"}},
    {"ChildOverParent",
     [](UiRig& ui) {
         GameObject* p = ui.box("parent", {0, 0, 100, 100});
         ui.box("child", {0, 0, 100, 100}, p);
     },
     {"child", "parent"}},
    {"LaterSiblingOverEarlierSiblingsChildren",
     [](UiRig& ui) {
         GameObject* a = ui.box("a", {0, 0, 100, 100});
         ui.box("a1", {0, 0, 100, 100}, a);
         ui.box("b", {0, 0, 100, 100});
     },
     {"b", "a1", "a"}},
    {"SiblingIndexChangesOrder",
     [](UiRig& ui) {
         ui.box("a", {0, 0, 100, 100});
         GameObject* b = ui.box("b", {0, 0, 100, 100});
         b->set_as_first_sibling();
     },
     {"a", "b"}},
    {"HigherSortOrderCanvasFirst",
     [](UiRig& ui) {
         GameObject* top = ui.world.create("top");
         top->add_component<engine::ui::Canvas>()->set_sort_order(5);
         ui.box("over", {0, 0, 100, 100}, top);
         ui.box("under", {0, 0, 100, 100});  // on the first canvas, later in the tree
     },
     {"over", "under"}},
    {"LaterRootCanvasOnTopAtEqualOrder",
     [](UiRig& ui) {
         ui.box("first", {0, 0, 100, 100});
         GameObject* second = ui.world.create("second");
         second->add_component<engine::ui::Canvas>();
         ui.box("second_box", {0, 0, 100, 100}, second);
     },
     {"second_box", "first"}},
    {"OnlyThoseUnderThePoint",
     [](UiRig& ui) {
         // A rectangle holds its left and lower edges but not its right and upper ones. Boxes that
         // touch, such as 0 to 50 and 50 to 100, therefore never both claim the point at 50.
         ui.box("left", {0, 0, 60, 100});
         ui.box("right", {60, 0, 60, 100});  // starts past 50
         ui.box("edge", {50, 50, 10, 10});   // its lower-left corner is inside
         ui.box("end", {0, 0, 50, 50});      // its upper-right corner is outside
     },
     {"edge", "left"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RaycastOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SkipCase {
    const char* name;
    std::function<void(UiRig&, GameObject* target)> spoil;
};

void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class RaycastSkips : public ::testing::TestWithParam<SkipCase> {};

TEST_P(RaycastSkips, OnlyActiveRaycastTargetsAreHit) {
    UiRig ui;
    ui.box("back", {0, 0, 200, 200});
    GameObject* target = ui.box("target", {0, 0, 100, 100});
    // Without this first check a target that was never hit would pass every case. The larger box
    // behind shows afterwards that the ray goes on through the spoiled target.
    ASSERT_EQ(hit_names(ui, {50, 50}), (std::vector<std::string>{"target", "back"}));
    GetParam().spoil(ui, target);
    EXPECT_EQ(hit_names(ui, {50, 50}), std::vector<std::string>{"back"});
}

const SkipCase kSkipCases[] = {
    {"HiddenObject", [](UiRig&, GameObject* t) { t->set_active(false); }},
    {"HiddenParent",
     [](UiRig& ui, GameObject* t) {
         GameObject* holder = ui.world.create("holder", ui.root);
         t->set_parent(holder);
         holder->set_active(false);
     }},
    {"DisabledGraphic", [](UiRig&, GameObject* t) { t->get_component<Image>()->set_enabled(false); }},
    {"NotARaycastTarget", [](UiRig&, GameObject* t) { t->get_component<Image>()->set_raycast_target(false); }},
    {"DestroyedObject", [](UiRig& ui, GameObject* t) { ui.world.destroy(t); }},
    {"ScaledToNothing", [](UiRig&, GameObject* t) { t->set_local_scale({0, 0, 1}); }},
    {"MovedAway", [](UiRig&, GameObject* t) { t->set_local_position({300, 300, 0}); }},
    {"ClippedByMask",
     [](UiRig& ui, GameObject* t) {
         // The point (50, 50) is inside the target but outside this view, which starts at 60, so
         // it is the mask that removes the hit.
         GameObject* view = ui.box("view", {60, 60, 100, 100}, nullptr, false);
         view->add_component<engine::ui::RectMask>();
         t->set_parent(view);  // keeps its place on the screen: (0,0)-(100,100), outside the view at 50,50
     }},
    {"NoCanvasAbove", [](UiRig&, GameObject* t) { t->set_parent(nullptr); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, RaycastSkips, ::testing::ValuesIn(kSkipCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, DisabledCanvasHidesItsGraphics) {
    UiRig ui;
    ui.box("a", {0, 0, 100, 100});
    ui.canvas->set_enabled(false);
    EXPECT_TRUE(hit_names(ui, {50, 50}).empty());
    ui.canvas->set_enabled(true);
    EXPECT_EQ(hit_names(ui, {50, 50}), std::vector<std::string>{"a"});
}

TEST(Raycast, MaskKeepsWhatIsInsideIt) {
    UiRig ui;
    // Made with false as its last argument, the view is not a hit itself. The row reaches x = 300,
    // so without the mask it would be hit at 150 too.
    GameObject* view = ui.box("view", {0, 0, 100, 100}, nullptr, false);
    view->add_component<engine::ui::RectMask>();
    ui.box("row", {0, 0, 300, 40}, view);
    EXPECT_EQ(hit_names(ui, {50, 20}), std::vector<std::string>{"row"});
    EXPECT_TRUE(hit_names(ui, {150, 20}).empty());
}

TEST(Raycast, PointerOverUiFollowsTheLastPointerPosition) {
    UiRig ui;
    ui.box("a", {0, 0, 100, 100});
    auto& events = ui.world.service<EventSystem>();
    EXPECT_FALSE(events.is_pointer_over_ui());  // no pointer yet
    ui.driver.press({50, 50});
    // No frame has run since the press: the answer comes from the latest pointer position at once,
    // while the events for handlers wait for the next frame.
    EXPECT_TRUE(events.is_pointer_over_ui());
    ui.driver.move({500, 500});
    EXPECT_FALSE(events.is_pointer_over_ui());
}

// execute() and its friends on a fixed tree: panel > row > icon.
struct Tree : UiRig {
    GameObject* panel = box("panel", {0, 0, 300, 300});
    // The row fills the lower 100 of the panel and the icon the lower-left 50 by 50 of the row, so
    // (10, 10) is over all three and (10, 250) over the panel alone.
    GameObject* row = box("row", {0, 0, 300, 100}, panel);
    GameObject* icon = box("icon", {0, 0, 50, 50}, row);
};

TEST(Execute, RunsOnExactlyTheObjectGiven) {
    Tree t;
    // The handler sits on the top object, so a call that climbed the tree would succeed for icon
    // and row. execute must not climb: it returns false and calls nobody.
    t.panel->add_component<ClickRecorder>(t.events, "panel");
    PointerEventData data;
    EXPECT_FALSE(engine::ui::execute(t.icon, EventKind::PointerClick, data));
    EXPECT_FALSE(engine::ui::execute(t.row, EventKind::PointerClick, data));
    EXPECT_TRUE(t.take().empty());
    EXPECT_TRUE(engine::ui::execute(t.panel, EventKind::PointerClick, data));
    EXPECT_EQ(t.take(), Events{"panel:pointer click"});
    EXPECT_FALSE(engine::ui::execute(t.panel, EventKind::PointerDown, data));  // another kind
    EXPECT_FALSE(engine::ui::execute(nullptr, EventKind::PointerClick, data));
}

TEST(Execute, RunsEveryHandlerOfTheObject) {
    Tree t;
    t.row->add_component<ClickRecorder>(t.events, "first");
    t.row->add_component<PressRecorder>(t.events, "second");
    PointerEventData data;
    // Both recorders handle the click. One result stands for the whole object, and the handlers
    // run in the order they were added.
    EXPECT_TRUE(engine::ui::execute(t.row, EventKind::PointerClick, data));
    EXPECT_EQ(t.take(), (Events{"first:pointer click", "second:pointer click"}));
}

TEST(Execute, DisabledOrHiddenHandlersDoNotCount) {
    Tree t;
    auto* rec = t.row->add_component<ClickRecorder>(t.events, "row");
    PointerEventData data;
    rec->set_enabled(false);
    EXPECT_FALSE(engine::ui::execute(t.row, EventKind::PointerClick, data));
    EXPECT_FALSE(engine::ui::has_handler(t.row, EventKind::PointerClick));
    // Enabled again before the object is hidden, so the next refusal comes from the inactive
    // object alone.
    rec->set_enabled(true);
    t.row->set_active(false);
    EXPECT_FALSE(engine::ui::execute(t.row, EventKind::PointerClick, data));
    EXPECT_TRUE(t.take().empty());
}

TEST(Execute, HierarchyFindsTheNearestHandlerAbove) {
    Tree t;
    t.panel->add_component<ClickRecorder>(t.events, "panel");
    t.row->add_component<PressRecorder>(t.events, "row");
    PointerEventData data;
    // The search starts at the given object and goes up: icon has no handler, row has one, and
    // panel above it is not reached. The result is the object that handles the event, or null if
    // nobody on the way up does.
    EXPECT_EQ(engine::ui::get_event_handler(t.icon, EventKind::PointerClick), t.row);
    EXPECT_EQ(engine::ui::get_event_handler(t.icon, EventKind::Drop), nullptr);
    EXPECT_EQ(engine::ui::execute_hierarchy(t.icon, EventKind::PointerClick, data), t.row);
    EXPECT_EQ(t.take(), Events{"row:pointer click"});
    EXPECT_EQ(engine::ui::execute_hierarchy(t.panel, EventKind::PointerClick, data), t.panel);
    EXPECT_EQ(engine::ui::execute_hierarchy(t.icon, EventKind::Drop, data), nullptr);
}

TEST(Execute, AnExceptionIsLoggedAndStillCountsAsHandled) {
    Tree t;
    auto* rec = t.row->add_component<ClickRecorder>(t.events, "row");
    // The recorder notes the event before it runs the action, so the throwing handler still
    // appears in the list. The exception is caught per handler: it is logged, and the next one
    // runs.
    rec->action = [](EventKind, PointerEventData&) { throw std::runtime_error("boom"); };
    t.row->add_component<ClickRecorder>(t.events, "after");
    engine::LogCapture log;
    PointerEventData data;
    EXPECT_TRUE(engine::ui::execute(t.row, EventKind::PointerClick, data));
    EXPECT_TRUE(log.contains(engine::LogLevel::Exception, "boom"));
    EXPECT_EQ(t.take(), (Events{"row:pointer click", "after:pointer click"}));
}

TEST(Execute, EventTriggerHandlesEveryKind) {
    Tree t;
    auto* trigger = t.row->add_component<engine::ui::EventTrigger>();
    int drops = 0;
    trigger->add(EventKind::Drop, [&](PointerEventData&) { ++drops; });
    PointerEventData data;
    EXPECT_TRUE(engine::ui::execute(t.row, EventKind::Drop, data));
    // An EventTrigger counts as a handler for a kind even with no callback added for it, so
    // execute returns true here.
    EXPECT_TRUE(engine::ui::execute(t.row, EventKind::UpdateSelected, data));  // no callback, still handled
    EXPECT_EQ(drops, 1);
}

// Which object gets the press and the click of a tap on the icon.
struct BubbleCase {
    const char* name;
    std::function<void(Tree&)> attach;
    Events expected;
};

void PrintTo(const BubbleCase& c, std::ostream* os) { *os << c.name; }

class Bubbling : public ::testing::TestWithParam<BubbleCase> {};

TEST_P(Bubbling, TapOnTheIcon) {
    Tree t;
    GetParam().attach(t);
    t.driver.tap(t.icon);
    t.frame();
    EXPECT_EQ(t.take(), GetParam().expected);
}

// The press goes to the nearest object, from the hit upwards, that handles pointer down; if there
// is none, the nearest click handler takes it without a down event. On release that object gets
// the click only if it is also the nearest click handler under the pointer.
const BubbleCase kBubbleCases[] = {
    {"PressAndClickOnTheRow", [](Tree& t) { t.row->add_component<PressRecorder>(t.events, "row"); },
     {"row:pointer down", "row:pointer up", "row:pointer click"}},
    {"ClickOnlyAboveTakesThePress", [](Tree& t) { t.panel->add_component<ClickRecorder>(t.events, "panel"); },
     {"panel:pointer click"}},
    {"NearestWins",
     [](Tree& t) {
         t.panel->add_component<PressRecorder>(t.events, "panel");
         t.row->add_component<PressRecorder>(t.events, "row");
     },
     {"row:pointer down", "row:pointer up", "row:pointer click"}},
    {"PressAboveTheClickHandlerGetsNoClick",
     [](Tree& t) {
         // The panel takes the press, but the nearest click handler above the icon is the row. The
         // two differ, so neither gets a click.
         t.panel->add_component<Recorder<EventKind::PointerDown, EventKind::PointerUp>>(t.events, "panel");
         t.row->add_component<ClickRecorder>(t.events, "row");
     },
     {"panel:pointer down", "panel:pointer up"}},
    {"NothingHandles", [](Tree&) {}, {}},
    {"EnterAndExitReachEveryObjectUnderThePointer",
     [](Tree& t) {
         // Enter and exit do not stop at the first handler: both icon and panel get them, the
         // innermost first, and the row without one is passed over.
         t.panel->add_component<Recorder<EventKind::PointerEnter, EventKind::PointerExit>>(t.events, "panel");
         t.icon->add_component<Recorder<EventKind::PointerEnter, EventKind::PointerExit>>(t.events, "icon");
     },
     {"icon:pointer enter", "panel:pointer enter", "icon:pointer exit", "panel:pointer exit"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Bubbling, ::testing::ValuesIn(kBubbleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PointerEvents, EventDataNamesTheObjects) {
    Tree t;
    auto* rec = t.row->add_component<PressRecorder>(t.events, "row");
    std::vector<std::string> seen;
    rec->action = [&](EventKind kind, PointerEventData& d) {
        // The current object is the one the pointer hit, the icon, not the row whose handler runs.
        // The press object is still empty during pointer down, because the row is entered there
        // only once its down handler has been called.
        seen.push_back(std::string(engine::ui::to_string(kind)) + " current=" +
                       (d.current_object() ? d.current_object()->name() : "-") +
                       " press=" + (d.pointer_press ? d.pointer_press->name() : "-"));
    };
    t.driver.tap({10, 10});
    t.frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"pointer down current=icon press=-", "pointer up current=icon press=row",
                                              "pointer click current=icon press=row"}));
}

TEST(PointerEvents, ReleasingElsewhereGivesNoClick) {
    Tree t;
    t.row->add_component<PressRecorder>(t.events, "row");
    t.driver.press({10, 10});
    // The row gets its pointer up wherever the release lands. The click needs the release to find
    // the same handler, and from the panel it finds none.
    t.driver.release({10, 250});  // over the panel, outside the row
    t.frame();
    EXPECT_EQ(t.take(), (Events{"row:pointer down", "row:pointer up"}));
}

TEST(PointerEvents, DragPastTheThresholdCancelsThePressAndDrags) {
    Tree t;
    t.row->add_component<PressRecorder>(t.events, "row");
    t.panel->add_component<DragRecorder>(t.events, "panel");
    t.driver.press({10, 10});
    t.driver.move({15, 10});  // below the 10-pixel threshold
    t.frame();
    EXPECT_EQ(t.take(), Events{"row:pointer down"});
    // At 25 the pointer is 15 away from the press, past the threshold. The drag goes to the panel
    // while the row holds the press, so the row gets an early pointer up and no click. The release
    // then sends only the end of the drag.
    t.driver.move({25, 10});
    t.driver.move({30, 10});
    t.driver.release({30, 10});
    t.frame();
    EXPECT_EQ(t.take(), (Events{"panel:begin drag", "row:pointer up", "panel:drag", "panel:drag", "panel:end drag"}));
}

TEST(PointerEvents, SmallMovesStillClick) {
    Tree t;
    t.row->add_component<PressRecorder>(t.events, "row");
    t.panel->add_component<DragRecorder>(t.events, "panel");
    // Two steps of 4 reach 8 pixels in all, below the threshold of 10, so the panel hears nothing
    // of a drag.
    t.driver.drag({10, 10}, {18, 10}, 2);
    t.frame();
    EXPECT_EQ(t.take(), (Events{"row:pointer down", "row:pointer up", "row:pointer click"}));
}

TEST(PointerEvents, DropGoesToTheHandlerUnderTheRelease) {
    UiRig ui;
    GameObject* source = ui.box("source", {0, 0, 100, 100});
    GameObject* target = ui.box("target", {200, 0, 100, 100});
    GameObject* slot = ui.box("slot", {10, 10, 20, 20}, target);
    source->add_component<DragRecorder>(ui.events, "source");
    target->add_component<Recorder<EventKind::Drop>>(ui.events, "target");
    (void)slot;
    // Three steps of 55 across: the first is already past the threshold, so each of the three
    // gives a drag event. The drop comes before the end of the drag, so the target hears of it
    // while the source is still in its drag.
    ui.driver.drag({50, 50}, {215, 15}, 3);
    ui.frame();
    EXPECT_EQ(ui.take(), (Events{"source:begin drag", "source:drag", "source:drag", "source:drag", "target:drop",
                                 "source:end drag"}));
}

TEST(PointerEvents, AHandlerThatDestroysItsObjectEndsTheGesture) {
    Tree t;
    auto* rec = t.row->add_component<PressRecorder>(t.events, "row");
    rec->action = [&](EventKind kind, PointerEventData&) {
        // The row and its icon go away while the row's own handler runs, with the release of the
        // same tap still to come. No up or click may reach the destroyed object. The event list
        // belongs to the rig, so the entry outlives the recorder.
        if (kind == EventKind::PointerDown) t.world.destroy(t.row);
    };
    t.driver.tap({10, 10});
    t.frame();
    EXPECT_EQ(t.take(), Events{"row:pointer down"});
    t.driver.tap({10, 10});  // the panel is still there and has no handler
    t.frame();
    EXPECT_TRUE(t.take().empty());
}

TEST(PointerEvents, DoubleTapCountsClicks) {
    Tree t;
    t.row->add_component<PressRecorder>(t.events, "row");
    t.driver.tap({10, 10});
    t.frame(0.1);
    EXPECT_EQ(t.world.service<EventSystem>().pointer_data()->click_count, 1);
    t.driver.tap({10, 10});
    t.frame(0.1);
    EXPECT_EQ(t.world.service<EventSystem>().pointer_data()->click_count, 2);
    // A step of 0.1 between taps raised the count to 2; more than 1.0 in between starts it again
    // at 1.
    t.frame(1.0);
    t.driver.tap({10, 10});
    t.frame(0.1);
    EXPECT_EQ(t.world.service<EventSystem>().pointer_data()->click_count, 1);
}

TEST(Selection, PressSelectsAndPressingElsewhereDeselects) {
    UiRig ui;
    GameObject* a = ui.box("a", {0, 0, 100, 100});
    GameObject* b = ui.box("b", {200, 0, 100, 100});
    ui.box("plain", {400, 0, 100, 100});
    a->add_component<engine::ui::Button>();
    b->add_component<engine::ui::Button>();
    a->add_component<Recorder<EventKind::Select, EventKind::Deselect>>(ui.events, "a");
    b->add_component<Recorder<EventKind::Select, EventKind::Deselect>>(ui.events, "b");
    auto& events = ui.world.service<EventSystem>();

    ui.driver.tap({50, 50});
    ui.frame();
    EXPECT_EQ(events.selected(), a);
    ui.driver.tap({250, 50});
    ui.frame();
    EXPECT_EQ(events.selected(), b);
    // The plain box is hit but has no button, so the press clears the selection instead of moving
    // it.
    ui.driver.tap({450, 50});
    ui.frame();
    EXPECT_EQ(events.selected(), nullptr);
    // The old object is told before the new one: deselect on a precedes select on b.
    EXPECT_EQ(ui.take(), (Events{"a:select", "a:deselect", "b:select", "b:deselect"}));
}

TEST(Selection, SelectedObjectGetsUpdateSelectedEveryFrame) {
    UiRig ui;
    GameObject* a = ui.box("a", {0, 0, 100, 100});
    a->add_component<Recorder<EventKind::UpdateSelected>>(ui.events, "a");
    ui.world.service<EventSystem>().set_selected(a);
    ui.frame();
    ui.frame();
    EXPECT_EQ(ui.take(), (Events{"a:update selected", "a:update selected"}));
    // The selection must not keep a destroyed object: selected() gives null afterwards and no more
    // updates are recorded.
    ui.world.destroy(a);
    ui.frame();
    EXPECT_TRUE(ui.take().empty());
    EXPECT_EQ(ui.world.service<EventSystem>().selected(), nullptr);
}

TEST(Selection, ChangingTheSelectionFromASelectHandlerIsRefused) {
    UiRig ui;
    GameObject* a = ui.box("a", {0, 0, 100, 100});
    GameObject* b = ui.box("b", {200, 0, 100, 100});
    auto* rec = a->add_component<Recorder<EventKind::Select>>(ui.events, "a");
    auto& events = ui.world.service<EventSystem>();
    // Runs inside set_selected(a), so this call is nested in a change that is still under way. It
    // is refused with a logged error, and a stays selected.
    rec->action = [&](EventKind, PointerEventData&) { events.set_selected(b); };
    engine::LogCapture log;
    events.set_selected(a);
    EXPECT_EQ(events.selected(), a);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "set_selected"));
}

}  // namespace
}  // namespace engine_ui_test
