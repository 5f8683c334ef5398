// Rendering data, headless: shaders by name, textures, materials and the renderers that hold them. What
// is drawn from them is left to a window backend.
//
// A renderer owns its materials (values), so two objects built from one template never share one: changing
// the colour or the main texture offset of one leaves the other as it was.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/types.h"

namespace engine {

struct Shader {
    std::string name;
};

// The built-in shaders: "Standard", "Unlit/Texture", "Unlit/Transparent",
// "Legacy Shaders/Transparent/Diffuse", "Particles/Additive". The same pointer for the same name, for the
// life of the program; nullptr for an unknown name.
const Shader* find_shader(std::string_view name);
// The names above, in that order.
const std::vector<std::string>& shader_names();
// Whether a shader blends by alpha (the transparent and additive ones).
bool is_transparent(const Shader* shader);

// Resources::load<Texture>(path) reads .png .jpg .jpeg like a Sprite (the size from the PNG header or the
// sidecar); Resources::register_asset<Texture> registers one in code.
struct Texture {
    std::string name{};  // the last segment of the path
    std::string path{};
    Vec2 size{};  // pixels
};

struct TextureSlot {
    std::shared_ptr<const Texture> texture;
    Vec2 offset{};
    Vec2 scale{1, 1};
};

class Material {
public:
    static constexpr const char* kMainTexture = "_MainTex";

    Material() = default;
    explicit Material(const Shader* shader_, std::string name_ = {}) : name(std::move(name_)), shader(shader_) {}

    std::string name;
    const Shader* shader = nullptr;
    ui::Color color = ui::Color::white();
    std::map<std::string, TextureSlot> textures;  // by slot name; kMainTexture is the main texture

    std::shared_ptr<const Texture> main_texture() const;
    void set_main_texture(std::shared_ptr<const Texture> texture);
    Vec2 main_texture_offset() const;
    void set_main_texture_offset(Vec2 offset);
    Vec2 main_texture_scale() const;
    void set_main_texture_scale(Vec2 scale);
    // The slot's texture (nullptr when the slot is empty or absent), offset and scale ({} and {1, 1} when absent).
    std::shared_ptr<const Texture> texture(const std::string& slot) const;
    void set_texture(const std::string& slot, std::shared_ptr<const Texture> texture);
    Vec2 texture_offset(const std::string& slot) const;
    void set_texture_offset(const std::string& slot, Vec2 offset);
    Vec2 texture_scale(const std::string& slot) const;
    void set_texture_scale(const std::string& slot, Vec2 scale);
};

class Renderer : public Component {
public:
    std::vector<Material> materials;  // by index

    // nullptr out of range.
    Material* material(size_t index);
    const Material* material(size_t index) const;
    // Index 0, or nullptr without materials.
    Material* material();
    const Material* material() const;
    size_t material_count() const { return materials.size(); }

    bool receive_shadows = true;
    bool cast_shadows = true;
};

class MeshRenderer : public Renderer {};

// The geometry of a mesh made in code: vertices in the object's space, texture coordinates by vertex and
// triangles as index triples. Held for the scenes; the window draws a MeshRenderer by its material.
class MeshFilter : public Component {
public:
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<int> triangles;
};
class SkinnedMeshRenderer : public Renderer {};

}  // namespace engine
