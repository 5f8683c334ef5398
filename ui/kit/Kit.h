// The UI kit: the widgets every page is built from, in the game's one look (cream panels with a dark rim,
// leaf-green actions, warm yellow rewards, red warnings; one font face in three sizes).
//
// Every builder makes its objects under a parent (positions are offsets of the centre from the centre of
// the parent's rectangle, in the 1080 x 1920 reference layout) and returns a handle of typed pointers to
// the parts a page changes, so that no page looks children up by position. The handles are plain records
// of pointers into the object tree; they stay valid while the objects live. Labels given as Chinese
// source texts are shown translated and follow language changes; labels fit their rectangle (they shrink
// until every word fits on a line, so a long word never breaks in its middle).
//
// Pictures: tools/make_textures.py draws everything named here (ui/kit/*, ui/icons/*).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace kit {

using engine::GameObject;
using engine::Vec2;
using engine::ui::Color;

// ---- the look ----

// The three sizes of the one font face, in reference units.
inline constexpr int kTitleSize = 52;
inline constexpr int kBodySize = 38;
inline constexpr int kSmallSize = 28;
// The smallest size a fitted label shrinks to.
inline constexpr int kLeastSize = 18;

namespace palette {
inline constexpr Color kCream{1.0f, 0.95f, 0.82f, 1};
inline constexpr Color kSoil{0.59f, 0.36f, 0.22f, 1};
inline constexpr Color kLeaf{0.35f, 0.67f, 0.28f, 1};
inline constexpr Color kGold{1.0f, 0.81f, 0.24f, 1};
inline constexpr Color kRed{0.86f, 0.24f, 0.2f, 1};
inline constexpr Color kInk{0.11f, 0.12f, 0.16f, 1};
inline constexpr Color kDim{0, 0, 0, 0.55f};
inline constexpr Color kToast{0.1f, 0.11f, 0.14f, 0.86f};
}  // namespace palette

// Picture paths.
namespace pictures {
inline constexpr const char* kClose = "ui/kit/close";
inline constexpr const char* kSwitchOn = "ui/kit/switch_on";
inline constexpr const char* kSwitchOff = "ui/kit/switch_off";
inline constexpr const char* kTabOn = "ui/kit/tab_on";
inline constexpr const char* kTabOff = "ui/kit/tab_off";
inline constexpr const char* kBarTrack = "ui/kit/bar_track";
inline constexpr const char* kBarFill = "ui/kit/bar_fill";
inline constexpr const char* kRedPoint = "ui/kit/red_point";
inline constexpr const char* kRow = "ui/kit/row";
inline constexpr const char* kSpinner = "ui/common/loading";
}  // namespace pictures

// The picture of a named icon: "ui/icons/<name>" (see tools/make_textures.py ICONS for the names).
std::string icon_path(std::string_view name);

// The colours of a labelled button: Action (leaf green), Info (blue), Reward (warm yellow), Inert (grey:
// shown but not yet doing anything).
enum class Tone { Action, Info, Reward, Inert };
const char* button_picture(Tone tone);

// ---- text ----

// A text in the kit's face, centred in size at pos; bound to its source text (shown translated) when
// translate is true.
engine::ui::Text* label(GameObject* parent, std::string name, std::string_view text, Vec2 size, Vec2 pos = {},
                        int font_size = kBodySize, bool translate = true);

// Keeps a text inside its rectangle at the largest size up to its own, never breaking inside a word:
// words (runs of letters without spaces) must each fit one line, and the wrapped lines the height. East
// Asian characters may break anywhere. Refits whenever the text or the rectangle changes.
class FitText : public engine::Component {
public:
    int max_size = kBodySize;
    int min_size = kLeastSize;
    // Fits now (also done every frame the text or rectangle changed).
    void fit();
    // The size at which text fits width x height, between min_size and max_size (min_size when none does).
    [[nodiscard]] static int size_for(std::string_view text, Vec2 box, int max_size, int min_size, float line_spacing = 1);

protected:
    void start() override { fit(); }
    void update() override;

private:
    std::string fitted_;  // the text as it was set when last fitted
    Vec2 box_{};
};

