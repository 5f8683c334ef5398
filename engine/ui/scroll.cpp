/*
 * Scrolls by shifting the content's anchored position; bounds, drag steps and limits are measured
 * in the viewport's local space. Drags, scroll bars and setters take the same path: compute a
 * shift, limit it unless movement is unrestricted, move_content(), then update_bars() and
 * notify_if_moved(). late_update() picks up changes made elsewhere, such as resized content.
 * remember_position() has to run before a move, or the first change would pass without an event.
 */
#include "engine/ui/scroll.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

constexpr int index_of(Axis axis) { return axis == Axis::Horizontal ? 0 : 1; }

}  // namespace

void ScrollRect::awake() { game_object()->get_or_add_component<RectTransform>(); }

void ScrollRect::on_destroy() {
    detach(Axis::Horizontal);
    detach(Axis::Vertical);
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return rect_of(game_object());
}

Rect ScrollRect::view_bounds() const {
    const RectTransform* view = viewport();
    return view ? view->rect() : Rect{};
}

// Goes through world space, so scale and rotation between content and viewport count; rotated
// content is measured by its bounds.
Rect ScrollRect::content_bounds() const {
    const RectTransform* content = content_.get();
    const RectTransform* view = viewport();
    if (!content || !view) return {};
    const GameObject* space = view->game_object();
    const auto corners = content->world_corners();
    Vec2 lo{}, hi{};
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec3 p = space->inverse_transform_point(corners[i]);
        lo = i == 0 ? Vec2{p.x, p.y} : Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = i == 0 ? Vec2{p.x, p.y} : Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::from_min_max(lo, hi);
}

float ScrollRect::normalized_position(Axis axis) const {
    const Rect content = content_bounds();
    const Rect view = view_bounds();
    const float content_size = axis_of(content.size(), axis);
    const float view_size = axis_of(view.size(), axis);
    const float view_min = axis_of(view.min(), axis);
    const float content_min = axis_of(content.min(), axis);
    // With nothing to scroll, the division below would be by zero or a negative size. Otherwise a
    // viewport 0 to 100 and content -50 to 250 give 50 / 200 = 0.25.
    if (content_size <= view_size) return view_min > content_min ? 1.0f : 0.0f;
    return (view_min - content_min) / (content_size - view_size);
}

Vec2 ScrollRect::normalized_position() const {
    return {normalized_position(Axis::Horizontal), normalized_position(Axis::Vertical)};
}

// Each axis is moved and reported in turn, so one call can raise two events, the first with the
// vertical position still old.
void ScrollRect::set_normalized_position(Vec2 position) {
    set_normalized_position(Axis::Horizontal, position.x);
    set_normalized_position(Axis::Vertical, position.y);
}

void ScrollRect::set_normalized_position(Axis axis, float value) {
    if (!content_) return;
    // std::clamp lets NaN through, and it would end up in the content's position.
    if (std::isnan(value)) return;
    if (movement_ != MovementType::Unrestricted) value = std::clamp(value, 0.0f, 1.0f);
    remember_position();
    const Rect content = content_bounds();
    const Rect view = view_bounds();
    const float hidden = axis_of(content.size(), axis) - axis_of(view.size(), axis);
    // For a viewport 0 to 100, content 300 high and value 1, hidden is 200 and the low edge goes
    // to -200, so the top lands on 100.
    const float target_min = axis_of(view.min(), axis) - value * hidden;
    Vec2 delta{};
    set_axis(delta, axis, target_min - axis_of(content.min(), axis));
    if (movement_ != MovementType::Unrestricted) {
        const Vec2 back = clamp_offset(delta);
        set_axis(delta, axis, axis_of(delta, axis) + axis_of(back, axis));
    }
    if (std::fabs(axis_of(delta, axis)) > 1e-4f) move_content(delta);
    update_bars();
    notify_if_moved();
}

void ScrollRect::move_content(Vec2 viewport_delta) {
    RectTransform* content = content_.get();
    const RectTransform* view = viewport();
    if (!content || !view) return;
    // From the viewport's space to the space of the content's parent.
    const GameObject* from = view->game_object();
    const GameObject* to = content->game_object()->parent();
    // Mapping two points and subtracting cancels translation but keeps scale and rotation: a shift
    // of 10 becomes 5 when only the content's parent is scaled by 2.
    Vec3 a = from->transform_point({0, 0, 0});
    Vec3 b = from->transform_point({viewport_delta.x, viewport_delta.y, 0});
    if (to) {
        a = to->inverse_transform_point(a);
        b = to->inverse_transform_point(b);
    }
    content->set_anchored_position(content->anchored_position() + Vec2{b.x - a.x, b.y - a.y});
}

