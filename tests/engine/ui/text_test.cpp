// Text: the deterministic metrics, wrapping, colour tags and colours.
#include <gtest/gtest.h>

#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/utf8.h"
#include "ui_rig.h"

namespace engine_ui_test {
namespace {

using engine::ui::Color;
using engine::ui::Text;
using engine::ui::TextRun;
namespace metrics = engine::ui::text_metrics;

struct WidthCase {
    const char* text;
    bool rich;
    int font_size;
    float width;
    float height;
};

TEST(TextMetrics, PreferredSizes) {
    // Narrow characters are half the font size wide and wide ones the full size: at 30, one of
    // each gives 15 + 30 = 45. With rich text off, the colour tags count like other characters: 26
    // of them at 10 pixels make 260.
    const WidthCase cases[] = {
        {"", false, 20, 0, 0},
        {"abc", false, 20, 30, 20},
        {"ab\nabcd", false, 20, 40, 40},          // the widest line
        {"你好", false, 20, 40, 20},               // wide characters take a whole em
        {"a你", false, 30, 45, 30},
        {"ｈｉ", false, 10, 20, 10},               // full-width forms
        {"한국", false, 10, 20, 10},
        {"<color=#ff0000>ab</color>c", true, 20, 30, 20},      // tags take no width
        {"<color=#ff0000>ab</color>c", false, 20, 260, 20},    // plain text shows them
        {"<b>ab</b>", true, 20, 90, 20},                         // only colour tags are read
        {"tab\there", false, 20, 70, 20},                        // control characters take nothing
        {"\xE4\xBD", false, 20, 20, 20},                         // a cut-off sequence: two bad bytes
    };
    UiRig ui;
    auto* text = ui.box("t", {0, 0, 0, 0}, nullptr, false)->add_component<Text>();
    // The box has no width, so wrapping is turned off and only the newlines in the text break
    // lines.
    text->set_horizontal_overflow(engine::ui::HorizontalWrap::Overflow);
    // One Text serves all cases, so each case sets every input, and the sizes must follow each
    // change.
    for (const WidthCase& c : cases) {
        text->set_rich_text(c.rich);
        text->set_font_size(c.font_size);
        text->set_text(c.text);
        EXPECT_FLOAT_EQ(text->preferred_width(), c.width) << c.text;
        EXPECT_FLOAT_EQ(text->preferred_height(), c.height) << c.text;
    }
}

TEST(TextMetrics, Wrapping) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"hello world", 0, {"hello world"}},
        {"hello world", 60, {"hello", "world"}},    // 10 pixels a character
        {"hello world", 110, {"hello world"}},      // exactly fits
        {"abcdefgh", 30, {"abc", "def", "gh"}},     // a long word breaks anywhere
        {"one two three", 80, {"one two", "three"}},
        {"a\n\nb", 100, {"a", "", "b"}},
        {"你好世界", 30, {"你", "好", "世", "界"}},  // 20 each
    };
    // The arguments are text, font size and width. A width of 0 means no limit. The space at a
    // break is dropped, and a line may fill the width exactly: 11 characters of 10 pixels fit in
    // 110.
    for (const Case& c : cases) EXPECT_EQ(metrics::wrap(c.text, 20, c.width), c.lines) << c.text << " @ " << c.width;
}

TEST(TextMetrics, WrappedHeightFollowsTheRectangle) {
    UiRig ui;
    GameObject* o = ui.box("t", {0, 0, 60, 0}, nullptr, false);
    auto* text = o->add_component<Text>();
    text->set_font_size(20);
    // Line spacing multiplies the line height: 20 * 1.5 = 30.
    text->set_line_spacing(1.5f);
    text->set_text("hello world");
    EXPECT_FLOAT_EQ(text->preferred_height(), 60);  // two lines of 30
    // Without wrapping, the text is one line again, and its preferred width of 11 * 10 = 110 goes
    // past the 60 wide rectangle.
    text->set_horizontal_overflow(engine::ui::HorizontalWrap::Overflow);
    EXPECT_FLOAT_EQ(text->preferred_height(), 30);
    EXPECT_FLOAT_EQ(text->preferred_width(), 110);
}

TEST(TextMetrics, FitterTakesThePreferredWidth) {
    UiRig ui;
    GameObject* o = ui.box("bubble", {0, 0, 10, 10}, nullptr, false);
    auto* text = o->add_component<Text>();
    text->set_font_size(30);
    auto* fitter = o->add_component<engine::ui::ContentSizeFitter>();
    fitter->set_horizontal_fit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
    text->set_text("好的ok");
    ui.frame();
    // Two wide characters of 30 and two narrow ones of 15 make 90, in place of the 10 the box
    // started with.
    EXPECT_FLOAT_EQ(o->get_component<engine::ui::RectTransform>()->width(), 90);
}

