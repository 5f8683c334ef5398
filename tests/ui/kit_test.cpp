// The UI kit: popups above their openers (drawn and hit), toggles showing both states however they were
// set, progress bars clamped, counter texts, labels fitted without breaking a word, red points, tab strips
// and the panel's close button.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/text/LocalLanguage.h"
#include "engine/ui/driver.h"
#include "engine/world.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

namespace {

// Builds kit widgets in a bare engine world and checks them through their returned parts. A test
// makes a widget on the page or on a root of its own, changes it from code or by a tap through the
// driver, and reads back its text, picture, canvas order or rectangle. Taps and layout take effect
// over a frame, so a step usually stands between the change and the check; where there is none,
// the widget has to update at once.
class KitTest : public testing::Test {
protected:
    void SetUp() override {
        // The language is a static shared by every test in the process, and the toggle texts below
        // are compared in Chinese.
        LocalLanguage::mLocalLanguageType = 0;
        page = world.create("page");
        // Order 10 is the level that a popup opened from this page has to rise above.
        widgets::ensure_canvas(page, 10);
    }

    void step() { world.step(1.0 / 60); }

    // The world comes before the driver because members are built in declaration order and the
    // driver is given the world.
    engine::World world;
    engine::ui::Driver driver{world};
    engine::GameObject* page = nullptr;
};

TEST_F(KitTest, PopupSortsAboveItsOpenerAndNeverBelowItsBase) {
    struct Case {
        int opener;  // the opener's canvas order; -1 for no opener
        int base;
        int expected;
    };
    // The expected order is the larger of the base and the opener's order plus one: for 60 and 14
    // that is max(14, 61) = 61, for 10 and 40 it is max(40, 11) = 40.
    const Case cases[] = {
        {10, 40, 40},  // opened from a page below its own place: it keeps its place
        {40, 40, 41},  // opened from a page at its place: just above it
        {60, 14, 61},  // opened from a higher popup: above that one
        {-1, 30, 30},  // no opener: its own place
    };
    for (const Case& c : cases) {
        engine::GameObject* opener = nullptr;
        if (c.opener >= 0) {
            opener = world.create("opener");
            widgets::ensure_canvas(opener, c.opener);
        }
        kit::Popup popup = kit::make_popup(world.create("popup"), c.base);
        // The opener passed is a child without a canvas of its own, so the order has to come from
        // the canvas above it.
        kit::open_popup(popup, opener ? widgets::rect(opener, "button", {10, 10}) : nullptr);
        EXPECT_EQ(popup.canvas->sort_order(), c.expected) << "opener " << c.opener << ", base " << c.base;
        EXPECT_TRUE(popup.root->active_self());
    }
}

TEST_F(KitTest, PopupDimTakesTheTapsMeantForItsOpener) {
    kit::LabelButton under = kit::labelled_button(page, "under", "对战", {300, 120});
    int clicked = 0, dim_taps = 0;
    under.button->on_click().add_listener([&] { ++clicked; });
    engine::GameObject* popup_root = world.create("popup");
    kit::Popup popup = kit::make_popup(popup_root, 5, [&] { ++dim_taps; });
    // The panel is moved up by 500 so that the dim, not the panel, lies over the button.
    kit::Panel panel = kit::panel(popup_root, "panel", "设置", {600, 400}, {0, 500});
    // The popup starts hidden, and open_popup has to activate it.
    popup_root->set_active(false);
    step();

    kit::open_popup(popup, under.button->game_object());
    step();
    EXPECT_GT(popup.canvas->sort_order(), 10);
    EXPECT_EQ(popup_root->child(0), popup.dim->game_object()) << "the dim is drawn first, under the panel";
    // The tap is aimed at the button's place, but whatever is drawn on top there receives it.
    ASSERT_TRUE(driver.tap(under.button->game_object()));
    step();
    EXPECT_EQ(clicked, 0);
    EXPECT_EQ(dim_taps, 1);

    ASSERT_TRUE(driver.tap(panel.close->game_object()));
    step();
    EXPECT_FALSE(panel.root->active_self());
    // The close button hid only the panel's root. The dim hangs on the popup's root and would go
    // on taking taps until that is hidden too.
    popup_root->set_active(false);
    ASSERT_TRUE(driver.tap(under.button->game_object()));
    step();
    EXPECT_EQ(clicked, 1) << "with the popup gone the page takes taps again";
}

TEST_F(KitTest, PopupOpenedFromItselfKeepsItsPlace) {
    engine::GameObject* root = world.create("popup");
    kit::Popup popup = kit::make_popup(root, 40);
    engine::GameObject* inside = widgets::rect(root, "inside", {10, 10});
    // If the popup's own canvas counted as the opener's, each opening would lift it by one: 41,
    // 42, 43.
    for (int i = 0; i < 3; ++i) kit::open_popup(popup, inside);
    EXPECT_EQ(popup.canvas->sort_order(), 40);
}

TEST_F(KitTest, ToggleShowsBothStatesHoweverItIsSet) {
    kit::LabelledToggle t = kit::labelled_toggle(page, "music", "音乐", {800, 110}, {}, true);
    std::vector<bool> changes;
    t.toggle->on_value_changed().add_listener([&](bool on) { changes.push_back(on); });
    step();
    // A missing sprite reads as "none", so the comparison fails with a message instead of
    // following a null pointer.
    auto sprite = [&] { return t.track->sprite() ? t.track->sprite()->path : std::string("none"); };
    EXPECT_TRUE(t.on());
    EXPECT_EQ(sprite(), kit::pictures::kSwitchOn);
    EXPECT_EQ(t.state->text(), "开启");

    // The tap lands on the track picture, which must pass it on to the toggle.
    ASSERT_TRUE(driver.tap(t.track->game_object()));
    step();
    EXPECT_FALSE(t.on());
    EXPECT_EQ(sprite(), kit::pictures::kSwitchOff);
    EXPECT_EQ(t.state->text(), "静音");
    EXPECT_EQ(changes, std::vector<bool>{false});

    // No step follows, so set_on has to change the picture and text itself, and the list of
    // changes must stay at one entry.
    t.set_on(true);  // from code, without the change
    EXPECT_EQ(sprite(), kit::pictures::kSwitchOn);
    EXPECT_EQ(t.state->text(), "开启");
    EXPECT_EQ(changes, std::vector<bool>{false});

    // This call raises no event, so the new state can only be noticed by a check made during the
    // frame.
    t.toggle->set_is_on_without_notify(false);  // behind the kit's back: the look follows within a frame
    step();
    EXPECT_EQ(sprite(), kit::pictures::kSwitchOff);
    EXPECT_EQ(t.state->text(), "静音");
}

TEST_F(KitTest, ProgressBarClampsItsFill) {
    kit::ProgressBar bar = kit::progress_bar(page, "exp", {600, 40});
    struct Case {
        int64_t current, max;
        float fill;
        const char* text;
    };
    // The fill is current divided by max, held within 0 and 1: 5 of 10 gives 0.5 and 15 of 10
    // gives 1. A max of zero or less gives 0. The text keeps the numbers as they were passed, even
    // when the fill is clamped.
    const Case cases[] = {
        {5, 10, 0.5f, "5 / 10"},   {15, 10, 1.0f, "15 / 10"}, {-3, 10, 0.0f, "-3 / 10"},
        {5, 0, 0.0f, "5 / 0"},     {0, -4, 0.0f, "0 / -4"},   {10, 10, 1.0f, "10 / 10"},
    };
    for (const Case& c : cases) {
        bar.set(c.current, c.max);
        EXPECT_FLOAT_EQ(bar.fraction(), c.fill) << c.current << " of " << c.max;
        EXPECT_EQ(bar.text->text(), c.text);
    }
    for (float f : {std::nanf(""), -std::numeric_limits<float>::infinity(), 2.0f}) {
        bar.set_fraction(f);
        // Both comparisons are false for NaN, so a NaN that got through would fail here too.
        EXPECT_TRUE(bar.fraction() >= 0 && bar.fraction() <= 1) << f;
    }
    // NaN has to become exactly 0, which the range check above does not settle.
    bar.set_fraction(std::nanf(""));
    EXPECT_EQ(bar.fraction(), 0);
}

TEST_F(KitTest, CounterText) {
    struct Case {
        int64_t value;
        const char* text;
    };
    // The smallest int64 has no positive counterpart in the type, so counter_text cannot simply
    // negate the value before it groups the digits.
    const Case cases[] = {
        {0, "0"},           {999, "999"},     {1000, "1,000"}, {1234567, "1,234,567"},
        {-1500, "-1,500"},  {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(kit::counter_text(c.value), c.text);

    kit::Counter coins = kit::counter(page, "coins", "coin", {260, 70});
    coins.set(12000);
    EXPECT_EQ(coins.value->text(), "12,000");
    // Two numbers are joined by a slash, while a number with a string gets the string as its
    // suffix.
    coins.set(2, 3);
    EXPECT_EQ(coins.value->text(), "2/3");
    coins.set(12, "s");
    EXPECT_EQ(coins.value->text(), "12s");
    ASSERT_TRUE(coins.icon->sprite());
    EXPECT_EQ(coins.icon->sprite()->path, "ui/icons/coin");
}

TEST_F(KitTest, LabelsShrinkRatherThanBreakAWord) {
    struct Case {
        const char* text;
        engine::Vec2 box;
        int expected;  // font size, from at most 38
    };
    // At 0.5 em a letter, "Achievements" is 12 x 0.5 x 33 = 198 wide and would be 204 at size 34.
    // "Sound effects" on one line has 13 characters, so 195 at size 30 and 201.5 at 31. The two
    // characters of the fourth case are a full em each: 60 at size 30, 62 at 31.
    const Case cases[] = {
        {"Achievements", {200, 60}, 33},   // 12 letters at 0.5 em must fit 200 wide
        {"Sound effects", {200, 100}, 38}, // wraps at the space: two lines fit
        {"Sound effects", {200, 40}, 30},  // one line only: shrinks until both words fit on it
        {"成就", {60, 60}, 30},             // East Asian text may break, but two lines do not fit 60 high
        {"设置", {200, 60}, 38},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::FitText::size_for(c.text, c.box, 38, kit::kLeastSize), c.expected) << c.text;
        // At that size a Latin text's lines are its whole words (the breaks only at spaces).
        if (static_cast<unsigned char>(c.text[0]) < 0x80) {
            std::string joined;
            // The wrapped lines are joined again with single spaces. A word broken in the middle
            // would gain a space and no longer match the text.
            for (const auto& l : engine::ui::text_metrics::wrap(c.text, float(c.expected), c.box.x))
                joined += (joined.empty() ? "" : " ") + l;
            EXPECT_EQ(joined, c.text);
        }
    }
    EXPECT_EQ(kit::FitText::size_for("Supercalifragilistic", {40, 40}, 38, kit::kLeastSize), kit::kLeastSize)
        << "what cannot fit takes the least size";

    // A label refits when its text changes (a language change, for one).
    engine::ui::Text* t = kit::label(page, "label", "设置", {200, 60});
    step();
    EXPECT_EQ(t->font_size(), kit::kBodySize);
    // Only the text is set here; the label has to notice the change and refit during the next
    // frame.
    t->set_text("Achievements");
    step();
    EXPECT_EQ(t->font_size(), 33);
}

TEST_F(KitTest, RedPointShowsItsCountAtItsParentsCorner) {
    kit::IconButton mail = kit::icon_button(page, "mail", "mail", {120, 120}, {100, 100});
    kit::RedPoint point = kit::red_point(mail.button->game_object());
    EXPECT_FALSE(point.shown()) << "hidden until something waits";
    struct Case {
        int count;
        bool shown;
        const char* text;
    };
    // Zero and negative counts hide the point and empty its text, and 120 is shortened to "99+".
    // The shown and hidden cases alternate, so each call has to undo the one before.
    for (const Case& c : {Case{3, true, "3"}, Case{0, false, ""}, Case{120, true, "99+"}, Case{-2, false, ""}}) {
        point.set_count(c.count);
        EXPECT_EQ(point.shown(), c.shown) << c.count;
        EXPECT_EQ(point.count->text(), c.text) << c.count;
    }
    // The last count left the point hidden, so it is shown again before a frame lays it out for
    // measuring.
    point.show(true);
    step();
    const auto button = mail.button->game_object()->get_component<engine::ui::RectTransform>()->screen_rect();
    const auto dot = point.root->get_component<engine::ui::RectTransform>()->screen_rect();
    const float cx = dot.x + dot.width / 2, cy = dot.y + dot.height / 2;
    // The dot's centre must lie in the last quarter of the button along both axes, which places it
    // at one corner.
    EXPECT_GT(cx, button.x + button.width * 0.75f);
    EXPECT_GT(cy, button.y + button.height * 0.75f);
}

TEST_F(KitTest, TabStripKeepsExactlyOneTabOn) {
    kit::TabStrip tabs = kit::tab_strip(page, "tabs", {"商店", "英雄", "对战"}, {900, 100}, {0, -800});
    step();
    EXPECT_EQ(tabs.selected(), 0);
    tabs.select(2);
    EXPECT_EQ(tabs.selected(), 2);
    EXPECT_FALSE(tabs.tabs[0]->is_on());
    // With three tabs the valid indices are 0 to 2. Both neighbours of that range must leave the
    // selection alone rather than clear it or clamp it.
    for (int out_of_range : {-1, 3}) {
        tabs.select(out_of_range);
        EXPECT_EQ(tabs.selected(), 2);
    }
    ASSERT_TRUE(driver.tap(tabs.tabs[1]->game_object()));
    step();
    EXPECT_EQ(tabs.selected(), 1);
    ASSERT_TRUE(driver.tap(tabs.tabs[1]->game_object()));
    step();
    EXPECT_EQ(tabs.selected(), 1) << "tapping the tab that is on leaves it on";
}

TEST_F(KitTest, InertButtonIsGreyAndTakesNoClick) {
    kit::LabelButton b = kit::labelled_button(page, "wheel", "转盘", {300, 110}, {}, kit::Tone::Action, "wheel");
    int clicks = 0;
    b.button->on_click().add_listener([&] { ++clicks; });
    // Inert changes the look and blocks the click, yet the object can still be tapped, as the
    // assertion on the tap below shows.
    kit::set_inert(b, true);
    step();
    EXPECT_EQ(b.background->sprite()->path, kit::button_picture(kit::Tone::Inert));
    ASSERT_TRUE(driver.tap(b.button->game_object()));
    step();
    EXPECT_EQ(clicks, 0);
    // No tone is passed here, so the button's first tone must have been kept while it was inert.
    kit::set_inert(b, false);
    ASSERT_TRUE(driver.tap(b.button->game_object()));
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.background->sprite()->path, kit::button_picture(kit::Tone::Action));
}

}  // namespace
