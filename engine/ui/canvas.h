// The screen and the canvases that scale the UI to it.
//
// A root canvas (one with no canvas above it) covers the screen: its object sits at the centre of the
// screen, in world units that are screen pixels, scaled by the canvas's scale factor, and its rectangle
// is the screen size divided by that factor. Everything below it is laid out in canvas units: with a
// reference resolution of 1080 x 1920 and a 540 x 960 screen, a 100-unit button is 50 pixels wide.
// A canvas below another canvas is a plain rectangle of its parent.
#pragma once

#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace engine::ui {

class Canvas;

// The screen's size and safe area in pixels.
class Screen : public Service {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    explicit Screen(World& world);

    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Resizes the screen and every root canvas; the safe area becomes the whole screen. Sizes below 1 are
    // refused (logged).
    void set_size(int width, int height);
    // The part of the screen clear of notches and rounded corners, in pixels from the lower-left corner.
    Rect safe_area() const { return safe_area_; }
    void set_safe_area(Rect area) { safe_area_ = area; }
    float dpi() const { return dpi_; }
    void set_dpi(float dpi) { dpi_ = dpi; }

private:
    friend class Canvas;
    void add(Canvas* canvas);
    void remove(Canvas* canvas);

    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    Rect safe_area_{0, 0, kDefaultWidth, kDefaultHeight};
    float dpi_ = 320;
    std::vector<Canvas*> canvases_;  // enabled ones
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How ScaleWithScreenSize fits a screen whose shape differs from the reference resolution.
enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blends the width ratio (match 0) and the height ratio (match 1) logarithmically
    Expand,              // the smaller ratio: the whole reference area stays on the screen
    Shrink,              // the larger ratio: the reference area covers the screen
};

class Canvas : public Component {
public:
    ScaleMode scale_mode() const { return scale_mode_; }
    void set_scale_mode(ScaleMode mode);
    // ConstantPixelSize: canvas units per pixel.
    float constant_scale_factor() const { return constant_scale_factor_; }
    void set_constant_scale_factor(float factor);
    // ScaleWithScreenSize: the screen size the layout was made for.
    Vec2 reference_resolution() const { return reference_resolution_; }
    void set_reference_resolution(Vec2 resolution);
    ScreenMatchMode screen_match_mode() const { return match_mode_; }
    void set_screen_match_mode(ScreenMatchMode mode);
    float match_width_or_height() const { return match_; }
    void set_match_width_or_height(float match);

    // Pixels per canvas unit on the current screen.
    float scale_factor() const;
    // Root canvases draw by sort order (higher on top), then in the order of the object tree.
    int sort_order() const { return sort_order_; }
    void set_sort_order(int order) { sort_order_ = order; }

    bool is_root_canvas() const;
    // The root canvas this one belongs to (itself for a root canvas).
    const Canvas* root_canvas() const;
    RectTransform* rect_transform() const { return rect_; }
    // Places and sizes a root canvas on the screen again.
    void refresh();

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    ScaleMode scale_mode_ = ScaleMode::ConstantPixelSize;
    float constant_scale_factor_ = 1;
    Vec2 reference_resolution_{800, 600};
    ScreenMatchMode match_mode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0;
    int sort_order_ = 0;
    RectTransform* rect_ = nullptr;
};

// The root canvas above an object (or on it); nullptr when it is not under an enabled canvas.
const Canvas* canvas_of(const GameObject* object);

}  // namespace engine::ui
