// The touch helpers driven as a player would: taps, press-release and drags through the event system.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "tests/engine/ui/ui_rig.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/TouchEventListener.h"

namespace ui_test {
namespace {

using engine::GameObject;
using engine::ui::PointerEventData;
using engine_ui_test::Events;
using engine_ui_test::UiRig;
using engine::ui::EventKind;

// ---- TouchDownEL ----

struct TapTarget : UiRig {
    // Covers 0 to 100 on both axes: the point 50, 50 used below hits it, and 150, 50 lies beside
    // it.
    GameObject* card = box("card", {0, 0, 100, 100});
    Events calls;
    TapTarget() {
        // The callbacks capture this and write into calls, so the struct must not be copied or
        // moved once it is built.
        TouchDownEL* el = TouchDownEL::get(card);
        el->onDown = [this] { calls.push_back("down"); };
        el->onUp = [this] { calls.push_back("up"); };
        el->onClick = [this] { calls.push_back("click"); };
    }
};

struct TapCase {
    const char* name;
    // Each gesture has to run at least one frame after its last input, because the driver's input
    // is handled when a frame runs.
    std::function<void(TapTarget&)> gesture;  // runs its own frames
    Events expected;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class TouchDownFlows : public ::testing::TestWithParam<TapCase> {};

// Every case builds its own rig, so no press or hover state passes from one gesture to the next.
TEST_P(TouchDownFlows, RaiseTheCallbacks) {
    TapTarget ui;
    GetParam().gesture(ui);
    EXPECT_EQ(ui.calls, GetParam().expected);
}

// A click needs press and release over the same object. Leaving it before the release still raises
// up, which goes to the object that took the press, but no click; a press beside the card raises
// nothing at all.
const TapCase kTapCases[] = {
    {"Tap",
     [](TapTarget& ui) {
         ui.driver.tap(ui.card);
         ui.frame();
     },
     {"down", "up", "click"}},
    {"PressThenReleaseInALaterFrame",
     [](TapTarget& ui) {
         ui.driver.press({50, 50});
         ui.frame();
         // Checked while the pointer is still held: up and click must wait for the release,
         // however many frames that takes.
         EXPECT_EQ(ui.calls, Events{"down"});
         ui.frame();
         ui.driver.release({50, 50});
         ui.frame();
     },
     {"down", "up", "click"}},
    {"DragOffTheObjectIsNoTap",
     [](TapTarget& ui) {
         // Here the whole drag is queued for one frame; the next case spreads it over several, and
         // both must give the same result.
         ui.driver.drag({50, 50}, {250, 50}, 3);
         ui.frame();
     },
     {"down", "up"}},
    {"ReleaseElsewhereAcrossFramesIsNoTap",
     [](TapTarget& ui) {
         ui.driver.drag_across_frames({50, 50}, {300, 300}, 4, 1.0 / 60);
         ui.frame();
     },
     {"down", "up"}},
    {"TapBesideTheObject",
     [](TapTarget& ui) {
         ui.driver.tap({150, 50});
         ui.frame();
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TouchDownFlows, ::testing::ValuesIn(kTapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// get works as find-or-add: asking again returns the component already there and adds none, so
// callers can fetch it whenever they want to change a callback.
TEST(TouchDownEL, GetAddsOneComponentAndLaterCallbacksReplaceEarlierOnes) {
    TapTarget ui;
    const size_t components = ui.card->component_count();
    TouchDownEL* again = TouchDownEL::get(ui.card);
    EXPECT_EQ(again, ui.card->get_component<TouchDownEL>());
    EXPECT_EQ(ui.card->component_count(), components);
    EXPECT_EQ(ui.card->get_components<TouchDownEL>().size(), 1u);

    // Each callback is a single slot, so this assignment replaces the earlier one. A listener list
    // would have raised "click" as well.
    again->onClick = [&] { ui.calls.push_back("second click"); };
    again->onDown = nullptr;  // never assigned again: the press does nothing
    again->onUp = nullptr;
    ui.driver.tap(ui.card);
    ui.frame();
    EXPECT_EQ(ui.calls, Events{"second click"});
    // A null object gives null back instead of failing.
    EXPECT_EQ(TouchDownEL::get(nullptr), nullptr);
}

// ---- TouchEventListener ----

using Beneath = engine_ui_test::Recorder<EventKind::PointerEnter, EventKind::PointerExit, EventKind::PointerDown,
                                         EventKind::PointerUp, EventKind::PointerClick, EventKind::BeginDrag,
                                         EventKind::Drag, EventKind::EndDrag, EventKind::Drop, EventKind::Select,
                                         EventKind::UpdateSelected>;

// Three boxes on one spot: bottom and middle record what reaches them, the overlay on top listens.
struct Overlay : UiRig {
    // The three share one rectangle, and the order of creation settles the stacking: the box made
    // last lies on top and receives the pointer first.
    GameObject* bottom = box("bottom", {0, 0, 100, 100});
    GameObject* middle = box("middle", {0, 0, 100, 100});
    GameObject* top = box("overlay", {0, 0, 100, 100});
    TouchEventListener* listener = TouchEventListener::Get(top);
    // Both recorders write into one shared list under their own name, so a single comparison shows
    // which box was reached and in what order.
    Beneath* middle_rec = middle->add_component<Beneath>(events, "middle");
    Beneath* bottom_rec = bottom->add_component<Beneath>(events, "bottom");
    Events calls;

    explicit Overlay(bool pass) {
        // Decides whether an event also goes to the boxes beneath; the overlay's own callbacks are
        // raised either way.
        listener->bPassEvent = pass;
        listener->onEnter = [this] { calls.push_back("enter"); };
        listener->onExit = [this] { calls.push_back("exit"); };
        listener->onDown = [this] { calls.push_back("down"); };
        listener->onUp = [this] { calls.push_back("up"); };
        listener->onClick = [this] { calls.push_back("click"); };
        listener->onDrag = [this] { calls.push_back("drag"); };
        listener->onDragEnd = [this] { calls.push_back("drag end"); };
        listener->onDrop = [this] { calls.push_back("drop"); };
        listener->onSelect = [this] { calls.push_back("select"); };
        listener->onUpdateSelect = [this] { calls.push_back("update select"); };
    }
};

struct PassCase {
    const char* name;
    bool pass;
    std::function<void(Overlay&)> gesture;  // queued for one frame
    Events callbacks;
    // Expected record of both lower boxes together. No row names the bottom box, so an event that
    // went past the middle one fails the comparison.
    Events beneath;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class PassThrough : public ::testing::TestWithParam<PassCase> {};

// Passing stops at the first box beneath that handles the event, which here is the middle one.
TEST_P(PassThrough, ReachesTheUpperHandlerBeneathOnly) {
    Overlay ui(GetParam().pass);
    GetParam().gesture(ui);
    ui.frame();
    EXPECT_EQ(ui.calls, GetParam().callbacks);
    EXPECT_EQ(ui.take(), GetParam().beneath);
    // The flag is raised just while an event is being passed on; left up after the gesture, it
    // would affect the next event.
    EXPECT_FALSE(ui.listener->processed);
}

// A drag that ends on the box it began on still counts as a click, so these rows hold both drag
// and click. The release comes in the order up, click, drag end, and the pointer exit follows
// last.
const PassCase kPassCases[] = {
    {"TapWithoutPassing", false, [](Overlay& ui) { ui.driver.tap({50, 50}); },
     {"enter", "down", "up", "click", "exit"}, {}},
    {"TapPassed", true, [](Overlay& ui) { ui.driver.tap({50, 50}); },
     {"enter", "down", "up", "click", "exit"},
     {"middle:pointer enter", "middle:pointer down", "middle:pointer up", "middle:pointer click",
      "middle:pointer exit"}},
    // The overlay takes the press and the drag: begin drag stays with it, the rest goes on.
    {"DragWithinPassed", true, [](Overlay& ui) { ui.driver.drag({10, 50}, {90, 50}, 2); },
     {"enter", "down", "drag", "drag", "up", "click", "drag end", "exit"},
     {"middle:pointer enter", "middle:pointer down", "middle:drag", "middle:drag", "middle:pointer up",
      "middle:pointer click", "middle:end drag", "middle:pointer exit"}},
    {"DragWithinWithoutPassing", false, [](Overlay& ui) { ui.driver.drag({10, 50}, {90, 50}, 2); },
     {"enter", "down", "drag", "drag", "up", "click", "drag end", "exit"}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PassThrough, ::testing::ValuesIn(kPassCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TouchEventListener, PassesToTheFirstHandlerBeneathThatTakesTheKind) {
    Overlay ui(true);
    // Replaces the middle recorder by one that handles clicks alone. The frame after it lets the
    // removal take effect before the tap.
    ui.world.destroy(ui.middle_rec);
    ui.middle->add_component<engine_ui_test::ClickRecorder>(ui.events, "middle");
    ui.frame();
    ui.driver.tap({50, 50});
    ui.frame();
    // The middle box takes clicks only; the other kinds fall through to the bottom box.
    EXPECT_EQ(ui.take(), (Events{"bottom:pointer enter", "bottom:pointer down", "bottom:pointer up",
                                 "middle:pointer click", "bottom:pointer exit"}));
}

// With both recorders gone, the boxes beneath are still hit but handle nothing. The search has to
// run out quietly, with the overlay's own callbacks raised as usual and the flag down.
TEST(TouchEventListener, NothingBeneathThatHandlesEndsTheWalk) {
    Overlay ui(true);
    ui.world.destroy(ui.middle_rec);
    ui.world.destroy(ui.bottom_rec);
    ui.frame();
    ui.driver.tap({50, 50});
    ui.frame();
    EXPECT_EQ(ui.calls, (Events{"enter", "down", "up", "click", "exit"}));
    EXPECT_TRUE(ui.take().empty());
    EXPECT_FALSE(ui.listener->processed);
}

// Both lower recorders accept select and update selected, so an empty record proves that these
// kinds are not passed on even with bPassEvent set.
TEST(TouchEventListener, SelectionEventsAreRaisedAndNeverPassed) {
    Overlay ui(true);
    // Selected directly, without a tap, so no pointer events mix into the expected lists.
    ui.driver.events().set_selected(ui.top);
    ui.frame();  // the selected object gets update selected every frame
    EXPECT_EQ(ui.calls, (Events{"select", "update select"}));
    EXPECT_TRUE(ui.take().empty());
}

TEST(TouchEventListener, ADeeperListenerPassesTheEventOnAgain) {
    Overlay ui(true);
    // A second passing listener between the overlay and the bottom box, instead of the middle recorder.
    ui.world.destroy(ui.middle_rec);
    TouchEventListener* lower = TouchEventListener::Get(ui.middle);
    // Both listeners now pass events, which makes a chain: overlay to lower listener, lower
    // listener to bottom box.
    lower->bPassEvent = true;
    Events lower_calls;
    lower->onClick = [&] { lower_calls.push_back("click"); };
    ui.frame();
    ui.driver.tap({50, 50});
    ui.frame();
    EXPECT_EQ(lower_calls, Events{"click"});  // once: it does not hand the event to itself
    // Each kind arrives exactly once. A listener that found itself again while passing, or an
    // overlay that also reached the bottom box directly, would show up here as a repeated entry.
    EXPECT_EQ(ui.take(), (Events{"bottom:pointer enter", "bottom:pointer down", "bottom:pointer up",
                                 "bottom:pointer click", "bottom:pointer exit"}));
    EXPECT_FALSE(lower->processed);
}

TEST(TouchEventListener, ProcessedIsClearedWhenPassingFails) {
    Overlay ui(true);
    ui.frame();
    PointerEventData data;
    data.position = {50, 50};
    // Given to PassEvent in place of a real handler call, so the failure happens in the middle of
    // passing, while the flag is up.
    const TouchEventListener::ExecuteFn failing = [](GameObject*, PointerEventData&) -> bool {
        throw std::runtime_error("handler failed");
    };
    // The exception must reach the caller and the flag must still come down, so the reset has to
    // happen on the way out through an exception as well as on a normal return.
    EXPECT_THROW(ui.listener->PassEvent(data, failing), std::runtime_error);
    EXPECT_FALSE(ui.listener->processed);

    // The overlay still passes what comes next.
    ui.driver.tap({50, 50});
    ui.frame();
    // Five is a complete tap: enter, down, up, click and exit.
    EXPECT_EQ(ui.take().size(), 5u);
}

TEST(TouchEventListener, AFailingHandlerBeneathLeavesThePassThroughWorking) {
    engine::LogCapture log;
    Overlay ui(true);
    // Fails on the press alone, which leaves the rest of the same tap to go through a listener
    // that has just seen an exception.
    ui.middle_rec->action = [](EventKind kind, PointerEventData&) {
        if (kind == EventKind::PointerDown) throw std::runtime_error("middle broke");
    };
    ui.driver.tap({50, 50});
    ui.frame();
    // Unlike the direct call in the test before, the exception does not reach the caller here: it
    // ends up in the log and the frame goes on.
    EXPECT_TRUE(log.contains("middle broke"));
    EXPECT_FALSE(ui.listener->processed);
    // Throws away the record of the broken tap, so the count below belongs to the next one; with
    // the action removed, that tap must be complete again.
    ui.take();
    ui.middle_rec->action = nullptr;
    ui.driver.tap({50, 50});
    ui.frame();
    EXPECT_EQ(ui.take().size(), 5u);
}

TEST(TouchEventListener, GetAddsOneListenerAndIgnoresTheSecondArgument) {
    Overlay ui(false);
    EXPECT_EQ(TouchEventListener::Get(ui.top), ui.listener);
    // The second object has no effect: the listener returned is still the one on the first, and
    // the bottom box gets none.
    EXPECT_EQ(TouchEventListener::Get(ui.top, ui.bottom), ui.listener);
    EXPECT_EQ(ui.top->get_components<TouchEventListener>().size(), 1u);
    EXPECT_EQ(ui.bottom->get_component<TouchEventListener>(), nullptr);
}

}  // namespace
}  // namespace ui_test
