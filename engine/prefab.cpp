/*
 * Turns JSON descriptions of object trees into live GameObjects. Prefabs keeps one entry per path,
 * fed by files in the prefabs folder or by descriptions added in memory, and registers a template
 * for it with Resources. Instantiating such a path comes back to build, which parses the file on
 * first use, checks it into a PreparedNode tree once, and hands that tree to a fresh Builder. The
 * Builder creates inactive nodes with their engine components, activates them, starts sounds and
 * last runs the game factories. Entries are overwritten in place and not erased, because templates
 * hold pointers to them.
 */
#include "engine/prefab.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/line_renderer.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#if __has_include("engine/camera.h")
#include "engine/camera.h"
#define TD_PREFAB_HAS_CAMERA 1
#endif
#if __has_include("engine/physics.h")
#include "engine/physics.h"
#define TD_PREFAB_HAS_PHYSICS 1
#endif

namespace engine {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefabFolder = "prefabs";
constexpr std::string_view kExtension = ".json";
// The root is depth 0, so a node at depth 64 is accepted and one at 65 is refused. This bounds the
// recursion in prepare, and with it that of Builder::node.
constexpr int kMaxDepth = 64;  // nesting of nodes below the root
// This is 16777216 bytes; a file of exactly that size is still read.
constexpr uintmax_t kMaxFileBytes = 16u << 20;

// Names only the field; Builder::component and Prefabs::build add the component type, the object
// and the path as the exception passes through them.
[[noreturn]] void bad_field(std::string_view key, std::string_view expected) {
    throw std::runtime_error(Log::concat("field '", key, "' must be ", expected));
}

// A JSON null counts as a missing field, so the getters then use their fallback. The result points
// into fields and must not outlive it. A value that is not an object simply has no fields here;
// callers that care check for that themselves.
const json* field(const json& fields, std::string_view key) {
    if (!fields.is_object()) return nullptr;
    const auto it = fields.find(key);
    return it == fields.end() || it->is_null() ? nullptr : &*it;
}

float number(const json& value, std::string_view key) {
    if (!value.is_number()) bad_field(key, "a number");
    const double d = value.get<double>();
    // The value is read as a double, where 1e39 is finite but too large for a float, so it is
    // refused before the cast.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) bad_field(key, "a finite number");
    return static_cast<float>(d);
}

// The list must hold exactly N numbers: [1, 2] where three are expected throws and is not padded.
template <size_t N>
std::array<float, N> numbers(const json& value, std::string_view key, std::string_view expected) {
    if (!value.is_array() || value.size() != N) bad_field(key, expected);
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = number(value[i], key);
    return out;
}

std::string_view last_segment(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

namespace prefab {

// The getters share one rule: a missing field gives the fallback, while a field that is present
// with the wrong type throws through bad_field.
float get_float(const json& fields, std::string_view key, float fallback) {
    const json* v = field(fields, key);
    return v ? number(*v, key) : fallback;
}

int get_int(const json& fields, std::string_view key, int fallback) {
    const json* v = field(fields, key);
    if (!v) return fallback;
    if (!v->is_number()) bad_field(key, "a whole number");
    // Testing as a double lets 3.0 pass and refuses 3.5 and 3000000000. The range has to be tested
    // before the casts below, because a large 64-bit value cast to int first would turn into some
    // other number that looks valid.
    const double d = v->get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        bad_field(key, "a whole number");
    if (v->is_number_unsigned()) return static_cast<int>(v->get<uint64_t>());
    if (v->is_number_integer()) return static_cast<int>(v->get<int64_t>());
    return static_cast<int>(d);
}

bool get_bool(const json& fields, std::string_view key, bool fallback) {
    const json* v = field(fields, key);
    if (!v) return fallback;
    if (!v->is_boolean()) bad_field(key, "true or false");
    return v->get<bool>();
}

std::string get_string(const json& fields, std::string_view key, std::string fallback) {
    const json* v = field(fields, key);
    if (!v) return fallback;
    if (!v->is_string()) bad_field(key, "a string");
    return v->get<std::string>();
}

Vec2 get_vec2(const json& fields, std::string_view key, Vec2 fallback) {
    const json* v = field(fields, key);
    if (!v) return fallback;
    const auto a = numbers<2>(*v, key, "[x, y]");
    return {a[0], a[1]};
}

Vec3 get_vec3(const json& fields, std::string_view key, Vec3 fallback) {
    const json* v = field(fields, key);
    if (!v) return fallback;
    const auto a = numbers<3>(*v, key, "[x, y, z]");
    return {a[0], a[1], a[2]};
}

ui::Color get_color(const json& fields, std::string_view key, ui::Color fallback) {
    const json* v = field(fields, key);
    if (!v) return fallback;
    if (v->is_string()) {
        if (const auto c = ui::Color::parse(v->get<std::string>())) return *c;
        bad_field(key, "a colour");
    }
    if (!v->is_array() || (v->size() != 3 && v->size() != 4)) bad_field(key, "[r, g, b] or [r, g, b, a]");
    // Alpha is 1 unless a fourth number follows. The numbers are not clamped, so 1.5 passes
    // through as it is.
    ui::Color c{number((*v)[0], key), number((*v)[1], key), number((*v)[2], key), 1};
    if (v->size() == 4) c.a = number((*v)[3], key);
    return c;
}

}  // namespace prefab

using namespace prefab;

// An empty path means the root itself. A missing node is logged and gives nullptr, so factories
// have to check the result.
GameObject* PrefabContext::find(std::string_view path) const {
    if (path.empty()) return &root;
    GameObject* found = root.find(path);
    if (!found) Log::error("prefab ", template_path, ": no node '", path, "'");
    return found;
}

// Unlike the getters above, a value of the wrong type is logged here and not thrown, so the build
// goes on. An absent field gives nullptr without a log line.
GameObject* PrefabContext::find_field(const json& fields, std::string_view key) const {
    const json* v = field(fields, key);
    if (!v) return nullptr;
    if (!v->is_string()) {
        Log::error("prefab ", template_path, ": field '", key, "' is not a path");
        return nullptr;
    }
    return find(v->get_ref<const std::string&>());
}

// Items that cannot be resolved are left out, so the result may be shorter than the list and its
// indexes need not match the JSON: ["a", "missing", "b"] gives two nodes when only a and b exist.
std::vector<GameObject*> PrefabContext::find_list(const json& fields, std::string_view key) const {
    std::vector<GameObject*> out;
    const json* v = field(fields, key);
    if (!v) return out;
    if (!v->is_array()) {
        Log::error("prefab ", template_path, ": field '", key, "' is not a list of paths");
        return out;
    }
    for (const json& item : *v) {
        if (!item.is_string()) {
            Log::error("prefab ", template_path, ": field '", key, "' holds something that is not a path");
            continue;
        }
        if (GameObject* node = find(item.get_ref<const std::string&>())) out.push_back(node);
    }
    return out;
}

// A description's nodes as a spawn reads them, read from the JSON once: names, transforms, flags and
// the components' types (their fields stay JSON, pointing into the description it was made from).
struct PreparedNode {
    struct Component {
        std::string type;
        // Points into the parsed JSON, so whoever keeps a PreparedNode must keep that JSON as
        // well; an entry does so through prepared_from.
        const json* fields;
    };
    // Unset is not the same as empty: a root without a name takes one from its path, while an
    // empty name is applied as given.
    std::optional<std::string> name;
    Vec3 position{};
    Quat rotation{};  // as Quat::euler gives it; set_local_rotation normalises it
    Vec3 scale{1, 1, 1};
    int layer = 0;
    bool active = true;
    std::vector<Component> components;
    std::vector<PreparedNode> children;
};

namespace {

// Reads a node and those below it, with the checks a build makes of them; throws at the first that fails.
PreparedNode prepare(const json& desc, int depth) {
    // Works depth first and creates no objects, so a fault deep in the tree is found before the
    // first node is filled in. Of a component only its type is checked here; faults in its other
    // fields come up later, in Builder::component.
    if (!desc.is_object()) throw std::runtime_error("a node must be a JSON object");
    if (depth > kMaxDepth) throw std::runtime_error("nodes are nested too deeply");
    PreparedNode out;
    if (const json* name = field(desc, "name")) {
        if (!name->is_string()) bad_field("name", "a string");
        out.name = name->get<std::string>();
    }
    out.position = get_vec3(desc, "position", {});
    const Vec3 euler = get_vec3(desc, "rotation", {});
    out.rotation = Quat::euler(euler.x, euler.y, euler.z);
    out.scale = get_vec3(desc, "scale", {1, 1, 1});
    out.layer = get_int(desc, "layer", 0);
    if (out.layer < 0 || out.layer > 31) bad_field("layer", "a layer from 0 to 31");
    out.active = get_bool(desc, "active", true);
    if (const json* components = field(desc, "components")) {
        if (!components->is_array()) bad_field("components", "a list");
        for (const json& c : *components) {
            if (!c.is_object()) throw std::runtime_error("a component must be a JSON object");
            std::string type = get_string(c, "type");
            if (type.empty()) throw std::runtime_error("a component needs a \"type\"");
            out.components.push_back({std::move(type), &c});
        }
    }
    if (const json* children = field(desc, "children")) {
        if (!children->is_array()) bad_field("children", "a list");
        for (const json& c : *children) out.children.push_back(prepare(c, depth + 1));
    }
    return out;
}

// One instantiate: builds the tree and its engine components, then runs the game factories.
class Builder {
public:
    Builder(World& world, Resources& resources, std::string_view path,
            const std::map<std::string, ComponentFactory, std::less<>>& factories)
        : world_(world), resources_(resources), path_(path), factories_(factories) {}

    // The steps depend on one another. Sounds can start only once their objects are active, and
    // the factories come last so that they find the complete, activated tree through the context.
    void run(const PreparedNode& description, GameObject& root) {
        root.set_active(false);  // components are set up before their first on_enable
        node(description, root, true);
        // Children before parents, the root last: each object's hooks run once, with its fields set.
        for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
            if (it->first->alive()) it->first->set_active(it->second);
        // Starting waits until here because is_active_and_enabled cannot hold while the root is
        // inactive. Activation may also have destroyed a source, hence the alive() test.
        for (AudioSource* source : play_on_awake_)
            if (source->alive() && source->is_active_and_enabled()) source->play();
        const PrefabContext ctx{root, resources_, path_};
        for (const GameEntry& entry : game_) {
            // Tested anew for each entry, because an earlier factory may have destroyed this node
            // or the whole tree.
            if (!entry.node->alive() || !root.alive()) continue;
            const auto it = factories_.find(entry.type);
            if (it == factories_.end() || !it->second) {
                // An unknown type costs only that component; the rest of the prefab is still
                // built, unlike a bad field, which throws.
                Log::error("prefab ", path_, ": unknown component ", entry.type);
                continue;
            }
            // The copy also keeps the running function alive if the call replaces the registration
            // of its own type.
            const ComponentFactory factory = it->second;  // a factory may register others
            factory(*entry.node, *entry.fields, ctx);
        }
    }

private:
    struct GameEntry {
        GameObject* node;
        std::string type;
        const json* fields;
    };

    void node(const PreparedNode& p, GameObject& obj, bool is_root) {
        // The root of "enemies/orc" becomes "orc" when it has no name; a child without one keeps
        // the empty name it was created with.
        if (p.name)
            obj.set_name(*p.name);
        else if (is_root)
            obj.set_name(std::string(last_segment(path_)));
        obj.set_local_position(p.position);
        obj.set_local_rotation(p.rotation);
        obj.set_local_scale(p.scale);
        obj.set_layer(p.layer);
        // Components go onto an inactive node whatever the description says; the wanted state
        // waits in activation_ until run applies it.
        obj.set_active(false);
        // Parents are recorded before their children. For a root A with children B and D, and C
        // below B, the list is A, B, C, D, and run goes through it as D, C, B, A.
        activation_.emplace_back(&obj, p.active);
        for (const PreparedNode::Component& c : p.components) component(c.type, *c.fields, obj);
        // Children follow the node's own components, so the game factories of a parent run before
        // those of its children.
        for (const PreparedNode& c : p.children) {
            GameObject* child = world_.create("", &obj);
            node(c, *child, false);
        }
    }

    // Engine types are tried first, so a factory registered under an engine name is not reached.
    // Other types are queued for run, with their fields still pointing into the description.
    void component(const std::string& type, const json& c, GameObject& obj) {
        try {
            if (!engine_component(type, c, obj)) game_.push_back({&obj, type, &c});
        } catch (const std::exception& e) {
            // Adds where the fault is, as in "AudioSource of 'Horn': field 'volume' must be a
            // number".
            throw std::runtime_error(Log::concat(type, " of '", obj.name(), "': ", e.what()));
        }
    }

    // An empty path gives nullptr without a log line, and a path that yields no asset gives
    // nullptr with one. Neither stops the build, so callers must cope with a null asset.
    template <typename T>
    std::shared_ptr<const T> asset(const json& c, std::string_view key, std::string_view kind) {
        const std::string path = get_string(c, key);
        if (path.empty()) return nullptr;
        auto loaded = resources_.load<T>(path);
        if (!loaded) Log::error("prefab ", path_, ": no ", kind, " '", path, "'");
        return loaded;
    }

    Material material(const json& m) {
        if (!m.is_object()) bad_field("materials", "a list of objects");
        Material mat;
        mat.name = get_string(m, "name");
        const std::string shader = get_string(m, "shader", "Standard");
        mat.shader = find_shader(shader);
        if (!mat.shader) Log::error("prefab ", path_, ": unknown shader '", shader, "'");
        mat.color = get_color(m, "color", ui::Color::white());
        // Texture, offset and scale are set only when present, so a material otherwise keeps what
        // a new Material starts with.
        if (field(m, "texture")) mat.set_main_texture(asset<Texture>(m, "texture", "texture"));
        if (field(m, "offset")) mat.set_main_texture_offset(get_vec2(m, "offset", {}));
        if (field(m, "scale")) mat.set_main_texture_scale(get_vec2(m, "scale", {1, 1}));
        return mat;
    }

    void renderer(Renderer& r, const json& c) {
        if (const json* list = field(c, "materials")) {
            if (!list->is_array()) bad_field("materials", "a list");
            for (const json& m : *list) r.materials.push_back(material(m));
        }
        // Passing the current value as the fallback keeps the component's own default when the
        // field is missing. Most engine components below are filled in the same way.
        r.receive_shadows = get_bool(c, "receive_shadows", r.receive_shadows);
        r.cast_shadows = get_bool(c, "cast_shadows", r.cast_shadows);
    }

    // Returns true when the type is an engine one, even if its support is not compiled in, and
    // false to send it to the game factories. Names must match exactly, including case. A branch
    // added here needs its name in Prefabs::engine_types too.
    bool engine_component(const std::string& type, const json& c, GameObject& obj) {
        if (type == "Animation") {
            auto* anim = obj.add_component<Animation>();
            if (const json* clips = field(c, "clips")) {
                if (!clips->is_array()) bad_field("clips", "a list");
                for (const json& clip : *clips) {
                    const std::string name = get_string(clip, "name");
                    if (name.empty()) bad_field("clips", "clips with a \"name\"");
                    anim->add_clip({name, get_float(clip, "length", 0), get_bool(clip, "loop", false), {}});
                    // The speed is set by clip name, so this has to come after add_clip, and a
                    // clip without a name is refused above.
                    anim->set_speed(name, get_float(clip, "speed", 1));
                }
            }
            if (field(c, "default")) anim->set_default_clip(get_string(c, "default"));
            // Off unless the description asks for it, whatever a new Animation starts with.
            anim->set_play_automatically(get_bool(c, "play_automatically", false));
            return true;
        }
        if (type == "MeshRenderer") {
            renderer(*obj.add_component<MeshRenderer>(), c);
            return true;
        }
        if (type == "SkinnedMeshRenderer") {
            renderer(*obj.add_component<SkinnedMeshRenderer>(), c);
            return true;
        }
        if (type == "BoxCollider") {
#ifdef TD_PREFAB_HAS_PHYSICS
            auto* box = obj.add_component<BoxCollider>();
            box->center = get_vec3(c, "center", box->center);
            box->size = get_vec3(c, "size", box->size);
            box->is_trigger = get_bool(c, "is_trigger", box->is_trigger);
#else
            // Returning true below still counts the type as handled: the prefab loses its
            // collider, but the name is not passed on and reported as an unknown component.
            Log::error("prefab ", path_, ": colliders are not built in yet");
#endif
            return true;
        }
        if (type == "SphereCollider") {
#ifdef TD_PREFAB_HAS_PHYSICS
            auto* sphere = obj.add_component<SphereCollider>();
            sphere->center = get_vec3(c, "center", sphere->center);
            sphere->radius = get_float(c, "radius", sphere->radius);
            sphere->is_trigger = get_bool(c, "is_trigger", sphere->is_trigger);
#else
            Log::error("prefab ", path_, ": colliders are not built in yet");
#endif
            return true;
        }
        if (type == "Camera") {
#ifdef TD_PREFAB_HAS_CAMERA
            auto* cam = obj.add_component<Camera>();
            cam->orthographic = get_bool(c, "orthographic", cam->orthographic);
            cam->field_of_view = get_float(c, "field_of_view", cam->field_of_view);
            cam->orthographic_size = get_float(c, "orthographic_size", cam->orthographic_size);
            cam->near_clip_plane = get_float(c, "near", cam->near_clip_plane);
            cam->far_clip_plane = get_float(c, "far", cam->far_clip_plane);
            if (field(c, "clear_flags")) {
                const std::string flags = get_string(c, "clear_flags");
                if (flags == "Skybox") cam->clear_flags = CameraClearFlags::Skybox;
                else if (flags == "SolidColor") cam->clear_flags = CameraClearFlags::SolidColor;
                else if (flags == "Depth") cam->clear_flags = CameraClearFlags::Depth;
                else if (flags == "Nothing") cam->clear_flags = CameraClearFlags::Nothing;
                else bad_field("clear_flags", "Skybox, SolidColor, Depth or Nothing");
            }
            cam->background_color = get_color(c, "background_color", cam->background_color);
            cam->depth = get_float(c, "depth", cam->depth);
            // get_int takes nothing above 2147483647, so a mask with all 32 bits set is written as
            // -1, not as 4294967295.
            cam->culling_mask = get_int(c, "culling_mask", cam->culling_mask);
#else
            Log::error("prefab ", path_, ": cameras are not built in yet");
#endif
            return true;
        }
        if (type == "LineRenderer") {
            auto* line = obj.add_component<LineRenderer>();
            if (const json* points = field(c, "positions")) {
                if (!points->is_array()) bad_field("positions", "a list of [x, y, z]");
                std::vector<Vec3> out;
                for (const json& p : *points) {
                    const auto a = numbers<3>(p, "positions", "a list of [x, y, z]");
                    out.push_back({a[0], a[1], a[2]});
                }
                line->set_positions(std::move(out));
            }
            line->set_use_world_space(get_bool(c, "use_world_space", line->use_world_space()));
            line->material = get_string(c, "material", line->material);
            line->start_width = get_float(c, "start_width", line->start_width);
            line->end_width = get_float(c, "end_width", line->end_width);
            line->start_color = get_color(c, "start_color", line->start_color);
            line->end_color = get_color(c, "end_color", line->end_color);
            return true;
        }
        if (type == "ParticleSystem") {
            auto* ps = obj.add_component<ParticleSystem>();
            ps->set_duration(get_float(c, "duration", ps->duration()));
            ps->set_looping(get_bool(c, "looping", ps->looping()));
            ps->set_play_on_awake(get_bool(c, "play_on_awake", ps->play_on_awake()));
            return true;
        }
        if (type == "AudioSource") {
            auto* source = obj.add_component<AudioSource>();
            source->set_clip(asset<AudioClip>(c, "clip", "audio clip"));
            source->set_loop(get_bool(c, "loop", source->loop()));
            source->set_volume(get_float(c, "volume", source->volume()));
            // Only noted here; play() has to wait until run has activated the object.
            if (get_bool(c, "play_on_awake", false)) play_on_awake_.push_back(source);
            return true;
        }
        if (type == "RectTransform") {
            // Adding and sizing the rect may move the object, so its earlier position is put back
            // unless anchored_position replaces it. Either way the position is set last, after the
            // anchors, pivot and size.
            const Vec3 kept = obj.local_position();
            auto* rect = obj.get_or_add_component<ui::RectTransform>();
            rect->set_anchors(get_vec2(c, "anchor_min", rect->anchor_min()), get_vec2(c, "anchor_max", rect->anchor_max()));
            rect->set_pivot(get_vec2(c, "pivot", rect->pivot()));
            rect->set_size_delta(get_vec2(c, "size", rect->size_delta()));
            if (field(c, "anchored_position"))
                rect->set_anchored_position(get_vec2(c, "anchored_position", {}));
            else
                obj.set_local_position(kept);
            return true;
        }
        if (type == "Canvas") {
            // Saved before add_component and restored right after, so a position from the node, or
            // from a RectTransform earlier in the list, survives the adding. Image, Text and
            // Slider do the same.
            const Vec3 kept = obj.local_position();
            auto* canvas = obj.add_component<ui::Canvas>();
            obj.set_local_position(kept);
            if (field(c, "scale_mode")) {
                const std::string mode = get_string(c, "scale_mode");
                if (mode == "ConstantPixelSize") canvas->set_scale_mode(ui::ScaleMode::ConstantPixelSize);
                else if (mode == "ScaleWithScreenSize") canvas->set_scale_mode(ui::ScaleMode::ScaleWithScreenSize);
                else bad_field("scale_mode", "ConstantPixelSize or ScaleWithScreenSize");
            }
            canvas->set_constant_scale_factor(get_float(c, "scale_factor", canvas->constant_scale_factor()));
            canvas->set_reference_resolution(get_vec2(c, "reference_resolution", canvas->reference_resolution()));
            canvas->set_match_width_or_height(get_float(c, "match", canvas->match_width_or_height()));
            canvas->set_sort_order(get_int(c, "sort_order", canvas->sort_order()));
            return true;
        }
        if (type == "Image") {
            const Vec3 kept = obj.local_position();
            auto* image = obj.add_component<ui::Image>();
            obj.set_local_position(kept);
            image->set_sprite(asset<Sprite>(c, "sprite", "sprite"));
            image->set_color(get_color(c, "color", image->color()));
            image->set_raycast_target(get_bool(c, "raycast_target", image->raycast_target()));
            return true;
        }
        if (type == "Text") {
            const Vec3 kept = obj.local_position();
            auto* text = obj.add_component<ui::Text>();
            obj.set_local_position(kept);
            text->set_text(get_string(c, "text", text->text()));
            text->set_font_size(get_int(c, "font_size", text->font_size()));
            text->set_color(get_color(c, "color", text->color()));
            text->set_raycast_target(get_bool(c, "raycast_target", text->raycast_target()));
            return true;
        }
        if (type == "Slider") {
            const Vec3 kept = obj.local_position();
            auto* slider = obj.add_component<ui::Slider>();
            obj.set_local_position(kept);
            const float lo = get_float(c, "min", slider->min_value());
            const float hi = get_float(c, "max", slider->max_value());
            // Limits given the wrong way round are swapped: a min of 10 with a max of 2 gives 2 to
            // 10. If only one is given, it is compared with the other limit the slider already
            // has.
            slider->set_min_value(std::min(lo, hi));
            slider->set_max_value(std::max(lo, hi));
            slider->set_whole_numbers(get_bool(c, "whole_numbers", slider->whole_numbers()));
            // Follows the limits and whole_numbers, so the value meets their final settings and
            // not the defaults of a new slider.
            slider->set_value_without_notify(get_float(c, "value", slider->value()));
            return true;
        }
        return false;
    }

    World& world_;
    Resources& resources_;
    std::string_view path_;
    // A reference and not a copy, so a type registered by one factory is found for later entries
    // of the same build.
    const std::map<std::string, ComponentFactory, std::less<>>& factories_;
    std::vector<std::pair<GameObject*, bool>> activation_;  // in creation order
    std::vector<GameEntry> game_;                          // depth first, in component order
    std::vector<AudioSource*> play_on_awake_;
};

}  // namespace

// Scans at once, so the prefab files have their templates as soon as the service exists.
Prefabs::Prefabs(World& world) : world_(world) { rescan(); }

void Prefabs::rescan() {
    Resources& resources = world_.service<Resources>();
    // Entries that came from files are blanked first and filled again below. This also drops their
    // parsed JSON, so an edited file is read anew. Entries added in memory have no file name and
    // are left alone.
    for (auto& [path, entry] : entries_)
        if (!entry.file.empty()) entry = Entry{};  // a file that is gone now gives nullptr, logged
    const fs::path folder = resources.root() / std::string(kPrefabFolder);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    std::vector<std::pair<std::string, std::string>> found;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != kExtension) continue;
        // The template path is the file's place below the folder, with '/' between parts and no
        // extension: prefabs/enemies/orc.json becomes "enemies/orc".
        std::string rel = it->path().lexically_relative(folder).generic_string();
        rel.resize(rel.size() - kExtension.size());
        if (rel.empty()) continue;
        found.emplace_back(std::move(rel), it->path().string());
    }
    if (ec) Log::error("prefabs: cannot read all of ", folder.string(), ": ", ec.message());
    // Directory iteration has no fixed order; sorting makes the order of registration repeatable.
    std::sort(found.begin(), found.end());
    for (auto& [path, file] : found) {
        auto it = entries_.find(path);
        if (it != entries_.end()) {
            if (it->second.file.empty() && it->second.json) continue;  // added in memory: it stays
            // Assigned in place and not registered again, since the template already holds a
            // pointer to this entry.
            it->second = Entry{std::move(file), false, false, nullptr, nullptr, nullptr, {}};
            continue;
        }
        if (resources.has_template(path)) continue;  // code registered this path: it wins
        // Only the file name is noted; reading and parsing wait until the description is first
        // needed, so a broken file is not reported by the scan.
        entries_.emplace(path, Entry{std::move(file), false, false, nullptr, nullptr, nullptr, {}});
        register_path(path);
    }
}

