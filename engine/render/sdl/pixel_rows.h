// Rows of 32-bit pixels (alpha, red, green, blue from the high byte down) written with the sums of SDL's
// software renderer, in loops the compiler turns into vector instructions. The painter draws some pieces
// into the software renderer's picture with them; the pixels are the renderer's own.
#pragma once

#include <cstdint>

namespace engine::render::rows {

// n pixels set to one colour, as an unblended fill sets them.
void fill(uint32_t* row, int n, uint32_t color);

// One colour blended over n pixels as the renderer blends a filled rectangle: each colour channel
// d * (255 - a) / 255 + c * a / 255, the alpha d * (255 - a) / 255 + a (whole numbers, cut down).
void blend_fill(uint32_t* row, int n, uint32_t color);

}  // namespace engine::render::rows
