/*
 * Sizes and positions UI objects from their contents, in rows, columns and grids. Changes set a
 * dirty flag, and late_update of a group or fitter turns it into a rebuild from the topmost
 * controller of the chain it belongs to. A rebuild fits sizes from the leaves up, places children
 * from the root down, does both twice, then clears the flags of the whole subtree. The size
 * functions and the groups call each other, so nested groups are measured recursively.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine::ui {

void clear_layout_dirt(GameObject* object);

namespace {

constexpr int index_of(Axis axis) { return axis == Axis::Horizontal ? 0 : 1; }
constexpr Axis other(Axis axis) { return axis == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal; }

// A disabled or inactive controller does not count, so it breaks the chain that layout_root
// climbs.
bool is_controller(const GameObject* object) {
    if (!object || !object->alive()) return false;
    const LayoutGroup* group = object->get_component<LayoutGroup>();
    const ContentSizeFitter* fitter = object->get_component<ContentSizeFitter>();
    return (group && group->is_active_and_enabled()) || (fitter && fitter->is_active_and_enabled());
}

// The topmost of the unbroken chain of layout controllers above (and at) object.
RectTransform* layout_root(GameObject* object) {
    // With a group on A, a fitter on its child B and a group on B's child C, starting at C gives
    // A. If B's fitter is disabled, C is its own root.
    GameObject* root = object;
    for (GameObject* o = object ? object->parent() : nullptr; o && is_controller(o) && rect_of(o); o = o->parent())
        root = o;
    return rect_of(root);
}

// Children come first, so a fitter measures children that have already been fitted.
void fit_tree(GameObject* object) {
    for (size_t i = 0; i < object->child_count(); ++i)
        if (GameObject* child = object->child(i); child->active_in_hierarchy()) fit_tree(child);
    if (ContentSizeFitter* fitter = object->get_component<ContentSizeFitter>(); fitter && fitter->is_active_and_enabled())
        fitter->fit();
}

template <typename PlaceFn>
void place_tree(GameObject* object, const PlaceFn& place) {
    // The parent goes first because it may resize a child whose own group then divides that new
    // size.
    place(object);
    for (size_t i = 0; i < object->child_count(); ++i)
        if (GameObject* child = object->child(i); child->active_in_hierarchy()) place_tree(child, place);
}

}  // namespace

// Just sets flags; the work waits for late_update. Marking the nearest object is enough, as the
// rebuild climbs to the root by itself.
void mark_layout_dirty(GameObject* object) {
    if (!object) return;
    if (LayoutGroup* group = object->get_component<LayoutGroup>()) group->set_dirty();
    if (ContentSizeFitter* fitter = object->get_component<ContentSizeFitter>()) fitter->set_dirty();
}

void clear_layout_dirt(GameObject* object) {
    if (LayoutGroup* group = object->get_component<LayoutGroup>()) group->dirty_ = false;
    if (ContentSizeFitter* fitter = object->get_component<ContentSizeFitter>()) fitter->dirty_ = false;
    // Inactive children are cleared too; a LayoutGroup among them marks itself again in on_enable.
    for (size_t i = 0; i < object->child_count(); ++i) clear_layout_dirt(object->child(i));
}

void rebuild_layout(RectTransform* rect) {
    if (!rect || !rect->alive()) return;
    GameObject* root = rect->game_object();
    auto place = [](GameObject* o) {
        if (LayoutGroup* group = o->get_component<LayoutGroup>(); group && group->is_active_and_enabled())
            group->place_children();
    };
    // The second round corrects sizes that depended on a width set in the first. Take a Flexible
    // grid with a fitter, four 50 x 50 cells, no spacing or padding, filled row by row: at width
    // 100 it is fitted to two rows, height 100. If its parent then widens it to 200, round two
    // finds four columns and fits the height to 50.
    for (int round = 0; round < 2; ++round) {
        fit_tree(root);
        place_tree(root, place);
    }
    // Clearing the whole subtree keeps the controllers below from repeating this rebuild in their
    // own late_update.
    clear_layout_dirt(root);
}

// The first source with an answer wins: LayoutElement, group, text, then image. A negative value
// in a LayoutElement means no answer and falls through, while 0 is an answer and hides the
// object's content size.
float preferred_size_of(const RectTransform* rect, Axis axis) {
    if (!rect) return 0;
    const GameObject* object = rect->game_object();
    if (const LayoutElement* e = object->get_component<LayoutElement>(); e && e->is_active_and_enabled()) {
        const float v = axis == Axis::Horizontal ? e->preferred_width : e->preferred_height;
        if (v >= 0) return v;
    }
    if (const LayoutGroup* group = object->get_component<LayoutGroup>(); group && group->is_active_and_enabled())
        return group->preferred_size(axis);
    if (const Text* text = object->get_component<Text>(); text && text->enabled())
        return axis == Axis::Horizontal ? text->preferred_width() : text->preferred_height();
    if (const Image* image = object->get_component<Image>(); image && image->enabled())
        return axis_of(image->preferred_size(), axis);
    return 0;
}

float min_size_of(const RectTransform* rect, Axis axis) {
    if (!rect) return 0;
    const GameObject* object = rect->game_object();
    if (const LayoutElement* e = object->get_component<LayoutElement>(); e && e->is_active_and_enabled()) {
        const float v = axis == Axis::Horizontal ? e->min_width : e->min_height;
        if (v >= 0) return v;
    }
    if (const LayoutGroup* group = object->get_component<LayoutGroup>(); group && group->is_active_and_enabled())
        return group->min_size(axis);
    // Text and images have no minimum of their own, so without a LayoutElement value or a group
    // the result is 0.
    return 0;
}

// The parent is marked because its group is what reads this element's values.
void LayoutElement::set_dirty() {
    if (GameObject* parent = game_object()->parent()) mark_layout_dirty(parent);
}

// Layout groups.

void LayoutGroup::awake() { rect_ = game_object()->get_or_add_component<RectTransform>(); }

void LayoutGroup::on_enable() { dirty_ = true; }

void LayoutGroup::on_disable() {
    // A disabled group no longer counts in preferred_size_of, so the parent may now see a
    // different size for this object.
    if (GameObject* parent = game_object()->parent(); parent && parent->alive()) mark_layout_dirty(parent);
}

void LayoutGroup::late_update() {
    // However many setters ran since the last update, they cost one rebuild.
    if (dirty_) rebuild();
}

void LayoutGroup::rebuild() { rebuild_layout(layout_root(game_object())); }

void LayoutGroup::set_padding(Padding padding) {
    padding_ = padding;
    dirty_ = true;
}

void LayoutGroup::set_child_alignment(Alignment alignment) {
    child_alignment_ = alignment;
    dirty_ = true;
}

float LayoutGroup::min_size(Axis axis) const {
    return axis == Axis::Horizontal ? padding_.left + padding_.right : padding_.top + padding_.bottom;
}

// Keeps the child order, which decides the order of the slots and cells.
std::vector<RectTransform*> LayoutGroup::layout_children() const {
    std::vector<RectTransform*> out;
    const GameObject* object = game_object();
    for (size_t i = 0; i < object->child_count(); ++i) {
        const GameObject* child = object->child(i);
        if (!child->alive() || !child->active_in_hierarchy()) continue;
        RectTransform* rect = rect_of(child);
        if (!rect) continue;
        if (const LayoutElement* e = child->get_component<LayoutElement>(); e && e->enabled() && e->ignore_layout)
            continue;
        out.push_back(rect);
    }
    return out;
}

// Handles one axis and leaves the other coordinate alone. inset runs from the parent's upper-left
// corner, rightwards or downwards. With inset 10, size 40 and a centred pivot, x becomes 10 + 40 *
// 0.5 = 30 and y becomes -10 - 40 * 0.5 = -30.
void LayoutGroup::place_child(RectTransform* child, Axis axis, float inset, float size, bool set_size) {
    // With both anchors at one point, size_delta is the size itself, as the code below relies on.
    child->set_anchors({0, 1}, {0, 1});
    if (set_size) {
        Vec2 delta = child->size_delta();
        set_axis(delta, axis, size);
        child->set_size_delta(delta);
    } else {
        // The child keeps its size, so the caller's value is replaced before the pivot offset is
        // worked out.
        size = axis_of(child->size_delta(), axis);
    }
    Vec2 at = child->anchored_position();
    if (axis == Axis::Horizontal)
        at.x = inset + size * child->pivot().x;
    else
        at.y = -inset - size * (1 - child->pivot().y);
    child->set_anchored_position(at);
}

// Rows and columns.

void LinearLayoutGroup::set_spacing(float spacing) {
    spacing_ = spacing;
    set_dirty();
}
void LinearLayoutGroup::set_child_control_width(bool control) {
    control_[0] = control;
    set_dirty();
}
void LinearLayoutGroup::set_child_control_height(bool control) {
    control_[1] = control;
    set_dirty();
}
void LinearLayoutGroup::set_child_force_expand_width(bool expand) {
    expand_[0] = expand;
    set_dirty();
}
void LinearLayoutGroup::set_child_force_expand_height(bool expand) {
    expand_[1] = expand;
    set_dirty();
}

// A controlled child is measured by what it prefers, an uncontrolled one by the size it has now.
float LinearLayoutGroup::child_size(const RectTransform* child, Axis axis) const {
    return control_[index_of(axis)] ? preferred_size_of(child, axis) : axis_of(child->rect().size(), axis);
}

float LinearLayoutGroup::total(Axis axis, bool minimum) const {
    const auto children = layout_children();
    const Padding p = padding();
    const float pad = axis == Axis::Horizontal ? p.left + p.right : p.top + p.bottom;
    float sum = 0, widest = 0;
    for (const RectTransform* child : children) {
        const float s = minimum ? (control_[index_of(axis)] ? min_size_of(child, axis) : axis_of(child->rect().size(), axis))
                                : child_size(child, axis);
        sum += s;
        widest = std::max(widest, s);
    }
    // Across the layout axis the children lie side by side, so the largest one decides.
    if (axis != axis_) return pad + widest;
    // Children of 20, 30 and 40 with spacing 10 and padding 5 on each side need 10 + 90 + 20 =
    // 120. The empty case is split off because size() - 1 would wrap around.
    return pad + sum + (children.empty() ? 0 : spacing_ * static_cast<float>(children.size() - 1));
}

float LinearLayoutGroup::preferred_size(Axis axis) const { return total(axis, false); }

float LinearLayoutGroup::min_size(Axis axis) const { return total(axis, true); }

void LinearLayoutGroup::place_children() {
    const auto children = layout_children();
    if (children.empty()) return;
    const Rect area = rect_transform()->rect();
    const Padding p = padding();
    const Axis main = axis_;
    const Axis cross = other(main);
    const bool horizontal = main == Axis::Horizontal;

    // Along the layout axis.
    const float main_start = horizontal ? p.left : p.top;
    const float main_inner = axis_of(area.size(), main) - (horizontal ? p.left + p.right : p.top + p.bottom);
    const float main_align = horizontal ? alignment_x(child_alignment()) : alignment_y_from_top(child_alignment());
    const bool main_control = control_[index_of(main)];
    const bool main_expand = expand_[index_of(main)];
    std::vector<float> sizes;
    float used = 0;
    for (const RectTransform* child : children) {
        sizes.push_back(child_size(child, main));
        used += sizes.back();
    }
    used += spacing_ * static_cast<float>(children.size() - 1);
    // Floored at 0: children that need too much room keep their sizes and run past the end instead
    // of shrinking.
    const float free_space = std::max(0.0f, main_inner - used);
    // With 300 inside, children of 50 and 100 and spacing 10, 140 is free and each share is 70.
    // The slots are 120 and 170, starting at 0 and 130, and end exactly at 300.
    const float share = main_expand ? free_space / static_cast<float>(children.size()) : 0;
    // Without expansion the free space stays in one piece, and the alignment shifts the whole run.
    float at = main_start + (main_expand ? 0 : free_space * main_align);

    // Across it.
    const float cross_start = horizontal ? p.top : p.left;
    const float cross_inner = axis_of(area.size(), cross) - (horizontal ? p.top + p.bottom : p.left + p.right);
    const float cross_align = horizontal ? alignment_y_from_top(child_alignment()) : alignment_x(child_alignment());
    const bool cross_control = control_[index_of(cross)];
    const bool cross_expand = expand_[index_of(cross)];

    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* child = children[i];
        const float slot = sizes[i] + share;
        const float size = main_control ? slot : sizes[i];
        // A controlled child fills its slot. An uncontrolled one keeps its size, and the alignment
        // places it within the slot.
        place_child(child, main, at + (slot - size) * main_align, size, main_control);
        at += slot + spacing_;

        // Measured after the main axis is placed, because a new width can change the height, as
        // with a Flexible grid.
        float cross_size = child_size(child, cross);
        // Expansion stretches a controlled child only; an uncontrolled one keeps its size and is
        // just aligned.
        if (cross_control && cross_expand) cross_size = cross_inner;
        place_child(child, cross, cross_start + (cross_inner - cross_size) * cross_align, cross_size, cross_control);
    }
}

// Grids.

void GridLayoutGroup::set_cell_size(Vec2 size) {
    cell_size_ = size;
    set_dirty();
}
void GridLayoutGroup::set_spacing(Vec2 spacing) {
    spacing_ = spacing;
    set_dirty();
}
void GridLayoutGroup::set_start_corner(Corner corner) {
    start_corner_ = corner;
    set_dirty();
}
void GridLayoutGroup::set_start_axis(Axis axis) {
    start_axis_ = axis;
    set_dirty();
}
void GridLayoutGroup::set_constraint(Constraint constraint) {
    constraint_ = constraint;
    set_dirty();
}
void GridLayoutGroup::set_constraint_count(int count) {
    // Kept at 1 or more because the column and row counts divide by it.
    constraint_count_ = std::max(1, count);
    set_dirty();
}

int GridLayoutGroup::column_count(size_t children) const {
    // An empty grid counts as one cell, which keeps the upper bound of the clamp below at 1 or
    // more.
    const int n = static_cast<int>(std::max<size_t>(children, 1));
    // Rounds up, so a partly filled line counts: 7 children in lines of 3 give (7 + 2) / 3 = 3.
    auto ceil_div = [](int a, int b) { return (a + b - 1) / b; };
    switch (constraint_) {
        case Constraint::FixedColumnCount: return std::min(constraint_count_, n);
        case Constraint::FixedRowCount: return ceil_div(n, constraint_count_);
        case Constraint::Flexible: break;
    }
    const Padding p = padding();
    if (start_axis_ == Axis::Horizontal) {
        const float inner = rect_transform()->width() - p.left - p.right;
        // n cells have n - 1 gaps, so one spacing is added before dividing. An inner width of 320
        // with cells of 100 and spacing 10 gives 330.001 / 110, so 3 columns. The small addend
        // keeps rounding from losing a cell that fits exactly.
        const float fit = std::floor((inner + spacing_.x + 0.001f) / (cell_size_.x + spacing_.x));
        // When cell and spacing add up to 0 the quotient is not finite, and one column is used.
        return std::clamp(static_cast<int>(std::isfinite(fit) ? fit : 1), 1, n);
    }
    // The two counts call each other, but this ends at once: with a vertical start axis row_count
    // works from the height.
    return ceil_div(n, row_count(children));
}

int GridLayoutGroup::row_count(size_t children) const {
    const int n = static_cast<int>(std::max<size_t>(children, 1));
    auto ceil_div = [](int a, int b) { return (a + b - 1) / b; };
    switch (constraint_) {
        case Constraint::FixedRowCount: return std::min(constraint_count_, n);
        case Constraint::FixedColumnCount: return ceil_div(n, constraint_count_);
        case Constraint::Flexible: break;
    }
    const Padding p = padding();
    if (start_axis_ == Axis::Vertical) {
        const float inner = rect_transform()->height() - p.top - p.bottom;
        const float fit = std::floor((inner + spacing_.y + 0.001f) / (cell_size_.y + spacing_.y));
        return std::clamp(static_cast<int>(std::isfinite(fit) ? fit : 1), 1, n);
    }
    return ceil_div(n, column_count(children));
}

float GridLayoutGroup::preferred_size(Axis axis) const {
    const size_t n = layout_children().size();
    const Padding p = padding();
    // Needed because the counts below treat no children as one cell.
    if (n == 0) return min_size(axis);
    if (axis == Axis::Horizontal) {
        // For a Flexible grid filled row by row this count comes from the current width, so the
        // preferred width covers the columns that fit now, not one long row.
        const float cols = static_cast<float>(column_count(n));
        return p.left + p.right + cols * cell_size_.x + (cols - 1) * spacing_.x;
    }
    const float rows = static_cast<float>(row_count(n));
    return p.top + p.bottom + rows * cell_size_.y + (rows - 1) * spacing_.y;
}

void GridLayoutGroup::place_children() {
    const auto children = layout_children();
    if (children.empty()) return;
    const size_t n = children.size();
    const int cols = column_count(n);
    const int rows = row_count(n);
    const Padding p = padding();
    const Rect area = rect_transform()->rect();
    const Vec2 needed{cols * cell_size_.x + (cols - 1) * spacing_.x, rows * cell_size_.y + (rows - 1) * spacing_.y};
    const float start_x = p.left + (area.width - p.left - p.right - needed.x) * alignment_x(child_alignment());
    const float start_y = p.top + (area.height - p.top - p.bottom - needed.y) * alignment_y_from_top(child_alignment());
    const bool from_right = start_corner_ == Corner::UpperRight || start_corner_ == Corner::LowerRight;
    const bool from_bottom = start_corner_ == Corner::LowerLeft || start_corner_ == Corner::LowerRight;
    for (size_t i = 0; i < n; ++i) {
        const int k = static_cast<int>(i);
        // With 5 children in 2 columns and 3 rows, child 3 lands in column 1, row 1 when filling
        // by rows, and in column 1, row 0 when filling by columns.
        int col = start_axis_ == Axis::Horizontal ? k % cols : k / rows;
        int row = start_axis_ == Axis::Horizontal ? k / cols : k % rows;
        // Mirroring moves the gap of an unfinished row as well: 5 children in 2 columns, filled by
        // rows from the upper right, leave the lower-left cell empty.
        if (from_right) col = cols - 1 - col;
        if (from_bottom) row = rows - 1 - row;
        place_child(children[i], Axis::Horizontal, start_x + col * (cell_size_.x + spacing_.x), cell_size_.x, true);
        place_child(children[i], Axis::Vertical, start_y + row * (cell_size_.y + spacing_.y), cell_size_.y, true);
    }
}

// Fitters.

void ContentSizeFitter::set_horizontal_fit(FitMode mode) {
    fit_[0] = mode;
    dirty_ = true;
}

void ContentSizeFitter::set_vertical_fit(FitMode mode) {
    fit_[1] = mode;
    dirty_ = true;
}

void ContentSizeFitter::fit() {
    // The width is set first because the preferred height may depend on it.
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        const FitMode mode = fit_[index_of(axis)];
        if (mode == FitMode::Unconstrained) continue;
        const float size = mode == FitMode::PreferredSize ? preferred_size_of(rect_, axis) : min_size_of(rect_, axis);
        rect_->set_size_with_current_anchors(axis, size);
    }
}

void ContentSizeFitter::late_update() {
    // No reset is needed here: this object lies at or below the root, so the rebuild clears its
    // flag.
    if (dirty_) rebuild_layout(layout_root(game_object()));
}

}  // namespace engine::ui