// ---- widgets ----

// A panel: the cream body with its rim, a title at the top, a close button (an X) at the top right and a
// content area below the title. The close button hides the panel's `root` unless close_hides is false
// (the page then wires it to its own work). The title and the close button keep to the top edge, so a
// page may resize the panel's root.
struct Panel {
    GameObject* root = nullptr;
    engine::ui::Image* body = nullptr;
    engine::ui::Text* title = nullptr;  // nullptr for a panel without a title
    engine::ui::Button* close = nullptr;  // nullptr for a panel without a close button
    GameObject* content = nullptr;  // stretched under the title, inside the rim
};
struct PanelOptions {
    bool closable = true;
    bool close_hides = true;
    bool translate_title = true;
};
Panel panel(GameObject* parent, std::string name, std::string_view title, Vec2 size, Vec2 pos = {},
            PanelOptions options = {});

// An icon button: the icon's picture is the button; a small label under it when label is not empty.
struct IconButton {
    engine::ui::Button* button = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* label = nullptr;  // nullptr without a label
};
IconButton icon_button(GameObject* parent, std::string name, std::string_view icon, Vec2 size, Vec2 pos = {},
                       std::string_view label = {});

// A labelled button: the rounded button picture of its tone with a fitted label (its first child); an icon
// at its left when icon is not empty.
struct LabelButton {
    engine::ui::Button* button = nullptr;
    engine::ui::Image* background = nullptr;
    engine::ui::Text* label = nullptr;
    engine::ui::Image* icon = nullptr;  // nullptr without an icon
};
LabelButton labelled_button(GameObject* parent, std::string name, std::string_view label, Vec2 size, Vec2 pos = {},
                            Tone tone = Tone::Action, std::string_view icon = {});
// Shows the button as inert (grey, not interactable) or live again in its tone.
void set_inert(LabelButton& button, bool inert, Tone live_tone = Tone::Action);

// A list row: a light strip with an icon at the left, a title and a detail line, and a slot at the right
// for the row's own action or value.
struct ListRow {
    GameObject* root = nullptr;
    engine::ui::Image* background = nullptr;
    engine::ui::Image* icon = nullptr;  // nullptr without an icon
    engine::ui::Text* title = nullptr;
    engine::ui::Text* detail = nullptr;
    GameObject* trailing = nullptr;
};
ListRow list_row(GameObject* parent, std::string name, Vec2 size, Vec2 pos, std::string_view title,
                 std::string_view icon = {});

// A tab strip: one toggle per label side by side, exactly one on; the one on is drawn raised.
struct TabStrip {
    GameObject* root = nullptr;
    engine::ui::ToggleGroup* group = nullptr;
    std::vector<engine::ui::Toggle*> tabs;
    std::vector<engine::ui::Text*> labels;
    // The index of the tab that is on (-1 when none is).
    [[nodiscard]] int selected() const;
    // Turns tab index on (raising its change); out-of-range indexes change nothing.
    void select(int index) const;
};
TabStrip tab_strip(GameObject* parent, std::string name, const std::vector<std::string>& labels, Vec2 size,
                   Vec2 pos = {});

// A progress bar: a track, a fill from the left and an optional text over it.
struct ProgressBar {
    GameObject* root = nullptr;
    engine::ui::Image* track = nullptr;
    engine::ui::Image* fill = nullptr;
    engine::ui::Text* text = nullptr;
    // Fills the fraction clamped to 0..1 (not a number fills nothing).
    void set_fraction(float fraction) const;
    // current / max, clamped, and the text "current / max" (an empty bar when max is 0 or less).
    void set(int64_t current, int64_t max) const;
    [[nodiscard]] float fraction() const;
};
ProgressBar progress_bar(GameObject* parent, std::string name, Vec2 size, Vec2 pos = {}, bool with_text = true);

