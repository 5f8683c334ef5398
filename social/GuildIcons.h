// The guild icon set (gh_selecticon's items): icon id k (1..kCount) is item k - 1, a background colour and
// an emblem. An id outside 1..kCount has no picture: both images are hidden.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/ui/graphic.h"

namespace guild_icons {

inline constexpr size_t kCount = 8;

// Whether id names an item.
[[nodiscard]] inline bool valid(uint32_t id) { return id >= 1 && id <= kCount; }
// Draws icon id on the two images (either may be null).
void show(engine::ui::Image* bg, engine::ui::Image* emblem, uint32_t id);

}  // namespace guild_icons
