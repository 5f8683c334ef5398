// The rectangle of a UI object, placed relative to its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (0,0 its lower-left corner, 1,1 its upper-right); the
// pivot is a fraction of the object's own rectangle and is where its transform's origin sits. With both
// anchors at one point the object keeps its size (size_delta); with anchors apart its size stretches with
// the parent: size = parent size * (anchor_max - anchor_min) + size_delta.
//
// The anchored position is the pivot's offset from the anchor reference point, the point of the parent's
// rectangle at lerp(anchor_min, anchor_max, pivot). It is kept in the game object's local position, so
// moving the object through its transform (set_local_position, set_position, tweens) moves its anchored
// position too, and the other way round. When the parent's rectangle changes, the anchored position stays
// and the object follows its anchors. A new rect transform puts its object at anchored position 0,0 (by
// default the centre of the parent's rectangle), keeping its local z.
//
// Under a screen canvas one world unit is one screen pixel (see canvas.h), so world positions of UI objects
// are screen points.
#pragma once

#include <array>
#include <optional>

#include "engine/object.h"
#include "engine/ui/types.h"

namespace engine::ui {

class RectTransform : public Component {
public:
    Vec2 anchor_min() const { return anchor_min_; }
    Vec2 anchor_max() const { return anchor_max_; }
    void set_anchor_min(Vec2 value);
    void set_anchor_max(Vec2 value);
    void set_anchors(Vec2 min, Vec2 max);
    Vec2 pivot() const { return pivot_; }
    // The anchored position stays: the rectangle moves around the new pivot.
    void set_pivot(Vec2 value);

    Vec2 anchored_position() const;
    void set_anchored_position(Vec2 value);
    Vec2 size_delta() const { return size_delta_; }
    void set_size_delta(Vec2 value);
    // The lower-left and upper-right corners relative to their anchors.
    Vec2 offset_min() const;
    Vec2 offset_max() const;
    void set_offset_min(Vec2 value);
    void set_offset_max(Vec2 value);
    // Makes the size along one axis what is asked with the anchors as they are.
    void set_size_with_current_anchors(Axis axis, float size);

    // In local space: the pivot is at 0,0.
    Rect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }

    // The parent's rectangle in its local space (empty at its origin when it has none), and its transform.
    Rect parent_rect() const;
    RectTransform* parent_rect_transform() const;

    // Lower-left, upper-left, upper-right, lower-right, in world space.
    std::array<Vec3, 4> world_corners() const;
    // The bounds of the world corners (screen pixels under a screen canvas).
    Rect screen_rect() const;
    // Where the centre of the rectangle is on the screen.
    Vec2 screen_center() const;
    // The point in local space (pivot at 0,0) under a screen point; nullopt when the object is scaled to
    // nothing along x or y.
    std::optional<Vec2> screen_to_local(Vec2 screen_point) const;
    bool contains_screen_point(Vec2 screen_point) const;

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    // Takes over a move made through the transform since the last write.
    void sync() const;
    // Writes the anchored position into the local position.
    void push();
    Vec2 anchor_reference() const;
    // After a change of anchors, pivot or size: places the object, then its children when its rectangle
    // changed.
    void geometry_changed(Rect before);
    // The parent's rectangle changed from parent_before.
    void parent_changed_from(Rect parent_before);

    Vec2 anchor_min_{0.5f, 0.5f};
    Vec2 anchor_max_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 size_delta_{100, 100};
    mutable Vec2 anchored_{};
    mutable Vec2 written_local_{};  // the local x, y last written or taken over
    mutable Vec2 reference_{};      // the anchor reference point of that write
    mutable Handle<GameObject> reference_parent_;
    mutable bool reference_at_root_ = true;
    mutable bool synced_ = false;
};

// The object's rectangle, or nullptr.
RectTransform* rect_of(const GameObject* object);

}  // namespace engine::ui
