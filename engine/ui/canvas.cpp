/*
 * Keeps root canvases fitted to the screen. Enabled canvases register with the screen service,
 * which refreshes them when its size changes; the canvas setters that affect scaling refresh their
 * own canvas directly. Both paths end in the same refresh, which reads the screen size, works out
 * a scale factor and writes the object's transform and rectangle. Canvases below another canvas
 * register too, but their refresh returns early.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine::ui {

Screen::Screen(World&) {}

void Screen::set_size(int width, int height) {
    if (width < 1 || height < 1) {
        Log::error("Screen::set_size: refused ", width, " x ", height);
        return;
    }
    width_ = width;
    height_ = height;
    safe_area_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    // A refresh may enable or disable canvases: work on a copy.
    const std::vector<Canvas*> canvases = canvases_;
    for (Canvas* c : canvases)
        if (c->alive()) c->refresh();
}

// The search keeps a canvas from being listed twice, so a resize refreshes it once.
void Screen::add(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void Screen::remove(Canvas* canvas) { std::erase(canvases_, canvas); }

// Until this has run rect_ is null and refresh() returns at once, so setters called earlier only
// store their values.
void Canvas::awake() { rect_ = game_object()->get_or_add_component<RectTransform>(); }

void Canvas::on_enable() {
    world().service<Screen>().add(this);
    refresh();
}

void Canvas::on_disable() {
    if (Screen* screen = world().find_service<Screen>()) screen->remove(this);
}

void Canvas::set_scale_mode(ScaleMode mode) {
    scale_mode_ = mode;
    refresh();
}

void Canvas::set_constant_scale_factor(float factor) {
    constant_scale_factor_ = factor;
    refresh();
}

void Canvas::set_reference_resolution(Vec2 resolution) {
    reference_resolution_ = resolution;
    refresh();
}

void Canvas::set_screen_match_mode(ScreenMatchMode mode) {
    match_mode_ = mode;
    refresh();
}

void Canvas::set_match_width_or_height(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
    refresh();
}

float Canvas::scale_factor() const {
    float factor = constant_scale_factor_;
    if (scale_mode_ == ScaleMode::ScaleWithScreenSize) {
        const Vec2 screen = game_object() ? world().service<Screen>().size() : Vec2{1, 1};
        if (reference_resolution_.x > 0 && reference_resolution_.y > 0) {
            const float wide = screen.x / reference_resolution_.x;
            const float high = screen.y / reference_resolution_.y;
            switch (match_mode_) {
                case ScreenMatchMode::MatchWidthOrHeight:
                    // Blends in log2 space so that opposite ratios cancel out: wide 2, high 0.5
                    // and match 0.5 give logs 1 and -1, midpoint 0, factor 1. A plain average
                    // would give 1.25.
                    factor = std::exp2(std::log2(wide) + (std::log2(high) - std::log2(wide)) * match_);
                    break;
                case ScreenMatchMode::Expand: factor = std::min(wide, high); break;
                case ScreenMatchMode::Shrink: factor = std::max(wide, high); break;
            }
        }
    }
    // Zero, negative, infinite and NaN factors become 1, so refresh() can divide by the result.
    return factor > 0 && std::isfinite(factor) ? factor : 1.0f;
}

bool Canvas::is_root_canvas() const {
    const GameObject* object = game_object();
    const GameObject* parent = object ? object->parent() : nullptr;
    return !parent || !parent->get_component_in_parent<Canvas>();
}

// Walks to the top without stopping, so the highest canvas wins, enabled or not.
const Canvas* Canvas::root_canvas() const {
    const Canvas* root = this;
    for (const GameObject* o = game_object() ? game_object()->parent() : nullptr; o; o = o->parent())
        if (const Canvas* c = o->get_component<Canvas>()) root = c;
    return root;
}

void Canvas::refresh() {
    if (!rect_ || !is_active_and_enabled() || !is_root_canvas()) return;
    GameObject* object = game_object();
    const Vec2 screen = world().service<Screen>().size();
    const float factor = scale_factor();
    const Vec3 z_keep = object->position();
    object->set_rotation({});
    object->set_position({screen.x / 2, screen.y / 2, z_keep.z});
    const Vec3 parent_scale = object->parent() ? object->parent()->lossy_scale() : Vec3{1, 1, 1};
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    // Cancels the parent's scale: factor 2 under a parent scaled by 4 gives local scale 0.5. A
    // zero parent scale leaves the factor undivided.
    object->set_local_scale({divide(factor, parent_scale.x), divide(factor, parent_scale.y), 1});
    rect_->set_anchors(rect_->anchor_min(), rect_->anchor_min());
    rect_->set_pivot({0.5f, 0.5f});
    rect_->set_size_delta({screen.x / factor, screen.y / factor});
}

// Starts at the object itself. Only the topmost canvas is tested for being enabled: an enabled
// canvas nested under a disabled one still gives nullptr.
const Canvas* canvas_of(const GameObject* object) {
    const Canvas* found = nullptr;
    for (const GameObject* o = object; o; o = o->parent())
        if (const Canvas* c = o->get_component<Canvas>()) found = c;
    return found && found->is_active_and_enabled() ? found : nullptr;
}

}  // namespace engine::ui
