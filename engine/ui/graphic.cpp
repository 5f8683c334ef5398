/*
 * Registers graphics with the event system while they are enabled, and manages their material and
 * native size.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/ui/event_system.h"

namespace engine::ui {

// registry_ is null once on_disable() has run; if it is still set, the event system would be left
// with a dangling pointer.
Graphic::~Graphic() {
    if (registry_) registry_->remove_graphic(this);
}

void Graphic::awake() { rect_ = game_object()->get_or_add_component<RectTransform>(); }

void Graphic::on_enable() { world().service<EventSystem>().add_graphic(this); }

void Graphic::on_disable() {
    if (registry_) registry_->remove_graphic(this);
}

const std::shared_ptr<Material>& Graphic::material() {
    if (!material_) material_ = std::make_shared<Material>();
    return material_;
}

void Graphic::set_material(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    instance_ = false;
}

Material& Graphic::instance_material() {
    // The copy is made once, so later calls edit the same material; set_material() clears the flag
    // and the next call copies again.
    if (!instance_) {
        material_ = std::make_shared<Material>(*material());
        material_->name += " (instance)";
        instance_ = true;
    }
    return *material_;
}

void Image::set_fill_amount(float amount) { fill_amount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::set_native_size() {
    if (!sprite_ || !rect_transform()) return;
    rect_transform()->set_size_delta(sprite_->size);
}

void RawImage::set_native_size() {
    if (!texture_ || !rect_transform()) return;
    // A 200 by 100 texture with a uv width of 0.5 and height of 1 gives 100 by 100.
    rect_transform()->set_size_delta({texture_->size.x * uv_rect_.width, texture_->size.y * uv_rect_.height});
}

}  // namespace engine::ui
