// Small helpers shared by the board's source files (not part of the board's interface).
#pragma once

#include <climits>
#include <cstdint>

#include "engine/world.h"

namespace scenes {

constexpr float kMinSpeed = 0.0001f;  // a monster slower than this stands still

inline int ClampToInt(uint32_t v) { return v > uint32_t(INT_MAX) ? INT_MAX : int(v); }

// A u32 from the wire as an int id of the tables.
inline int AsSid(uint32_t v) { return ClampToInt(v); }

// t seconds divided by the world's time scale (t itself at scale 0).
inline float ScaledWait(const engine::World& world, float t) {
    const double scale = world.clock().time_scale();
    return scale > 0 ? float(t / scale) : t;
}

}  // namespace scenes
