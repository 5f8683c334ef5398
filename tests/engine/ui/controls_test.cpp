// Buttons, sliders, scroll views with their bars, and input fields, driven as a player would.
#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll.h"
#include "engine/ui/selectable.h"
#include "ui_rig.h"

namespace engine_ui_test {
namespace {

using engine::ui::Button;
using engine::ui::ContentType;
using engine::ui::InputField;
using engine::ui::MovementType;
using engine::ui::RectTransform;
using engine::ui::Scrollbar;
using engine::ui::ScrollRect;
using engine::ui::Slider;

TEST(Button, ClicksOnlyWhileInteractable) {
    UiRig ui;
    GameObject* o = ui.box("ok", {0, 0, 100, 100});
    auto* button = o->add_component<Button>();
    int clicks = 0;
    const auto id = button->on_click().add_listener([&] { ++clicks; });
    ui.driver.tap(o);
    ui.frame();
    EXPECT_EQ(clicks, 1);
    button->set_interactable(false);
    ui.driver.tap(o);
    ui.frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->state(), engine::ui::SelectionState::Disabled);
    button->set_interactable(true);
    button->on_click().remove_listener(id);
    ui.driver.tap(o);
    ui.frame();
    EXPECT_EQ(clicks, 1);
}

TEST(Button, ShowsItsStateAsData) {
    UiRig ui;
    GameObject* o = ui.box("ok", {0, 0, 100, 100});
    auto* button = o->add_component<Button>();
    EXPECT_EQ(button->target_graphic(), o->get_component<engine::ui::Image>());
    ui.driver.press({50, 50});
    ui.frame();
    EXPECT_EQ(button->state(), engine::ui::SelectionState::Pressed);
    EXPECT_EQ(button->tint(), button->colors.pressed);
    ui.driver.release({50, 50});
    ui.frame();
    // Releasing does not lead back to a normal state: the press also selected the button, and
    // nothing has taken the selection away since.
    EXPECT_EQ(button->state(), engine::ui::SelectionState::Selected);
    EXPECT_EQ(o->get_component<engine::ui::Image>()->color(), engine::ui::Color::white());  // left alone
}

// One raise meets both kinds of change, a listener removed and a listener added while it runs.
// Neither the removed second nor the added late one is called, so invoke(1) leaves just "first 1".
TEST(Listeners, RemovedDuringARaiseAreNotCalled) {
    engine::ui::Listeners<int> listeners;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference, and filled in once the
    // second is added. It must hold the real id by the time invoke runs.
    engine::ui::Listeners<int>::Id second = 0;
    listeners.add_listener([&](int v) {
        calls.push_back("first " + std::to_string(v));
        listeners.remove_listener(second);
        listeners.add_listener([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = listeners.add_listener([&](int v) { calls.push_back("second " + std::to_string(v)); });
    listeners.invoke(1);
    EXPECT_EQ(calls, std::vector<std::string>{"first 1"});
    calls.clear();
    listeners.remove_all_listeners();
    listeners.invoke(2);
    EXPECT_TRUE(calls.empty());
}

struct SliderRig : UiRig {
    GameObject* bar = box("bar", {0, 0, 200, 20});
    Slider* slider = bar->add_component<Slider>();
    GameObject* area = box("fill area", {0, 0, 200, 20}, bar, false);
    GameObject* fill = box("fill", {0, 0, 0, 0}, area);
    std::vector<float> seen;
    SliderRig() {
        auto* f = fill->get_component<RectTransform>();
        f->set_size_delta({0, 0});
        slider->set_fill_rect(f);
        slider->on_value_changed().add_listener([this](float v) { seen.push_back(v); });
    }
};

// Trace of seen: 4 is reported, the repeated 4 is not, 25 is clamped to 10, the quiet 2 is left
// out, and 6.6 is rounded to 7. At 7 of 10 the fill covers 0.7 of the 200-pixel area, which is
// 140.
TEST(Slider, ValuesAreClampedAndReportedWhenTheyChange) {
    SliderRig s;
    s.slider->set_max_value(10);
    s.slider->set_value(4);
    s.slider->set_value(4);
    s.slider->set_value(25);
    s.slider->set_value_without_notify(2);
    s.slider->set_whole_numbers(true);
    s.slider->set_value(6.6f);
    EXPECT_EQ(s.seen, (std::vector<float>{4, 10, 7}));
    EXPECT_FLOAT_EQ(s.slider->normalized_value(), 0.7f);
    EXPECT_EQ(s.fill->get_component<RectTransform>()->screen_rect(), (Rect{0, 0, 140, 20}));
}

// The value is the pointer's place along the 200-pixel bar: 50 / 200 gives 0.25. From right to
// left the same point counts from the other end, 1 - 50 / 200 = 0.75, and the fill then runs from
// x = 50 to the right edge, 150 wide.
TEST(Slider, FollowsThePointer) {
    SliderRig s;
    s.driver.press({50, 10});
    s.frame();
    EXPECT_FLOAT_EQ(s.slider->value(), 0.25f);
    s.driver.move({150, 10});
    s.driver.move({190, 10});
    s.driver.move({400, 10});  // past the end
    s.driver.release({400, 10});
    s.frame();
    EXPECT_FLOAT_EQ(s.slider->value(), 1);
    s.slider->set_direction(engine::ui::BarDirection::RightToLeft);
    s.driver.tap({50, 10});
    s.frame();
    EXPECT_FLOAT_EQ(s.slider->value(), 0.75f);
    EXPECT_EQ(s.fill->get_component<RectTransform>()->screen_rect(), (Rect{50, 0, 150, 20}));
}

// A 200 x 300 viewport at the origin whose 900-unit content starts at its top, with a vertical bar.
struct ScrollRig : UiRig {
    GameObject* view = box("view", {0, 0, 200, 300});
    ScrollRect* scroll = view->add_component<ScrollRect>();
    GameObject* content_object = world.create("content", view);
    RectTransform* content = content_object->add_component<RectTransform>();
    GameObject* bar_object = box("bar", {200, 0, 20, 300});
    Scrollbar* bar = bar_object->add_component<Scrollbar>();
    std::vector<Vec2> moves;

    ScrollRig() {
        view->add_component<engine::ui::RectMask>();
        // Anchored along the top edge of the view, with the pivot on its own top edge, the content
        // takes the view's width and hangs down 900 from y = 300. A later change of height
        // therefore moves its bottom and leaves its top in place.
        content->set_anchors({0, 1}, {1, 1});
        content->set_pivot({0.5f, 1});
        content->set_size_delta({0, 900});
        content->set_anchored_position({0, 0});
        scroll->set_content(content);
        scroll->set_horizontal(false);
        scroll->set_movement_type(MovementType::Clamped);
        bar->set_direction(engine::ui::BarDirection::BottomToTop);
        scroll->set_vertical_scrollbar(bar);
        // Connected after the setup, so whatever the calls above raise cannot land in moves, which
        // some tests expect to stay empty.
        scroll->on_value_changed().add_listener([this](Vec2 p) { moves.push_back(p); });
    }
    // Screen y grows upwards, so the top edge is y plus height. It reads 300 with the content at
    // its start and 900 at its end, because 900 - 300 = 600 is the distance it can scroll.
    float content_top() const { return content->screen_rect().y + content->screen_rect().height; }
};

TEST(ScrollView, StartsAtTheTopWithItsBarAtOne) {
    ScrollRig s;
    EXPECT_FLOAT_EQ(s.scroll->vertical_normalized_position(), 1);
    EXPECT_FLOAT_EQ(s.bar->value(), 1);
    EXPECT_NEAR(s.bar->size(), 1.0f / 3, 1e-6);
}

TEST(ScrollView, NormalisedPositionsPlaceTheContent) {
    struct Case {
        float set;
        float top;  // of the content on the screen
        float bar;
    };
    const Case cases[] = {{0, 900, 0}, {0.5f, 600, 0.5f}, {1, 300, 1}, {-1, 900, 0}, {2, 300, 1}};  // clamped
    // The expected top is 300 + (1 - position) * 600, so 0.5 gives 600. A fresh rig per case keeps
    // one position from being the starting point of the next.
    for (const Case& c : cases) {
        ScrollRig s;
        s.scroll->set_vertical_normalized_position(c.set);
        EXPECT_NEAR(s.content_top(), c.top, 1e-3) << c.set;
        EXPECT_NEAR(s.bar->value(), c.bar, 1e-6) << c.set;
    }
}

TEST(ScrollView, DraggingScrollsWithinTheEdges) {
    ScrollRig s;
    s.driver.drag({100, 100}, {130, 220}, 4);  // up 120, sideways 30 (horizontal is off)
    s.frame();
    // Dragging up 120 of the 600 that can scroll lifts the top from 300 to 420 and leaves the
    // position at 1 - 120 / 600 = 0.8.
    EXPECT_NEAR(s.content_top(), 420, 1e-3);
    EXPECT_EQ(s.content->screen_rect().x, 0);
    EXPECT_NEAR(s.scroll->vertical_normalized_position(), 0.8f, 1e-5);
    EXPECT_NEAR(s.bar->value(), 0.8f, 1e-5);
    ASSERT_FALSE(s.moves.empty());
    EXPECT_NEAR(s.moves.back().y, 0.8f, 1e-5);

    // Only 480 is left to scroll, so this drag of 900 stops at the end; the drag down of 2250
    // after it stops at the start.
    s.driver.drag({100, 100}, {100, 1000}, 3);  // far past the end
    s.frame();
    EXPECT_NEAR(s.content_top(), 900, 1e-3);
    s.driver.drag({100, 250}, {100, -2000}, 3);  // back past the top
    s.frame();
    EXPECT_NEAR(s.content_top(), 300, 1e-3);
    EXPECT_FLOAT_EQ(s.bar->value(), 1);
}

TEST(ScrollView, VerticalSwitchedOffDoesNotScroll) {
    ScrollRig s;
    s.scroll->set_vertical(false);
    s.driver.drag({100, 100}, {100, 250}, 3);
    s.frame();
    EXPECT_NEAR(s.content_top(), 300, 1e-3);
    EXPECT_TRUE(s.moves.empty());
}

TEST(ScrollView, MovingTheBarScrolls) {
    ScrollRig s;
    s.bar->set_value(0.25f);
    EXPECT_NEAR(s.content_top(), 750, 1e-3);
    EXPECT_NEAR(s.scroll->vertical_normalized_position(), 0.25f, 1e-5);
    // Bar and scroll view each follow the other, yet one change of the bar must give one report,
    // not a second when the scroll view answers the bar.
    EXPECT_EQ(s.moves.size(), 1u);
    s.bar->set_value_without_notify(1);  // the bar alone
    EXPECT_NEAR(s.content_top(), 750, 1e-3);
}

TEST(ScrollView, ContentGrowingUpdatesTheBarInLateUpdate) {
    ScrollRig s;
    s.frame();
    // The content goes from 900 to 600 here. The bar keeps the old 300 / 900 until the next frame
    // and then shows 300 / 600.
    s.content->set_size_delta({0, 600});
    EXPECT_NEAR(s.bar->size(), 1.0f / 3, 1e-6);
    s.frame();
    EXPECT_NEAR(s.bar->size(), 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(s.bar->value(), 1);
    EXPECT_TRUE(s.moves.empty());  // still at the top
}

TEST(ScrollView, ButtonsInTheContentClickUnlessDragged) {
    ScrollRig s;
    GameObject* row = s.box("row", {0, 0, 200, 100}, s.content_object);
    row->get_component<RectTransform>()->set_anchors({0, 1}, {0, 1});
    row->get_component<RectTransform>()->set_anchored_position({0, -100});  // the top 100 of the view
    int clicks = 0;
    row->add_component<Button>()->on_click().add_listener([&] { ++clicks; });
    s.driver.tap({100, 250});
    s.frame();
    EXPECT_EQ(clicks, 1);
    // The row takes the press but the scroll view above it takes the drag, so passing the drag
    // threshold cancels the click. The content still follows the full 30 pixels, from 300 to 330.
    s.driver.drag({100, 250}, {100, 280}, 3);
    s.frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(s.content_top(), 330, 1e-3);
}

// An input field 300 x 60 at the origin, showing its text in a child.
struct FieldRig : UiRig {
    GameObject* field_object = box("field", {0, 0, 300, 60});
    InputField* field = field_object->add_component<InputField>();
    engine::ui::Text* shown = box("text", {0, 0, 300, 60}, field_object, false)->add_component<engine::ui::Text>();
    engine::ui::Image* placeholder = box("hint", {0, 0, 300, 60}, field_object)->get_component<engine::ui::Image>();
    Events changes;
    Events ends;

    FieldRig() {
        // Text and hint cover the whole field; with their raycast targets off, the pointer hits
        // the field itself.
        shown->set_raycast_target(false);
        placeholder->set_raycast_target(false);
        field->set_text_component(shown);
        field->set_placeholder(placeholder);
        field->on_value_changed().add_listener([this](const std::string& t) { changes.push_back(t); });
        field->on_end_edit().add_listener([this](const std::string& t) { ends.push_back(t); });
    }
    // The world outlives these members, and a field still editing ends its edit when it goes.
    ~FieldRig() {
        field->on_value_changed().remove_all_listeners();
        field->on_end_edit().remove_all_listeners();
    }
    // Tap and text are both queued before the one frame that handles them, so the field must take
    // the focus from the tap before the characters reach it.
    void type(std::string_view text) {
        driver.tap(field_object);
        driver.type(text);
        frame();
    }
};

TEST(InputField, TypingFollowsTheContentTypeAndTheLimit) {
    struct Case {
        ContentType type;
        int limit;
        const char* typed;
        const char* text;
        const char* shown;
    };
    // A limit of 0 means no limit, and the limit counts characters, not bytes: two Chinese
    // characters fit a limit of 2. A backspace removes one whole character and does nothing in an
    // empty field. Integers take a minus only at the start and decimals take one point, so
    // "-12a-3" becomes "-123" and "1.2.3" becomes "1.23". Pin and Password keep the real text and
    // show one star per character.
    const Case cases[] = {
        {ContentType::Standard, 0, "abc", "abc", "abc"},
        {ContentType::Standard, 3, "abcdef", "abc", "abc"},
        {ContentType::Standard, 2, "你好吗", "你好", "你好"},
        {ContentType::Standard, 0, "ab\bc", "ac", "ac"},
        {ContentType::Standard, 0, "\b\bx", "x", "x"},
        {ContentType::Standard, 0, "你\b好", "好", "好"},
        {ContentType::IntegerNumber, 0, "-12a-3", "-123", "-123"},
        {ContentType::DecimalNumber, 0, "1.2.3", "1.23", "1.23"},
        {ContentType::Alphanumeric, 0, "a b_c9", "abc9", "abc9"},
        {ContentType::Pin, 4, "12ab345", "1234", "****"},
        {ContentType::Password, 0, "p w", "p w", "***"},
    };
    for (const Case& c : cases) {
        FieldRig f;
        f.field->set_content_type(c.type);
        f.field->set_character_limit(c.limit);
        f.type(c.typed);
        EXPECT_EQ(f.field->text(), c.text) << c.typed;
        EXPECT_EQ(f.shown->text(), c.shown) << c.typed;
        EXPECT_TRUE(f.field->is_focused()) << c.typed;
    }
}

TEST(InputField, ReportsEachChangeAndTheEndOfTheEdit) {
    FieldRig f;
    EXPECT_TRUE(f.placeholder->enabled());
    f.type("ab\ncd");  // the return ends the edit; what follows goes nowhere
    EXPECT_EQ(f.changes, (Events{"a", "ab"}));
    EXPECT_EQ(f.ends, Events{"ab"});
    EXPECT_FALSE(f.field->is_focused());
    // The hint depends on the text and not on the focus: the field holds "ab", so it stays hidden
    // after the edit.
    EXPECT_FALSE(f.placeholder->enabled());

    f.type("x");  // tapping the selected field edits again
    EXPECT_EQ(f.field->text(), "abx");
    f.driver.tap({500, 500});  // elsewhere
    f.frame();
    EXPECT_EQ(f.ends, (Events{"ab", "abx"}));
}

TEST(InputField, TextIsDroppedWhileNotFocused) {
    FieldRig f;
    f.driver.type("lost");
    // The frame uses up "lost" before the tap comes, so the test shows that text without a focused
    // field is thrown away rather than kept for later.
    f.frame();
    f.type("kept");
    EXPECT_EQ(f.field->text(), "kept");
}

TEST(InputField, SettingTextFromCode) {
    FieldRig f;
    f.field->set_content_type(ContentType::IntegerNumber);
    f.field->set_character_limit(3);
    // The filter comes before the limit: x is dropped first, then 1234 is cut to 123. Cutting
    // first would leave 12x and so 12.
    f.field->set_text("12x34");
    EXPECT_EQ(f.field->text(), "123");
    f.field->set_text("123");  // unchanged
    f.field->set_text_without_notify("9");
    // Setting a whole text gives one report, unlike typing; the unchanged text and the quiet one
    // give none.
    EXPECT_EQ(f.changes, Events{"123"});
    EXPECT_EQ(f.shown->text(), "9");
}

TEST(InputField, ReadOnlyTakesNothing) {
    FieldRig f;
    f.field->set_read_only(true);
    f.type("abc");
    EXPECT_EQ(f.field->text(), "");
}

}  // namespace
}  // namespace engine_ui_test