// Judges the content as if delta were already applied. Viewport 0 to 100, content 0 to 300 and
// delta -250 put the top at 50, so the offset is 50 and the caller moves by -200. A disabled axis
// gets no correction.
Vec2 ScrollRect::clamp_offset(Vec2 delta) const {
    const Rect content = content_bounds();
    const Rect view = view_bounds();
    Vec2 offset{};
    if (horizontal_) {
        const float lo = content.x + delta.x, hi = content.x + content.width + delta.x;
        if (lo > view.x)
            offset.x = view.x - lo;
        else if (hi < view.x + view.width)
            offset.x = view.x + view.width - hi;
    }
    if (vertical_) {
        const float lo = content.y + delta.y, hi = content.y + content.height + delta.y;
        if (hi < view.y + view.height)
            offset.y = view.y + view.height - hi;
        else if (lo > view.y)
            offset.y = view.y - lo;
    }
    return offset;
}

std::optional<Vec2> ScrollRect::viewport_point(Vec2 screen_point) const {
    const RectTransform* view = viewport();
    return view ? view->screen_to_local(screen_point) : std::nullopt;
}

void ScrollRect::on_begin_drag(PointerEventData& data) {
    if (!content_ || !is_active_and_enabled()) return;
    // From where the pointer went down, so the content follows the finger from its first pixel.
    const auto at = viewport_point(data.press_position);
    if (!at) return;
    remember_position();
    drag_start_pointer_ = *at;
    drag_moved_ = {};
    dragging_ = true;
}

void ScrollRect::on_drag(PointerEventData& data) {
    if (!dragging_ || !content_ || !is_active_and_enabled()) return;
    const auto at = viewport_point(data.position);
    if (!at) return;
    Vec2 wanted = *at - drag_start_pointer_;
    if (!horizontal_) wanted.x = 0;
    if (!vertical_) wanted.y = 0;
    // The step is the total since the press less what the content really moved. If 50 is left to
    // scroll and the pointer goes 80, drag_moved_ stops at 50, and the content leaves the edge
    // only once the pointer is back below 50.
    Vec2 step = wanted - drag_moved_;
    if (movement_ != MovementType::Unrestricted) step = step + clamp_offset(step);
    // An axis switched off during the drag has wanted 0 but may have moved already; without this
    // the content would jump back.
    if (!horizontal_) step.x = 0;
    if (!vertical_) step.y = 0;
    if (step.x != 0 || step.y != 0) {
        move_content(step);
        drag_moved_ = drag_moved_ + step;
    }
    update_bars();
    notify_if_moved();
}

void ScrollRect::on_end_drag(PointerEventData&) { dragging_ = false; }

void ScrollRect::attach(Axis axis, Scrollbar* bar) {
    detach(axis);
    Bar& slot = bars_[index_of(axis)];
    slot.bar = bar;
    if (!bar) return;
    // The listener holds a handle, not a bare pointer, and ignores changes made while
    // update_bars() runs, which would otherwise scroll again.
    slot.listener = bar->on_value_changed().add_listener([self = Handle<ScrollRect>(this), axis](float value) {
        ScrollRect* s = self.get();
        if (s && !s->updating_bars_) s->set_normalized_position(axis, value);
    });
    update_bars();
}

void ScrollRect::detach(Axis axis) {
    Bar& slot = bars_[index_of(axis)];
    if (Scrollbar* old = slot.bar.get()) old->on_value_changed().remove_listener(slot.listener);
    slot = {};
}

void ScrollRect::update_bars() {
    if (updating_bars_ || !content_) return;
    updating_bars_ = true;
    const Rect content = content_bounds();
    const Rect view = view_bounds();
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        Scrollbar* bar = bars_[index_of(axis)].bar.get();
        if (!bar) continue;
        const float content_size = axis_of(content.size(), axis);
        // The size is the visible share: viewport 100 over content 400 gives 0.25, and empty
        // content gives 1.
        bar->set_size(content_size > 0 ? std::clamp(axis_of(view.size(), axis) / content_size, 0.0f, 1.0f) : 1.0f);
        bar->set_value_without_notify(normalized_position(axis));
    }
    updating_bars_ = false;
}

void ScrollRect::remember_position() {
    if (content_ && !last_position_) last_position_ = normalized_position();
}

void ScrollRect::notify_if_moved() {
    if (!content_) return;
    const Vec2 now = normalized_position();
    const bool first = !last_position_;
    if (!first && *last_position_ == now) return;
    // Stored before the event, so a listener that scrolls from inside it is compared with the new
    // position. The first look only records.
    last_position_ = now;
    if (!first) on_value_changed_.invoke(now);
}

void ScrollRect::late_update() {
    if (!content_) return;
    const Rect content = content_bounds();
    const Rect view = view_bounds();
    // The bars are refreshed before the event below, so listeners find them up to date.
    if (content != last_content_ || view != last_view_) {
        last_content_ = content;
        last_view_ = view;
        update_bars();
    }
    notify_if_moved();
}

}  // namespace engine::ui
