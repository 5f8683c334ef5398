/*
 * Measures and wraps text by code point and splits rich text into coloured runs. Text keeps only
 * the raw string and its settings; plain text, runs, lines and preferred sizes are computed anew
 * on each call, with tags removed before anything is measured. Setters that affect those sizes end
 * in changed(), which marks the layouts that depend on them.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/ui/layout.h"
#include "engine/utf8.h"

namespace engine::ui {

namespace text_metrics {

// Bounds are inclusive, and a code point outside these ranges counts as narrow.
bool is_wide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) ||    // Hangul Jamo
           (cp >= 0x2E80 && cp <= 0x303E) ||    // CJK radicals, symbols and punctuation
           (cp >= 0x3041 && cp <= 0x33FF) ||    // kana, CJK compatibility
           (cp >= 0x3400 && cp <= 0x4DBF) ||    // CJK extension A
           (cp >= 0x4E00 && cp <= 0x9FFF) ||    // CJK ideographs
           (cp >= 0xA000 && cp <= 0xA4CF) ||    // Yi
           (cp >= 0xAC00 && cp <= 0xD7A3) ||    // Hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||    // CJK compatibility ideographs
           (cp >= 0xFE30 && cp <= 0xFE4F) ||    // CJK compatibility forms
           (cp >= 0xFF00 && cp <= 0xFF60) ||    // full-width forms
           (cp >= 0xFFE0 && cp <= 0xFFE6) ||
           (cp >= 0x1F300 && cp <= 0x1F64F) ||  // pictographs and emoticons
           (cp >= 0x1F900 && cp <= 0x1F9FF) ||
           (cp >= 0x20000 && cp <= 0x3FFFD);    // CJK extensions B and later
}

float advance(char32_t cp, float font_size) {
    // Tab and newline fall here and take no width. At font size 14 a Latin letter advances 7 and
    // an ideograph 14.
    if (cp < 0x20 || cp == 0x7F) return 0;
    return (is_wide(cp) ? kWideAdvance : kNarrowAdvance) * font_size;
}

float line_width(std::string_view text, float font_size) {
    float width = 0;
    for (size_t at = 0; at < text.size();) width += advance(utf8::next(text, at), font_size);
    return width;
}

// Greedy, in one pass over the code points. The result has at least one line: empty text gives one
// empty line, and a final '\n' adds an empty line after it.
std::vector<std::string> wrap(std::string_view text, float font_size, float max_width) {
    std::vector<std::string> lines;
    std::string line;
    float width = 0;
    size_t last_space = std::string::npos;  // byte offset in line of the last space
    float width_after_space = 0;            // width of what follows that space
    constexpr float kSlack = 1e-4f;         // rounding of the sums
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        const char32_t cp = utf8::next(text, at);
        if (cp == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has unspecified content, so it must be cleared before reuse.
            line.clear();
            width = 0;
            last_space = std::string::npos;
            continue;
        }
        const float w = advance(cp, font_size);
        // The line must hold something before it may break, so a limit narrower than one character
        // still puts a character on each line. A space never causes a break; it may hang past the
        // edge.
        if (max_width > 0 && !line.empty() && width + w > max_width + kSlack && cp != ' ') {
            if (last_space != std::string::npos) {
                // At font size 10 and max_width 20, "ab cde" overflows at 'd' (20 + 5): "ab" is
                // pushed, the space is dropped, and "c" starts the next line with width 5.
                std::string rest = line.substr(last_space + 1);
                line.erase(last_space);
                lines.push_back(std::move(line));
                line = std::move(rest);
                width = width_after_space;
            } else {
                lines.push_back(std::move(line));
                line.clear();
                width = 0;
            }
            // The offset belonged to the line just pushed, and the carried rest has no space in
            // it.
            last_space = std::string::npos;
        }
        if (cp == ' ') {
            last_space = line.size();
            width_after_space = 0;
        } else if (last_space != std::string::npos) {
            width_after_space += w;
        }
        // Copies the source bytes of the code point, so nothing is encoded again.
        line.append(text.substr(start, at - start));
        width += w;
    }
    lines.push_back(std::move(line));
    return lines;
}

}  // namespace text_metrics

namespace {

// "<color=...>" at text[at]: its colour and the offset past the tag.
bool read_color_tag(std::string_view text, size_t at, Color& color, size_t& end) {
    // On failure color and end are left untouched, and the caller then treats the '<' as text.
    constexpr std::string_view kOpen = "<color=";
    if (text.substr(at, kOpen.size()) != kOpen) return false;
    const size_t close = text.find('>', at + kOpen.size());
    if (close == std::string_view::npos) return false;
    std::string_view value = text.substr(at + kOpen.size(), close - at - kOpen.size());
    // Quotes are removed only as a matching pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    const auto parsed = Color::parse(value);
    if (!parsed) return false;
    color = *parsed;
    end = close + 1;
    return true;
}

}  // namespace

// Keeps a stack of open colours, the innermost on top. For A, a red tag, B, a closing tag and C,
// the runs are A without colour, B in red and C without colour.
std::vector<TextRun> parse_rich_text(std::string_view text) {
    constexpr std::string_view kClose = "</color>";
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    std::string current;
    // Must run before the stack changes, since a run takes the colour on top at that moment. Empty
    // text makes no run, so adjacent tags leave nothing behind.
    auto flush = [&] {
        if (current.empty()) return;
        runs.push_back({std::move(current), stack.empty() ? std::nullopt : std::optional<Color>(stack.back())});
        current.clear();
    };
    for (size_t at = 0; at < text.size();) {
        if (text[at] == '<') {
            Color color;
            size_t end = 0;
            if (read_color_tag(text, at, color, end)) {
                flush();
                stack.push_back(color);
                at = end;
                continue;
            }
            if (!stack.empty() && text.substr(at, kClose.size()) == kClose) {
                flush();
                stack.pop_back();
                at += kClose.size();
                continue;
            }
        }
        // Going byte by byte is fine for UTF-8, where the byte of '<' never occurs inside a longer
        // sequence.
        current += text[at++];
    }
    flush();
    return runs;
}

// Uses the same parser as runs(), so the measured text and the coloured spans agree on what is a
// tag.
std::string strip_rich_text(std::string_view text) {
    std::string out;
    for (const TextRun& run : parse_rich_text(text)) out += run.text;
    return out;
}

void Text::changed() {
    if (GameObject* object = game_object()) {
        mark_layout_dirty(object);
        // The parent is marked too, as a layout there may depend on this text's preferred size.
        if (GameObject* parent = object->parent(); parent && parent->alive()) mark_layout_dirty(parent);
    }
}

void Text::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    changed();
}

void Text::set_font_size(int size) {
    font_size_ = std::max(0, size);
    changed();
}

void Text::set_line_spacing(float spacing) {
    line_spacing_ = spacing;
    changed();
}

void Text::set_horizontal_overflow(HorizontalWrap wrap) {
    horizontal_overflow_ = wrap;
    changed();
}

void Text::set_rich_text(bool rich) {
    rich_text_ = rich;
    changed();
}

std::string Text::plain_text() const { return rich_text_ ? strip_rich_text(text_) : text_; }

std::vector<TextRun> Text::runs() const {
    if (rich_text_) return parse_rich_text(text_);
    if (text_.empty()) return {};
    return {TextRun{text_, std::nullopt}};
}

std::vector<std::string> Text::lines() const {
    // A width of 0 turns wrapping off in wrap(); that covers Overflow, no RectTransform and a
    // rectangle without positive width.
    const float width = horizontal_overflow_ == HorizontalWrap::Wrap && rect_transform() ? rect_transform()->width() : 0;
    return text_metrics::wrap(plain_text(), static_cast<float>(font_size_), width > 0 ? width : 0);
}

float Text::preferred_width() const {
    float widest = 0;
    // Measured with no limit, so the preferred width does not depend on the rectangle's present
    // width.
    for (const std::string& line : text_metrics::wrap(plain_text(), static_cast<float>(font_size_), 0))
        widest = std::max(widest, text_metrics::line_width(line, static_cast<float>(font_size_)));
    return widest;
}

float Text::preferred_height() const {
    // wrap() returns one line even for empty text, which would otherwise count as one line high.
    if (text_.empty()) return 0;
    return static_cast<float>(lines().size()) * line_height();
}

}  // namespace engine::ui
