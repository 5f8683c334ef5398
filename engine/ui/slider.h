// A value picked along a bar (Slider), and the bar of a scroll view (Scrollbar).
//
// Both raise on_value_changed only when the value changes, and not when set without notify. Pressing or
// dragging sets the value from the pointer's place along the bar (the parent rectangle of the fill or
// handle, else the control's own).
#pragma once

#include "engine/ui/selectable.h"

namespace engine::ui {

enum class BarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

constexpr Axis axis_of(BarDirection d) {
    return d == BarDirection::LeftToRight || d == BarDirection::RightToLeft ? Axis::Horizontal : Axis::Vertical;
}
constexpr bool reversed(BarDirection d) { return d == BarDirection::RightToLeft || d == BarDirection::TopToBottom; }

class Slider : public Selectable, public DragHandler {
public:
    float min_value() const { return min_; }
    float max_value() const { return max_; }
    // The value is clamped into the new range (raising its change).
    void set_min_value(float value);
    void set_max_value(float value);
    bool whole_numbers() const { return whole_numbers_; }
    void set_whole_numbers(bool whole);
    BarDirection direction() const { return direction_; }
    void set_direction(BarDirection direction);

    float value() const { return value_; }
    void set_value(float value) { set(value, true); }
    void set_value_without_notify(float value) { set(value, false); }
    // 0 at min_value, 1 at max_value.
    float normalized_value() const;
    void set_normalized_value(float value);
    Listeners<float>& on_value_changed() { return on_value_changed_; }

    // The fill spans the bar up to the value; the handle sits at it.
    RectTransform* fill_rect() const { return fill_.get(); }
    void set_fill_rect(RectTransform* rect);
    RectTransform* handle_rect() const { return handle_.get(); }
    void set_handle_rect(RectTransform* rect);

    void on_pointer_down(PointerEventData& data) override;
    void on_drag(PointerEventData& data) override;

private:
    void set(float value, bool notify);
    float clamp(float value) const;
    void show_value();
    void follow_pointer(const PointerEventData& data);

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_numbers_ = false;
    BarDirection direction_ = BarDirection::LeftToRight;
    Handle<RectTransform> fill_;
    Handle<RectTransform> handle_;
    Listeners<float> on_value_changed_;
};

class Scrollbar : public Selectable, public BeginDragHandler, public DragHandler {
public:
    // 0..1; for a vertical bar of a scroll view 1 is the top.
    float value() const { return value_; }
    void set_value(float value) { set(value, true); }
    void set_value_without_notify(float value) { set(value, false); }
    // The handle's share of the bar, 0..1.
    float size() const { return size_; }
    void set_size(float size);
    // 0 or 1: any value; n > 1: the value snaps to n evenly spaced steps.
    int number_of_steps() const { return steps_; }
    void set_number_of_steps(int steps);
    BarDirection direction() const { return direction_; }
    void set_direction(BarDirection direction);
    Listeners<float>& on_value_changed() { return on_value_changed_; }

    RectTransform* handle_rect() const { return handle_.get(); }
    void set_handle_rect(RectTransform* rect);

    void on_pointer_down(PointerEventData& data) override;
    void on_begin_drag(PointerEventData& data) override;
    void on_drag(PointerEventData& data) override;

private:
    void set(float value, bool notify);
    void show_value();
    // The value that puts the handle's centre under the pointer, less the grab offset.
    float value_at(const PointerEventData& data) const;
    float pointer_fraction(const PointerEventData& data) const;

    float value_ = 0;
    float size_ = 0.2f;
    int steps_ = 0;
    float grab_offset_ = 0;  // pointer fraction minus handle centre fraction when the drag began
    BarDirection direction_ = BarDirection::LeftToRight;
    Handle<RectTransform> handle_;
    Listeners<float> on_value_changed_;
};

}  // namespace engine::ui
