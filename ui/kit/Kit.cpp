/*
 * Builds the styled widgets and popups of the UI on top of the plain builders in widgets. Builders
 * mostly return a small struct of pointers to what they made, and the struct's methods write
 * through those pointers later. Text made through label gets a FitText, which picks the font size
 * at once and again whenever the text or its box changes. SwitchLook and Spin also work per frame,
 * one keeping a switch's picture and word in step with its toggle, the other turning a spinner. A
 * popup is prepared once by make_popup, and open_popup then chooses its sort order each time it is
 * shown.
 */
#include "ui/kit/Kit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/text/ModifyLanguage.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "ui/common/Widgets.h"

namespace kit {

using engine::ui::Alignment;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

std::shared_ptr<const engine::Sprite> picture(GameObject* o, std::string_view path) {
    // An empty path gives a null sprite without asking the resources, so builders can make an
    // image whose picture is set later or not at all.
    if (path.empty()) return nullptr;
    return o->world().service<engine::Resources>().load<engine::Sprite>(std::string(path));
}

Image* picture_image(GameObject* parent, std::string name, std::string_view path, Vec2 size, Vec2 pos) {
    Image* img = widgets::image(parent, std::move(name), size, pos);
    img->set_sprite(picture(parent, path));
    return img;
}

// The rectangle of o stretched over its parent's, inset by left, right, top and bottom.
void inset(GameObject* o, float left, float right, float top, float bottom) {
    // o must already have a RectTransform. The maximum offset is measured from the parent's top
    // right corner, so right and top are negated: an inset of 40 on the right becomes -40.
    auto* r = o->get_component<RectTransform>();
    r->set_anchors({0, 0}, {1, 1});
    r->set_pivot({0.5f, 0.5f});
    r->set_offset_min({left, bottom});
    r->set_offset_max({-right, -top});
}

// Keeps o at offset from a point of its parent's rectangle (its anchor), so the parent may change size.
void top_anchored(GameObject* o, Vec2 anchor, Vec2 offset) {
    // Both anchors are the same point, so the size stays fixed. With anchor {1, 1} and offset
    // {-70, -78}, o stays 70 left of and 78 below the parent's top right corner.
    auto* r = o->get_component<RectTransform>();
    r->set_anchors(anchor, anchor);
    r->set_anchored_position(offset);
}

// Attaches the FitText that keeps t inside its box and fits it right away, so the size is already
// correct before the first update. max_size must be set before fit, which reads it.
Text* fitted(Text* t, int max_size) {
    auto* fit = t->game_object()->add_component<FitText>();
    fit->max_size = max_size;
    fit->fit();
    return t;
}

// Decodes one code point of UTF-8 at i (a broken byte counts as itself) and moves i past it.
char32_t next_code_point(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow: 0xC3 has one, 0xE4 has two. A stray continuation
    // byte matches no pattern and gets 0.
    const size_t extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 0;
    // The second test catches a sequence cut off by the end of the string, so the loop below can't
    // read past it.
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return b;
    }
    // Keeps only the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three following bytes. E4 B8 AD gives 0x4, then 0x138, then 0x4E2D.
    char32_t cp = b & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is consumed here, so the next call starts at the byte that broke the
        // sequence and a valid character there isn't lost.
        if ((c & 0xC0) != 0x80) {
            ++i;
            return b;
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    i += extra + 1;
    return cp;
}

// The width of the widest run that the wrapping may not break: letters between spaces, newlines and East
// Asian characters.
float widest_word(std::string_view text, float font_size) {
    float widest = 0, run = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = next_code_point(text, i);
        const float w = engine::ui::text_metrics::advance(cp, font_size);
        if (cp == U' ' || cp == U'\n' || cp == U'\t') {
            run = 0;
        } else if (engine::ui::text_metrics::is_wide(cp)) {
            // A line may break on either side of a wide character, so it ends the run, but its own
            // width still has to fit.
            run = 0;
            widest = std::max(widest, w);
        } else {
            run += w;
            widest = std::max(widest, run);
        }
    }
    return widest;
}

}  // namespace