// Takes the place of a file entry with the same path, and later rescans keep it because its file
// name is empty. A description that is not an object is still registered but marked bad, so
// building it throws.
void Prefabs::add(std::string path, json description) {
    Entry entry{{}, true, false, std::make_shared<const json>(std::move(description)), nullptr, nullptr, {}};
    if (!entry.json->is_object()) {
        Log::error("prefab ", path, ": the description is not a node");
        entry.bad = true;
    }
    entries_.insert_or_assign(path, std::move(entry));
    register_path(path);
}

// Also true for a path whose file is gone, because its entry stays.
bool Prefabs::has(std::string_view path) const { return entries_.find(path) != entries_.end(); }

std::vector<std::string> Prefabs::paths() const {
    std::vector<std::string> out;
    for (const auto& [path, entry] : entries_)
        if (!entry.file.empty() || entry.json || entry.bad) out.push_back(path);
    return out;
}

// The pointer leads into the entry's JSON and must not be used after add or rescan has replaced
// that entry. Templates that other code registered with Resources are not known here.
const json* Prefabs::description(std::string_view path) {
    const auto it = entries_.find(path);
    if (it == entries_.end()) {
        Log::error("prefab ", path, ": no such template");
        return nullptr;
    }
    return description(path, it->second);
}

// Reads the file on first use. parsed is set before the attempt, so a failure is remembered: later
// calls log that the description is not usable and return nullptr without reading the disk again,
// until add or rescan replaces the entry.
const json* Prefabs::description(std::string_view path, Entry& entry) {
    if (!entry.parsed) {
        entry.parsed = true;
        if (entry.file.empty()) {
            Log::error("prefab ", path, ": its file is gone");
            entry.bad = true;
            return nullptr;
        }
        std::error_code ec;
        const uintmax_t size = fs::file_size(entry.file, ec);
        std::ifstream in(entry.file, std::ios::binary);
        // The size is tested before the text is read, so an oversized file is not loaded into
        // memory.
        if (ec || !in || size > kMaxFileBytes) {
            Log::error("prefab ", path, ": cannot read ", entry.file);
            entry.bad = true;
            return nullptr;
        }
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        try {
            auto parsed = std::make_shared<const json>(json::parse(text));
            if (!parsed->is_object()) {
                Log::error("prefab ", path, ": ", entry.file, " is not a node");
                entry.bad = true;
                return nullptr;
            }
            entry.json = std::move(parsed);
        } catch (const json::exception& e) {
            Log::error("prefab ", path, ": bad JSON in ", entry.file, ": ", e.what());
            entry.bad = true;
            return nullptr;
        }
    }
    if (entry.bad || !entry.json) {
        Log::error("prefab ", path, ": the description is not usable");
        return nullptr;
    }
    return entry.json.get();
}

