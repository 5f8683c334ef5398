/*
 * Folds the drawing calls into one running hash. A call first mixes a number for its kind, then
 * its arguments, which the mix overloads pack into 64-bit words. Each step starts from the hash so
 * far, so the order of calls counts too.
 */
#include "engine/render/sdl/frame_digest.h"

#include <bit>

namespace engine::render {

void DigestPainter::mix(uint64_t v) {
    // One round of a 64-bit mixer per word: cheap, and any change of a word changes the sum.
    hash_ ^= v + 0x9e3779b97f4a7c15ull + (hash_ << 6) + (hash_ >> 2);
    hash_ *= 0xff51afd7ed558ccdull;
    hash_ ^= hash_ >> 33;
}

// Bits count, not values: 0.0 and -0.0 differ here.
void DigestPainter::mix(float v) { mix(uint64_t(std::bit_cast<uint32_t>(v))); }

void DigestPainter::mix(Color c) {
    mix(uint64_t(std::bit_cast<uint32_t>(c.r)) << 32 | std::bit_cast<uint32_t>(c.g));
    mix(uint64_t(std::bit_cast<uint32_t>(c.b)) << 32 | std::bit_cast<uint32_t>(c.a));
}

void DigestPainter::mix(Vec2 v) { mix(uint64_t(std::bit_cast<uint32_t>(v.x)) << 32 | std::bit_cast<uint32_t>(v.y)); }

void DigestPainter::mix(const std::string& s) {
    // The length goes first, so "ab", "c" and "a", "bc" do not feed the same sequence.
    mix(uint64_t(s.size()));
    for (unsigned char ch : s) hash_ = (hash_ ^ ch) * 0x100000001b3ull;
}

void DigestPainter::clear(Color color) {
    mix(uint64_t(1));
    mix(color);
}

void DigestPainter::set_clip(std::optional<PixelRect> clip) {
    mix(uint64_t(2));
    if (clip) {
        // The uint32_t cast keeps a negative y from sign-extending over the half that holds x.
        mix(uint64_t(uint32_t(clip->x)) << 32 | uint32_t(clip->y));
        mix(uint64_t(uint32_t(clip->w)) << 32 | uint32_t(clip->h));
    }
}

void DigestPainter::triangles(const std::vector<Vertex>& vertices, const Sprite* sprite, bool additive) {
    mix(uint64_t(additive ? 4 : 3));
    // The sprite counts by its address, so digests are comparable only within one run.
    mix(uint64_t(reinterpret_cast<uintptr_t>(sprite)));
    mix(uint64_t(vertices.size()));
    for (const Vertex& v : vertices) {
        mix(v.position);
        mix(v.uv);
        mix(v.color);
    }
}

void DigestPainter::line(Vec2 from, Vec2 to, float width, Color from_color, Color to_color) {
    mix(uint64_t(5));
    mix(from);
    mix(to);
    mix(width);
    mix(from_color);
    mix(to_color);
}

void DigestPainter::text(const TextBlock& block, const PixelRect& box, float opacity) {
    mix(uint64_t(6));
    mix(uint64_t(uint32_t(box.x)) << 32 | uint32_t(box.y));
    mix(uint64_t(uint32_t(box.w)) << 32 | uint32_t(box.h));
    mix(opacity);
    mix(uint64_t(uint32_t(block.pixel_size)) << 32 | std::bit_cast<uint32_t>(block.line_height));
    // Bold is bit 0, italic bit 1, alignment the bits above: bold with alignment 2 gives 1 | 8 =
    // 9.
    mix(uint64_t(block.bold) | uint64_t(block.italic) << 1 | uint64_t(block.alignment) << 2);
    for (const TextLine& line : block.lines) {
        // Marks where a line starts, so the same spans broken into other lines feed a different
        // sequence.
        mix(uint64_t(7));
        for (const TextSpan& span : line.spans) {
            mix(span.color);
            mix(span.text);
        }
    }
}

}  // namespace engine::render
