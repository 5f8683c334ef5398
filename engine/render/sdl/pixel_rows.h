// Rows of 32-bit pixels (alpha, red, green, blue from the high byte down) written with the sums of SDL's
// software renderer, in loops the compiler turns into vector instructions. The painter draws some pieces
// into the software renderer's picture with them; the pixels are the renderer's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::render::rows {

// A rectangle of w x h pixels from first, each row pitch bytes after the one before, set to one colour as
// an unblended fill sets it.
void fill(uint32_t* first, int pitch, int w, int h, uint32_t color);

// One colour blended over such a rectangle as the renderer blends a filled rectangle: each colour
// channel d * (255 - a) / 255 + c * a / 255, the alpha d * (255 - a) / 255 + a (whole numbers, cut down).
void blend_fill(uint32_t* first, int pitch, int w, int h, uint32_t color);

// A picture in the target's order blended over n pixels as the renderer blends a picture of the other
// order: straight, d + (s - d) * a / 256 with red and blue side by side in one word, the alpha
// a + d * (255 - a) / 256; or premultiplied (tinted), c + (255 - a) * d / 255, the alpha likewise. A pixel
// of alpha full replaces what is under it, one of alpha 0 leaves it.
void blend_straight(uint32_t* row, const uint32_t* from, int n);
void blend_premultiplied(uint32_t* row, const uint32_t* from, int n);

// Where a picture's rows are opaque, where they are partly clear and where clear: per row, the runs of
// pixels of alpha full (copied over what is under them) and of alpha between (blended); the clear ones
// between the runs are left out.
class AlphaRuns {
public:
    struct Run {
        int begin, end;  // pixels of the row, end past the last
        bool opaque;
    };
    AlphaRuns() = default;
    // pixels: h rows of w, each pitch bytes after the one before.
    AlphaRuns(const uint32_t* pixels, int w, int h, int pitch);
    // The runs of row y, from the first.
    const Run* begin(int y) const { return runs_.data() + starts_[size_t(y)]; }
    const Run* end(int y) const { return runs_.data() + starts_[size_t(y) + 1]; }
    size_t bytes() const { return runs_.capacity() * sizeof(Run) + starts_.capacity() * sizeof(uint32_t); }

private:
    std::vector<Run> runs_;
    std::vector<uint32_t> starts_;  // of each row in runs_, and the end of the last
};

}  // namespace engine::render::rows
