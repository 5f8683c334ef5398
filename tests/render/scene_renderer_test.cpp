// The scene renderer against a painter that records its calls: what is drawn, in which order, where and
// clipped to what; texts laid out once; and a world that drawing leaves as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/line_renderer.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/render/backend.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sdl/frame_digest.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_rig.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::render::Color;
using engine::render::PixelRect;
using engine::render::TextBlock;
using engine::render::Vertex;
using engine_ui_test::UiRig;

// One painter call as the renderer made it, with one shape for all four kinds. What a kind has no
// use for stays at its default, so a "line" has a null sprite and an empty block.
struct Call {
    std::string kind;  // "clear", "tri", "line", "text"
    Color color;       // the first vertex's, the clear's, the first span's
    // The clip in force when the call was made, empty when nothing was clipped.
    std::optional<PixelRect> clip;
    Vec2 min, max;     // bounds of the vertices or the text box
    const engine::Sprite* sprite = nullptr;
    TextBlock block;
};

// A painter without pixels. Its 200 x 100 surface has the size that Rig gives the screen, so one
// canvas unit is one pixel and the tests can state positions as plain numbers.
class Recorder : public engine::render::Painter {
public:
    int width() const override { return 200; }
    int height() const override { return 100; }
    void clear(Color c) override { calls.push_back({"clear", c, clip_, {}, {}, nullptr, {}}); }
    // Kept as state and copied into each later call rather than recorded as a call of its own, so
    // the lists of calls that the tests expect hold drawing alone.
    void set_clip(std::optional<PixelRect> clip) override { clip_ = clip; }
    void triangles(const std::vector<Vertex>& v, const engine::Sprite* sprite, bool) override {
        // The bounds start inside out, so the first vertex sets both corners: corners at (0, 50)
        // and (50, 100) end as min (0, 50) and max (50, 100). An empty list leaves them inside
        // out, with the default colour.
        Call c{"tri", v.empty() ? Color{} : v[0].color, clip_, {1e9f, 1e9f}, {-1e9f, -1e9f}, sprite, {}};
        for (const Vertex& x : v) {
            c.min = {std::min(c.min.x, x.position.x), std::min(c.min.y, x.position.y)};
            c.max = {std::max(c.max.x, x.position.x), std::max(c.max.y, x.position.y)};
        }
        calls.push_back(c);
    }
    void line(Vec2 a, Vec2 b, float, Color ca, Color) override {
        // The ends may come in either order, so each axis is sorted by itself. The width and the
        // colour of the second end are dropped.
        calls.push_back({"line", ca, clip_, {std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}, nullptr, {}});
    }
    void text(const TextBlock& block, const PixelRect& box, float) override {
        // A block may have no lines, or a first line without spans; the checks before the indexing
        // give such a block the default colour. The whole block is copied, so its id and spans can
        // still be compared after the frame.
        calls.push_back({"text", block.lines.empty() || block.lines[0].spans.empty() ? Color{} : block.lines[0].spans[0].color,
                         clip_, {float(box.x), float(box.y)}, {float(box.x + box.w), float(box.y + box.h)}, nullptr, block});
    }
    // Copies the calls of one kind in the order they were made. Their order against other kinds is
    // lost, so a test that needs it reads calls itself.
    std::vector<Call> of(const std::string& kind) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }
    // Compares addresses, not contents. With opaque_sprite left null no sprite matches, because a
    // reference's address is not null, so by default this painter calls no picture opaque.
    bool opaque(const engine::Sprite& sprite) override { return &sprite == opaque_sprite; }
    std::vector<Call> calls;
    const engine::Sprite* opaque_sprite = nullptr;  // the one picture said to be opaque

private:
    std::optional<PixelRect> clip_;
};