std::string icon_path(std::string_view name) { return "ui/icons/" + std::string(name); }

const char* button_picture(Tone tone) {
    switch (tone) {
        case Tone::Info: return "ui/common/button_blue";
        case Tone::Reward: return "ui/common/button_orange";
        case Tone::Inert: return "ui/kit/button_grey";
        // Leaves the switch for the return below, which also serves a value outside the
        // enumeration.
        case Tone::Action: break;
    }
    return "ui/common/button";
}

// ---- text ----

Text* label(GameObject* parent, std::string name, std::string_view text, Vec2 size, Vec2 pos, int font_size,
            bool translate) {
    Text* t = widgets::text(parent, std::move(name), text, size, pos, font_size);
    t->set_color(palette::kInk);
    // This must come before fitted, so that the text measured is the one RefreshText has put in
    // place. Empty text gets no ModifyLanguage, even with translate set.
    if (translate && !text.empty()) t->game_object()->add_component<ModifyLanguage>(std::string(text))->RefreshText();
    return fitted(t, font_size);
}

// Tries each size from max_size downwards and returns the first at which the widest word fits the
// width and the wrapped lines fit the height. For three lines at spacing 1.2 in a box 120 high, 36
// needs 129.6 and 34 needs 122.4, so the result is 33 with 118.8. min_size is returned without
// being measured, so text at that size may still overflow.
int FitText::size_for(std::string_view text, Vec2 box, int max_size, int min_size, float line_spacing) {
    // Keeps the lower limit between 1 and max_size; when the two are equal the loop doesn't run
    // and that size is returned.
    min_size = std::max(1, std::min(min_size, max_size));
    for (int s = max_size; s > min_size; --s) {
        const auto size = static_cast<float>(s);
        // Tested before wrapping, because a size that forces a word to be split is rejected even
        // if its lines would fit the height.
        if (widest_word(text, size) > box.x) continue;
        const auto lines = engine::ui::text_metrics::wrap(text, size, box.x);
        // The small tolerance keeps rounding in the product from rejecting an exact fit.
        if (static_cast<float>(lines.size()) * size * line_spacing <= box.y + 0.01f) return s;
    }
    return min_size;
}

void FitText::fit() {
    auto* t = game_object()->get_component<Text>();
    auto* r = game_object()->get_component<RectTransform>();
    if (!t || !r) return;
    // The text and box are remembered for the comparison in update. text() is what gets compared,
    // while plain_text() is what gets measured.
    fitted_ = t->text();
    box_ = {r->width(), r->height()};
    t->set_font_size(size_for(t->plain_text(), box_, max_size, min_size, t->line_spacing()));
}

void FitText::update() {
    auto* t = game_object()->get_component<Text>();
    auto* r = game_object()->get_component<RectTransform>();
    if (!t || !r) return;
    // Catches a new text, a language change or a resized box, whoever caused it. Changing only
    // max_size or min_size doesn't trigger a new fit; call fit for that.
    if (t->text() != fitted_ || r->width() != box_.x || r->height() != box_.y) fit();
}

// ---- widgets ----

Panel panel(GameObject* parent, std::string name, std::string_view title, Vec2 size, Vec2 pos, PanelOptions options) {
    Panel p;
    p.body = widgets::image(parent, std::move(name), size, pos, palette::kCream);
    p.root = p.body->game_object();
    // The distance from the panel's top edge to its content. With a title it becomes 150: the
    // ribbon is 104 high and centred 78 below the edge, so it ends at 130 and leaves a gap of 20.
    float top = 36;
    if (!title.empty()) {
        Image* ribbon = widgets::image(p.root, "titlebar", {size.x - 60, 104}, {}, palette::kSoil);
        ribbon->set_raycast_target(false);
        top_anchored(ribbon->game_object(), {0.5f, 1}, {0, -78});
        p.title = label(ribbon->game_object(), "title", title, {size.x - 300, 96}, {}, kTitleSize, options.translate_title);
        p.title->set_color(Color::white());
        top = 150;
    }
    if (options.closable) {
        // The icon name is left empty because icon_button would look it up under the icons folder;
        // the close picture has its own path and is set on the next line.
        IconButton x = icon_button(p.root, "close", "", {96, 96});
        x.icon->set_sprite(picture(p.root, pictures::kClose));
        top_anchored(x.button->game_object(), {1, 1}, {-70, -78});
        p.close = x.button;
        // The listener copies this pointer instead of capturing p, which is a local that is
        // returned by value. Without close_hides the button gets no listener here, and closing is
        // up to the caller.
        GameObject* root = p.root;
        if (options.close_hides)
            p.close->on_click().add_listener([root] {
                if (root->alive()) root->set_active(false);
            });
    }
    p.content = widgets::stretch(p.root, "content");
    inset(p.content, 40, 40, top, 40);
    return p;
}

