// Automatic layout: groups that place their children, fitters that size an object to its content.
//
// Layout groups place their active children that have a rectangle (and no LayoutElement that ignores
// layout) in sibling order. A group anchors each child it places to its own upper-left corner and sets
// the child's position (and its size along an axis it controls). Sizes used for a child:
//   - along an axis the group does not control: the child's current rectangle size;
//   - along a controlled axis: its preferred size, below.
// The preferred size of an object, in this order: a LayoutElement's preferred size (when >= 0), a layout
// group's (padding plus its children), a Text's preferred width / height, an Image's sprite size, else 0.
//
// When it runs. A group or fitter marked dirty lays out again in its late_update: the whole tree from the
// topmost layout controller above it downwards. It is marked dirty when enabled, when its settings
// change, when a child's rectangle is enabled, disabled or resized, when its own rectangle is resized and
// when a Text on it or on a child changes. Reordering siblings or reparenting is not noticed: call
// set_dirty() or rebuild() after such a change. rebuild() and rebuild_layout() lay out at once.
#pragma once

#include <vector>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

// Marks the layout group and the size fitter on the object (if any) dirty.
void mark_layout_dirty(GameObject* object);
// Lays out the tree below rect at once: sizes of fitters, then positions of groups (twice, so wrapped text
// and nested fitters settle), then clears every dirty mark in it.
void rebuild_layout(RectTransform* rect);

float preferred_size_of(const RectTransform* rect, Axis axis);
float min_size_of(const RectTransform* rect, Axis axis);

// Overrides the sizes a layout reads from an object; values below 0 are unset.
class LayoutElement : public Component {
public:
    float min_width = -1, min_height = -1;
    float preferred_width = -1, preferred_height = -1;
    bool ignore_layout = false;

    void set_dirty();

protected:
    void awake() override { game_object()->get_or_add_component<RectTransform>(); }
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const Padding&, const Padding&) = default;
};

class LayoutGroup : public Component {
public:
    Padding padding() const { return padding_; }
    void set_padding(Padding padding);
    Alignment child_alignment() const { return child_alignment_; }
    void set_child_alignment(Alignment alignment);

    // What the group needs: its padding plus what its children need.
    virtual float preferred_size(Axis axis) const = 0;
    virtual float min_size(Axis axis) const;

    bool dirty() const { return dirty_; }
    void set_dirty() { dirty_ = true; }
    // Lays out this group (and the layout tree it belongs to) now.
    void rebuild();

    // The children it places, in sibling order.
    std::vector<RectTransform*> layout_children() const;
    RectTransform* rect_transform() const { return rect_; }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void late_update() override;

    // Places the children (this level only).
    virtual void place_children() = 0;
    // Sets a child's anchors to the upper-left corner and its position (and size when set_size) along
    // axis, inset from the left or top edge of this rectangle.
    static void place_child(RectTransform* child, Axis axis, float inset, float size, bool set_size);

private:
    friend void rebuild_layout(RectTransform* rect);
    friend void clear_layout_dirt(GameObject* object);

    Padding padding_;
    Alignment child_alignment_ = Alignment::UpperLeft;
    RectTransform* rect_ = nullptr;
    bool dirty_ = true;
};

// Children in a row (Horizontal) or a column (Vertical).
class LinearLayoutGroup : public LayoutGroup {
public:
    Axis axis() const { return axis_; }
    float spacing() const { return spacing_; }
    void set_spacing(float spacing);
    // A controlled axis sizes each child to its preferred size.
    bool child_control_width() const { return control_[0]; }
    bool child_control_height() const { return control_[1]; }
    void set_child_control_width(bool control);
    void set_child_control_height(bool control);
    // Expanding an axis shares out the free space: along the layout axis each child gets an equal part
    // (grown to it when its size is controlled); across it a controlled child fills the whole height
    // (width).
    bool child_force_expand_width() const { return expand_[0]; }
    bool child_force_expand_height() const { return expand_[1]; }
    void set_child_force_expand_width(bool expand);
    void set_child_force_expand_height(bool expand);

    float preferred_size(Axis axis) const override;
    float min_size(Axis axis) const override;

protected:
    explicit LinearLayoutGroup(Axis axis) : axis_(axis) {}
    void place_children() override;

private:
    float child_size(const RectTransform* child, Axis axis) const;
    float total(Axis axis, bool minimum) const;

    Axis axis_;
    float spacing_ = 0;
    bool control_[2] = {false, false};
    bool expand_[2] = {false, false};
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(Axis::Horizontal) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(Axis::Vertical) {}
};

// Children in equal cells, row by row (start_axis Horizontal) or column by column (Vertical).
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cell_size() const { return cell_size_; }
    void set_cell_size(Vec2 size);
    Vec2 spacing() const { return spacing_; }
    void set_spacing(Vec2 spacing);
    Corner start_corner() const { return start_corner_; }
    void set_start_corner(Corner corner);
    Axis start_axis() const { return start_axis_; }
    void set_start_axis(Axis axis);
    // Flexible fits as many cells along the start axis as the rectangle holds.
    Constraint constraint() const { return constraint_; }
    void set_constraint(Constraint constraint);
    int constraint_count() const { return constraint_count_; }
    void set_constraint_count(int count);

    // Columns and rows for n children at the current size.
    int column_count(size_t children) const;
    int row_count(size_t children) const;

    float preferred_size(Axis axis) const override;

protected:
    void place_children() override;

private:
    Vec2 cell_size_{100, 100};
    Vec2 spacing_{};
    Corner start_corner_ = Corner::UpperLeft;
    Axis start_axis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraint_count_ = 2;
};

// Sizes its own rectangle to its content along the axes asked for.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontal_fit() const { return fit_[0]; }
    FitMode vertical_fit() const { return fit_[1]; }
    void set_horizontal_fit(FitMode mode);
    void set_vertical_fit(FitMode mode);

    bool dirty() const { return dirty_; }
    void set_dirty() { dirty_ = true; }
    // Sizes the rectangle now (this object only).
    void fit();

protected:
    void awake() override { rect_ = game_object()->get_or_add_component<RectTransform>(); }
    void on_enable() override { dirty_ = true; }
    void late_update() override;

private:
    friend void rebuild_layout(RectTransform* rect);
    friend void clear_layout_dirt(GameObject* object);

    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
    RectTransform* rect_ = nullptr;
    bool dirty_ = true;
};

}  // namespace engine::ui