// Registering a type again replaces its factory. The lookup happens during the build, so a type
// may be registered after the prefabs that name it, as long as it is there when they are
// instantiated.
void Prefabs::register_component(std::string type, ComponentFactory factory) {
    factories_.insert_or_assign(std::move(type), std::move(factory));
}

bool Prefabs::has_component(std::string_view type) const { return factories_.find(type) != factories_.end(); }

// Has to hold the same names as the branches of Builder::engine_component. The colliders and the
// camera are listed even when their support is not compiled in.
const std::vector<std::string>& Prefabs::engine_types() {
    static const std::vector<std::string> types = {
        "Animation", "MeshRenderer", "SkinnedMeshRenderer", "BoxCollider", "SphereCollider",
        "Camera", "LineRenderer", "ParticleSystem", "AudioSource", "RectTransform",
        "Canvas", "Image", "Text", "Slider"};
    return types;
}

// Goes through Resources, which leads back to build by way of the function registered in
// register_path.
GameObject* Prefabs::instantiate(std::string_view path, GameObject* parent) {
    return world_.service<Resources>().instantiate(path, parent);
}

// The path must already be in entries_, as the result of find is used unchecked. The registered
// function keeps this and the entry's address, so the service has to outlive any use of its
// templates.
void Prefabs::register_path(const std::string& path) {
    // Entries are replaced in place and never removed: the template keeps its own.
    Entry* entry = &entries_.find(path)->second;
    world_.service<Resources>().register_template(path, [this, path, entry](GameObject& root) { build(path, *entry, root); });
}

