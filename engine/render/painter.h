// What a frame is drawn with: flat shapes, images and text in window pixels (origin at the top-left corner,
// y growing downwards). The scene renderer (scene_renderer.h) turns the object tree into these calls; a
// window backend makes the pixels, a test records the calls.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/resources.h"
#include "engine/ui/types.h"

namespace engine::render {

using ui::Color;

// Whole pixels: x, y is the top-left corner.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
PixelRect intersect(const PixelRect& a, const PixelRect& b);

// A corner of a drawn polygon: where it is, its texture coordinate (0..1, v down) and its colour.
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color = Color::white();
};

// A run of text in one colour; lines are laid out by the caller.
struct TextSpan {
    std::string text;
    Color color;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};
struct TextLine {
    std::vector<TextSpan> spans;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};
// A block of text: its lines, pixel size and style, placed in a box by its alignment.
struct TextBlock {
    std::vector<TextLine> lines;
    int pixel_size = 14;
    float line_height = 14;  // pixels from one baseline to the next
    bool bold = false, italic = false;
    ui::Alignment alignment = ui::Alignment::UpperLeft;
    // The text stays inside its box: a line the font draws wider than the box is drawn smaller to fit
    // (the layout measures with a model of the font, which a real face may pass).
    bool fit_width = false;
    // The same id for the same content: a backend may keep what it made for it (0: never kept).
    uint64_t id = 0;
    friend bool operator==(const TextBlock&, const TextBlock&) = default;
};

class Painter {
public:
    virtual ~Painter() = default;

    // Pixels of the drawing surface.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Fills the clip area (the whole surface without one).
    virtual void clear(Color color) = 0;
    // Later calls draw only inside the rectangle; nullopt: the whole surface.
    virtual void set_clip(std::optional<PixelRect> clip) = 0;
    // Triangles (three vertices each), textured with sprite when given (a missing or unreadable picture
    // is logged once by its name and draws nothing), blended by alpha, or added when additive.
    virtual void triangles(const std::vector<Vertex>& vertices, const Sprite* sprite, bool additive = false) = 0;
    // A line of the given pixel width.
    virtual void line(Vec2 from, Vec2 to, float width, Color from_color, Color to_color) = 0;
    // Text inside box (axis aligned) in each span's colour, at the given opacity.
    virtual void text(const TextBlock& block, const PixelRect& box, float opacity) = 0;
    // Whether every pixel of the sprite's picture is opaque, so that drawing it untinted hides what is
    // under it (false when unknown).
    virtual bool opaque(const Sprite& /*sprite*/) { return false; }
};

// Two triangles of a quad given by its corners in order round it, with texture coordinates uv (x, y the
// top-left corner, width and height).
void quad(std::vector<Vertex>& out, const std::array<Vec2, 4>& corners, ui::Rect uv, Color color);
// The same rectangle in nine pieces: its rim (rim pixels wide, at most half a side) takes the picture's
// rim (rim_uv of its width and height) unstretched across, the middle stretches.
void sliced(std::vector<Vertex>& out, const std::array<Vec2, 4>& corners, float rim, float rim_uv, Color color);

}  // namespace engine::render