IconButton icon_button(GameObject* parent, std::string name, std::string_view icon, Vec2 size, Vec2 pos,
                       std::string_view text) {
    IconButton b;
    // The label takes 26% of the height but at least 34, and the icon is a square in what remains.
    // For 150 x 200 the label is 52 high and the icon 148 wide, moved up by 26 to stay centred
    // above the label.
    const float label_height = text.empty() ? 0 : std::max(34.0f, size.y * 0.26f);
    GameObject* root = widgets::rect(parent, std::move(name), size, pos);
    const float side = std::min(size.x, size.y - label_height);
    b.icon = picture_image(root, "icon", icon.empty() ? std::string() : icon_path(icon), {side, side}, {0, label_height / 2});
    b.icon->set_preserve_aspect(true);
    // The whole rectangle takes the taps; the icon shows the pressed tint.
    auto* hit = root->add_component<Image>();
    hit->set_color(Color::clear());
    b.button = root->add_component<engine::ui::Button>();
    b.button->set_target_graphic(b.icon);
    if (!text.empty()) {
        // The label is 30 wider than the button, so it may reach 15 past each side before its font
        // has to shrink.
        b.label = label(root, "label", text, {size.x + 30, label_height}, {0, -size.y / 2 + label_height / 2}, kSmallSize);
        b.label->set_color(Color::white());
        b.label->set_font_style(engine::ui::FontStyle::Bold);
    }
    return b;
}

LabelButton labelled_button(GameObject* parent, std::string name, std::string_view text, Vec2 size, Vec2 pos, Tone tone,
                            std::string_view icon) {
    LabelButton b;
    b.background = picture_image(parent, std::move(name), button_picture(tone), size, pos);
    GameObject* root = b.background->game_object();
    b.button = root->add_component<engine::ui::Button>();
    const float side = size.y * 0.7f;
    // The space kept at the left of the label. For a 400 x 100 button with an icon, side is 70 and
    // left is 100, so the label is 276 wide and centred at x 38: it starts 100 from the left edge
    // and ends 24 from the right one.
    const float left = icon.empty() ? 24 : 30 + side;
    const int font = size.y >= 90 ? kBodySize : kSmallSize;
    b.label = label(root, "label", text, {size.x - left - 24, size.y - 24}, {(left - 24) / 2, 3}, font);
    if (!icon.empty()) {
        b.icon = picture_image(root, "icon", icon_path(icon), {side, side}, {-size.x / 2 + 18 + side / 2, 3});
        b.icon->set_preserve_aspect(true);
        b.icon->set_raycast_target(false);
    }
    b.label->set_color(Color::white());
    return b;
}

// Greys the button out and stops its taps, or restores it. The button doesn't remember its tone,
// so live_tone has to be the one it was built with or it comes back in another colour. An empty
// LabelButton is ignored.
void set_inert(LabelButton& button, bool inert, Tone live_tone) {
    if (!button.background) return;
    button.background->set_sprite(picture(button.background->game_object(), button_picture(inert ? Tone::Inert : live_tone)));
    if (button.button) button.button->set_interactable(!inert);
}

