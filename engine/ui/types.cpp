/*
 * Turns text into colours and back. Parsing tries the exact, case-sensitive names first, then hex
 * digits, which become bytes and finally float channels; text that fits neither gives nullopt.
 * Formatting goes the other way, from floats to bytes to digits.
 */
#include "engine/ui/types.h"

#include <array>
#include <cstdio>

namespace engine::ui {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> Color::from_hex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    int digits[8] = {};
    // Must come before the loop, since digits has room for eight.
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i)
        if ((digits[i] = hex_digit(text[i])) < 0) return std::nullopt;
    // Alpha stays 255, opaque, when the text has no alpha digits.
    std::array<int, 4> bytes{0, 0, 0, 255};
    if (text.size() <= 4) {
        // Times 17 doubles the digit: 8 becomes 136, the same as "88".
        for (size_t i = 0; i < text.size(); ++i) bytes[i] = digits[i] * 17;
    } else {
        for (size_t i = 0; i < text.size() / 2; ++i) bytes[i] = digits[2 * i] * 16 + digits[2 * i + 1];
    }
    return from_bytes(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]), static_cast<uint8_t>(bytes[2]),
                      static_cast<uint8_t>(bytes[3]));
}

std::optional<Color> Color::parse(std::string_view text) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"white", white()},   {"black", black()},   {"red", red()},
        {"green", green()},   {"blue", blue()},     {"yellow", yellow()},
        {"grey", grey()},     {"gray", grey()},     {"clear", clear()},
        {"cyan", {0, 1, 1, 1}}, {"magenta", {1, 0, 1, 1}}, {"orange", from_bytes(255, 165, 0)},
    };
    for (const Named& n : kNames)
        if (n.name == text) return n.color;
    // The '#' is required here, so "FF0000" gives nullopt although from_hex takes it.
    if (!text.empty() && text.front() == '#') return from_hex(text);
    return std::nullopt;
}

std::string Color::to_hex() const {
    // Clamps first so the result fits two digits, then rounds to nearest: 0.5 gives 128, "80".
    auto byte = [](float v) {
        const float clamped = v < 0 ? 0 : v > 1 ? 1 : v;
        return static_cast<unsigned>(clamped * 255.0f + 0.5f);
    };
    // Eight digits and the terminating null.
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buffer;
}

}  // namespace engine::ui
