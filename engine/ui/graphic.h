// What UI objects draw, as data for a renderer: a colour, a material, a sprite or a texture.
//
// Every Graphic that is active and enabled is known to the world's EventSystem, which hit-tests the ones
// marked as raycast targets (see event_system.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/types.h"

namespace engine::ui {

class EventSystem;

// Shading settings; graphics share one by holding the same pointer.
struct Material {
    std::string name;
    std::string shader;
    Color color = Color::white();
    std::shared_ptr<const Sprite> main_texture;
    Vec2 main_texture_offset{};
    Vec2 main_texture_scale{1, 1};
};

class Graphic : public Component {
public:
    ~Graphic() override;

    Color color() const { return color_; }
    void set_color(Color color) { color_ = color; }
    float alpha() const { return color_.a; }
    void set_alpha(float alpha) { color_.a = alpha; }

    // Only raycast targets are hit by pointers.
    bool raycast_target() const { return raycast_target_; }
    void set_raycast_target(bool target) { raycast_target_ = target; }

    // The material it draws with: the one set (perhaps shared with other graphics), else a default one of
    // its own made on first use. Never null.
    const std::shared_ptr<Material>& material();
    void set_material(std::shared_ptr<Material> material);
    // A private copy of the current material, made on first use and kept: changes to it affect this
    // graphic only.
    Material& instance_material();
    bool has_instance_material() const { return instance_; }

    RectTransform* rect_transform() const { return rect_; }
    // The enabled root canvas it draws on, or nullptr.
    const Canvas* canvas() const { return canvas_of(game_object()); }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    friend class EventSystem;

    Color color_ = Color::white();
    bool raycast_target_ = true;
    bool instance_ = false;
    std::shared_ptr<Material> material_;
    RectTransform* rect_ = nullptr;
    EventSystem* registry_ = nullptr;
    size_t registry_slot_ = 0;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    // May be none: the image then draws its colour over its rectangle.
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void set_sprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

    ImageType type() const { return type_; }
    void set_type(ImageType type) { type_ = type; }
    FillMethod fill_method() const { return fill_method_; }
    void set_fill_method(FillMethod method) { fill_method_ = method; }
    // 0..1 (clamped): how much of a Filled image shows.
    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float amount);
    int fill_origin() const { return fill_origin_; }
    void set_fill_origin(int origin) { fill_origin_ = origin; }
    bool fill_clockwise() const { return fill_clockwise_; }
    void set_fill_clockwise(bool clockwise) { fill_clockwise_ = clockwise; }
    bool preserve_aspect() const { return preserve_aspect_; }
    void set_preserve_aspect(bool preserve) { preserve_aspect_ = preserve; }

    // The sprite's size in pixels (0 x 0 without one).
    Vec2 preferred_size() const { return sprite_ ? sprite_->size : Vec2{}; }
    // Sizes the rectangle to the sprite; nothing without a sprite.
    void set_native_size();

private:
    std::shared_ptr<const Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fill_method_ = FillMethod::Radial360;
    float fill_amount_ = 1;
    int fill_origin_ = 0;
    bool fill_clockwise_ = true;
    bool preserve_aspect_ = false;
};

// A whole texture drawn with texture coordinates.
class RawImage : public Graphic {
public:
    const std::shared_ptr<const Sprite>& texture() const { return texture_; }
    void set_texture(std::shared_ptr<const Sprite> texture) { texture_ = std::move(texture); }
    // Texture coordinates, 0..1 over the texture.
    Rect uv_rect() const { return uv_rect_; }
    void set_uv_rect(Rect uv) { uv_rect_ = uv; }
    void set_native_size();

private:
    std::shared_ptr<const Sprite> texture_;
    Rect uv_rect_{0, 0, 1, 1};
};

}  // namespace engine::ui