struct Rig : UiRig {
    Rig() { screen.set_size(200, 100); }
    // Takes the Image that box() has already put on the object. The rectangle counts from the
    // parent's lower-left corner, with y upwards.
    engine::ui::Image* image(const std::string& name, engine::ui::Rect r, Color color, GameObject* parent = nullptr) {
        auto* i = box(name, r, parent)->get_component<engine::ui::Image>();
        i->set_color(color);
        return i;
    }
    // A new renderer each time, so nothing is carried from one frame to the next. Tests of what a
    // renderer remembers between frames make one themselves and draw with it repeatedly.
    Recorder draw() {
        Recorder r;
        engine::render::SceneRenderer(world).draw(r);
        return r;
    }
};

// The tests tell graphics apart by these exact colours. Red comes through unchanged even when a
// solid image gets the blank tile, while white does not, so white is no good as a marker there.
constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

TEST(SceneRenderer, CanvasesBySortOrderThenTreeOrderChildrenOverParents) {
    Rig rig;
    GameObject* parent = rig.image("parent", {0, 0, 50, 50}, kRed)->game_object();
    rig.image("child", {10, 10, 10, 10}, kGreen, parent);
    rig.image("later", {60, 0, 10, 10}, kBlue);
    // Five images are made in this test and four calls expected: an inactive object makes no call
    // at all.
    rig.image("hidden", {0, 0, 10, 10}, kBlue)->game_object()->set_active(false);
    // A second canvas, made later but sorted below the first.
    GameObject* under = rig.world.create("under");
    under->add_component<engine::ui::Canvas>()->set_sort_order(-1);
    rig.image("bottom", {0, 0, 10, 10}, Color{1, 1, 0, 1}, under);

    const auto tris = rig.draw().of("tri");
    ASSERT_EQ(tris.size(), 4u);
    EXPECT_EQ(tris[0].color, (Color{1, 1, 0, 1}));
    EXPECT_EQ(tris[1].color, kRed);
    EXPECT_EQ(tris[2].color, kGreen);
    EXPECT_EQ(tris[3].color, kBlue);
    // Screen y grows upwards, pixels downwards: the parent fills the lower-left 50 x 50.
    EXPECT_EQ(tris[1].min, (Vec2{0, 50}));
    EXPECT_EQ(tris[1].max, (Vec2{50, 100}));
    // The child spans y 10 to 20 from the bottom, so its top edge in pixels is 100 - 20 = 80.
    EXPECT_EQ(tris[2].min, (Vec2{10, 80}));
}

