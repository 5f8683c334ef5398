/*
 * Converts between a value and a place along a bar, in both directions. Pointer events go through
 * fraction_along to a 0..1 fraction, then through set(), which limits the value, stores it, moves
 * the parts and last of all tells listeners. Parts are moved by their anchors alone, so they keep
 * their share of the bar when its rectangle is resized.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// The rectangle a bar's parts move in.
RectTransform* bar_area(const Component& control, const RectTransform* part) {
    if (part)
        if (RectTransform* parent = part->parent_rect_transform()) return parent;
    return rect_of(control.game_object());
}

// Where the pointer is along the area, 0..1 in the bar's direction.
float fraction_along(const RectTransform* area, BarDirection direction, Vec2 screen_point) {
    // Without an area, a local point or a positive length the answer is a plain 0, even for a
    // reversed bar.
    if (!area) return 0;
    const auto local = area->screen_to_local(screen_point);
    if (!local) return 0;
    const Rect r = area->rect();
    const Axis axis = axis_of(direction);
    const float length = axis_of(r.size(), axis);
    if (!(length > 0)) return 0;
    // With the area starting at -50, a length of 200 and the pointer at local 0, t is 50 / 200 =
    // 0.25; a reversed bar returns 0.75.
    const float t = std::clamp((axis_of(*local, axis) - axis_of(r.min(), axis)) / length, 0.0f, 1.0f);
    return reversed(direction) ? 1 - t : t;
}

// Anchors a part along the bar from lo to hi (fractions in the bar's direction).
void anchor_part(RectTransform* part, BarDirection direction, float lo, float hi) {
    if (!part) return;
    const Axis axis = axis_of(direction);
    // Mirroring swaps the ends as well, so that lo stays the smaller: 0..0.3 becomes 0.7..1.
    if (reversed(direction)) {
        const float l = 1 - hi, h = 1 - lo;
        lo = l;
        hi = h;
    }
    Vec2 min = part->anchor_min(), max = part->anchor_max();
    set_axis(min, axis, lo);
    set_axis(max, axis, hi);
    // Across the bar the part is anchored to the full extent of its parent.
    const Axis cross = axis == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal;
    set_axis(min, cross, 0);
    set_axis(max, cross, 1);
    part->set_anchors(min, max);
}

}  // namespace

// Slider.

float Slider::clamp(float value) const {
    // The limits are sorted because std::clamp needs lo <= hi and min_ may be set above max_. NaN
    // is replaced, as it would never equal value_ and would raise a change on each set.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    float v = std::isnan(value) ? lo : std::clamp(value, lo, hi);
    if (whole_numbers_) v = std::round(v);
    return v;
}

void Slider::set(float value, bool notify) {
    const float v = clamp(value);
    if (v == value_) return;
    // The value is stored and shown before the call, so a listener reads the new value, and
    // setting that same value from a listener ends at the test above.
    value_ = v;
    show_value();
    if (notify) on_value_changed_.invoke(value_);
}

void Slider::set_min_value(float value) {
    min_ = value;
    set(value_, true);
    show_value();
}

void Slider::set_max_value(float value) {
    max_ = value;
    set(value_, true);
    // Needed even when the value stays, because set() then returns early while the fraction has
    // moved: 5 is at 0.5 in 0..10 but at 0.25 in 0..20.
    show_value();
}

void Slider::set_whole_numbers(bool whole) {
    whole_numbers_ = whole;
    set(value_, true);
}

void Slider::set_direction(BarDirection direction) {
    direction_ = direction;
    show_value();
}

float Slider::normalized_value() const {
    // An empty range would divide by zero. A range with min_ above max_ still works, as both signs
    // flip: 7.5 in 10..0 gives -2.5 / -10 = 0.25.
    if (min_ == max_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::set_normalized_value(float value) { set_value(min_ + (max_ - min_) * std::clamp(value, 0.0f, 1.0f)); }

void Slider::set_fill_rect(RectTransform* rect) {
    fill_ = rect;
    show_value();
}

void Slider::set_handle_rect(RectTransform* rect) {
    handle_ = rect;
    show_value();
}

void Slider::show_value() {
    const float t = normalized_value();
    anchor_part(fill_.get(), direction_, 0, t);
    anchor_part(handle_.get(), direction_, t, t);
}

void Slider::follow_pointer(const PointerEventData& data) {
    // The fill decides which bar is measured when both parts are set.
    RectTransform* part = fill_ ? fill_.get() : handle_.get();
    set_normalized_value(fraction_along(bar_area(*this, part), direction_, data.position));
}

void Slider::on_pointer_down(PointerEventData& data) {
    Selectable::on_pointer_down(data);
    if (is_interactable()) follow_pointer(data);
}

void Slider::on_drag(PointerEventData& data) {
    if (is_interactable()) follow_pointer(data);
}

// Scrollbar.

void Scrollbar::set(float value, bool notify) {
    float v = std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
    // n steps have n - 1 gaps: with 5 steps, 0.6 * 4 = 2.4 rounds to 2 and gives 0.5. One step
    // would divide by zero, hence the test.
    if (steps_ > 1) v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    if (v == value_) return;
    value_ = v;
    show_value();
    if (notify) on_value_changed_.invoke(value_);
}

void Scrollbar::set_size(float size) {
    size_ = std::isnan(size) ? 0 : std::clamp(size, 0.0f, 1.0f);
    show_value();
}

void Scrollbar::set_number_of_steps(int steps) {
    steps_ = std::max(0, steps);
    set(value_, true);
}

void Scrollbar::set_direction(BarDirection direction) {
    direction_ = direction;
    show_value();
}

void Scrollbar::set_handle_rect(RectTransform* rect) {
    handle_ = rect;
    show_value();
}

void Scrollbar::show_value() {
    // The handle's start can travel only 1 - size_: value 0.5 with size 0.2 covers 0.4..0.6.
    const float start = value_ * (1 - size_);
    anchor_part(handle_.get(), direction_, start, start + size_);
}

float Scrollbar::pointer_fraction(const PointerEventData& data) const {
    return fraction_along(bar_area(*this, handle_.get()), direction_, data.position);
}

float Scrollbar::value_at(const PointerEventData& data) const {
    // A handle that fills the bar has no travel, so the value stays and the division below is
    // avoided.
    if (size_ >= 1) return value_;
    const float centre = pointer_fraction(data) - grab_offset_;
    // Inverts show_value(): a centre at 0.7 with size 0.2 gives 0.6 / 0.8 = 0.75. The result can
    // leave 0..1, which set() clamps.
    return (centre - size_ / 2) / (1 - size_);
}

void Scrollbar::on_pointer_down(PointerEventData& data) {
    Selectable::on_pointer_down(data);
    grab_offset_ = 0;
}

void Scrollbar::on_begin_drag(PointerEventData& data) {
    if (!is_interactable()) return;
    // Grabbing the handle keeps the grab point under the pointer; grabbing the bar jumps the handle there.
    const float start = value_ * (1 - size_);
    const float at = pointer_fraction(data);
    // For a handle at 0.4..0.6 grabbed at 0.45 the offset is -0.05, so value_at() first finds the
    // centre at 0.5 again and nothing jumps.
    grab_offset_ = at >= start && at <= start + size_ ? at - (start + size_ / 2) : 0;
}

void Scrollbar::on_drag(PointerEventData& data) {
    if (is_interactable()) set_value(value_at(data));
}

}  // namespace engine::ui
