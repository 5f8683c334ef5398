// A scroll view: content moved inside a viewport by dragging, with optional scroll bars.
//
// Normalised position: 0..1 per axis, 0 with the content's left (bottom) edge at the viewport's left
// (bottom) edge and 1 with its right (top) edge at the viewport's right (top) edge; a vertical list shows
// its first rows at 1. Scroll bars follow the position (their value is the normalised position, so 1 at
// the top) and moving a scroll bar scrolls. on_value_changed is raised with the new position whenever it
// changes (by a drag, a scroll bar, a setter, or the content changing size, noticed in late_update).
// Movement: Unrestricted lets the content go anywhere; Clamped and Elastic keep it inside the viewport
// (Elastic has no spring animation here: it stops at the edge like Clamped). There is no inertia.
#pragma once

#include <optional>

#include "engine/ui/slider.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    RectTransform* content() const { return content_.get(); }
    void set_content(RectTransform* content) { content_ = content; }
    // The visible area; its own rectangle when none is set.
    RectTransform* viewport() const;
    void set_viewport(RectTransform* viewport) { viewport_ = viewport; }

    bool horizontal() const { return horizontal_; }
    void set_horizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void set_vertical(bool on) { vertical_ = on; }
    MovementType movement_type() const { return movement_; }
    void set_movement_type(MovementType type) { movement_ = type; }

    Scrollbar* horizontal_scrollbar() const { return bars_[0].bar.get(); }
    Scrollbar* vertical_scrollbar() const { return bars_[1].bar.get(); }
    void set_horizontal_scrollbar(Scrollbar* bar) { attach(Axis::Horizontal, bar); }
    void set_vertical_scrollbar(Scrollbar* bar) { attach(Axis::Vertical, bar); }

    Vec2 normalized_position() const;
    void set_normalized_position(Vec2 position);
    float horizontal_normalized_position() const { return normalized_position(Axis::Horizontal); }
    float vertical_normalized_position() const { return normalized_position(Axis::Vertical); }
    void set_horizontal_normalized_position(float value) { set_normalized_position(Axis::Horizontal, value); }
    void set_vertical_normalized_position(float value) { set_normalized_position(Axis::Vertical, value); }
    Listeners<Vec2>& on_value_changed() { return on_value_changed_; }

    bool dragging() const { return dragging_; }
    // Kept for callers that stop a fling; there is no inertia to stop.
    void stop_movement() {}

    // In the viewport's local space.
    Rect view_bounds() const;
    Rect content_bounds() const;

    void on_begin_drag(PointerEventData& data) override;
    void on_drag(PointerEventData& data) override;
    void on_end_drag(PointerEventData& data) override;

protected:
    void awake() override;
    void on_destroy() override;
    void late_update() override;

private:
    struct Bar {
        Handle<Scrollbar> bar;
        Listeners<float>::Id listener = 0;
    };

    void attach(Axis axis, Scrollbar* bar);
    void detach(Axis axis);
    float normalized_position(Axis axis) const;
    void set_normalized_position(Axis axis, float value);
    // Moves the content by a vector of the viewport's space.
    void move_content(Vec2 viewport_delta);
    // How far the content moved by delta (viewport space) must go back to stay inside the viewport.
    Vec2 clamp_offset(Vec2 delta) const;
    // Points under the screen in the viewport's space.
    std::optional<Vec2> viewport_point(Vec2 screen_point) const;
    void update_bars();
    // Raises on_value_changed when the position differs from the one last seen.
    void notify_if_moved();
    void remember_position();

    Handle<RectTransform> content_;
    Handle<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Elastic;
    Bar bars_[2];
    Listeners<Vec2> on_value_changed_;
    bool dragging_ = false;
    bool updating_bars_ = false;
    Vec2 drag_start_pointer_{};
    Vec2 drag_moved_{};  // how far the content moved during this drag, in viewport space
    std::optional<Vec2> last_position_;  // unknown until first seen
    Rect last_content_{}, last_view_{};
};

}  // namespace engine::ui