// An opaque picture over the whole surface: from the next frame on, what it hides (the clearing, the
// cameras, the graphics before it) is not drawn; all of it again once it no longer hides everything.
TEST(SceneRenderer, WhatAnOpaquePictureOverTheWholeSurfaceHidesIsNotDrawn) {
    Rig rig;
    GameObject* eye = rig.world.create("eye");
    // This camera clears too, which is where the second "clear" in the expected lists comes from;
    // the first is the clear of the whole surface.
    eye->add_component<engine::Camera>()->clear_flags = engine::CameraClearFlags::SolidColor;
    rig.image("under", {0, 0, 50, 50}, kRed);
    auto picture = std::make_shared<engine::Sprite>();
    picture->path = "bg";
    picture->size = {200, 100};
    auto* cover = rig.image("cover", {0, 0, 200, 100}, Color::white());
    cover->set_sprite(picture);
    rig.image("over", {10, 10, 10, 10}, kGreen);
    Recorder r;
    // Must be the address of the very sprite set on the cover, since the recorder compares
    // addresses.
    r.opaque_sprite = picture.get();
    // One renderer for all the frames: what a frame may skip is learnt from the frame before it,
    // so a new renderer each time would draw everything.
    engine::render::SceneRenderer renderer(rig.world);
    // Draws one frame and names its calls in order. The sprite is looked at before the colour, and
    // a triangle call that is neither the cover nor red counts as "over".
    auto frame = [&] {
        r.calls.clear();
        renderer.draw(r);
        std::vector<std::string> drawn;
        for (const Call& c : r.calls) {
            if (c.kind != "tri") drawn.push_back(c.kind);
            else drawn.push_back(c.sprite == picture.get() ? "cover" : c.color == kRed ? "under" : "over");
        }
        return drawn;
    };
    const std::vector<std::string> whole = {"clear", "clear", "under", "cover", "over"};
    // The first frame draws everything, because the cover is not yet known when the things under
    // it are drawn.
    EXPECT_EQ(frame(), whole);
    EXPECT_EQ(frame(), (std::vector<std::string>{"cover", "over"}));
    // A third frame shows that the skipping holds: the cover is still drawn in a shortened frame,
    // so it is found again for the next one.
    EXPECT_EQ(frame(), (std::vector<std::string>{"cover", "over"}));

    cover->set_color(Color{1, 1, 1, 0.5f});  // see-through
    // The hidden things must come back in the very frame in which the cover turns see-through, not
    // one later, or that frame would show it with nothing behind.
    EXPECT_EQ(frame(), whole);
    cover->set_color(Color::white());
    // Draws once with the solid cover so that the renderer again expects it to hide everything.
    // Without this the next check would start from a frame that skips nothing and would prove
    // nothing.
    frame();
    cover->game_object()->set_active(false);
    EXPECT_EQ(frame(), (std::vector<std::string>{"clear", "clear", "under", "over"}));
    cover->game_object()->set_active(true);
    frame();
    // Under a mask it is clipped: it is drawn, but hides nothing ahead of its frame.
    GameObject* mask = rig.box("mask", {0, 0, 200, 100}, nullptr, false);
    mask->add_component<engine::ui::RectMask>();
    // The mask was made after "over", so moving the cover below it also moves the cover to the end
    // of the drawing order.
    cover->game_object()->set_parent(mask);
    const std::vector<std::string> masked = {"clear", "clear", "under", "over", "cover"};
    EXPECT_EQ(frame(), masked);
    // The first masked frame shows that what was learnt before the move is dropped, the second
    // that the masked cover is not taken as hiding everything, even though its mask is as large as
    // the surface.
    EXPECT_EQ(frame(), masked);
}

// The blank tile goes to an image that has no sprite, is opaque and is not a filled bar. The four
// images lie side by side and are drawn in the order made, so tris[0] to tris[3] are white, red,
// glass and bar.
TEST(SceneRenderer, SolidImagesWithoutAPictureGetTheBlankLookInTheirPagesColour) {
    Rig rig;
    rig.image("white", {0, 0, 50, 50}, Color::white());
    rig.image("red", {60, 0, 20, 20}, kRed);
    rig.image("glass", {90, 0, 20, 20}, Color{0, 0, 0, 0.5f});
    auto* bar = rig.image("bar", {120, 0, 40, 10}, kGreen);
    bar->set_type(engine::ui::ImageType::Filled);
    bar->set_fill_amount(0.5f);

    const auto tris = rig.draw().of("tri");
    ASSERT_EQ(tris.size(), 4u);
    // The white one takes the tile in leaf green, the red one the tile in red, over their whole rectangles.
    ASSERT_NE(tris[0].sprite, nullptr);
    EXPECT_EQ(tris[0].sprite->path, "ui/common/frame");
    EXPECT_LT(tris[0].color.r, 0.9f);
    EXPECT_GT(tris[0].color.g, tris[0].color.r);
    EXPECT_EQ(tris[0].min, (Vec2{0, 50}));
    EXPECT_EQ(tris[0].max, (Vec2{50, 100}));
    ASSERT_NE(tris[1].sprite, nullptr);
    EXPECT_EQ(tris[1].color, kRed);
    // A see-through image and a filled bar stay plain colour.
    EXPECT_EQ(tris[2].sprite, nullptr);
    EXPECT_EQ(tris[3].sprite, nullptr);
    // Half of the bar's 40 units.
    EXPECT_EQ(tris[3].max.x - tris[3].min.x, 20);
}

