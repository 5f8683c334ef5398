/*
 * Formats the shop's numbers as text without keeping any state.
 */
#include "shop/ShopText.h"

#include <cstdio>

namespace shoptext {

std::string Clock(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // 7,384 s gives 2 h, then 184 s left as 3 min 4 s: "2:3:4".
    return std::to_string(seconds / 3600) + ":" + std::to_string(seconds % 3600 / 60) + ":" + std::to_string(seconds % 60);
}

std::string Decimal(int64_t hundredths) {
    const float quotient = float(hundredths) / 100.0f;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.7g", double(quotient));
    return buffer;
}

std::string Money(int64_t hundredths) { return "￥" + Decimal(hundredths); }

std::string SlotTotal(uint32_t unit, uint32_t count) {
    if (unit == 0) return {};
    // Widened before the product, so two large 32-bit factors keep their full result.
    return std::to_string(uint64_t(unit) * count);
}

std::string Times(int64_t count) { return "X" + std::to_string(count); }

}  // namespace shoptext
