/*
 * Turns anchors, pivot and size delta into a rectangle on demand, and keeps the anchored position
 * and the game object's local position in step. Setters first sync(), which takes over a move made
 * through the transform, then change fields and push() the result back. A changed rectangle
 * travels down the tree: geometry_changed() hands the old one to the children, which place
 * themselves again and pass on their own change. Layout controllers on the object and its parent
 * are marked dirty afterwards.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout.h"

namespace engine::ui {
namespace {

Vec2 lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// The pivot is the origin, so the lower-left corner lies at -pivot * size. A parent 800 wide with
// anchors 0 and 1, size_delta -20 and pivot 0.5 gives a width of 780 starting at x = -390.
Rect rect_for(Rect parent, Vec2 anchor_min, Vec2 anchor_max, Vec2 pivot, Vec2 size_delta) {
    const Vec2 size = mul(parent.size(), anchor_max - anchor_min) + size_delta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 reference_for(Rect parent, Vec2 anchor_min, Vec2 anchor_max, Vec2 pivot) {
    return parent.min() + mul(parent.size(), lerp(anchor_min, anchor_max, pivot));
}

void notify_parent_layout(const GameObject* object) {
    GameObject* parent = object ? object->parent() : nullptr;
    if (parent && parent->alive()) mark_layout_dirty(parent);
}

}  // namespace

RectTransform* rect_of(const GameObject* object) {
    return object ? object->get_component<RectTransform>() : nullptr;
}

void RectTransform::awake() {
    anchored_ = {};
    push();
}

void RectTransform::on_enable() { notify_parent_layout(game_object()); }

void RectTransform::on_disable() { notify_parent_layout(game_object()); }

Rect RectTransform::parent_rect() const {
    const RectTransform* parent = parent_rect_transform();
    return parent ? parent->rect() : Rect{};
}

RectTransform* RectTransform::parent_rect_transform() const {
    const GameObject* object = game_object();
    return object ? rect_of(object->parent()) : nullptr;
}

// Worked out afresh up the chain of parents and not cached, so code that needs the old rectangle
// must read it before changing a field.
Rect RectTransform::rect() const { return rect_for(parent_rect(), anchor_min_, anchor_max_, pivot_, size_delta_); }

Vec2 RectTransform::anchor_reference() const {
    return reference_for(parent_rect(), anchor_min_, anchor_max_, pivot_);
}

void RectTransform::sync() const {
    const GameObject* object = game_object();
    if (!object) return;
    const Vec3 local = object->local_position();
    const Vec2 at{local.x, local.y};
    GameObject* parent = object->parent();
    const bool same_parent =
        synced_ && (parent ? !reference_at_root_ && reference_parent_.get() == parent : reference_at_root_);
    if (!same_parent) {
        // New parent (or first look): the local position is the truth.
        reference_ = anchor_reference();
        anchored_ = at - reference_;
        written_local_ = at;
        reference_parent_ = parent;
        reference_at_root_ = parent == nullptr;
        synced_ = true;
    } else if (at != written_local_) {
        // Measured against the stored reference, not a fresh one: the parent's rectangle may have
        // changed already, while the move was made from the old anchor point. With a stored
        // reference of 400, local x 430 means anchored x 30, even if the reference is now 500.
        anchored_ = at - reference_;
        written_local_ = at;
    }
}

// Records what it wrote, so the next sync() sees no outside move. A pending move must be synced
// before this, or it is overwritten.
void RectTransform::push() {
    GameObject* object = game_object();
    if (!object) return;
    reference_ = anchor_reference();
    const Vec2 at = reference_ + anchored_;
    const Vec3 local = object->local_position();
    object->set_local_position({at.x, at.y, local.z});
    written_local_ = at;
    reference_parent_ = object->parent();
    reference_at_root_ = object->parent() == nullptr;
    synced_ = true;
}

void RectTransform::geometry_changed(Rect before) {
    push();
    const Rect after = rect();
    // The rectangle is in local space, so anchors that move without changing the size stop here:
    // the children travel with the transform.
    if (after == before) return;
    GameObject* object = game_object();
    for (size_t i = 0; i < object->child_count(); ++i)
        if (RectTransform* child = rect_of(object->child(i))) child->parent_changed_from(before);
    mark_layout_dirty(object);
    notify_parent_layout(object);
}

// sync() comes first because geometry_changed() overwrites the local position. The old rectangle
// is rebuilt from parent_before, since rect() already sees the parent's new size.
void RectTransform::parent_changed_from(Rect parent_before) {
    sync();
    geometry_changed(rect_for(parent_before, anchor_min_, anchor_max_, pivot_, size_delta_));
}

Vec2 RectTransform::anchored_position() const {
    sync();
    return anchored_;
}

void RectTransform::set_anchored_position(Vec2 value) {
    sync();
    anchored_ = value;
    push();
}

void RectTransform::set_anchor_min(Vec2 value) { set_anchors(value, anchor_max_); }

void RectTransform::set_anchor_max(Vec2 value) { set_anchors(anchor_min_, value); }

void RectTransform::set_anchors(Vec2 min, Vec2 max) {
    sync();
    const Rect before = rect();
    anchor_min_ = min;
    anchor_max_ = max;
    geometry_changed(before);
}

// Even at equal size a new pivot shifts the local rectangle, so children are placed again: at
// width 100, pivot 0.5 to 0 moves the left edge from -50 to 0 and a centred child's reference from
// 0 to 50.
void RectTransform::set_pivot(Vec2 value) {
    sync();
    const Rect before = rect();
    pivot_ = value;
    geometry_changed(before);
}

void RectTransform::set_size_delta(Vec2 value) {
    sync();
    const Rect before = rect();
    size_delta_ = value;
    geometry_changed(before);
}

Vec2 RectTransform::offset_min() const { return anchored_position() - mul(size_delta_, pivot_); }

Vec2 RectTransform::offset_max() const { return anchored_position() + mul(size_delta_, Vec2{1, 1} - pivot_); }

// Moves the lower-left corner and keeps offset_max(). With size 100, pivot 0.5 and anchored 0,
// setting -30 gives shift 20, size 80 and anchored 10, so the corners are at -30 and 50.
// offset_min() has already synced.
void RectTransform::set_offset_min(Vec2 value) {
    const Vec2 shift = value - offset_min();
    const Rect before = rect();
    size_delta_ = size_delta_ - shift;
    anchored_ = anchored_ + mul(shift, Vec2{1, 1} - pivot_);
    geometry_changed(before);
}

void RectTransform::set_offset_max(Vec2 value) {
    const Vec2 shift = value - offset_max();
    const Rect before = rect();
    size_delta_ = size_delta_ + shift;
    anchored_ = anchored_ + mul(shift, pivot_);
    geometry_changed(before);
}

void RectTransform::set_size_with_current_anchors(Axis axis, float size) {
    const float parent_size = axis_of(parent_rect().size(), axis);
    Vec2 delta = size_delta_;
    // Takes off the part the anchors supply: 300 asked under a parent 800 wide with anchors 0.25
    // and 0.75 gives a delta of 300 - 400 = -100.
    set_axis(delta, axis, size - parent_size * (axis_of(anchor_max_, axis) - axis_of(anchor_min_, axis)));
    set_size_delta(delta);
}

std::array<Vec3, 4> RectTransform::world_corners() const {
    const Rect r = rect();
    const GameObject* object = game_object();
    const Vec3 local[4] = {{r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0},
                           {r.x + r.width, r.y, 0}};
    std::array<Vec3, 4> out{};
    for (int i = 0; i < 4; ++i) out[i] = object ? object->transform_point(local[i]) : local[i];
    return out;
}

Rect RectTransform::screen_rect() const {
    const auto corners = world_corners();
    Vec2 lo{corners[0].x, corners[0].y}, hi = lo;
    for (const Vec3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::from_min_max(lo, hi);
}

Vec2 RectTransform::screen_center() const {
    const Rect r = rect();
    const GameObject* object = game_object();
    const Vec3 c{r.x + r.width / 2, r.y + r.height / 2, 0};
    const Vec3 w = object ? object->transform_point(c) : c;
    return {w.x, w.y};
}

std::optional<Vec2> RectTransform::screen_to_local(Vec2 screen_point) const {
    const GameObject* object = game_object();
    if (!object) return std::nullopt;
    const Vec3 scale = object->lossy_scale();
    constexpr float kTiny = 1e-6f;
    if (std::fabs(scale.x) < kTiny || std::fabs(scale.y) < kTiny) return std::nullopt;
    const Vec3 local = object->inverse_transform_point({screen_point.x, screen_point.y, object->position().z});
    return Vec2{local.x, local.y};
}

// Tests in local space, so a rotated object is hit by its true shape, not by the wider bounds of
// screen_rect(). An object scaled to nothing is not hit.
bool RectTransform::contains_screen_point(Vec2 screen_point) const {
    const auto local = screen_to_local(screen_point);
    return local && rect().contains(*local);
}

}  // namespace engine::ui