// Nested masks clip to the part they share, and the clip is lifted again for what follows outside
// them.
TEST(SceneRenderer, MasksClipEverythingBelowThem) {
    Rig rig;
    GameObject* view = rig.box("view", {20, 20, 40, 30}, nullptr, false);
    view->add_component<engine::ui::RectMask>();
    // Reaches past the mask on all four sides, so the clip alone keeps it within the view.
    rig.image("inside", {-10, -10, 100, 100}, kRed, view);
    GameObject* inner = rig.box("inner", {10, 0, 100, 10}, view, false);
    inner->add_component<engine::ui::RectMask>();
    rig.image("deeper", {0, 0, 100, 100}, kGreen, inner);
    rig.image("outside", {0, 0, 10, 10}, kBlue);

    const auto tris = rig.draw().of("tri");
    ASSERT_EQ(tris.size(), 3u);
    // The view spans y 20 to 50 from the bottom, so its top in pixels is 100 - 50 = 50.
    EXPECT_EQ(tris[0].clip, (PixelRect{20, 50, 40, 30}));
    // The inner mask starts at x 20 + 10 = 30 and is 100 wide, but the view ends at 60, which
    // leaves 30. Its y runs from 20 to 30, so the top is 100 - 30 = 70.
    EXPECT_EQ(tris[1].clip, (PixelRect{30, 70, 30, 10}));  // both masks
    EXPECT_FALSE(tris[2].clip);
}

TEST(SceneRenderer, FilledImagesAndBareSliders) {
    Rig rig;
    auto* bar = rig.image("bar", {0, 0, 100, 10}, kRed);
    bar->set_type(engine::ui::ImageType::Filled);
    bar->set_fill_method(engine::ui::FillMethod::Horizontal);
    bar->set_fill_amount(0.25f);
    GameObject* hp = rig.box("hp", {0, 50, 100, 10}, nullptr, false);
    // A slider with no graphics of its own still shows as a bar. Track and fill come in a single
    // call, so the bounds below are the full 100 wide although the value is 0.5.
    hp->add_component<engine::ui::Slider>()->set_value(0.5f);

    const auto tris = rig.draw().of("tri");
    ASSERT_EQ(tris.size(), 2u);
    EXPECT_EQ(tris[0].min.x, 0);
    // A quarter of 100 units, filled from the left.
    EXPECT_EQ(tris[0].max.x, 25);
    EXPECT_NEAR(tris[1].max.x - tris[1].min.x, 100, 0.5f);  // the track, then its fill
}

TEST(SceneRenderer, TextsLaidOutOnceAndRichTextColoured) {
    Rig rig;
    GameObject* o = rig.box("label", {0, 0, 200, 40}, nullptr, false);
    auto* text = o->add_component<engine::ui::Text>();
    text->set_font_size(20);
    text->set_rich_text(true);
    text->set_color(kBlue);
    text->set_text("a <color=#FF0000>red</color> word");

    Recorder first;
    engine::render::SceneRenderer renderer(rig.world);
    renderer.draw(first);
    ASSERT_EQ(first.of("text").size(), 1u);
    // Copied out, because of() returns a temporary list that is gone after this statement.
    const TextBlock block = first.of("text")[0].block;
    ASSERT_EQ(block.lines.size(), 1u);
    ASSERT_EQ(block.lines[0].spans.size(), 3u);
    EXPECT_EQ(block.lines[0].spans[0], (engine::render::TextSpan{"a ", kBlue}));
    EXPECT_EQ(block.lines[0].spans[1], (engine::render::TextSpan{"red", kRed}));
    EXPECT_EQ(block.pixel_size, 20);

    Recorder again;
    renderer.draw(again);
    // The id stands for a layout: the same id means that the backend can use again what it made
    // for the block, a new id that it must make it anew.
    EXPECT_EQ(again.of("text")[0].block.id, block.id);  // the backend keeps what it made
    text->set_text("other");
    Recorder changed;
    renderer.draw(changed);
    EXPECT_NE(changed.of("text")[0].block.id, block.id);
    text->set_alpha(0.5f);  // a fade keeps the layout
    Recorder faded;
    renderer.draw(faded);
    // Compared with the block of "other", since the change of text has already replaced the first
    // one.
    EXPECT_EQ(faded.of("text")[0].block.id, changed.of("text")[0].block.id);
}

