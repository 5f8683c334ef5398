// The painter of an off-screen picture writes some pieces into it itself (the small shapes it keeps, the
// pictures it blends from kept parts, rectangles of one colour, clears): those pixels must be the ones
// SDL's software renderer puts there.
// The same calls go to a painter that writes into its picture and to one that leaves every pixel to the
// renderer, over a background of varied colours, and the two pictures are compared byte for byte.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "td_build_paths.h"
#include "engine/render/sdl/sdl_painter.h"

namespace {

using engine::Vec2;
using engine::render::Color;
using engine::render::PixelRect;
using engine::render::SdlPainter;
using engine::render::Vertex;

// The coordinates in the cases are chosen against these sizes, so a change here moves which pieces
// cross an edge: a rectangle at x 180.5 that is 40 wide ends at 220.5, past the right side.
constexpr int kWidth = 200, kHeight = 150;

// A software renderer over a picture of its own and a painter over it.
struct Surface {
    // Owned here, as is the renderer. The painter draws through the renderer and the renderer into
    // this surface, so they are made in that order and released in the reverse one.
    SDL_Surface* pixels = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;

    // Each step runs only if the one before it worked, so any failure shows as a null painter,
    // which the test checks. The third argument of the painter is the only difference between the
    // two kinds of surface.
    explicit Surface(bool direct) {
        pixels = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (pixels) renderer = SDL_CreateSoftwareRenderer(pixels);
        if (renderer) painter = std::make_unique<SdlPainter>(renderer, nullptr, direct ? pixels : nullptr);
    }
    ~Surface() {
        // Members are destroyed after this body has run, so without the reset the painter would
        // outlive the renderer and the surface it was given.
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (pixels) SDL_FreeSurface(pixels);
    }
    // Stripes of colours and alphas, so that blending shows its sums.
    void background() {
        for (int y = 0; y < kHeight; ++y) {
            // The pitch counts bytes and may exceed the width times four, so the row is found in
            // bytes before the cast to whole pixels.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch);
            // Pixel (10, 3) gets alpha 213, red 70, green 15 and blue 30. Alpha stays between 200
            // and 255.
            for (int x = 0; x < kWidth; ++x)
                row[x] = Uint32(200 + (x + y) % 56) << 24 | Uint32(x * 7 % 256) << 16 | Uint32(y * 5 % 256) << 8 |
                         Uint32((x * y) % 256);
        }
    }
    // The picture as a frame leaves it.
    std::vector<Uint8> bytes() {
        // SDL queues its drawing commands, so the pixels are complete only after the flush. The
        // frame is ended first, so that whatever this hands to the renderer is flushed too.
        painter->end_frame();
        SDL_RenderFlush(renderer);
        std::vector<Uint8> out(size_t(kWidth) * kHeight * 4);
        // Rows are packed without the padding of the surface: padding never counts as a
        // difference, and a byte's index alone gives its pixel.
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(out.data() + size_t(y) * kWidth * 4, static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch,
                        size_t(kWidth) * 4);
        return out;
    }
};

// A figure as the scene renderer draws one: a fan of a centre colour and a darker rim.
std::vector<Vertex> fan(Vec2 centre, float w, float h, Color color) {
    // Sixteen separate triangles, 48 vertices. The width and height are whole extents, halved for
    // the rim, and the centre vertex sits a tenth of the height above the middle.
    std::vector<Vertex> out;
    const Color rim{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a};
    constexpr int kSides = 16;
    for (int i = 0; i < kSides; ++i) {
        // The end angle of one side is computed just as the start angle of the next, so
        // neighbouring triangles meet in exactly the same rim point.
        const float a0 = 6.2831853f * float(i) / kSides, a1 = 6.2831853f * float(i + 1) / kSides;
        out.push_back({{centre.x, centre.y - h * 0.1f}, {0.5f, 0.5f}, color});
        out.push_back({{centre.x + std::cos(a0) * w / 2, centre.y + std::sin(a0) * h / 2}, {0.5f, 0.5f}, rim});
        out.push_back({{centre.x + std::cos(a1) * w / 2, centre.y + std::sin(a1) * h / 2}, {0.5f, 0.5f}, rim});
    }
    return out;
}

// Corners go round from the top left: right, down, then back left.
std::vector<Vertex> rect(float x, float y, float w, float h, Color color, engine::ui::Rect uv = {0, 0, 1, 1}) {
    std::vector<Vertex> out;
    engine::render::quad(out, {Vec2{x, y}, Vec2{x + w, y}, Vec2{x + w, y + h}, Vec2{x, y + h}}, uv, color);
    return out;
}

std::vector<Vertex> frame(float x, float y, float w, float h, Color color) {
    std::vector<Vertex> out;
    engine::render::sliced(out, {Vec2{x, y}, Vec2{x + w, y}, Vec2{x + w, y + h}, Vec2{x, y + h}}, 12, 0.25f, color);
    return out;
}

engine::Sprite picture(const std::string& name) {
    return {name, "ui/common/" + name, {}, std::string(TD_SOURCE_DIR) + "/assets/ui/common/" + name + ".png"};
}

// Every case gets a new pair of pictures and is drawn twice on each. A case that sets a clip must
// also lift it, or its second pass would start out clipped.
TEST(SdlPainterTest, PiecesWrittenDirectlyMatchTheRenderer) {
    ASSERT_TRUE(engine::render::start_sdl(false));
    const engine::Sprite frame_picture = picture("frame"), button = picture("button");
    const Color green{0.45f, 0.66f, 0.38f, 1}, red{0.9f, 0.25f, 0.2f, 1};
    using Draw = std::function<void(SdlPainter&)>;
    const struct {
        const char* name;
        Draw draw;
    } cases[] = {
        {"figures at whole and part pixels, again elsewhere",
         [&](SdlPainter& p) {
             // Fifteen figures of one size and colour. Those at x 20 and 90 with y 30 have the
             // same part-pixel offset, the others vary it.
             for (float x : {20.0f, 20.25f, 41.5f, 63.75f, 90.0f})
                 for (float y : {30.0f, 30.5f, 77.3f}) p.triangles(fan({x, y}, 9, 11, red), nullptr, false);
         }},
        {"figures over the edges and clipped",
         [&](SdlPainter& p) {
             // This one spans x -4 to 8 and y -4 to 10, over the top left corner; the next passes
             // the bottom right one.
             p.triangles(fan({2, 3}, 12, 14, green), nullptr, false);
             p.triangles(fan({197.5f, 148.2f}, 12, 14, green), nullptr, false);
             p.set_clip(PixelRect{50, 40, 30, 25});
             // The clip runs from x 50 to 80. The figures span about 43 to 53, 55 to 65 and 75 to
             // 85: cut on the left, whole, and cut on the right.
             for (float x : {48.0f, 60.4f, 79.6f}) p.triangles(fan({x, 52.7f}, 10, 12, red), nullptr, false);
             p.set_clip(std::nullopt);
         }},
        {"a large shape, and figures half transparent",
         [&](SdlPainter& p) {
             p.triangles(fan({100, 75}, 150, 120, green), nullptr, false);
             // It lies across the rim of the large shape, so it blends with both that shape and
             // the background.
             p.triangles(fan({40.3f, 40.6f}, 9, 11, red.with_alpha(0.5f)), nullptr, false);
         }},
        {"tinted frames, stretched and not, clipped and over the edges",
         [&](SdlPainter& p) {
             p.triangles(frame(10.4f, 12.6f, 85, 110, green), &frame_picture, false);
             p.triangles(frame(120, 20, 24, 24, red), &frame_picture, false);
             p.triangles(frame(-8.5f, 100.3f, 60, 70, green), &frame_picture, false);
             p.set_clip(PixelRect{130, 60, 40, 50});
             // The frame reaches past the clip on all four sides, so none of its outer edges is
             // seen.
             p.triangles(frame(110.2f, 55.7f, 80, 80, Color{0.2f, 0.4f, 0.9f, 1}), &frame_picture, false);
             p.set_clip(std::nullopt);
         }},
        {"rectangles of one colour blended, every alpha, at part pixels and over the edges",
         [&](SdlPainter& p) {
             // Eighteen alphas, with both 0 and 255 among them. Each rectangle starts 7.5 pixels
             // below the last and is 9.7 high, so neighbours overlap and blend over one another.
             for (int a = 0; a < 256; a += 15)
                 p.triangles(rect(float(a % 7) * 3.3f, float(a) * 0.5f + 0.4f, 60.6f + float(a % 5), 9.7f,
                                  Color{0.8f, 0.4f, float(a) / 255, float(a) / 255}),
                             nullptr, false);
             p.triangles(rect(-8.5f, -3.7f, 40.2f, 30.9f, Color{0.1f, 0.9f, 0.5f, 0.55f}), nullptr, false);
             p.triangles(rect(180.5f, 140.3f, 40, 20, Color{0.3f, 0.2f, 0.9f, 0.3f}), nullptr, false);
             // Under a pixel wide, and not in the order of a rectangle (the renderer's triangles).
             p.triangles(rect(150.2f, 10.5f, 0.6f, 30, Color{1, 1, 1, 0.5f}), nullptr, false);
             std::vector<Vertex> turned = rect(120, 60, 40, 30, Color{0.9f, 0.9f, 0.2f, 0.4f});
             // Turning by three vertices moves one whole triangle to the end, so the same area is
             // covered in another vertex order.
             std::rotate(turned.begin(), turned.begin() + 3, turned.end());
             p.triangles(turned, nullptr, false);
         }},
        {"the whole picture dimmed, clipped, and a bar of a dim and an opaque rectangle",
         [&](SdlPainter& p) {
             p.triangles(rect(0, 0, kWidth, kHeight, Color{0, 0, 0, 0.55f}), nullptr, false);
             p.set_clip(PixelRect{30, 20, 50, 40});
             // The rectangle covers the whole clip, so the clip alone decides the edges that show.
             p.triangles(rect(10.5f, 10.5f, 100, 100, Color{0.2f, 0.7f, 0.9f, 0.7f}), nullptr, false);
             p.set_clip(std::nullopt);
             std::vector<Vertex> bar = rect(90.4f, 80.6f, 50, 8, Color{0.1f, 0.1f, 0.1f, 0.85f});
             const std::vector<Vertex> fill = rect(92.4f, 81.6f, 30.3f, 6, green);
             // Both rectangles go in one call. The fill comes second, so it lies on top of the
             // bar.
             bar.insert(bar.end(), fill.begin(), fill.end());
             p.triangles(bar, nullptr, false);
         }},
        {"opaque rectangles, and the picture cleared whole and within a clip",
         [&](SdlPainter& p) {
             p.triangles(rect(10.5f, 100.2f, 150, 30, red), nullptr, false);
             p.triangles(rect(-5.5f, 60, 20, 10, green), nullptr, false);
             p.set_clip(PixelRect{60, 50, 70, 30});
             // It spans x 40.5 to 90.5 while the clip spans 60 to 130, so it fills only part of
             // the clip.
             p.triangles(rect(40.5f, 45.2f, 50, 50, Color{0.6f, 0.3f, 0.8f, 1}), nullptr, false);
             p.clear(Color{0.2f, 0.3f, 0.4f, 1});
             p.set_clip(PixelRect{190, 140, 30, 30});
             p.clear(Color{0.9f, 0.3f, 0.4f, 0.5f});
             p.set_clip(std::nullopt);
         }},
        {"the picture cleared whole, then within clips that cover the clear before and that do not",
         [&](SdlPainter& p) {
             p.clear(Color{0.25f, 0.5f, 0.75f, 1});
             p.triangles(rect(20, 20, 30, 30, red.with_alpha(0.4f)), nullptr, false);
             p.clear(Color{0.5f, 0.5f, 0.5f, 1});
             // Larger than the picture on every side, so this clip cuts nothing off.
             p.set_clip(PixelRect{-10, -10, kWidth + 20, kHeight + 20});
             p.clear(Color{0.1f, 0.5f, 0.2f, 1});
             p.set_clip(PixelRect{40, 30, 60, 50});
             p.clear(Color{0.7f, 0.2f, 0.2f, 1});
             // Overlaps the clip before it only from x 70 to 100 and y 50 to 80.
             p.set_clip(PixelRect{70, 50, 60, 50});
             p.clear(Color{0.2f, 0.2f, 0.7f, 1});
             p.set_clip(std::nullopt);
             p.triangles(rect(60, 40, 50, 40, Color{1, 1, 1, 0.5f}), nullptr, false);
             p.clear(Color{0.6f, 0.6f, 0.1f, 1});
             // Drawn after the last clear, so the second pass begins with a clear over pixels
             // already drawn on.
             p.line({10, 10}, {150, 120}, 3, red, green);
         }},
        {"untinted pictures blended, stretched and at their size, and tinted only in alpha",
         [&](SdlPainter& p) {
             p.triangles(rect(5.5f, 5.2f, 80, 50, Color::white()), &button, false);
             // Runs to x 300 and y 166, past the right and bottom edges.
             p.triangles(rect(60, 70, 240, 96, Color::white()), &button, false);
             p.triangles(rect(20, 90, 70, 40, Color::white().with_alpha(0.6f)), &button, false);
             p.triangles(rect(100, 10, 90, 60, Color::white(), {0.25f, 0.1f, 0.5f, 0.8f}), &frame_picture, false);
         }},
    };
    for (const auto& c : cases) {
        Surface direct(true), renderer(false);
        ASSERT_TRUE(direct.painter && renderer.painter);
        direct.background();
        renderer.background();
        // Twice: made, then drawn from what is kept.
        for (int i = 0; i < 2; ++i) {
            // The background is not painted again between passes, so blended pieces of the second
            // pass lie over those of the first, alike in both pictures.
            c.draw(*direct.painter);
            c.draw(*renderer.painter);
        }
        const std::vector<Uint8> a = direct.bytes(), b = renderer.bytes();
        // The size of the picture stands for no difference found. The count rises only on unequal
        // bytes, and the position is stored while the count is still 0.
        size_t differ = 0, first = a.size();
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && differ++ == 0) first = i;
        // Byte 8045 is pixel 2011, so x 11, y 10, channel 1. A mismatch does not stop the loop, so
        // the other cases still run.
        EXPECT_EQ(differ, 0u) << c.name << ": first at pixel " << first / 4 % kWidth << ", " << first / 4 / kWidth
                              << " channel " << first % 4;
    }
}

}  // namespace