ListRow list_row(GameObject* parent, std::string name, Vec2 size, Vec2 pos, std::string_view title, std::string_view icon) {
    ListRow row;
    row.background = picture_image(parent, std::move(name), pictures::kRow, size, pos);
    row.root = row.background->game_object();
    float left = 30;
    if (!icon.empty()) {
        const float side = size.y - 24;
        row.icon = picture_image(row.root, "icon", icon_path(icon), {side, side}, {-size.x / 2 + 16 + side / 2, 0});
        row.icon->set_preserve_aspect(true);
        row.icon->set_raycast_target(false);
        left = 32 + side;
    }
    // The area at the right end takes 30% of the row but at most 260. In a 1000 x 120 row with an
    // icon, left is 128 and the text is 592 wide, from x -372 to 220, while the trailing area runs
    // from 228 to 488.
    const float trailing = std::min(260.0f, size.x * 0.3f);
    const float text_width = size.x - left - trailing - 20;
    const float text_x = -size.x / 2 + left + text_width / 2;
    row.title = label(row.root, "title", title, {text_width, size.y * 0.5f}, {text_x, size.y * 0.18f}, kBodySize);
    row.title->set_alignment(Alignment::MiddleLeft);
    // Starts empty and without translation; whatever the caller sets later is refitted by the
    // label's FitText.
    row.detail = label(row.root, "detail", "", {text_width, size.y * 0.36f}, {text_x, -size.y * 0.25f}, kSmallSize, false);
    row.detail->set_alignment(Alignment::MiddleLeft);
    row.detail->set_color(palette::kSoil);
    row.trailing = widgets::rect(row.root, "trailing", {trailing, size.y - 16}, {size.x / 2 - trailing / 2 - 12, 0});
    return row;
}

int TabStrip::selected() const {
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]->is_on()) return static_cast<int>(i);
    // No tab is on, which is also the answer for a strip without tabs.
    return -1;
}

void TabStrip::select(int index) const {
    // An index out of range, such as the -1 from selected, changes nothing.
    if (index < 0 || static_cast<size_t>(index) >= tabs.size()) return;
    tabs[size_t(index)]->set_is_on(true);
}

TabStrip tab_strip(GameObject* parent, std::string name, const std::vector<std::string>& labels, Vec2 size, Vec2 pos) {
    TabStrip strip;
    strip.root = widgets::rect(parent, std::move(name), size, pos);
    strip.group = strip.root->add_component<engine::ui::ToggleGroup>();
    // At least 1, so an empty list of labels doesn't divide by zero.
    const float n = static_cast<float>(std::max<size_t>(1, labels.size()));
    const float w = size.x / n;
    for (size_t i = 0; i < labels.size(); ++i) {
        // The tabs share the width evenly with a gap of 8. Three tabs in 900 are 292 wide each,
        // centred at x -300, 0 and 300.
        Image* tab = picture_image(strip.root, "tab" + std::to_string(i), pictures::kTabOff, {w - 8, size.y},
                                   {-size.x / 2 + w * (float(i) + 0.5f), 0});
        // Covers the tab's own picture and serves as the toggle's graphic, so it shows while the
        // tab is on. It takes no taps, which go to the tab below it.
        Image* raised = widgets::image(tab->game_object(), "on", {w - 8, size.y});
        raised->set_sprite(picture(strip.root, pictures::kTabOn));
        raised->set_raycast_target(false);
        auto* toggle = tab->game_object()->add_component<engine::ui::Toggle>();
        toggle->set_graphic(raised);
        // The first tab starts selected, without calling change listeners.
        toggle->set_is_on_without_notify(i == 0);
        toggle->set_group(strip.group);
        // Made after the raised picture, so it is the later sibling and is drawn over it.
        Text* t = label(tab->game_object(), "label", labels[i], {w - 30, size.y - 20}, {}, kBodySize);
        t->set_color(Color::white());
        strip.tabs.push_back(toggle);
        strip.labels.push_back(t);
    }
    return strip;
}

void ProgressBar::set_fraction(float value) const {
    if (!fill) return;
    // NaN is tested first because its comparisons are all false, so clamp would hand it through
    // unchanged.
    fill->set_fill_amount(std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f));
}