// "aaaa bbbb" takes 9 of the 12 letters and " cccc" would make 14, so the line breaks there. The
// space at the break is dropped, and the second line, past the closing tag, is back in the text's
// own colour.
TEST(SceneRenderer, WrappedLinesKeepTheirColours) {
    Rig rig;
    auto* text = rig.box("label", {0, 0, 60, 40}, nullptr, false)->add_component<engine::ui::Text>();
    text->set_font_size(10);  // 5 px a letter: 12 letters a line
    text->set_rich_text(true);
    text->set_color(kBlue);
    text->set_text("<color=red>aaaa bbbb</color> cccc dddd");
    const auto block = rig.draw().of("text").at(0).block;
    ASSERT_EQ(block.lines.size(), 2u);
    EXPECT_EQ(block.lines[0].spans[0], (engine::render::TextSpan{"aaaa bbbb", kRed}));
    EXPECT_EQ(block.lines[1].spans[0], (engine::render::TextSpan{"cccc dddd", kBlue}));
}

// Adds cameras and shapes of the 3D world to the canvas rig.
struct WorldRig : Rig {
    engine::Camera* camera(int depth, int mask, Color background) {
        GameObject* o = world.create("camera");
        auto* c = o->add_component<engine::Camera>();
        c->orthographic = true;
        // Half the height of the view: 10 units over 100 pixels, hence 10 pixels a unit in the
        // checks of positions.
        c->orthographic_size = 5;
        c->depth = float(depth);
        // One bit a layer: 1 << 3 lets through layer 3 alone, and -1 all layers.
        c->culling_mask = mask;
        c->clear_flags = engine::CameraClearFlags::SolidColor;
        c->background_color = background;
        // The camera looks towards greater z from here, so a shape at z 5 is farther away than one
        // at z 0.
        o->set_position({0, 0, -10});
        return c;
    }
    engine::MeshRenderer* shape(const std::string& name, Vec3 at, Color color, int layer = 0) {
        GameObject* o = world.create(name);
        o->set_position(at);
        o->set_layer(layer);
        auto* r = o->add_component<engine::MeshRenderer>();
        // The material has to be added before its colour can be set through materials[0].
        r->materials.emplace_back(engine::find_shader("Standard"), name);
        r->materials[0].color = color;
        return r;
    }
};

TEST(SceneRenderer, CamerasByDepthDrawWhatTheirMaskLetsThroughFarFirst) {
    WorldRig rig;
    rig.world.destroy(rig.root);  // no canvas
    // Made before the camera of depth 0, and "near" before "far", so the expected order cannot
    // come from the order of making.
    rig.camera(1, 1 << 3, kBlue);
    rig.camera(0, 1 << 0, Color::black());
    rig.shape("near", {0, 0, 0}, kRed);
    rig.shape("far", {1, 0, 5}, kGreen);
    rig.shape("other layer", {0, 0, 0}, kBlue, 3);
    rig.world.step(0);
    const Recorder r = rig.draw();
    std::vector<std::string> seen;
    for (const Call& c : r.calls) seen.push_back(c.kind + (c.kind == "tri" ? (c.color == kRed ? ":near" : c.color == kGreen ? ":far" : ":other") : ""));
    // The whole surface first, then each camera's clear and its shapes.
    EXPECT_EQ(seen, (std::vector<std::string>{"clear", "clear", "tri:far", "tri:near", "clear", "tri:other"}));
}

