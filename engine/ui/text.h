// Text: a string drawn in a font, with deterministic metrics so layouts can be tested.
//
// Metrics. Every code point advances by a fixed fraction of the font size: 1 em for East Asian wide
// characters (CJK ideographs and punctuation, kana, Hangul, full-width forms, emoji), 0.5 em for every
// other printable character, 0 for control characters. A line is font_size * line_spacing high, and '\n'
// starts a new line. The preferred width is the widest line; the preferred height counts the lines after
// wrapping at the rectangle's width (when wrapping is on). Wrapping breaks after the last space that fits,
// or between two characters when a word is longer than the line.
//
// Rich text (off by default): only colour tags are understood, <color=#RRGGBB>, <color=#RRGGBBAA> or
// <color=name> (the value may be quoted) closed by </color>; they nest. Other tags, a </color> without an
// open tag and an unreadable colour stay as literal text. The tags take no width.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine::ui {

namespace text_metrics {
inline constexpr float kNarrowAdvance = 0.5f;  // em
inline constexpr float kWideAdvance = 1.0f;    // em

bool is_wide(char32_t code_point);
// In pixels (canvas units) for a font size.
float advance(char32_t code_point, float font_size);
// The width of one line of plain text (a '\n' inside counts as nothing).
float line_width(std::string_view utf8, float font_size);
// Splits plain text into lines: at every '\n', and where a line would pass max_width (when > 0).
std::vector<std::string> wrap(std::string_view utf8, float font_size, float max_width);
}  // namespace text_metrics

// A span of rich text; no colour means the text's own colour.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

std::vector<TextRun> parse_rich_text(std::string_view text);
// The text without its colour tags.
std::string strip_rich_text(std::string_view text);

enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    static constexpr int kDefaultFontSize = 14;

    const std::string& text() const { return text_; }
    // Lays its layout out again when the text changes.
    void set_text(std::string text);

    const std::string& font() const { return font_; }
    void set_font(std::string font) { font_ = std::move(font); }
    int font_size() const { return font_size_; }
    void set_font_size(int size);
    FontStyle font_style() const { return font_style_; }
    void set_font_style(FontStyle style) { font_style_ = style; }
    float line_spacing() const { return line_spacing_; }
    void set_line_spacing(float spacing);
    Alignment alignment() const { return alignment_; }
    void set_alignment(Alignment alignment) { alignment_ = alignment; }
    HorizontalWrap horizontal_overflow() const { return horizontal_overflow_; }
    void set_horizontal_overflow(HorizontalWrap wrap);
    VerticalWrap vertical_overflow() const { return vertical_overflow_; }
    void set_vertical_overflow(VerticalWrap wrap) { vertical_overflow_ = wrap; }
    bool rich_text() const { return rich_text_; }
    void set_rich_text(bool rich);

    // What shows: the text, without its colour tags when rich text is on.
    std::string plain_text() const;
    // The coloured spans that show (one run without colour for plain text).
    std::vector<TextRun> runs() const;
    // The lines that show at the current width.
    std::vector<std::string> lines() const;

    float preferred_width() const;
    float preferred_height() const;
    float line_height() const { return static_cast<float>(font_size_) * line_spacing_; }

private:
    void changed();

    std::string text_;
    std::string font_;
    int font_size_ = kDefaultFontSize;
    FontStyle font_style_ = FontStyle::Normal;
    float line_spacing_ = 1;
    Alignment alignment_ = Alignment::UpperLeft;
    HorizontalWrap horizontal_overflow_ = HorizontalWrap::Wrap;
    VerticalWrap vertical_overflow_ = VerticalWrap::Truncate;
    bool rich_text_ = false;
};

}  // namespace engine::ui
