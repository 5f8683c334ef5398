// A painter that draws nothing and sums up every call it is given into one number: two frames whose
// digests are equal would put the same pixels on the screen, so a window need not draw the second.
#pragma once

#include <cstdint>

#include "engine/render/painter.h"

namespace engine::render {

class DigestPainter final : public Painter {
public:
    DigestPainter(int width, int height) : width_(width), height_(height) { mix(uint64_t(width) << 32 | uint32_t(height)); }

    uint64_t digest() const { return hash_; }

    int width() const override { return width_; }
    int height() const override { return height_; }
    void clear(Color color) override;
    void set_clip(std::optional<PixelRect> clip) override;
    void triangles(const std::vector<Vertex>& vertices, const Sprite* sprite, bool additive) override;
    void line(Vec2 from, Vec2 to, float width, Color from_color, Color to_color) override;
    void text(const TextBlock& block, const PixelRect& box, float opacity) override;

private:
    void mix(uint64_t v);
    void mix(float v);
    void mix(Color c);
    void mix(Vec2 v);
    void mix(const std::string& s);

    int width_, height_;
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace engine::render