TEST(RichText, ColourTags) {
    const Color red = Color::red();
    // The two hex digits 80 are 128 of 255, so the expected alpha is written as the same fraction
    // to compare equal.
    const Color half_green{0, 1, 0, 128 / 255.0f};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // A run without a colour holds nullopt. Closing an inner tag brings back the outer colour, as
    // with c in the nested case. A tag that cannot be read stays in the text, and so does its
    // closing tag, because nothing was opened.
    const Case cases[] = {
        {"plain", {{"plain", std::nullopt}}},
        {"a<color=#FF0000>b</color>c", {{"a", std::nullopt}, {"b", red}, {"c", std::nullopt}}},
        {"<color=red>x</color>", {{"x", red}}},
        {"<color=\"#ff0000\">x</color>", {{"x", red}}},
        {"<color=#00FF0080>g</color>", {{"g", half_green}}},
        {"<color=red>a<color=#00ff0080>b</color>c</color>d",
         {{"a", red}, {"b", half_green}, {"c", red}, {"d", std::nullopt}}},
        {"<color=red>open", {{"open", red}}},                              // never closed
        {"a</color>b", {{"a</color>b", std::nullopt}}},                    // nothing to close
        {"<color=nope>x</color>", {{"<color=nope>x</color>", std::nullopt}}},  // unreadable colour
        {"<color=#ff0000", {{"<color=#ff0000", std::nullopt}}},            // no end of tag
        {"<size=3>x</size>", {{"<size=3>x</size>", std::nullopt}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::ui::parse_rich_text(c.text), c.runs) << c.text;
    EXPECT_EQ(engine::ui::strip_rich_text("a<color=red>b</color>c"), "abc");
}

TEST(RichText, OnlyWhenAsked) {
    UiRig ui;
    auto* text = ui.box("t", {0, 0, 100, 100}, nullptr, false)->add_component<Text>();
    text->set_text("<color=red>hp</color>");
    EXPECT_FALSE(text->rich_text());
    EXPECT_EQ(text->plain_text(), "<color=red>hp</color>");
    // Switching the flag is enough: the text is read again without being set a second time.
    text->set_rich_text(true);
    EXPECT_EQ(text->plain_text(), "hp");
    EXPECT_EQ(text->runs(), (std::vector<TextRun>{{"hp", Color::red()}}));
}

TEST(Colors, ParseAndPrint) {
    struct Case {
        const char* text;
        std::optional<Color> color;
    };
    // In the short forms each digit is doubled, so the 8 in #0f08 becomes 88, which is 136. Five
    // digits, non-hex digits and an unknown name give nullopt, and names are case-sensitive.
    const Case cases[] = {
        {"#FFFFFF", Color::white()},
        {"#000000FF", Color::black()},
        {"#f00", Color::red()},
        {"#0f08", Color{0, 1, 0, 136 / 255.0f}},
        {"white", Color::white()},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
        {"Red", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Color::parse(c.text), c.color) << c.text;
    // 18, 52, 86 and 120 are 12, 34, 56 and 78 in hex, so a swapped channel would show in the
    // result.
    EXPECT_EQ(Color::from_bytes(18, 52, 86, 120).to_hex(), "12345678");
}

// Walks broken byte sequences to the end and checks that each step moves forward and stays inside
// the string.
TEST(Utf8, NeverReadsPastTheEnd) {
    const std::string cases[] = {"\xE4", "\xE4\xBD", "\xF0\x9F\x98", "\xC0\xAF", "\xED\xA0\x80", "\xFF", "ok\xE4"};
    for (const std::string& s : cases) {
        size_t count = 0;
        for (size_t at = 0; at < s.size(); ++count) {
            const size_t before = at;
            engine::utf8::next(s, at);
            // An ASSERT, because a decoder that stayed in place would keep this loop running
            // forever.
            ASSERT_GT(at, before);
            ASSERT_LE(at, s.size());
        }
        // length() must count broken bytes the same way next() steps over them.
        EXPECT_EQ(count, engine::utf8::length(s));
    }
    EXPECT_EQ(engine::utf8::length("你好a"), 3u);
    std::string s = "a你";
    // Removes the whole last character, which is three bytes long; dropping a single byte would
    // leave a cut-off sequence behind.
    engine::utf8::pop_back(s);
    EXPECT_EQ(s, "a");
}

}  // namespace
}  // namespace engine_ui_test
