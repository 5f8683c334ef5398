// Graphics as data: shared and per-instance materials, native sizes, and tweening a rectangle.
#include <gtest/gtest.h>

#include "engine/tween.h"
#include "engine/ui/rect_transform.h"
#include "ui_rig.h"

namespace engine_ui_test {
namespace {

using engine::ui::Image;
using engine::ui::Material;
using engine::ui::RawImage;
using engine::ui::RectTransform;

// Two images share one material until one of them asks for its own copy.
TEST(Material, SharedUntilAnInstanceIsTaken) {
    UiRig ui;
    auto* a = ui.box("a", {0, 0, 10, 10})->get_component<Image>();
    auto* b = ui.box("b", {0, 0, 10, 10})->get_component<Image>();
    auto shared = std::make_shared<Material>();
    shared->name = "glow";
    a->set_material(shared);
    b->set_material(shared);
    // Both images hold the same Material object, so a write through one shows through the other.
    a->material()->main_texture_offset = {0.5f, 0};
    EXPECT_EQ(b->material()->main_texture_offset, (Vec2{0.5f, 0}));

    // From here b has a copy of its own: writing to it leaves a at (0.5, 0).
    Material& own = b->instance_material();
    own.main_texture_offset = {0, 0.25f};
    EXPECT_EQ(a->material()->main_texture_offset, (Vec2{0.5f, 0}));
    EXPECT_EQ(b->material()->main_texture_offset, (Vec2{0, 0.25f}));
    // Compares addresses, because a second copy here would leave the reference taken above
    // pointing at a material b no longer uses.
    EXPECT_EQ(&b->instance_material(), &own);  // made once
    EXPECT_EQ(own.name, "glow (instance)");
}

// Without set_material, each image still has a material, and the two are separate objects, so
// changing one cannot restyle the other.
TEST(Material, EveryGraphicHasOne) {
    UiRig ui;
    auto* a = ui.box("a", {0, 0, 10, 10})->get_component<Image>();
    auto* b = ui.box("b", {0, 0, 10, 10})->get_component<Image>();
    ASSERT_NE(a->material(), nullptr);
    EXPECT_NE(a->material(), b->material());
}

TEST(Image, NativeSizeComesFromTheSprite) {
    UiRig ui;
    GameObject* o = ui.box("icon", {0, 0, 10, 10});
    auto* image = o->get_component<Image>();
    image->set_native_size();  // no sprite: nothing
    EXPECT_EQ(o->get_component<RectTransform>()->size_delta(), (Vec2{10, 10}));
    image->set_sprite(std::make_shared<engine::Sprite>(engine::Sprite{"coin", "ui/coin", {64, 32}, {}}));
    image->set_native_size();
    EXPECT_EQ(o->get_component<RectTransform>()->size_delta(), (Vec2{64, 32}));
    // The fill amount is clamped: 1.5 is stored as 1.
    image->set_fill_amount(1.5f);
    EXPECT_EQ(image->fill_amount(), 1);

    auto* raw = ui.box("raw", {0, 0, 10, 10}, nullptr, false)->add_component<RawImage>();
    raw->set_texture(image->sprite());
    raw->set_uv_rect({0, 0, 0.5f, 1});
    raw->set_native_size();
    // The native size is the texture size times the uv size: 64 * 0.5 = 32 wide and 32 * 1 = 32
    // high.
    EXPECT_EQ(raw->rect_transform()->size_delta(), (Vec2{32, 32}));
}

TEST(RectTransform, TweensMoveTheAnchoredPosition) {
    UiRig ui;
    auto* rect = ui.box("panel", {0, 0, 100, 100})->get_component<RectTransform>();
    // Linear easing makes the halfway check exact: after 0.5 of 1 second, y is half of -200.
    engine::anchored_move_y_to(rect, -200.0f, 1.0f).set_ease(engine::Ease::Linear);
    ui.frame(0.5);
    EXPECT_NEAR(rect->anchored_position().y, -100, 1e-3);
    ui.frame(0.5);
    EXPECT_NEAR(rect->anchored_position().y, -200, 1e-3);
    EXPECT_NEAR(rect->screen_rect().y, -200, 1e-3);
}

}  // namespace
}  // namespace engine_ui_test
