// Small helpers shared by the board's source files (not part of the board's interface).
#pragma once

#include <climits>
#include <cstdint>

namespace scenes {

constexpr float kMinSpeed = 0.0001f;  // a monster slower than this stands still

inline int ClampToInt(uint32_t v) { return v > uint32_t(INT_MAX) ? INT_MAX : int(v); }

// A u32 from the wire as an int id of the tables.
inline int AsSid(uint32_t v) { return ClampToInt(v); }

}  // namespace scenes
