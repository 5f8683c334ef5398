// Layout groups and size fitters: where children go, what is skipped, and when layout runs.
#include <gtest/gtest.h>

#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "ui_rig.h"

namespace engine_ui_test {
namespace {

using engine::ui::Alignment;
using engine::ui::ContentSizeFitter;
using engine::ui::GridLayoutGroup;
using engine::ui::HorizontalLayoutGroup;
using engine::ui::LayoutElement;
using engine::ui::LayoutGroup;
using engine::ui::Padding;
using engine::ui::RectTransform;
using engine::ui::VerticalLayoutGroup;

// A 300 x 400 container at the screen's origin.
struct LayoutRig : UiRig {
    // Built after the UiRig base, which box() needs. It has no layout group yet; each test adds
    // the one it wants.
    GameObject* container = box("container", {0, 0, 300, 400}, nullptr, false);
    std::vector<GameObject*> kids;

    // All children start at (0, 0), so any other position in a result was set by the layout. Names
    // count up from kid0.
    void add_kids(const std::vector<Vec2>& sizes) {
        for (Vec2 s : sizes) kids.push_back(box("kid" + std::to_string(kids.size()), {0, 0, s.x, s.y}, container));
    }
    // Screen rectangles of the active children only. Indexes therefore shift when a child is
    // hidden: with kids[0] hidden, rects()[0] belongs to kids[1].
    std::vector<Rect> rects() const {
        std::vector<Rect> out;
        for (GameObject* k : kids)
            if (k->active_self()) out.push_back(k->get_component<RectTransform>()->screen_rect());
        return out;
    }
};

// The widths add up to 300, exactly the container's width, and the heights to 120. The expected
// values below build on both sums.
const std::vector<Vec2> kThree = {{100, 50}, {80, 30}, {120, 40}};

struct LayoutCase {
    const char* name;
    // Must add a layout group, since the test body fetches one from the container and uses it
    // without a null check.
    std::function<void(LayoutRig&)> setup;  // adds the group and the children
    std::vector<Rect> expected;             // of the active children, in sibling order
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, PlaceChildrenInSiblingOrder) {
    LayoutRig ui;
    GetParam().setup(ui);
    // Lays out at once, so these cases check placement alone and do not depend on when a frame
    // would run the layout.
    ui.container->get_component<LayoutGroup>()->rebuild();
    const auto rects = ui.rects();
    // Stops here on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(rects.size(), GetParam().expected.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect e = GetParam().expected[i];
        EXPECT_NEAR(rects[i].x, e.x, 1e-3) << "child " << i;
        EXPECT_NEAR(rects[i].y, e.y, 1e-3) << "child " << i;
        EXPECT_NEAR(rects[i].width, e.width, 1e-3) << "child " << i;
        EXPECT_NEAR(rects[i].height, e.height, 1e-3) << "child " << i;
    }
}

// y grows upwards, so vertical groups count down from the top edge at 400. First case: 400 - 5 -
// 50 = 345, then 345 - 10 - 30 = 305, then 305 - 10 - 40 = 255.
const LayoutCase kLayoutCases[] = {
    {"VerticalFromTheTop",
     [](LayoutRig& ui) {
         auto* g = ui.container->add_component<VerticalLayoutGroup>();
         g->set_spacing(10);
         g->set_padding({.left = 7, .top = 5});
         ui.add_kids(kThree);
     },
     {{7, 345, 100, 50}, {7, 305, 80, 30}, {7, 255, 120, 40}}},
    {"VerticalSkipsHiddenChildren",
     [](LayoutRig& ui) {
         auto* g = ui.container->add_component<VerticalLayoutGroup>();
         g->set_spacing(10);
         g->set_padding({.left = 7, .top = 5});
         ui.add_kids(kThree);
         // A hidden child gives up its spacing as well as its height: the third child lands at 345
         // - 10 - 40 = 295.
         ui.kids[1]->set_active(false);
     },
     {{7, 345, 100, 50}, {7, 295, 120, 40}}},
    {"VerticalSkipsIgnoredChildren",
     [](LayoutRig& ui) {
         ui.container->add_component<VerticalLayoutGroup>();
         ui.add_kids(kThree);
         // An ignored child is still active, so it stays in the expected list with the rectangle
         // it was created with. The others stack as if it were absent: 400 - 30 = 370, then 330.
         ui.kids[0]->add_component<LayoutElement>()->ignore_layout = true;
     },
     {{0, 0, 100, 50}, {0, 370, 80, 30}, {0, 330, 120, 40}}},
    {"VerticalMiddleCentre",
     [](LayoutRig& ui) {
         // The stack is 120 high, which leaves 280 free, half of it above: the first child's top
         // is at 260 and its bottom at 210. Each child is also centred by its own width, such as
         // (300 - 80) / 2 = 110.
         ui.container->add_component<VerticalLayoutGroup>()->set_child_alignment(Alignment::MiddleCenter);
         ui.add_kids(kThree);
     },
     {{100, 210, 100, 50}, {110, 180, 80, 30}, {90, 140, 120, 40}}},
    {"VerticalControlledWidthFillsTheRow",
     [](LayoutRig& ui) {
         auto* g = ui.container->add_component<VerticalLayoutGroup>();
         g->set_padding({.left = 10, .right = 20});
         // With width control and forced expansion, each child gets the full inner width, 300 - 10
         // - 20 = 270. Heights stay the children's own.
         g->set_child_control_width(true);
         g->set_child_force_expand_width(true);
         ui.add_kids(kThree);
     },
     {{10, 350, 270, 50}, {10, 320, 270, 30}, {10, 280, 270, 40}}},
    {"VerticalControlledHeightFromLayoutElements",
     [](LayoutRig& ui) {
         // Controlled heights replace the children's own. The middle child has no LayoutElement
         // and nothing else to give it a preferred height, so it shrinks to 0 and shares y = 380
         // with the first.
         ui.container->add_component<VerticalLayoutGroup>()->set_child_control_height(true);
         ui.add_kids(kThree);
         ui.kids[0]->add_component<LayoutElement>()->preferred_height = 20;
         ui.kids[2]->add_component<LayoutElement>()->preferred_height = 60;
     },
     {{0, 380, 100, 20}, {0, 380, 80, 0}, {0, 320, 120, 60}}},
    {"HorizontalFromTheLeft",
     [](LayoutRig& ui) {
         // Children hang from the padded top at 380, so their lower edges differ. The last one
         // ends at 200 + 120 = 320, past the 300 wide container: without width control, children
         // are not squeezed to fit.
         auto* g = ui.container->add_component<HorizontalLayoutGroup>();
         g->set_spacing(5);
         g->set_padding({.left = 10, .top = 20});
         ui.add_kids(kThree);
     },
     {{10, 330, 100, 50}, {115, 350, 80, 30}, {200, 340, 120, 40}}},
    {"HorizontalLowerRight",
     [](LayoutRig& ui) {
         ui.container->add_component<HorizontalLayoutGroup>()->set_child_alignment(Alignment::LowerRight);
         // These widths add up to 280 instead of 300, so 20 pixels are left over and the shift to
         // the right can be seen.
         ui.add_kids({{100, 50}, {80, 30}, {100, 40}});
     },
     {{20, 0, 100, 50}, {120, 0, 80, 30}, {200, 0, 100, 40}}},
    {"HorizontalExpandSharesTheFreeSpace",
     [](LayoutRig& ui) {
         ui.container->get_component<RectTransform>()->set_size_delta({360, 400});
         // 360 - 300 leaves 60, so each child's slot grows by 20: slots start at 0, 120 and 220.
         // Width control is off, so the children keep their widths and sit at the left of their
         // slots.
         ui.container->add_component<HorizontalLayoutGroup>()->set_child_force_expand_width(true);
         ui.add_kids(kThree);
     },
     {{0, 350, 100, 50}, {120, 370, 80, 30}, {220, 360, 120, 40}}},
    {"GridRowByRow",
     [](LayoutRig& ui) {
         // Three cells need 3 * 100 + 2 * 10 = 320, which fits in 330 but not in the usual 300, so
         // the fourth child starts a new row. The 1 x 1 sizes are replaced by the cell size.
         ui.container->get_component<RectTransform>()->set_size_delta({330, 400});
         auto* g = ui.container->add_component<GridLayoutGroup>();
         g->set_cell_size({100, 50});
         g->set_spacing({10, 5});
         ui.add_kids({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
     },
     {{0, 350, 100, 50}, {110, 350, 100, 50}, {220, 350, 100, 50}, {0, 295, 100, 50}, {110, 295, 100, 50}}},
    {"GridFixedColumns",
     [](LayoutRig& ui) {
         auto* g = ui.container->add_component<GridLayoutGroup>();
         g->set_cell_size({100, 50});
         g->set_spacing({10, 5});
         g->set_constraint(GridLayoutGroup::Constraint::FixedColumnCount);
         g->set_constraint_count(2);
         ui.add_kids({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
     },
     {{0, 350, 100, 50}, {110, 350, 100, 50}, {0, 295, 100, 50}, {110, 295, 100, 50}, {0, 240, 100, 50}}},
    {"GridColumnByColumn",
     [](LayoutRig& ui) {
         auto* g = ui.container->add_component<GridLayoutGroup>();
         g->set_cell_size({100, 50});
         g->set_spacing({10, 5});
         // Fills downwards first: with two rows, the third child opens a second column at x = 110.
         g->set_start_axis(engine::ui::Axis::Vertical);
         g->set_constraint(GridLayoutGroup::Constraint::FixedRowCount);
         g->set_constraint_count(2);
         ui.add_kids({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
     },
     {{0, 350, 100, 50}, {0, 295, 100, 50}, {110, 350, 100, 50}, {110, 295, 100, 50}, {220, 350, 100, 50}}},
    {"GridFromTheLowerRightCorner",
     [](LayoutRig& ui) {
         auto* g = ui.container->add_component<GridLayoutGroup>();
         g->set_cell_size({100, 50});
         g->set_spacing({10, 5});
         // The start corner changes the order, not where the block sits. The cells still fill the
         // container's upper left, but the first child takes the lower right one, at (110, 295).
         g->set_start_corner(GridLayoutGroup::Corner::LowerRight);
         g->set_constraint(GridLayoutGroup::Constraint::FixedColumnCount);
         g->set_constraint_count(2);
         ui.add_kids({{1, 1}, {1, 1}, {1, 1}, {1, 1}});
     },
     {{110, 295, 100, 50}, {0, 295, 100, 50}, {110, 350, 100, 50}, {0, 350, 100, 50}}},
    {"GridCentred",
     [](LayoutRig& ui) {
         ui.container->get_component<RectTransform>()->set_size_delta({330, 400});
         auto* g = ui.container->add_component<GridLayoutGroup>();
         g->set_cell_size({100, 50});
         g->set_spacing({10, 5});
         // Centres the block as a whole: it is 2 * 100 + 10 = 210 wide and 50 high, so it starts
         // at (330 - 210) / 2 = 60 and (400 - 50) / 2 = 175.
         g->set_child_alignment(Alignment::MiddleCenter);
         g->set_constraint(GridLayoutGroup::Constraint::FixedColumnCount);
         g->set_constraint_count(2);
         ui.add_kids({{1, 1}, {1, 1}});
     },
     {{60, 175, 100, 50}, {170, 175, 100, 50}}},
    {"GridSkipsHiddenChildren",
     [](LayoutRig& ui) {
         auto* g = ui.container->add_component<GridLayoutGroup>();
         g->set_cell_size({100, 50});
         g->set_constraint(GridLayoutGroup::Constraint::FixedColumnCount);
         g->set_constraint_count(2);
         ui.add_kids({{1, 1}, {1, 1}, {1, 1}});
         ui.kids[0]->set_active(false);
     },
     {{0, 350, 100, 50}, {100, 350, 100, 50}}},
};

// GoogleTest builds test names from these, so a new case needs a unique name without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, Layouts, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, RunsInLateUpdateWhenChildrenComeAndGo) {
    LayoutRig ui;
    auto* g = ui.container->add_component<VerticalLayoutGroup>();
    g->set_spacing(10);
    ui.add_kids(kThree);
    ui.frame();
    EXPECT_FALSE(g->dirty());
    EXPECT_EQ(ui.rects()[2], (Rect{0, 260, 120, 40}));

    // Hiding a child only marks the group dirty; the others move when the next frame runs the
    // layout. After that, rects()[0] is kids[1].
    ui.kids[0]->set_active(false);
    EXPECT_TRUE(g->dirty());
    ui.frame();
    EXPECT_EQ(ui.rects()[0], (Rect{0, 370, 80, 30}));

    // The new child goes last: 400 - 30 - 10 - 40 - 10 - 10 = 300.
    ui.kids.push_back(ui.box("late", {0, 0, 10, 10}, ui.container));
    ui.frame();
    EXPECT_EQ(ui.rects().back(), (Rect{0, 300, 10, 10}));

    ui.kids[1]->get_component<RectTransform>()->set_size_delta({80, 100});  // a child grows
    ui.frame();
    EXPECT_EQ(ui.rects()[1], (Rect{0, 250, 120, 40}));

    ui.world.destroy(ui.kids[1]);
    // Drops the pointer along with the object, because rects() reads every entry in kids.
    ui.kids.erase(ui.kids.begin() + 1);
    ui.frame();  // the child leaves at the end of the frame
    ui.frame();
    EXPECT_EQ(ui.rects()[0], (Rect{0, 360, 120, 40}));
}

TEST(Layout, SiblingOrderChangesNeedARebuild) {
    LayoutRig ui;
    ui.container->add_component<VerticalLayoutGroup>();
    ui.add_kids(kThree);
    ui.frame();
    // No frame follows the reorder; the rebuild is asked for directly and must read the new
    // sibling order, which puts the 40 high child at 400 - 40 = 360.
    ui.kids[2]->set_as_first_sibling();
    ui.container->get_component<LayoutGroup>()->rebuild();
    EXPECT_EQ(ui.kids[2]->get_component<RectTransform>()->screen_rect(), (Rect{0, 360, 120, 40}));
}

TEST(SizeFitter, GrowsAContainerToItsGroup) {
    LayoutRig ui;
    auto* g = ui.container->add_component<VerticalLayoutGroup>();
    g->set_spacing(10);
    g->set_padding({.left = 5, .right = 5, .top = 8, .bottom = 2});
    auto* rect = ui.container->get_component<RectTransform>();
    rect->set_pivot({0, 1});  // grows downwards from its top edge at y = 400
    rect->set_anchored_position({0, 400});
    auto* fitter = ui.container->add_component<ContentSizeFitter>();
    fitter->set_vertical_fit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->set_horizontal_fit(ContentSizeFitter::FitMode::PreferredSize);
    ui.add_kids(kThree);
    // One frame must settle both the fitter and the group. The width is the widest child plus
    // padding, 120 + 5 + 5 = 130, and the last child sits 2 above the fitted bottom edge: 250 + 2
    // = 252.
    ui.frame();
    EXPECT_EQ(rect->screen_rect(), (Rect{0, 250, 130, 150}));  // 8 + 50 + 10 + 30 + 10 + 40 + 2
    EXPECT_EQ(ui.rects()[2], (Rect{5, 252, 120, 40}));
}

TEST(Layout, ControlledHeightFollowsWrappedText) {
    LayoutRig ui;
    auto* g = ui.container->add_component<VerticalLayoutGroup>();
    g->set_child_control_height(true);
    ui.add_kids({{200, 10}});  // an image without a sprite: no height of its own
    // The label is not in kids, so its rectangle is read directly and rects() covers only the
    // image.
    GameObject* label = ui.world.create("label", ui.container);
    auto* text = label->add_component<engine::ui::Text>();
    text->set_font_size(20);
    label->get_component<RectTransform>()->set_size_delta({100, 0});  // wraps at 100: 10 narrow characters
    text->set_text("hello hello hello");                               // three lines of 20
    ui.frame();
    EXPECT_EQ(ui.rects()[0], (Rect{0, 400, 200, 0}));
    EXPECT_EQ(label->get_component<RectTransform>()->screen_rect(), (Rect{0, 340, 100, 60}));
    // Changing the text is enough to run the layout again: one line needs 20, so the label's
    // bottom rises from 340 to 380.
    text->set_text("hi");
    ui.frame();
    EXPECT_EQ(label->get_component<RectTransform>()->screen_rect(), (Rect{0, 380, 100, 20}));
}

}  // namespace
}  // namespace engine_ui_test
