// Object templates described by JSON files under <assets>/prefabs/.
//
// The Prefabs service (world.service<engine::Prefabs>()) scans <Resources root>/prefabs/**/*.json when it
// is made and registers each file as a Resources template under its path relative to prefabs/, without
// ".json" ("prefabs/levelmap/pvp_meadow.json" -> "levelmap/pvp_meadow"), unless code registered that path
// already. A file is read and parsed on its first instantiate and kept; a file that is not valid JSON (or
// not a node) is logged and its instantiate gives nullptr.
//
// A node: {"name", "position": [x,y,z], "rotation": [x,y,z] (euler degrees), "scale": [x,y,z], "layer",
// "active", "components": [{"type": ..., fields}], "children": [node, ...]}; every key is optional. The
// root is named after the last segment of the template path unless it has a "name"; other nodes default to "".
//
// Engine component types ("Animation", "MeshRenderer", "SkinnedMeshRenderer", "BoxCollider",
// "SphereCollider", "Camera", "LineRenderer", "ParticleSystem", "AudioSource", "RectTransform", "Canvas",
// "Image", "Text", "Slider") are built with the tree. Other types are game components: a factory registered
// with register_component() adds them once the whole tree and its engine components exist, depth first
// and in component order, so paths to other nodes resolve. An unknown type is logged
// ("prefab <path>: unknown component <type>") and skipped. A field of the wrong kind, a throwing factory or
// a node that is not an object fail the instantiate: logged, the half-built tree destroyed, nullptr.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/ui/types.h"
#include "engine/world.h"

namespace engine {

struct PreparedNode;

struct PrefabContext {
    GameObject& root;
    Resources& resources;
    std::string_view template_path{};

    // The node at path relative to the new root ("" is the root, "a/b" a grandchild); nullptr, logged,
    // when absent.
    GameObject* find(std::string_view path) const;
    // The field's path (a string), resolved; nullptr without the field. A field that is not a string is
    // logged and gives nullptr.
    GameObject* find_field(const nlohmann::json& fields, std::string_view key) const;
    // The field's list of paths, resolved in order (absent nodes are logged and left out).
    std::vector<GameObject*> find_list(const nlohmann::json& fields, std::string_view key) const;
};

using ComponentFactory =
    std::function<void(GameObject& node, const nlohmann::json& fields, const PrefabContext& ctx)>;

class Prefabs : public Service {
public:
    explicit Prefabs(World& world);

    // Registers every file below <Resources root>/prefabs/ again (call after Resources::set_root). Cached
    // descriptions of files are forgotten; descriptions added in memory stay.
    void rescan();
    // Registers a description from memory under path (replacing a file's or an earlier one).
    void add(std::string path, nlohmann::json description);
    // Whether a description (file or memory) is known for path.
    bool has(std::string_view path) const;
    // The registered template paths that come from files or add(), sorted.
    std::vector<std::string> paths() const;
    // The parsed description of path (parsing a file on first use); nullptr, logged, when missing or bad.
    const nlohmann::json* description(std::string_view path);

    // Game component types. Registering a type again replaces its factory.
    void register_component(std::string type, ComponentFactory factory);
    bool has_component(std::string_view type) const;
    // The engine component types the builder knows itself.
    static const std::vector<std::string>& engine_types();

    // Shorthand for Resources::instantiate.
    GameObject* instantiate(std::string_view path, GameObject* parent = nullptr);

private:
    struct Entry {
        std::string file;  // absolute file; empty for a description from memory
        bool parsed = false;
        bool bad = false;
        std::shared_ptr<const nlohmann::json> json;
        // What a spawn reads of json, read once; null when json does not pass the builder's checks,
        // and then why not.
        std::shared_ptr<const nlohmann::json> prepared_from;
        std::shared_ptr<const PreparedNode> prepared;
        std::string unprepared_why;
    };

    void register_path(const std::string& path);
    void build(const std::string& path, Entry& entry, GameObject& root);
    const nlohmann::json* description(std::string_view path, Entry& entry);

    World& world_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::map<std::string, ComponentFactory, std::less<>> factories_;
};

// Field readers for factories: the field's value, or fallback when the key is absent. A value of the wrong
// kind throws std::runtime_error naming the key (the instantiate then fails, logged).
namespace prefab {
float get_float(const nlohmann::json& fields, std::string_view key, float fallback);
int get_int(const nlohmann::json& fields, std::string_view key, int fallback);
bool get_bool(const nlohmann::json& fields, std::string_view key, bool fallback);
std::string get_string(const nlohmann::json& fields, std::string_view key, std::string fallback = {});
Vec2 get_vec2(const nlohmann::json& fields, std::string_view key, Vec2 fallback);
Vec3 get_vec3(const nlohmann::json& fields, std::string_view key, Vec3 fallback);
ui::Color get_color(const nlohmann::json& fields, std::string_view key, ui::Color fallback);
}  // namespace prefab

}  // namespace engine