void ProgressBar::set(int64_t current, int64_t max) const {
    // A max of zero or less shows an empty bar. Dividing as double keeps large counts accurate.
    // The fill is clamped but the text isn't: 300 of 200 gives a full bar reading "300 / 200".
    set_fraction(max > 0 ? static_cast<float>(static_cast<double>(current) / static_cast<double>(max)) : 0.0f);
    if (text) text->set_text(std::to_string(current) + " / " + std::to_string(max));
}

float ProgressBar::fraction() const { return fill ? fill->fill_amount() : 0; }

ProgressBar progress_bar(GameObject* parent, std::string name, Vec2 size, Vec2 pos, bool with_text) {
    ProgressBar bar;
    bar.track = picture_image(parent, std::move(name), pictures::kBarTrack, size, pos);
    bar.root = bar.track->game_object();
    bar.fill = widgets::image(bar.root, "fill", size);
    // Replaces the size given above: the fill now follows the track with a margin of 6 on each
    // side, and its fill amount decides how much of it is drawn.
    inset(bar.fill->game_object(), 6, 6, 6, 6);
    bar.fill->set_sprite(picture(bar.root, pictures::kBarFill));
    bar.fill->set_type(engine::ui::ImageType::Filled);
    bar.fill->set_fill_method(engine::ui::FillMethod::Horizontal);
    bar.fill->set_fill_origin(0);
    bar.fill->set_fill_amount(0);
    bar.fill->set_raycast_target(false);
    if (with_text) {
        // The font is limited to 80% of the bar's height, so a bar 30 high gets at most 24.
        bar.text = label(bar.root, "text", "", {size.x - 20, size.y}, {}, std::min(kSmallSize, int(size.y * 0.8f)), false);
        bar.text->set_color(Color::white());
        bar.text->set_font_style(engine::ui::FontStyle::Bold);
    }
    return bar;
}

