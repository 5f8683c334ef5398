/*
 * Looks up shaders in one fixed table and gives materials and renderers their accessors. Shaders
 * are known by their address in that table: find_shader() hands the address out and
 * is_transparent() recognises it. Material getters return defaults for a slot that is not there,
 * while setters create it, and the main texture methods are the same calls on the slot
 * kMainTexture.
 */
#include "engine/render.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

struct BuiltinShader {
    Shader shader;
    bool transparent;
};

const std::array<BuiltinShader, 5>& builtin_shaders() {
    // Built on first use and never changed, so pointers into it stay valid until the program ends.
    static const std::array<BuiltinShader, 5> shaders = {{
        {{"Standard"}, false},
        {{"Unlit/Texture"}, false},
        {{"Unlit/Transparent"}, true},
        {{"Legacy Shaders/Transparent/Diffuse"}, true},
        {{"Particles/Additive"}, true},
    }};
    return shaders;
}

}  // namespace

const Shader* find_shader(std::string_view name) {
    // The match is exact, including case and the full path: "Diffuse" alone gives nullptr.
    for (const BuiltinShader& s : builtin_shaders())
        if (s.shader.name == name) return &s.shader;
    return nullptr;
}

const std::vector<std::string>& shader_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const BuiltinShader& s : builtin_shaders()) out.push_back(s.shader.name);
        return out;
    }();
    return names;
}

bool is_transparent(const Shader* shader) {
    // Compares addresses, not names, so a copy of a built-in Shader counts as opaque, and so does
    // null.
    for (const BuiltinShader& s : builtin_shaders())
        if (&s.shader == shader) return s.transparent;
    return false;
}

std::shared_ptr<const Texture> Material::texture(const std::string& slot) const {
    const auto it = textures.find(slot);
    return it == textures.end() ? nullptr : it->second.texture;
}
void Material::set_texture(const std::string& slot, std::shared_ptr<const Texture> texture) {
    // Creates the slot when needed; on an existing one the offset and scale stay as they were.
    textures[slot].texture = std::move(texture);
}
Vec2 Material::texture_offset(const std::string& slot) const {
    const auto it = textures.find(slot);
    return it == textures.end() ? Vec2{} : it->second.offset;
}
void Material::set_texture_offset(const std::string& slot, Vec2 offset) { textures[slot].offset = offset; }
Vec2 Material::texture_scale(const std::string& slot) const {
    const auto it = textures.find(slot);
    // Without an entry the scale is 1, not 0, so the texture keeps its size.
    return it == textures.end() ? Vec2{1, 1} : it->second.scale;
}
void Material::set_texture_scale(const std::string& slot, Vec2 scale) { textures[slot].scale = scale; }

std::shared_ptr<const Texture> Material::main_texture() const { return texture(kMainTexture); }
void Material::set_main_texture(std::shared_ptr<const Texture> texture) { set_texture(kMainTexture, std::move(texture)); }
Vec2 Material::main_texture_offset() const { return texture_offset(kMainTexture); }
void Material::set_main_texture_offset(Vec2 offset) { set_texture_offset(kMainTexture, offset); }
Vec2 Material::main_texture_scale() const { return texture_scale(kMainTexture); }
void Material::set_main_texture_scale(Vec2 scale) { set_texture_scale(kMainTexture, scale); }

// Points at the renderer's own entry, so changes through it show on this renderer. material() is
// index 0 and gives nullptr when there are no materials.
Material* Renderer::material(size_t index) { return index < materials.size() ? &materials[index] : nullptr; }
const Material* Renderer::material(size_t index) const {
    return index < materials.size() ? &materials[index] : nullptr;
}
Material* Renderer::material() { return material(0); }
const Material* Renderer::material() const { return material(0); }

}  // namespace engine
