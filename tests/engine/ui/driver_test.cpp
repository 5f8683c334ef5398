// The test driver: whole gestures as the event system sees them, and keys and pointers frame by frame.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/ui/input.h"
#include "ui_rig.h"

namespace engine_ui_test {
namespace {

using engine::ui::Input;
using engine::ui::Key;

using Full = Recorder<EventKind::PointerEnter, EventKind::PointerExit, EventKind::PointerDown, EventKind::PointerUp,
                      EventKind::PointerClick, EventKind::BeginDrag, EventKind::Drag, EventKind::EndDrag,
                      EventKind::Drop>;

// The gap between x = 100 and 200 is empty, so a pointer at 150 is over neither box.
struct TwoBoxes : UiRig {
    GameObject* a = box("a", {0, 0, 100, 100});
    GameObject* b = box("b", {200, 0, 100, 100});
    TwoBoxes() {
        a->add_component<Full>(events, "a");
        b->add_component<Full>(events, "b");
    }
};

struct GestureCase {
    const char* name;
    std::function<void(TwoBoxes&)> gesture;
    Events expected;
};

// GoogleTest finds PrintTo by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

class Gestures : public ::testing::TestWithParam<GestureCase> {};

TEST_P(Gestures, ReachTheBoxesInOrder) {
    TwoBoxes ui;
    GetParam().gesture(ui);
    ui.frame();
    EXPECT_EQ(ui.take(), GetParam().expected);
}

// The pointer leaves the box last, even after a tap, since a released pointer is over nothing. In
// the drag across, two steps of 100 pass through the empty gap at 150: the first leaves a and
// starts the drag, the second enters b, and the release drops there.
const GestureCase kGestureCases[] = {
    {"Tap", [](TwoBoxes& ui) { ui.driver.tap({50, 50}); },
     {"a:pointer enter", "a:pointer down", "a:pointer up", "a:pointer click", "a:pointer exit"}},
    {"TapAnObject", [](TwoBoxes& ui) { ui.driver.tap(ui.b); },
     {"b:pointer enter", "b:pointer down", "b:pointer up", "b:pointer click", "b:pointer exit"}},
    {"TapOnNothing", [](TwoBoxes& ui) { ui.driver.tap({150, 50}); }, {}},
    {"DragFromOneToTheOther", [](TwoBoxes& ui) { ui.driver.drag({50, 50}, {250, 50}, 2); },
     {"a:pointer enter", "a:pointer down", "a:pointer exit", "a:begin drag", "a:drag", "b:pointer enter", "a:drag",
      "a:pointer up", "b:drop", "a:end drag", "b:pointer exit"}},
    // The box takes both the press and the drag, so releasing over it is a click, not a drop.
    {"DragWithinThePressedObjectClicks", [](TwoBoxes& ui) { ui.driver.drag({10, 50}, {90, 50}, 1); },
     {"a:pointer enter", "a:pointer down", "a:begin drag", "a:drag", "a:pointer up", "a:pointer click",
      "a:end drag", "a:pointer exit"}},
    {"PressMoveOutAndBackStillClicks",
     [](TwoBoxes& ui) {
         // The 5 pixels stay inside the box and under the drag threshold of 10, so the press
         // remains a click and no drag event is sent.
         ui.driver.press({50, 50});
         ui.driver.move({55, 50});
         ui.driver.release({55, 50});
     },
     {"a:pointer enter", "a:pointer down", "a:pointer up", "a:pointer click", "a:pointer exit"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Gestures, ::testing::ValuesIn(kGestureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Driver, GesturesWaitForTheNextFrame) {
    TwoBoxes ui;
    ui.driver.press({50, 50});
    EXPECT_TRUE(ui.take().empty());
    ui.frame();
    EXPECT_EQ(ui.take(), (Events{"a:pointer enter", "a:pointer down"}));
    ui.driver.move({80, 50});  // 30 pixels: a drag
    ui.frame();
    EXPECT_EQ(ui.take(), (Events{"a:begin drag", "a:drag"}));
    // Without a position the release happens where the pointer last was, at (80, 50) and still
    // over a, so a click follows.
    ui.driver.release();
    ui.frame();
    EXPECT_EQ(ui.take(), (Events{"a:pointer up", "a:pointer click", "a:end drag", "a:pointer exit"}));
}

TEST(Driver, DragAcrossFramesMovesOncePerFrame) {
    TwoBoxes ui;
    const uint64_t start = ui.world.clock().frame_count();
    ui.driver.drag_across_frames({50, 50}, {250, 50}, 2, 1.0 / 60);
    // One frame for the press and one for each of the two moves. The release is queued but not yet
    // handled, so the events after it need the extra frame below.
    EXPECT_EQ(ui.world.clock().frame_count(), start + 3);
    EXPECT_EQ(ui.take(), (Events{"a:pointer enter", "a:pointer down", "a:pointer exit", "a:begin drag", "a:drag",
                                 "b:pointer enter", "a:drag"}));
    ui.frame();
    EXPECT_EQ(ui.take(), (Events{"a:pointer up", "b:drop", "a:end drag", "b:pointer exit"}));
}

TEST(Driver, TappingWhatHasNoRectangleIsRefused) {
    UiRig ui;
    // Set up before the taps so that it sees the error. An object without a RectTransform and a
    // null one are both turned down with false.
    engine::LogCapture log;
    EXPECT_FALSE(ui.driver.tap(ui.world.create("plain")));
    EXPECT_FALSE(ui.driver.tap(nullptr));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no rectangle"));
}

// Samples the input in update and in late_update of every frame.
class InputProbe : public engine::Component {
public:
    std::vector<std::string> seen;

protected:
    void update() override { sample("update"); }
    void late_update() override { sample("late"); }

private:
    // The checks run in a fixed order and the tests compare whole lists, so moving one changes the
    // expected strings. The frame number leads each entry: "2 update back" comes from the update
    // of frame 2.
    void sample(const char* phase) {
        const Input& in = world().service<Input>();
        const auto frame = std::to_string(world().clock().frame_count());
        if (in.back_pressed()) seen.push_back(frame + " " + phase + " back");
        if (in.key(Key::Escape)) seen.push_back(frame + " " + phase + " held");
        if (in.key_up(Key::Escape)) seen.push_back(frame + " " + phase + " up");
        if (in.pointer_went_down()) seen.push_back(frame + " " + phase + " down");
        if (in.pointer_held()) seen.push_back(frame + " " + phase + " pressed");
        if (in.pointer_went_up()) seen.push_back(frame + " " + phase + " released");
    }
};

struct KeyRig : UiRig {
    InputProbe* probe = world.create("probe")->add_component<InputProbe>();
    KeyRig() { frame(); }  // frame 1: the probe starts
};

TEST(Driver, BackKeyIsTrueForOneFrame) {
    KeyRig k;
    // The key goes down in frame 2 and up in frame 3 by itself. The last frame adds nothing, which
    // shows that the up state lasts one frame too.
    k.driver.back();
    k.frame();
    k.frame();
    k.frame();
    EXPECT_EQ(k.probe->seen, (std::vector<std::string>{"2 update back", "2 update held", "2 late back", "2 late held",
                                                      "3 update up", "3 late up"}));
}

TEST(Driver, HeldKeysStayDownUntilReleased) {
    KeyRig k;
    // Escape pressed by hand is the back key as well, but back counts just for the frame of the
    // press, while held lasts through frame 3.
    k.driver.press_key(Key::Escape);
    k.frame();
    k.frame();
    k.driver.release_key(Key::Escape);
    k.frame();
    k.frame();
    EXPECT_EQ(k.probe->seen, (std::vector<std::string>{"2 update back", "2 update held", "2 late back", "2 late held",
                                                      "3 update held", "3 late held", "4 update up", "4 late up"}));
}

TEST(Driver, PointerStatesFollowTheFrames) {
    KeyRig k;
    k.driver.press({10, 10});
    k.frame();
    k.driver.move({20, 20});
    k.frame();
    k.driver.release();
    k.frame();
    // Down and released are both true in that frame, but pressed is not, because the pointer is up
    // again by the time update runs.
    k.driver.tap({5, 5});  // down and up in one frame
    k.frame();
    EXPECT_EQ(k.probe->seen,
              (std::vector<std::string>{"2 update down", "2 update pressed", "2 late down", "2 late pressed",
                                        "3 update pressed", "3 late pressed", "4 update released", "4 late released",
                                        "5 update down", "5 update released", "5 late down", "5 late released"}));
    const Input& in = k.world.service<Input>();
    EXPECT_EQ(in.pointer_position(), (Vec2{5, 5}));
    EXPECT_EQ(in.touch_count(), 0);
}

}  // namespace
}  // namespace engine_ui_test
