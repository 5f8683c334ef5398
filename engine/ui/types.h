// Plain values of the UI toolkit: colours, rectangles, alignments and listener lists.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace engine::ui {

// Linear colour with alpha, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }

    // 0..255 channels.
    static constexpr Color from_bytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "#RRGGBB", "#RRGGBBAA", "#RGB" or "#RGBA" (the '#' may be left out); nullopt for anything else.
    static std::optional<Color> from_hex(std::string_view text);
    // A few colour names ("red", "white", ...) or a hex text as above.
    static std::optional<Color> parse(std::string_view text);
    // "RRGGBBAA", upper case.
    std::string to_hex() const;

    Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    friend constexpr bool operator==(Color, Color) = default;
};

// Axis-aligned rectangle: x, y is the lower-left corner (y grows upwards).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static constexpr Rect from_min_max(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    // Lower and left edges inside, upper and right edges outside, so neighbours never share a point.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend constexpr bool operator==(Rect, Rect) = default;
};

enum class Axis { Horizontal = 0, Vertical = 1 };

// Where content sits inside a box.
enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Fraction along x (0 left, 1 right) and along y measured from the top (0 upper, 1 lower).
constexpr float alignment_x(Alignment a) { return static_cast<int>(a) % 3 * 0.5f; }
constexpr float alignment_y_from_top(Alignment a) { return static_cast<int>(a) / 3 * 0.5f; }

constexpr float axis_of(Vec2 v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
constexpr void set_axis(Vec2& v, Axis axis, float value) { (axis == Axis::Horizontal ? v.x : v.y) = value; }

// Callbacks a control raises. Listeners added or removed while it raises take effect at once: a removed
// listener is not called any more, an added one is called from the next raise on.
template <typename... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;
    using Id = uint64_t;

    Id add_listener(Fn fn) {
        const Id id = next_id_++;
        entries_.push_back({id, std::make_shared<Fn>(std::move(fn))});
        return id;
    }
    void remove_listener(Id id) { std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }); }
    void remove_all_listeners() { entries_.clear(); }
    size_t count() const { return entries_.size(); }

    void invoke(Args... args) const {
        if (entries_.empty()) return;
        std::vector<Id> ids;
        ids.reserve(entries_.size());
        for (const Entry& e : entries_) ids.push_back(e.id);
        for (Id id : ids) {
            std::shared_ptr<Fn> fn;
            for (const Entry& e : entries_)
                if (e.id == id) fn = e.fn;
            if (fn && *fn) (*fn)(args...);
        }
    }

private:
    struct Entry {
        Id id;
        std::shared_ptr<Fn> fn;  // shared so a listener that removes itself lives to its return
    };
    std::vector<Entry> entries_;
    Id next_id_ = 1;
};

}  // namespace engine::ui
