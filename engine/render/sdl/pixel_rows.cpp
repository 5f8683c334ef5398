#include "engine/render/sdl/pixel_rows.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine::render::rows {

void fill(uint32_t* row, int n, uint32_t color) { std::fill_n(row, std::max(n, 0), color); }

void blend_fill(uint32_t* row, int n, uint32_t color) {
    const uint32_t a = color >> 24, keep = 255 - a;
    if (keep == 0) return fill(row, n, color);
    // What the colour adds to each byte of four pixels, in their order in memory.
    uint8_t add[16];
    for (int k = 0; k < 16; ++k) {
        const int shift = std::endian::native == std::endian::little ? 8 * (k % 4) : 24 - 8 * (k % 4);
        const uint32_t channel = color >> shift & 0xFF;
        add[k] = uint8_t(shift == 24 ? a : channel * a / 255);
    }
    auto* p = reinterpret_cast<uint8_t*>(row);
    int x = 0;
    // Four pixels at a time as sixteen bytes: the division by 255 of a 16-bit product becomes a
    // multiplication and a shift, exact for every product of two bytes.
    for (; x + 4 <= n; x += 4, p += 16) {
        uint8_t b[16];
        std::memcpy(b, p, 16);
        for (int k = 0; k < 16; ++k) b[k] = uint8_t(uint16_t(b[k] * keep) / 255 + add[k]);
        std::memcpy(p, b, 16);
    }
    for (; x < n; ++x, p += 4)
        for (int k = 0; k < 4; ++k) p[k] = uint8_t(uint16_t(p[k] * keep) / 255 + add[k]);
}

}  // namespace engine::render::rows