TEST(SceneRenderer, LinesParticlesAndWorldUiThroughTheCamera) {
    WorldRig rig;
    rig.world.destroy(rig.root);
    rig.camera(0, -1, Color::black());
    GameObject* beam = rig.world.create("beam");
    auto* line = beam->add_component<engine::LineRenderer>();
    line->set_positions({Vec3{-1, 0, 0}, Vec3{1, 0, 0}});
    GameObject* fx = rig.world.create("fx");
    fx->add_component<engine::ParticleSystem>();
    GameObject* stopped = rig.world.create("stopped");
    // Adds no call: the three triangle calls counted below leave no room for it.
    stopped->add_component<engine::ParticleSystem>()->stop();
    // A bar standing over a point of the world, one unit a pixel at a 1920-pixel screen height.
    GameObject* bar = rig.world.create("bar");
    bar->add_component<engine::ui::RectTransform>()->set_size_delta({19200, 1920});
    bar->set_position({2, 0, 0});
    bar->add_component<engine::ui::Image>()->set_color(kGreen);
    // A page over the world, made before the bar and sorted low: still drawn over every bar standing in the
    // world, as a battle's HUD is over the monsters' HP bars.
    GameObject* hud = rig.world.create("hud");
    hud->set_as_first_sibling();
    hud->add_component<engine::ui::Canvas>()->set_sort_order(-5);
    rig.image("card", {0, 0, 10, 10}, kBlue, hud);
    rig.world.step(1.0 / 60);

    const Recorder r = rig.draw();
    ASSERT_EQ(r.of("line").size(), 1u);
    // The line runs from x -1 to 1 about the middle of the surface, pixel 100.
    EXPECT_NEAR(r.of("line")[0].min.x, 90, 0.5f);  // 10 pixels a unit
    EXPECT_NEAR(r.of("line")[0].max.x, 110, 0.5f);
    const auto tris = r.of("tri");
    ASSERT_EQ(tris.size(), 3u);  // one burst, the bar, the page's card
    EXPECT_EQ(tris[1].color, kGreen);
    EXPECT_EQ(tris[2].color, kBlue);
    // World x 2 lies at pixel 100 + 2 * 10 = 120. The bar's 19200 units shrink by 100 / 1920 to
    // 1000 pixels, half of them on each side. Its height becomes 100 pixels in the same way, 50 on
    // each side of the middle.
    EXPECT_NEAR(tris[1].min.x, 120 - 500, 0.5f);
    EXPECT_NEAR(tris[1].max.y, 50 + 50, 0.5f);
}

TEST(SceneRenderer, DrawingChangesNothingTheGameSees) {
    WorldRig rig;
    rig.camera(0, -1, Color::black());
    rig.shape("model", {0, 0, 0}, kRed)->game_object()->set_forward({-1, 0, 0});
    auto* text = rig.box("t", {0, 0, 50, 20}, nullptr, false)->add_component<engine::ui::Text>();
    text->set_text("hello");
    rig.world.step(1.0 / 60);
    // Read after the step, so that nothing but drawing lies between these values and the checks.
    const auto frames = rig.world.clock().frame_count();
    const auto roots = rig.world.root_count();
    const Vec3 at = rig.world.find("model")->position();
    engine::render::SceneRenderer renderer(rig.world);
    for (int i = 0; i < 3; ++i) {
        Recorder r;
        renderer.draw(r);
    }
    EXPECT_EQ(rig.world.clock().frame_count(), frames);
    // A helper object that drawing left at the top of the world would show here.
    EXPECT_EQ(rig.world.root_count(), roots);
    EXPECT_EQ(rig.world.find("model")->position(), at);
    EXPECT_EQ(text->text(), "hello");
    // Still 1 after three frames: the counts do not add up from frame to frame.
    EXPECT_EQ(renderer.stats().texts, 1u);
    EXPECT_EQ(renderer.stats().renderers, 1u);
}

}  // namespace