// Runs once per instantiation and fills a root that already exists. Failures leave as exceptions
// whose text starts with the prefab's path.
void Prefabs::build(const std::string& path, Entry& entry, GameObject& root) {
    if (!description(path, entry)) throw std::runtime_error(Log::concat("prefab ", path, ": no usable description"));
    // Kept alive through the build: a factory may add or rescan.
    const std::shared_ptr<const json> desc = entry.json;
    // Read once per description; one that fails the checks fails each build the same way.
    if (entry.prepared_from != desc) {
        // Holding the JSON here keeps the field pointers inside prepared valid. It also keeps its
        // address from being reused, so the comparison above reliably shows whether the
        // description was replaced.
        entry.prepared_from = desc;
        entry.prepared.reset();
        entry.unprepared_why.clear();
        try {
            entry.prepared = std::make_shared<const PreparedNode>(prepare(*desc, 0));
        } catch (const std::exception& e) {
            // Kept so that later builds can throw the same reason without checking the description
            // again.
            entry.unprepared_why = e.what();
        }
    }
    // A second share of the tree, for the same reason as desc: a factory may replace the entry
    // while the builder is still walking these nodes.
    const std::shared_ptr<const PreparedNode> prepared = entry.prepared;
    if (!prepared) throw std::runtime_error(Log::concat("prefab ", path, ": ", entry.unprepared_why));
    // Factories are looked up as they run (a factory may register more; map nodes stay put).
    Builder builder(world_, world_.service<Resources>(), path, factories_);
    try {
        builder.run(*prepared, root);
    } catch (const std::exception& e) {
        // Exceptions from game factories come through here too, so they also gain the prefab's
        // path.
        throw std::runtime_error(Log::concat("prefab ", path, ": ", e.what()));
    }
}

}  // namespace engine
