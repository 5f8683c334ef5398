// Rect transforms: anchors, pivot, size and offsets, the link with the transform, and canvas scaling.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"

#include "ui_rig.h"

namespace engine_ui_test {
namespace {

using engine::ui::Canvas;
using engine::ui::RectTransform;
using engine::ui::ScaleMode;
using engine::ui::ScreenMatchMode;

// Expected values such as 965.981 are rounded to three decimals, so comparisons allow for that and
// for float error.
constexpr float kTol = 1e-3f;

void expect_near(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what << ".x";
    EXPECT_NEAR(actual.y, expected.y, kTol) << what << ".y";
}

// Compares the lower-left corner and the size through the Vec2 overload, so a failure names the
// part that is off, such as rect.min.x.
void expect_near(Rect actual, Rect expected, const std::string& what) {
    expect_near(actual.min(), expected.min(), what + ".min");
    expect_near(actual.size(), expected.size(), what + ".size");
}

// A 200 x 100 parent whose lower-left corner is at the screen's origin.
struct ParentRig : UiRig {
    // Members are initialised in this order and each one uses the one before it, so they must not
    // be reordered.
    GameObject* parent = box("parent", {0, 0, 200, 100});
    GameObject* child_object = world.create("child", parent);
    RectTransform* child = child_object->add_component<RectTransform>();
};

// The table below fills this by position, so the order of the fields must match the rows: first
// the inputs, then what they should produce.
struct PlaceCase {
    const char* name;
    Vec2 anchor_min, anchor_max, pivot, size_delta, anchored;
    // Measured from the pivot: a 100 x 100 rectangle with a centred pivot starts at (-50, -50).
    Rect rect;         // local
    Vec2 local;        // the transform's local position
    Rect screen;       // on the screen
    // Distances of the lower-left and upper-right corners from their anchors. They also equal
    // anchored - size_delta * pivot and anchored + size_delta * (1 - pivot).
    Vec2 offset_min, offset_max;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, FromAnchorsPivotAndSize) {
    const PlaceCase& c = GetParam();
    ParentRig ui;
    ui.child->set_anchors(c.anchor_min, c.anchor_max);
    ui.child->set_pivot(c.pivot);
    ui.child->set_size_delta(c.size_delta);
    ui.child->set_anchored_position(c.anchored);
    expect_near(ui.child->rect(), c.rect, "rect");
    // The local position is where the pivot lies, measured from the parent's lower-left corner in
    // this rig, not the corner of the child.
    const engine::Vec3 local = ui.child_object->local_position();
    expect_near(Vec2{local.x, local.y}, c.local, "local position");
    expect_near(ui.child->screen_rect(), c.screen, "screen rect");
    expect_near(ui.child->offset_min(), c.offset_min, "offset_min");
    expect_near(ui.child->offset_max(), c.offset_max, "offset_max");
    expect_near(ui.child->anchored_position(), c.anchored, "anchored position");
}

// The size is the span between the anchors plus size_delta. StretchedAcrossOnly: 200 - 40 = 160
// wide, but 30 high because its vertical anchors coincide. The pivot lies at 100 + 10 = 110, so
// the left edge is at 110 - 80 = 30.
const PlaceCase kPlaceCases[] = {
    {"CentredDefault", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0},
     {-50, -50, 100, 100}, {100, 50}, {50, 0, 100, 100}, {-50, -50}, {50, 50}},
    {"LowerLeftCorner", {0, 0}, {0, 0}, {0, 0}, {20, 10}, {5, 5},
     {0, 0, 20, 10}, {5, 5}, {5, 5, 20, 10}, {5, 5}, {25, 15}},
    {"UpperRightCornerInset", {1, 1}, {1, 1}, {1, 1}, {30, 20}, {-10, -10},
     {-30, -20, 30, 20}, {190, 90}, {160, 70, 30, 20}, {-40, -30}, {-10, -10}},
    {"StretchedOverTheParent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
     {-100, -50, 200, 100}, {100, 50}, {0, 0, 200, 100}, {0, 0}, {0, 0}},
    {"StretchedWithInsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0},
     {-90, -45, 180, 90}, {100, 50}, {10, 5, 180, 90}, {10, 5}, {-10, -5}},
    {"StretchedAcrossOnly", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-40, 30}, {10, 0},
     {-80, -15, 160, 30}, {110, 50}, {30, 35, 160, 30}, {30, -15}, {-10, 15}},
    {"StretchedWithUpperLeftPivot", {0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0},
     {0, -100, 200, 100}, {0, 100}, {0, 0, 200, 100}, {0, 0}, {0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Placement, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, OffsetsMoveTheEdges) {
    ParentRig ui;
    ui.child->set_anchors({0, 0}, {1, 1});
    ui.child->set_size_delta({0, 0});
    // Each offset setter moves its own corner and leaves the other in place, changing size and
    // position together. The result is 200 - 10 - 30 = 160 wide and 100 - 20 - 40 = 40 high.
    ui.child->set_offset_min({10, 20});
    ui.child->set_offset_max({-30, -40});
    expect_near(ui.child->screen_rect(), {10, 20, 160, 40}, "screen rect");
    // size_delta is offset_max minus offset_min: -30 - 10 = -40 and -40 - 20 = -60.
    expect_near(ui.child->size_delta(), {-40, -60}, "size delta");
    expect_near(ui.child->offset_min(), {10, 20}, "offset_min");
    expect_near(ui.child->offset_max(), {-30, -40}, "offset_max");
}

TEST(RectTransform, SizeWithCurrentAnchors) {
    ParentRig ui;
    // The anchors span 100 x 100 of the parent. Reaching 150 x 40 therefore takes a size_delta of
    // 150 - 100 = 50 and 40 - 100 = -60.
    ui.child->set_anchors({0, 0}, {0.5f, 1});
    ui.child->set_size_with_current_anchors(engine::ui::Axis::Horizontal, 150);
    ui.child->set_size_with_current_anchors(engine::ui::Axis::Vertical, 40);
    EXPECT_NEAR(ui.child->width(), 150, kTol);
    EXPECT_NEAR(ui.child->height(), 40, kTol);
    expect_near(ui.child->size_delta(), {50, -60}, "size delta");
}

TEST(RectTransform, MovingTheTransformMovesTheAnchoredPosition) {
    ParentRig ui;
    ui.child->set_anchors({1, 1}, {1, 1});
    ui.child->set_anchored_position({-10, -10});
    // The link works both ways: moving the object recomputes the anchored position from the anchor
    // at (200, 100), so 150 - 200 = -50 and 60 - 100 = -40.
    ui.child_object->set_local_position({150, 60, 3});
    expect_near(ui.child->anchored_position(), {-50, -40}, "after a local move");
    ui.child_object->set_position({20, 30, 0});  // the parent's origin is the screen's
    expect_near(ui.child->anchored_position(), {-180, -70}, "after a world move");
    ui.child->set_anchored_position({0, 0});
    // An anchored position of zero puts the pivot right on the anchor. The z of 0 comes from the
    // world move above, which replaced the earlier 3.
    EXPECT_EQ(ui.child_object->local_position(), (engine::Vec3{200, 100, 0}));
}

TEST(RectTransform, AnchoredChildrenFollowTheirParentsSize) {
    ParentRig ui;
    auto* corner = ui.child;  // upper-right corner, 10 pixels in
    corner->set_anchors({1, 1}, {1, 1});
    corner->set_pivot({1, 1});
    corner->set_size_delta({30, 20});
    corner->set_anchored_position({-10, -10});
    GameObject* fill_object = ui.world.create("fill", ui.parent);
    auto* fill = fill_object->add_component<RectTransform>();
    fill->set_anchors({0, 0}, {1, 1});
    fill->set_size_delta({-20, -20});
    // A grandchild, to show that a resize of the parent reaches more than one level down.
    GameObject* inner_object = ui.world.create("inner", fill_object);
    auto* inner = inner_object->add_component<RectTransform>();  // centred in the fill
    inner->set_size_delta({10, 10});

    // Only the parent is changed. The corner keeps its inset, 300 - 10 - 30 = 260, the fill grows
    // to 300 - 20 = 280 wide, and the inner box stays centred at (150, 100).
    ui.parent->get_component<RectTransform>()->set_size_delta({300, 200});
    expect_near(corner->screen_rect(), {260, 170, 30, 20}, "corner");
    expect_near(corner->anchored_position(), {-10, -10}, "corner anchored");
    expect_near(fill->screen_rect(), {10, 10, 280, 180}, "fill");
    expect_near(inner->screen_rect(), {145, 95, 10, 10}, "inner");

    // The pivot stays at the screen's origin, so the rectangle shifts by half its size, (150,
    // 100), and takes the children along: 260 - 150 = 110 and 145 - 150 = -5.
    ui.parent->get_component<RectTransform>()->set_pivot({0.5f, 0.5f});  // the parent moves left and down
    expect_near(corner->screen_rect(), {110, 70, 30, 20}, "corner after the pivot change");
    expect_near(inner->screen_rect(), {-5, -5, 10, 10}, "inner after the pivot change");
}

TEST(RectTransform, ReparentingKeepsTheScreenPlace) {
    ParentRig ui;
    GameObject* other = ui.box("other", {500, 500, 100, 100});
    ui.child->set_anchors({0, 0}, {0, 0});
    ui.child->set_pivot({0, 0});
    ui.child->set_size_delta({10, 10});
    ui.child->set_anchored_position({20, 30});
    // The screen place is kept and the anchored position is recomputed against the new parent's
    // corner: 20 - 500 = -480 and 30 - 500 = -470.
    ui.child_object->set_parent(other);
    expect_near(ui.child->screen_rect(), {20, 30, 10, 10}, "screen rect");
    expect_near(ui.child->anchored_position(), {-480, -470}, "anchored in the new parent");
    ui.child->set_anchored_position({0, 0});
    expect_near(ui.child->screen_rect(), {500, 500, 10, 10}, "placed in the new parent");
}

TEST(RectTransform, ScreenPointsMapToLocalPoints) {
    ParentRig ui;
    ui.child->set_size_delta({100, 50});  // centred at (100, 50)
    ui.child_object->set_local_scale({2, 2, 1});
    // Undoes the position, then the scale: (120, 60) lies (20, 10) from the centre, and dividing
    // by 2 gives (10, 5).
    const auto local = ui.child->screen_to_local({120, 60});
    ASSERT_TRUE(local);
    expect_near(*local, {10, 5}, "local point");
    EXPECT_TRUE(ui.child->contains_screen_point({1, 1}));    // the rect spans (0,0)-(200,100) scaled
    EXPECT_FALSE(ui.child->contains_screen_point({200, 50}));  // right edge is outside
    expect_near(ui.child->screen_center(), {100, 50}, "centre");
    // A zero scale on one axis cannot be undone, so the result is empty instead of a point.
    ui.child_object->set_local_scale({0, 1, 1});
    EXPECT_FALSE(ui.child->screen_to_local({100, 50}));
}

// The factor is pixels per canvas unit, and canvas_size is the screen size divided by it: 1080 / 2
// = 540 for ConstantTwo.
struct ScaleCase {
    const char* name;
    int width, height;
    ScaleMode mode;
    float constant;
    ScreenMatchMode match_mode;
    float match;
    float factor;
    Vec2 canvas_size;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class CanvasScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaling, FitsTheScreen) {
    const ScaleCase& c = GetParam();
    UiRig ui;
    ui.screen.set_size(c.width, c.height);
    ui.canvas->set_scale_mode(c.mode);
    ui.canvas->set_constant_scale_factor(c.constant);
    ui.canvas->set_reference_resolution({1080, 1920});
    ui.canvas->set_screen_match_mode(c.match_mode);
    ui.canvas->set_match_width_or_height(c.match);
    EXPECT_NEAR(ui.canvas->scale_factor(), c.factor, kTol);
    expect_near(ui.canvas->rect_transform()->rect().size(), c.canvas_size, "canvas size");
    // Whatever the factor, the scaled canvas must cover the screen exactly.
    expect_near(ui.canvas->rect_transform()->screen_rect(), {0, 0, float(c.width), float(c.height)}, "on screen");
    // A 100-unit box at the canvas's lower-left corner.
    GameObject* b = ui.box("b", {10, 20, 100, 100});
    expect_near(b->get_component<RectTransform>()->screen_rect(),
                {10 * c.factor, 20 * c.factor, 100 * c.factor, 100 * c.factor}, "box");
}

// On the tall screen the width ratio is 1080 / 1080 = 1 and the height ratio 2400 / 1920 = 1.25. A
// match of 0 takes the first and 1 the second. Halfway is their geometric mean, sqrt(1.25) =
// 1.118, not the average 1.125. Expand takes the smaller ratio, Shrink the larger.
const ScaleCase kScaleCases[] = {
    {"ConstantOne", 1080, 1920, ScaleMode::ConstantPixelSize, 1, ScreenMatchMode::MatchWidthOrHeight, 0, 1, {1080, 1920}},
    {"ConstantTwo", 1080, 1920, ScaleMode::ConstantPixelSize, 2, ScreenMatchMode::MatchWidthOrHeight, 0, 2, {540, 960}},
    {"HalfSizeScreen", 540, 960, ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::MatchWidthOrHeight, 0, 0.5f,
     {1080, 1920}},
    {"TallScreenMatchWidth", 1080, 2400, ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::MatchWidthOrHeight, 0, 1,
     {1080, 2400}},
    {"TallScreenMatchHeight", 1080, 2400, ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::MatchWidthOrHeight, 1,
     1.25f, {864, 1920}},
    {"TallScreenHalfway", 1080, 2400, ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::MatchWidthOrHeight, 0.5f,
     1.118034f, {965.981f, 2146.625f}},
    {"TallScreenExpand", 1080, 2400, ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::Expand, 0, 1, {1080, 2400}},
    {"TallScreenShrink", 1080, 2400, ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::Shrink, 0, 1.25f, {864, 1920}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CanvasScaling, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Screen, ResizingRefitsCanvasesAndTheirChildren) {
    UiRig ui;
    ui.canvas->set_scale_mode(ScaleMode::ScaleWithScreenSize);
    ui.canvas->set_reference_resolution({1080, 1920});
    GameObject* top = ui.world.create("top_bar", ui.root);
    auto* bar = top->add_component<RectTransform>();
    bar->set_anchors({0, 1}, {1, 1});  // across the top, 100 units high
    bar->set_pivot({0.5f, 1});
    bar->set_size_delta({0, 100});
    // Set before the resize, so that the check at the end can tell a reset area from one that was
    // never changed.
    ui.screen.set_safe_area({0, 0, 1080, 1800});
    ui.screen.set_size(540, 1200);  // 0.5 pixels per unit; the canvas is 1080 x 2400 units
    // The factor follows the width, 540 / 1080 = 0.5. The bar is then 100 * 0.5 = 50 pixels high
    // and starts at 1200 - 50 = 1150.
    expect_near(bar->screen_rect(), {0, 1150, 540, 50}, "top bar");
    EXPECT_EQ(ui.screen.safe_area(), (Rect{0, 0, 540, 1200}));  // a resize resets it
}

TEST(Screen, RefusesAnEmptySize) {
    UiRig ui;
    engine::LogCapture log;
    // One zero side is enough for a refusal: the old size stays and an error naming the call is
    // logged.
    ui.screen.set_size(0, 100);
    EXPECT_EQ(ui.screen.width(), engine::ui::Screen::kDefaultWidth);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "set_size"));
}

TEST(Canvas, NestedCanvasIsAPlainRectangle) {
    UiRig ui;
    GameObject* panel = ui.box("panel", {100, 100, 200, 200}, nullptr, false);
    // A canvas below another canvas does not stretch over the screen: it keeps the rectangle of
    // its panel and reports the rig's canvas as its root.
    auto* nested = panel->add_component<Canvas>();
    EXPECT_FALSE(nested->is_root_canvas());
    EXPECT_EQ(nested->root_canvas(), ui.canvas);
    expect_near(panel->get_component<RectTransform>()->screen_rect(), {100, 100, 200, 200}, "panel");
}

}  // namespace
}  // namespace engine_ui_test