// A counter: a number with its icon at its left (coins, gems, trophies, seconds).
struct Counter {
    GameObject* root = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* value = nullptr;
    void set(int64_t value) const;
    // "value/max" (tries left, for instance).
    void set(int64_t value, int64_t max) const;
    // The number with a unit after it ("12s").
    void set(int64_t value, std::string_view unit) const;
};
Counter counter(GameObject* parent, std::string name, std::string_view icon, Vec2 size, Vec2 pos = {});
// The counter's text: the number with thousands apart ("12,345"), "-" before a negative one.
[[nodiscard]] std::string counter_text(int64_t value);

// A red point at the top-right corner of its parent: that something there waits; with a count when one
// is set (above 99: "99+").
struct RedPoint {
    GameObject* root = nullptr;
    engine::ui::Image* dot = nullptr;
    engine::ui::Text* count = nullptr;
    void show(bool shown) const;
    [[nodiscard]] bool shown() const;
    // 0 or less hides the point; more shows it with the count.
    void set_count(int count) const;
};
RedPoint red_point(GameObject* parent, std::string name = "redpoint", float diameter = 44);

// A toggle with its label at the left and a switch at the right that shows both states: on is a leaf-green
// switch with the knob at the right and its on word ("开启"), off a grey one with the knob at the left and
// its off word ("静音").
struct LabelledToggle {
    GameObject* root = nullptr;
    engine::ui::Toggle* toggle = nullptr;
    engine::ui::Text* label = nullptr;
    engine::ui::Image* track = nullptr;
    engine::ui::Text* state = nullptr;
    [[nodiscard]] bool on() const;
    // Sets the state and its look without raising the toggle's change.
    void set_on(bool on) const;
};
// The state words of a toggle by default (source texts).
inline constexpr const char* kOnText = "开启";
inline constexpr const char* kOffText = "静音";
struct ToggleWords {
    std::string on = kOnText;
    std::string off = kOffText;
};
LabelledToggle labelled_toggle(GameObject* parent, std::string name, std::string_view label, Vec2 size, Vec2 pos = {},
                               bool on = true, ToggleWords words = {});

// Keeps a labelled toggle's switch picture and state word in step with its toggle, however it was set.
class SwitchLook : public engine::Component {
public:
    engine::ui::Toggle* toggle = nullptr;
    engine::ui::Image* track = nullptr;
    engine::ui::Text* state = nullptr;
    ToggleWords words;
    void show();

protected:
    void start() override { show(); }
    void update() override;

private:
    int shown_ = -1;
};

// The toast band: a dark band across the lower part of the screen with one line of white text; it covers
// no page title (it sits below the middle of the screen).
struct ToastBand {
    GameObject* root = nullptr;
    engine::ui::Image* band = nullptr;
    engine::ui::Text* text = nullptr;
};
inline constexpr float kToastY = -520;
ToastBand toast_band(GameObject* parent, std::string name, float width = 900, float y = kToastY);

// The busy spinner: a flower of leaves that turns while shown (unless turns is false: its page turns it).
struct Spinner {
    GameObject* root = nullptr;
    engine::ui::Image* image = nullptr;
};
Spinner busy_spinner(GameObject* parent, std::string name, float size, Vec2 pos = {}, bool turns = true);
class Spin : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 240;

protected:
    void update() override;
};

// ---- popups ----

// Popup layering. A popup is a root object with a canvas of its own and a dim layer first under it: the
// dim covers the screen, darkens what is behind and takes the taps meant for it. raise_above() puts the
// popup's canvas above the canvas of the page that opens it (at least its own base order), so a popup is
// always drawn and hit above its opener.
struct Popup {
    GameObject* root = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::Image* dim = nullptr;
    int base_order = 0;
};
// Makes object a popup root (a canvas at base_order unless it has one, and the dim); on_dim_tap, when
// given, runs on a tap on the dim.
Popup make_popup(GameObject* object, int base_order, std::function<void()> on_dim_tap = {});
// The sort order the popup gets when opened from opener: above opener's root canvas, never below its base.
[[nodiscard]] int layer_above(const GameObject* opener, int base_order);
// Raises the popup above the opener (no opener: back to its base order) and shows it.
void open_popup(Popup& popup, const GameObject* opener);

}  // namespace kit