std::string counter_text(int64_t value) {
    // The magnitude as unsigned, so the most negative value has one too.
    const bool negative = value < 0;
    uint64_t v = negative ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(v);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the number of digits left is a multiple of three, except at the
        // start: 1234567 gets one with six left and one with three left, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

void Counter::set(int64_t v) const {
    if (value) value->set_text(counter_text(v));
}

void Counter::set(int64_t v, int64_t max) const {
    // Both numbers are grouped, so 1500 of 20000 reads "1,500/20,000".
    if (value) value->set_text(counter_text(v) + "/" + counter_text(max));
}

void Counter::set(int64_t v, std::string_view unit) const {
    // unit is appended as it is, so a space between number and unit has to be part of it.
    if (value) value->set_text(counter_text(v) + std::string(unit));
}

Counter counter(GameObject* parent, std::string name, std::string_view icon, Vec2 size, Vec2 pos) {
    Counter c;
    Image* back = widgets::image(parent, std::move(name), size, pos, Color{0, 0, 0, 0.35f});
    back->set_raycast_target(false);
    c.root = back->game_object();
    // The icon is 12 larger than the strip is high and overhangs it by 6 above and below and by 10
    // at the left. In a 240 x 60 counter it runs from x -130 to -58, and the value from -52 to
    // 116.
    const float side = size.y + 12;
    c.icon = picture_image(c.root, "icon", icon.empty() ? "" : icon_path(icon), {side, side}, {-size.x / 2 + side / 2 - 10, 0});
    c.icon->set_preserve_aspect(true);
    c.icon->set_raycast_target(false);
    c.value = label(c.root, "value", "0", {size.x - side, size.y - 8}, {side / 2 - 4, 0}, kBodySize, false);
    c.value->set_color(Color::white());
    c.value->set_font_style(engine::ui::FontStyle::Bold);
    return c;
}

void RedPoint::show(bool on) const {
    // A RedPoint can be kept longer than its object, so the object is checked before it is
    // touched.
    if (root && root->alive()) root->set_active(on);
}

// Looks at the point's own switch only, so it can be true while a parent is hidden.
bool RedPoint::shown() const { return root && root->alive() && root->active_self(); }

// Shows or hides the point along with its number: 0 or less hides it and clears the text, 99 reads
// "99" and 100 reads "99+". Calling show(true) alone leaves the number as it was.
void RedPoint::set_count(int n) const {
    show(n > 0);
    if (count) count->set_text(n <= 0 ? "" : n > 99 ? "99+" : std::to_string(n));
}

RedPoint red_point(GameObject* parent, std::string name, float diameter) {
    RedPoint p;
    p.dot = picture_image(parent, std::move(name), pictures::kRedPoint, {diameter, diameter}, {});
    p.dot->set_raycast_target(false);
    p.root = p.dot->game_object();
    auto* r = p.root->get_component<RectTransform>();
    r->set_anchors({1, 1}, {1, 1});
    // The centre lies 0.3 diameters inside the parent's top right corner, so 0.2 stick out on both
    // edges: a point of 40 reaches 8 beyond them.
    r->set_anchored_position({-diameter * 0.3f, -diameter * 0.3f});
    p.count = label(p.root, "count", "", {diameter * 0.9f, diameter * 0.8f}, {}, int(diameter * 0.6f), false);
    p.count->set_color(Color::white());
    p.count->set_font_style(engine::ui::FontStyle::Bold);
    // Hidden until show or set_count turns it on.
    p.root->set_active(false);
    return p;
}

bool LabelledToggle::on() const { return toggle && toggle->is_on(); }

void LabelledToggle::set_on(bool on) const {
    if (!toggle) return;
    toggle->set_is_on_without_notify(on);
    // The state was set without notifying, so the listener added by labelled_toggle doesn't run
    // and the look has to be refreshed here.
    if (auto* look = toggle->game_object()->get_component<SwitchLook>()) look->show();
}

void SwitchLook::show() {
    if (!toggle || !toggle->alive()) return;
    const bool on = toggle->is_on();
    // Remembered so that update can tell whether the toggle has changed since the last drawing.
    shown_ = on ? 1 : 0;
    if (track) track->set_sprite(picture(game_object(), on ? pictures::kSwitchOn : pictures::kSwitchOff));
    if (state)
        if (ModifyLanguage* lg = ModifyLanguage::get(state->game_object())) lg->SetLG(on ? words.on : words.off);
}

void SwitchLook::update() {
    // Picks up a toggle that was switched without notifying, which the change listener can't see.
    if (toggle && toggle->alive() && (toggle->is_on() ? 1 : 0) != shown_) show();
}

LabelledToggle labelled_toggle(GameObject* parent, std::string name, std::string_view text, Vec2 size, Vec2 pos, bool on,
                               ToggleWords words) {
    LabelledToggle t;
    t.root = widgets::rect(parent, std::move(name), size, pos);
    constexpr float kSwitchW = 160, kSwitchH = 80, kStateW = 130;
    // The row is split from the right into switch, state word and label. At a width of 900 the
    // switch runs from x 290 to 450, the state from 146 to 276 and the label from -450 to 130.
    t.label = label(t.root, "label", text, {size.x - kSwitchW - kStateW - 30, size.y}, {-(kSwitchW + kStateW + 30) / 2, 0},
                    kBodySize);
    t.label->set_alignment(Alignment::MiddleLeft);
    t.state = label(t.root, "state", on ? words.on : words.off, {kStateW, size.y}, {size.x / 2 - kSwitchW - kStateW / 2 - 14, 0},
                    kSmallSize);
    t.state->set_alignment(Alignment::MiddleRight);
    t.state->set_color(palette::kSoil);
    t.track = picture_image(t.root, "switch", on ? pictures::kSwitchOn : pictures::kSwitchOff, {kSwitchW, kSwitchH},
                            {size.x / 2 - kSwitchW / 2, 0});
    t.toggle = t.track->game_object()->add_component<engine::ui::Toggle>();
    t.toggle->set_is_on_without_notify(on);
    auto* look = t.track->game_object()->add_component<SwitchLook>();
    look->toggle = t.toggle;
    look->track = t.track;
    look->state = t.state;
    // words can be moved only now, since the state label above was made from it. The fields have
    // to be filled before show, which reads them.
    look->words = std::move(words);
    look->show();
    // Redraws as soon as the value changes instead of waiting for the next update. The captured
    // look sits on the same object as the toggle.
    t.toggle->on_value_changed().add_listener([look](bool) { look->show(); });
    return t;
}

ToastBand toast_band(GameObject* parent, std::string name, float width, float y) {
    ToastBand b;
    b.band = picture_image(parent, std::move(name), "ui/kit/toast", {width, 110}, {0, y});
    b.band->set_raycast_target(false);
    b.root = b.band->game_object();
    // Starts empty and isn't translated, so a message has to be set in its final wording; long
    // ones shrink to fit the band.
    b.text = label(b.root, "text", "", {width - 60, 96}, {}, kBodySize, false);
    b.text->set_color(Color::white());
    return b;
}

Spinner busy_spinner(GameObject* parent, std::string name, float size, Vec2 pos, bool turns) {
    Spinner s;
    s.image = picture_image(parent, std::move(name), pictures::kSpinner, {size, size}, pos);
    s.image->set_raycast_target(false);
    s.root = s.image->game_object();
    // Without turns the picture stands still, as no component moves it.
    if (turns) s.root->add_component<Spin>();
    return s;
}

void Spin::update() {
    const auto dt = static_cast<float>(world().clock().delta_time());
    GameObject* o = game_object();
    // The angle grows with the elapsed time, so the speed doesn't depend on the frame rate.
    // Multiplying on the right turns the object about its own z axis.
    o->set_local_rotation(o->local_rotation() * engine::Quat::axis_angle({0, 0, 1}, -kDegreesPerSecond * dt));
}

// ---- popups ----

Popup make_popup(GameObject* object, int base_order, std::function<void()> on_dim_tap) {
    // Call this once per object, since each call adds another dim image. It doesn't show or hide
    // the object; open_popup does the showing.
    Popup p;
    p.root = object;
    p.base_order = base_order;
    p.canvas = object->get_component<engine::ui::Canvas>();
    // A canvas that is already there keeps its scaling and only has its sort order replaced.
    if (!p.canvas) {
        p.canvas = object->add_component<engine::ui::Canvas>();
        p.canvas->set_scale_mode(engine::ui::ScaleMode::ScaleWithScreenSize);
        p.canvas->set_reference_resolution({1080, 1920});
        p.canvas->set_match_width_or_height(0.5f);
    }
    p.canvas->set_sort_order(base_order);
    p.dim = widgets::image(object, "dim", {}, {}, palette::kDim);
    inset(p.dim->game_object(), 0, 0, 0, 0);
    // As first sibling the dim is drawn behind the popup's content, so it gets only the taps that
    // miss the content.
    p.dim->game_object()->set_as_first_sibling();
    auto* tap = p.dim->game_object()->add_component<engine::ui::Button>();
    // Without a callback the button stays but does nothing, so tapping beside the popup doesn't
    // close it.
    if (on_dim_tap) tap->on_click().add_listener(std::move(on_dim_tap));
    return p;
}

// Gives an order at least one above the opener's canvas and never below base_order. With
// base_order 10 an opener at 25 gives 26 and one at 5 gives 10; no opener, or one without a
// canvas, gives base_order.
int layer_above(const GameObject* opener, int base_order) {
    const engine::ui::Canvas* c = opener ? engine::ui::canvas_of(opener) : nullptr;
    return c ? std::max(base_order, c->sort_order() + 1) : base_order;
}

void open_popup(Popup& popup, const GameObject* opener) {
    if (!popup.root || !popup.root->alive()) return;
    // Opened from inside itself, it keeps its place.
    const bool from_itself = opener && popup.canvas && engine::ui::canvas_of(opener) == popup.canvas;
    // Worked out from base_order on each opening, not from the last order used, so a popup raised
    // once can come down again. It is set before the object is activated, so the popup appears in
    // its right layer.
    if (popup.canvas && !from_itself) popup.canvas->set_sort_order(layer_above(opener, popup.base_order));
    popup.root->set_active(true);
}

}  // namespace kit