namespace {

TEST(WheelScroll, MovesTheScrollViewUnderThePointer) {
    engine_ui_test::UiRig rig;
    rig.screen.set_size(200, 100);
    GameObject* view = rig.box("view", {0, 0, 100, 100});
    auto* scroll = view->add_component<engine::ui::ScrollRect>();
    // 600 units high in a view of 100, which leaves 500 hidden. Its top edge, -500 + 600 = 100,
    // meets the top of the view.
    GameObject* content = rig.box("content", {0, -500, 100, 600}, view);
    scroll->set_content(content->get_component<engine::ui::RectTransform>());
    scroll->set_horizontal(false);
    rig.box("row", {0, 550, 100, 50}, content);
    // 1 is the top of the content and 0 its bottom, so scrolling down lowers the value.
    scroll->set_vertical_normalized_position(1);
    rig.frame();

    // One notch down moves 120 of the 500 hidden units.
    EXPECT_TRUE(engine::render::scroll_at(rig.world, {50, 50}, {0, -1}));
    // 120 / 500 is 0.24, so the position goes from 1 to 0.76.
    EXPECT_NEAR(scroll->vertical_normalized_position(), 1 - 120.0f / 500, 1e-3f);
    // Ten notches up would be 1200 units, far more than the 120 that are left.
    EXPECT_TRUE(engine::render::scroll_at(rig.world, {50, 50}, {0, 10}));
    EXPECT_NEAR(scroll->vertical_normalized_position(), 1, 1e-3f);  // clamped at the top
    // x 150 is to the right of the view, which ends at 100; the false result tells the caller that
    // nothing scrolled.
    EXPECT_FALSE(engine::render::scroll_at(rig.world, {150, 50}, {0, -1}));  // nothing there
}

}  // namespace

// The digest a window compares frames by: the same tree gives the same digest frame after frame, and any
// change that shows (a colour, a place, a text, an object shown or hidden, a sprite) gives another.
TEST(FrameDigest, ChangesExactlyWhenWhatIsDrawnChanges) {
    struct Case {
        const char* what;
        std::function<void(engine::ui::Image*, engine::ui::Text*)> change;
    };
    // Declared ahead of the cases because the last of them holds it by reference.
    const auto sprite = std::make_shared<engine::Sprite>(engine::Sprite{"s", "ui/s", {16, 16}, {}});
    // Each case changes one thing alone. The lambdas take auto parameters, which makes the
    // object's type a dependent one, so the call of get_component in "place" needs the word
    // template.
    const std::vector<Case> cases = {
        {"colour", [](auto* image, auto*) { image->set_color(kGreen); }},
        {"place", [](auto* image, auto*) { image->game_object()->template get_component<engine::ui::RectTransform>()->set_anchored_position({3, 4}); }},
        {"text", [](auto*, auto* text) { text->set_text("00:09"); }},
        {"hidden", [](auto* image, auto*) { image->game_object()->set_active(false); }},
        {"sprite", [&sprite](auto* image, auto*) { image->set_sprite(sprite); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case, so that the changes do not pile up.
        Rig rig;
        auto* image = rig.image("image", {10, 10, 40, 20}, kRed);
        auto* text = rig.box("label", {60, 10, 100, 30}, nullptr, false)->add_component<engine::ui::Text>();
        text->set_text("00:10");
        // Painter and renderer are new each time, so neither brings anything over from the digest
        // before.
        auto digest = [&rig] {
            engine::render::DigestPainter d(200, 100);
            engine::render::SceneRenderer(rig.world).draw(d);
            return d.digest();
        };
        const uint64_t before = digest();
        // Time passing must not show in the digest while the tree stays the same.
        rig.world.step(1.0 / 45);
        EXPECT_EQ(digest(), before) << "nothing changed";
        c.change(image, text);
        EXPECT_NE(digest(), before);
    }
}
