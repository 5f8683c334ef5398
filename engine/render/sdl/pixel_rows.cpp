#include "engine/render/sdl/pixel_rows.h"

#include <algorithm>
#include <cstring>

namespace engine::render::rows {

namespace {

uint32_t* row_at(uint32_t* first, int pitch, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(first) + ptrdiff_t(y) * pitch);
}

}  // namespace

void fill(uint32_t* first, int pitch, int w, int h, uint32_t color) {
    // Eight pixels at a time, as whole vector stores.
    uint32_t eight[8];
    std::fill_n(eight, 8, color);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = row_at(first, pitch, y);
        int x = 0;
        for (; x + 8 <= w; x += 8) std::memcpy(row + x, eight, sizeof eight);
        for (; x < w; ++x) row[x] = color;
    }
}

void blend_fill(uint32_t* first, int pitch, int w, int h, uint32_t color) {
    const uint32_t a = color >> 24, keep = 255 - a;
    if (keep == 0) return fill(first, pitch, w, h, color);
    // What the colour adds to each byte of a pixel, then of four, in their order in memory.
    uint32_t add_one = 0;
    for (int shift = 0; shift < 32; shift += 8)
        add_one |= (shift == 24 ? a : (color >> shift & 0xFF) * a / 255) << shift;
    const uint32_t add_four[4] = {add_one, add_one, add_one, add_one};
    uint8_t add[16];
    std::memcpy(add, add_four, sizeof add);
    for (int y = 0; y < h; ++y) {
        auto* p = reinterpret_cast<uint8_t*>(row_at(first, pitch, y));
        int x = 0;
        // Four pixels at a time as sixteen bytes: the division by 255 of a 16-bit product becomes a
        // multiplication and a shift, exact for every product of two bytes.
        for (; x + 4 <= w; x += 4, p += 16) {
            uint8_t b[16];
            std::memcpy(b, p, 16);
            for (int k = 0; k < 16; ++k) b[k] = uint8_t(uint16_t(b[k] * keep) / 255 + add[k]);
            std::memcpy(p, b, 16);
        }
        for (; x < w; ++x, p += 4)
            for (int k = 0; k < 4; ++k) p[k] = uint8_t(uint16_t(p[k] * keep) / 255 + add[k]);
    }
}

namespace {

// Each pixel of from over the row: one of alpha full replaces what is there, one of alpha 0 leaves it,
// the others go through sum(s, t, alpha).
template <typename SumFn>
void blend_each(uint32_t* row, const uint32_t* from, int n, SumFn sum) {
    for (int x = 0; x < n; ++x) {
        const uint32_t s = from[x], al = s >> 24;
        if (al == 0) continue;
        row[x] = al == 255 ? s : sum(s, row[x], al);
    }
}

}  // namespace

void blend_straight(uint32_t* row, const uint32_t* from, int n) {
    blend_each(row, from, n, [](uint32_t s, uint32_t t, uint32_t al) {
        const uint32_t s1 = s & 0xFF00FFu, t1 = t & 0xFF00FFu;
        const uint32_t rb = (t1 + ((s1 - t1) * al >> 8)) & 0xFF00FFu;
        const uint32_t g = ((t & 0xFF00u) + (((s & 0xFF00u) - (t & 0xFF00u)) * al >> 8)) & 0xFF00u;
        const uint32_t da = al + ((t >> 24) * (al ^ 0xFFu) >> 8);
        return rb | g | da << 24;
    });
}

void blend_premultiplied(uint32_t* row, const uint32_t* from, int n) {
    blend_each(row, from, n, [](uint32_t s, uint32_t t, uint32_t al) {
        const uint32_t k = 255 - al;
        const uint32_t r = (s >> 16 & 0xFF) + k * (t >> 16 & 0xFF) / 255;
        const uint32_t g = (s >> 8 & 0xFF) + k * (t >> 8 & 0xFF) / 255;
        const uint32_t b = (s & 0xFF) + k * (t & 0xFF) / 255;
        const uint32_t da = al + k * (t >> 24) / 255;
        return da << 24 | r << 16 | g << 8 | b;
    });
}

AlphaRuns::AlphaRuns(const uint32_t* pixels, int w, int h, int pitch) {
    starts_.reserve(size_t(std::max(h, 0)) + 1);
    for (int y = 0; y < h; ++y) {
        starts_.push_back(uint32_t(runs_.size()));
        const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * size_t(pitch));
        for (int x = 0; x < w;) {
            const uint32_t al = row[x] >> 24;
            int end = x + 1;
            if (al == 0) {
                while (end < w && (row[end] >> 24) == 0) ++end;
            } else {
                const bool opaque = al == 255;
                while (end < w && (row[end] >> 24) != 0 && ((row[end] >> 24) == 255) == opaque) ++end;
                runs_.push_back({x, end, opaque});
            }
            x = end;
        }
    }
    starts_.push_back(uint32_t(runs_.size()));
}

}  // namespace engine::render::rows
