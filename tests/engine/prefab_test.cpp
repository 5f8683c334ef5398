// Prefabs: templates from JSON descriptions (files and memory), engine components, game factories.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/line_renderer.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/prefab.h"
#include "engine/render.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "temp_dir.h"

namespace engine_test {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::PrefabContext;
using engine::Prefabs;
using engine::Resources;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using json = nlohmann::json;
namespace fs = std::filesystem;

// Creates the folders on the way and replaces a file that is already there. The stream is a
// temporary, so the file is flushed and closed when the statement ends and a scan right after sees
// the whole text. Binary mode keeps line ends as given.
void write_file(const fs::path& p, std::string_view text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Compares by distance instead of equality because rotation and scale leave rounding errors in the
// floats.
bool near(Vec3 a, Vec3 b) { return Vec3::distance(a, b) < 1e-4f; }

// A world whose assets folder is a fresh temporary one.
class PrefabTest : public ::testing::Test {
protected:
    // The root is switched in the constructor, before a test can ask for the Prefabs service, so
    // the real assets are not what gets scanned.
    PrefabTest() : resources(world.service<Resources>()) { resources.set_root(dir.path()); }

    // Fetched on each call and not in the constructor, which lets a test write its files before
    // the service is first used.
    Prefabs& prefabs() { return world.service<Prefabs>(); }
    // Goes through add(), so a second call with the same path replaces the description. Trees
    // built earlier stay in the world, and the result is null when the description is refused.
    GameObject* make(const json& description, const std::string& path = "test/thing") {
        prefabs().add(path, description);
        return prefabs().instantiate(path);
    }
    // Roots left in the world once destroyed objects are gone.
    size_t roots_after_frame() {
        // Destroyed objects leave with a frame, so counting without a step could still include
        // them.
        world.step(0.02);
        return world.root_count();
    }

    // Declared before world, so the folder exists when the constructor body needs it and is
    // removed only after the world has been torn down.
    TempDir dir;
    World world;
    Resources& resources;
};

// Covers the fields a node can have besides components, and what each falls back to when it is
// left out.
TEST_F(PrefabTest, NodeFields) {
    GameObject* root = make(json::parse(R"({
        "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2], "layer": 9,
        "children": [
            {"name": "a", "position": [0, 0, 1], "children": [{"name": "deep"}]},
            {"active": false},
            {"name": "b", "layer": 4}
        ]})"),
                            "models/hero/qingteng");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "qingteng");  // the last segment of the path
    EXPECT_EQ(root->layer(), 9);
    EXPECT_TRUE(near(root->local_position(), {1, 2, 3}));
    EXPECT_TRUE(near(root->local_scale(), {2, 2, 2}));
    // Forward turns into +x. The same transform places child a: its (0, 0, 1) is doubled to (0, 0,
    // 2), turned to (2, 0, 0) and moved by (1, 2, 3), which gives the (3, 2, 3) expected below.
    EXPECT_TRUE(near(root->rotation() * Vec3{0, 0, 1}, {1, 0, 0}));  // 90 degrees about y
    ASSERT_EQ(root->child_count(), 3u);
    EXPECT_EQ(root->child(1)->name(), "");  // unnamed below the root
    EXPECT_FALSE(root->child(1)->active_self());
    // An inactive child leaves its parent active.
    EXPECT_TRUE(root->active_in_hierarchy());
    EXPECT_EQ(root->child(2)->layer(), 4);
    // The layer isn't inherited: the root has 9, but a child that gives none gets 0.
    EXPECT_EQ(root->child(0)->layer(), 0);
    ASSERT_NE(root->find("a/deep"), nullptr);
    // The child's transform is relative to its parent: 2x scale, turned, moved.
    EXPECT_TRUE(near(root->find("a")->position(), {3, 2, 3}));

    // A name in the description wins over the last segment of the path.
    EXPECT_EQ(make(json::parse(R"({"name": "given"})"))->name(), "given");
    // An empty object is a valid node; it is active unless told otherwise.
    EXPECT_TRUE(make(json::object())->active_self());
}

// One engine component type each: the description and what the built object must show.
struct EngineCase {
    // Must be spelled exactly like the builder's type name, since the coverage loop at the end of
    // the test compares the two. It also forms the template path.
    const char* name;
    const char* component;
    // Returns nothing, as the ASSERT macros inside the lambdas require. A failed ASSERT ends that
    // check alone and the remaining cases still run.
    std::function<void(GameObject&)> check;
};

// Each case is built as a template with that single component and must log nothing. To support a
// new engine type, add a case here, or the loop at the end fails.
TEST_F(PrefabTest, EngineComponentTypes) {
    // The descriptions below refer to these assets by path. They must be registered first, because
    // an unresolved one is logged and a case fails on any log line.
    resources.register_asset("tex/digits", engine::Texture{{}, {}, {64, 64}});
    resources.register_asset("audio/run", engine::AudioClip{{}, {}, 1.5, {}});
    resources.register_asset("ui/star", engine::Sprite{{}, {}, {16, 16}, {}});
    const std::vector<EngineCase> cases = {
        {"Animation",
         R"({"type": "Animation", "clips": [{"name": "idle", "length": 1, "loop": true},
             {"name": "attack", "length": 0.6, "speed": 2}], "default": "idle", "play_automatically": true})",
         [](GameObject& o) {
             auto* a = o.get_component<engine::Animation>();
             ASSERT_NE(a, nullptr);
             EXPECT_EQ(a->clip_count(), 2u);
             EXPECT_FLOAT_EQ(a->length("attack"), 0.6f);
             EXPECT_FLOAT_EQ(a->speed("attack"), 2);
             // idle gives no speed and gets 1; attack shows that a given speed is kept.
             EXPECT_FLOAT_EQ(a->speed("idle"), 1);
             EXPECT_EQ(a->default_clip(), "idle");
             EXPECT_TRUE(a->is_playing("idle"));  // played on show, with its clips in place
         }},
        {"MeshRenderer",
         R"({"type": "MeshRenderer", "receive_shadows": false, "materials": [
             {"name": "pot"},
             {"name": "digits", "shader": "Unlit/Transparent", "color": [1, 0.5, 0, 0.2],
              "texture": "tex/digits", "offset": [0.7, 1], "scale": [0.1, 0.1]}]})",
         [](GameObject& o) {
             auto* r = o.get_component<engine::MeshRenderer>();
             ASSERT_NE(r, nullptr);
             ASSERT_EQ(r->materials.size(), 2u);
             EXPECT_FALSE(r->receive_shadows);
             // Only receive_shadows was turned off, so this one shows its default.
             EXPECT_TRUE(r->cast_shadows);
             // A material that names no shader gets Standard. A name that isn't known gives null
             // instead, as the missing asset test shows.
             EXPECT_EQ(r->material(0)->shader, engine::find_shader("Standard"));
             const engine::Material& m = *r->material(1);
             EXPECT_EQ(m.name, "digits");
             EXPECT_EQ(m.shader, engine::find_shader("Unlit/Transparent"));
             EXPECT_EQ(m.color, (engine::ui::Color{1, 0.5f, 0, 0.2f}));
             ASSERT_NE(m.main_texture(), nullptr);
             EXPECT_EQ(m.main_texture()->path, "tex/digits");
             EXPECT_EQ(m.main_texture_offset(), (Vec2{0.7f, 1}));
             EXPECT_EQ(m.main_texture_scale(), (Vec2{0.1f, 0.1f}));
         }},
        {"SkinnedMeshRenderer", R"({"type": "SkinnedMeshRenderer", "materials": [{"name": "body"}]})",
         [](GameObject& o) {
             auto* r = o.get_component<engine::SkinnedMeshRenderer>();
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->material()->name, "body");
         }},
        {"BoxCollider", R"({"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 0.2, 2], "is_trigger": true})",
         [](GameObject& o) {
             auto* c = o.get_component<engine::BoxCollider>();
             ASSERT_NE(c, nullptr);
             EXPECT_EQ(c->center, (Vec3{0, 1, 0}));
             EXPECT_EQ(c->size, (Vec3{2, 0.2f, 2}));
             EXPECT_TRUE(c->is_trigger);
         }},
        {"SphereCollider", R"({"type": "SphereCollider", "radius": 2})",
         [](GameObject& o) {
             auto* c = o.get_component<engine::SphereCollider>();
             ASSERT_NE(c, nullptr);
             EXPECT_FLOAT_EQ(c->radius, 2);
         }},
        {"Camera",
         R"({"type": "Camera", "field_of_view": 45, "near": 0.5, "far": 80, "clear_flags": "SolidColor",
             "depth": 2, "culling_mask": 512})",
         [](GameObject& o) {
             auto* c = o.get_component<engine::Camera>();
             ASSERT_NE(c, nullptr);
             // The description doesn't mention a projection, so perspective is the default.
             EXPECT_FALSE(c->orthographic);
             EXPECT_FLOAT_EQ(c->field_of_view, 45);
             EXPECT_FLOAT_EQ(c->near_clip_plane, 0.5f);
             EXPECT_FLOAT_EQ(c->far_clip_plane, 80);
             EXPECT_EQ(c->clear_flags, engine::CameraClearFlags::SolidColor);
             EXPECT_FLOAT_EQ(c->depth, 2);
             // 512 is 1 << 9, a mask with just layer 9 set.
             EXPECT_EQ(c->culling_mask, 512);
         }},
        {"LineRenderer",
         R"({"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]], "use_world_space": false,
             "material": "eff/line", "start_width": 0.2, "end_width": 0.1})",
         [](GameObject& o) {
             auto* l = o.get_component<engine::LineRenderer>();
             ASSERT_NE(l, nullptr);
             EXPECT_EQ(l->positions(), (std::vector<Vec3>{{0, 0, 0}, {0, 0, 1}}));
             EXPECT_FALSE(l->use_world_space());
             // Kept as a plain name: nothing called eff/line is registered here, and yet the case
             // must log nothing.
             EXPECT_EQ(l->material, "eff/line");
             EXPECT_FLOAT_EQ(l->end_width, 0.1f);
         }},
        {"ParticleSystem", R"({"type": "ParticleSystem", "duration": 2, "looping": true, "play_on_awake": false})",
         [](GameObject& o) {
             auto* p = o.get_component<engine::ParticleSystem>();
             ASSERT_NE(p, nullptr);
             EXPECT_FLOAT_EQ(p->duration(), 2);
             EXPECT_TRUE(p->looping());
             EXPECT_FALSE(p->is_playing());  // its on_enable saw the flag
         }},
        {"AudioSource", R"({"type": "AudioSource", "clip": "audio/run", "loop": true, "volume": 0.5, "play_on_awake": true})",
         [](GameObject& o) {
             auto* s = o.get_component<engine::AudioSource>();
             ASSERT_NE(s, nullptr);
             ASSERT_NE(s->clip(), nullptr);
             EXPECT_EQ(s->clip()->path, "audio/run");
             EXPECT_TRUE(s->loop());
             EXPECT_FLOAT_EQ(s->volume(), 0.5f);
             // The source has to have its clip by the time it is enabled, or play_on_awake would
             // have nothing to play.
             EXPECT_TRUE(s->is_playing());
         }},
        {"RectTransform",
         R"({"type": "RectTransform", "size": [100, 20], "anchor_min": [0, 0], "anchor_max": [1, 0],
             "pivot": [0, 0.5], "anchored_position": [5, 6]})",
         [](GameObject& o) {
             auto* r = o.get_component<engine::ui::RectTransform>();
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->size_delta(), (Vec2{100, 20}));
             EXPECT_EQ(r->anchor_max(), (Vec2{1, 0}));
             EXPECT_EQ(r->pivot(), (Vec2{0, 0.5f}));
             EXPECT_EQ(r->anchored_position(), (Vec2{5, 6}));
         }},
        {"Canvas", R"({"type": "Canvas", "sort_order": 3})",
         [](GameObject& o) {
             auto* c = o.get_component<engine::ui::Canvas>();
             ASSERT_NE(c, nullptr);
             EXPECT_EQ(c->sort_order(), 3);
         }},
        {"Image", R"({"type": "Image", "sprite": "ui/star", "color": [1, 0, 0, 1]})",
         [](GameObject& o) {
             auto* i = o.get_component<engine::ui::Image>();
             ASSERT_NE(i, nullptr);
             ASSERT_NE(i->sprite(), nullptr);
             EXPECT_EQ(i->sprite()->path, "ui/star");
             // Colours can be given as an array of channels, as here, or as a hex string, as in
             // the Text case.
             EXPECT_EQ(i->color(), engine::ui::Color::red());
         }},
        {"Text", R"({"type": "Text", "text": "B100", "font_size": 28, "color": "#00FF00"})",
         [](GameObject& o) {
             auto* t = o.get_component<engine::ui::Text>();
             ASSERT_NE(t, nullptr);
             EXPECT_EQ(t->text(), "B100");
             EXPECT_EQ(t->font_size(), 28);
             // Six hex digits carry no alpha, so the colour comes out with the same alpha as
             // green().
             EXPECT_EQ(t->color(), engine::ui::Color::green());
         }},
        {"Slider", R"({"type": "Slider", "min": 0, "max": 200, "value": 50})",
         [](GameObject& o) {
             auto* s = o.get_component<engine::ui::Slider>();
             ASSERT_NE(s, nullptr);
             EXPECT_FLOAT_EQ(s->max_value(), 200);
             // The value is on the slider's own scale: 50 of 200 stays 50 and isn't turned into
             // the fraction 0.25.
             EXPECT_FLOAT_EQ(s->value(), 50);
         }},
    };
    for (const EngineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that a line logged by one isn't blamed on the next.
        LogCapture log;
        // A braced list of pairs that start with a string becomes a json object. The explicit
        // json::array keeps the single component inside a list, which the builder insists on.
        json desc = {{"components", json::array({json::parse(c.component)})}};
        GameObject* o = make(desc, std::string("case/") + c.name);
        ASSERT_NE(o, nullptr);
        c.check(*o);
        // The text after << is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    }
    // Every type the builder claims has a case above.
    for (const std::string& type : Prefabs::engine_types()) {
        // Looks for the type among all the cases, so their order doesn't have to match that of
        // engine_types().
        bool covered = false;
        for (const EngineCase& c : cases) covered = covered || type == c.name;
        EXPECT_TRUE(covered) << type;
    }
}

// A reference that can't be resolved is milder than a malformed description: the object is still
// built, the field stays null and the log names what was missing.
TEST_F(PrefabTest, AMissingAssetIsLoggedAndLeftEmpty) {
    LogCapture log;
    GameObject* o = make(json::parse(R"({"components": [
        {"type": "MeshRenderer", "materials": [{"texture": "tex/none", "shader": "NoSuchShader"}]},
        {"type": "AudioSource", "clip": "audio/none"}]})"));
    ASSERT_NE(o, nullptr);
    // A material is there even though both its texture and its shader failed, so code that uses
    // one must allow for either being null.
    const auto* m = o->get_component<engine::MeshRenderer>()->material();
    EXPECT_EQ(m->main_texture(), nullptr);
    EXPECT_EQ(m->shader, nullptr);
    EXPECT_EQ(o->get_component<engine::AudioSource>()->clip(), nullptr);
    EXPECT_TRUE(log.contains("no texture 'tex/none'"));
    EXPECT_TRUE(log.contains("unknown shader 'NoSuchShader'"));
    EXPECT_TRUE(log.contains("no audio clip 'audio/none'"));
}

// A game component that records what its factory saw.
struct Seen : engine::Component {
    // The log is held by reference and the label is moved in. Inside the initialisers the inner
    // names are the parameters, which hide the members.
    explicit Seen(std::vector<std::string>& log, std::string label) : log(log), label(std::move(label)) {}
    // Writes to the same list as the factory, so the mix of entries shows whether awake() runs
    // during add_component or later.
    void awake() override { log.push_back(label + ".awake"); }
    std::vector<std::string>& log;
    std::string label;
};

// The Probe factory notes what it can see of the tree, then adds a Seen to its node. The order
// list thus records the order of the factories, the state of the tree at each call and the moment
// of each awake().
TEST_F(PrefabTest, GameFactoriesRunAfterTheTreeDepthFirstAndResolvePaths) {
    std::vector<std::string> order;
    std::vector<GameObject*> found;
    prefabs().register_component("Probe", [&](GameObject& node, const json& fields, const PrefabContext& ctx) {
        const std::string label = fields.at("label");
        // The whole tree and its engine components exist already.
        order.push_back(label + (ctx.root.find("b/leaf") ? " tree" : " partial") +
                        (ctx.root.find("b/leaf")->get_component<engine::MeshRenderer>() ? "+mesh" : ""));
        // A null result is recorded too, which is how the missing node of leaf turns up in the
        // list below.
        if (fields.contains("ref")) found.push_back(ctx.find_field(fields, "ref"));
        // Called even when there is no refs field, which has to give an empty list.
        for (GameObject* g : ctx.find_list(fields, "refs")) found.push_back(g);
        node.add_component<Seen>(order, label);
    });
    LogCapture log;
    // leaf lists its Probe before its MeshRenderer, and the root's Probe comes before both. Every
    // Probe must still see the mesh, so engine components can't simply be built in the order they
    // are written.
    GameObject* root = make(json::parse(R"({
        "components": [{"type": "Probe", "label": "root1", "ref": ""}, {"type": "Probe", "label": "root2", "ref": "b/leaf"}],
        "children": [
            {"name": "a", "components": [{"type": "Probe", "label": "a", "refs": ["a", "nowhere", "b"]}]},
            {"name": "b", "children": [{"name": "leaf", "components": [
                {"type": "Probe", "label": "leaf", "ref": "b/missing"}, {"type": "MeshRenderer"}]}]}
        ]})"));
    ASSERT_NE(root, nullptr);
    // The components of a node run in the order given, then its children from first to last. Each
    // awake directly follows its own factory, so add_component wakes a component at once and the
    // next factory can rely on it.
    EXPECT_EQ(order, (std::vector<std::string>{"root1 tree+mesh", "root1.awake", "root2 tree+mesh", "root2.awake",
                                               "a tree+mesh", "a.awake", "leaf tree+mesh", "leaf.awake"}));
    // In order: the empty path of root1 is the root, root2 finds the leaf, a gets two nodes for
    // its three paths because the unknown one is dropped, and leaf gets null. So a list shrinks on
    // a bad path, while a single field turns null.
    EXPECT_EQ(found, (std::vector<GameObject*>{root, root->find("b/leaf"), root->find("a"), root->find("b"), nullptr}));
    EXPECT_TRUE(log.contains("prefab test/thing: no node 'nowhere'"));
    EXPECT_TRUE(log.contains("prefab test/thing: no node 'b/missing'"));
    // Game components get added to active objects.
    EXPECT_TRUE(root->find("b/leaf")->get_component<Seen>()->is_active_and_enabled());
}

// A type nobody has registered costs just that component. The rest of the tree must be built as
// usual, and the log has to name both the template and the type.
TEST_F(PrefabTest, UnknownTypesAreLoggedAndSkipped) {
    LogCapture log;
    GameObject* root = make(json::parse(R"({"components": [{"type": "ActorModel", "mAtkType": 1},
        {"type": "ParticleSystem"}], "children": [{"name": "body"}]})"),
                            "models/hero/x");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "prefab models/hero/x: unknown component ActorModel"));
    EXPECT_NE(root->get_component<engine::ParticleSystem>(), nullptr);
    EXPECT_NE(root->find("body"), nullptr);
    // Registering the type later makes the next instance use it.
    int made = 0;
    // Nothing is added again: the stored description must keep the fields of the skipped component
    // for a factory that arrives later.
    prefabs().register_component("ActorModel", [&](GameObject&, const json& f, const PrefabContext&) {
        made += f.at("mAtkType").get<int>();
    });
    ASSERT_NE(prefabs().instantiate("models/hero/x"), nullptr);
    // made adds up mAtkType, which is 1, so the total shows one call that saw the right fields.
    EXPECT_EQ(made, 1);
}

// Descriptions that must not give an object: every one is logged and leaves nothing in the world.
TEST_F(PrefabTest, BadDescriptionsGiveNothingAndLeaveNothing) {
    // Factories run once the tree is complete, so an exception here means that a finished tree has
    // to be taken down again.
    prefabs().register_component("Throws", [](GameObject&, const json&, const PrefabContext&) {
        throw std::runtime_error("factory failed");
    });
    // Each pair is a description and a piece of text its log must contain. All are valid JSON and
    // fail by their shape or values. Several have the bad part in a child, after other nodes were
    // accepted, so stopping at the error isn't enough: nothing built so far may remain.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"[1, 2]", "not a node"},
        {R"({"position": [1, 2]})", "position"},
        {R"({"layer": 40})", "layer"},
        {R"({"name": 5})", "name"},
        {R"({"components": {"type": "Camera"}})", "components"},
        {R"({"components": [{"no_type": 1}]})", "type"},
        {R"({"children": [{"name": "ok"}, 7]})", "node must be"},
        {R"({"children": [{"components": [{"type": "ParticleSystem", "duration": "long"}]}]})", "duration"},
        {R"({"components": [{"type": "MeshRenderer", "materials": [{"color": [1, 1]}]}]})", "color"},
        {R"({"components": [{"type": "Camera", "clear_flags": "Fog"}]})", "clear_flags"},
        {R"({"components": [{"type": "Animation", "clips": [{"length": 1}]}]})", "name"},
        {R"({"children": [{"components": [{"type": "Throws"}]}]})", "factory failed"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_EQ(make(json::parse(text)), nullptr);
        // The last line captured is printed on failure to show the reason that was really given;
        // the check for an empty log is needed because back() needs an element.
        EXPECT_TRUE(log.contains(why)) << (log.lines().empty() ? "" : log.lines().back().text);
        EXPECT_EQ(roots_after_frame(), 0u);
        // And again, logged, on the next spawn of the same description.
        LogCapture again;
        // The description is still registered after the refusal, so a repeated spawn must be
        // refused as well, with a message of its own, and not return something left over from the
        // first try.
        EXPECT_EQ(prefabs().instantiate("test/thing"), nullptr);
        EXPECT_FALSE(again.lines().empty());
        EXPECT_EQ(roots_after_frame(), 0u);
    }
    // Deeply nested nodes are refused, not recursed into without end.
    json deep = json::object();
    // Each pass wraps what is there in a new parent, which makes 200 levels of children around an
    // empty node.
    for (int i = 0; i < 200; ++i) deep = json{{"children", json::array({deep})}};
    LogCapture log;
    EXPECT_EQ(make(deep), nullptr);
    // The refusal must leave no upper part of the nest behind.
    EXPECT_EQ(roots_after_frame(), 0u);
}

// Follows a file from the scan to a spawn. The scan lists names without judging content, reading
// happens at the first spawn and the result is kept until rescan().
TEST_F(PrefabTest, FilesAreScannedParsedOnFirstUseAndBadOnesLogged) {
    // The template's name is the path below prefabs/ without the ending: levelmap/pvp_meadow.
    write_file(dir / "prefabs/levelmap/pvp_meadow.json", R"({"children": [{"name": "path1"}]})");
    // Cut off in the middle, so it isn't JSON at all; list.json below does parse but is an array
    // where a node is needed. Both must fail at the spawn and not during the scan.
    write_file(dir / "prefabs/eff/broken.json", R"({"children": [)");
    write_file(dir / "prefabs/eff/notes.txt", "not a template");
    write_file(dir / "prefabs/eff/list.json", "[]");
    // Sorted, with the two bad files included and the .txt file left out.
    EXPECT_EQ(prefabs().paths(), (std::vector<std::string>{"eff/broken", "eff/list", "levelmap/pvp_meadow"}));
    // The scan also makes the templates known to Resources, so code that uses just that class can
    // spawn them.
    EXPECT_TRUE(resources.has_template("levelmap/pvp_meadow"));

    GameObject* map = prefabs().instantiate("levelmap/pvp_meadow");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->name(), "pvp_meadow");
    EXPECT_NE(map->find("path1"), nullptr);
    // Parsed once and kept: a changed file is not read again.
    write_file(dir / "prefabs/levelmap/pvp_meadow.json", "{}");
    // The file now holds an empty node, so finding path1 proves that the first reading was used.
    EXPECT_NE(prefabs().instantiate("levelmap/pvp_meadow")->find("path1"), nullptr);

    for (const char* bad : {"eff/broken", "eff/list"}) {
        LogCapture log;
        // Goes through Resources this time, which must reach the same builder and give the same
        // null and log line.
        EXPECT_EQ(resources.instantiate(bad), nullptr) << bad;
        EXPECT_TRUE(log.contains(std::string("prefab ") + bad)) << bad;
    }
    {
        LogCapture log;
        // An unknown path has its own message, different from that of a file that was found but
        // couldn't be used.
        EXPECT_EQ(prefabs().instantiate("eff/absent"), nullptr);
        EXPECT_TRUE(log.contains("no template 'eff/absent'"));
    }
    world.step(0.02);
    EXPECT_EQ(world.root_count(), 2u);  // the two maps; nothing of the bad ones

    // rescan() after a new root forgets what was read from the old one.
    TempDir other;
    write_file(other / "prefabs/levelmap/pvp_meadow.json", R"({"name": "other"})");
    resources.set_root(other.path());
    // Changing the root isn't followed by a rescan in this test until this call asks for one.
    prefabs().rescan();
    // The path is the same as before, so the new name shows that both the file list and the kept
    // description were replaced.
    EXPECT_EQ(prefabs().instantiate("levelmap/pvp_meadow")->name(), "other");
    LogCapture log;
    EXPECT_EQ(prefabs().instantiate("eff/broken"), nullptr);  // its file is not below the new root
}

// Doesn't use the fixture, since it sets up its own order: files, root, a template in code, and
// only then the Prefabs service. The code's template must win whether it is registered before the
// scan or after it.
TEST(PrefabFiles, CodeTemplatesWinOverFiles) {
    TempDir dir;
    write_file(dir / "prefabs/dbconfig.json", R"({"name": "from file"})");
    write_file(dir / "prefabs/CommonEff.json", R"({"name": "from file"})");
    World world;
    auto& resources = world.service<Resources>();
    resources.set_root(dir.path());
    // Registered before the service is first asked for, so the scan meets a path that is already
    // taken and has to leave it alone.
    resources.register_template("dbconfig", [](GameObject& root) { root.set_name("from code"); });
    auto& prefabs = world.service<Prefabs>();
    EXPECT_EQ(resources.instantiate("dbconfig")->name(), "from code");
    // No code has claimed this path yet, so the file is used. That makes the change after the
    // second registration visible.
    EXPECT_EQ(resources.instantiate("CommonEff")->name(), "from file");
    // Code that registers after the scan replaces the file's template; a rescan keeps the code's.
    resources.register_template("CommonEff", [](GameObject& root) { root.set_name("from code"); });
    prefabs.rescan();
    EXPECT_EQ(resources.instantiate("CommonEff")->name(), "from code");
    EXPECT_EQ(resources.instantiate("dbconfig")->name(), "from code");
}

// A description given in memory outranks a file of the same path, and a rescan, which reads the
// files anew, must not bring the file back.
TEST_F(PrefabTest, AddedDescriptionsReplaceFilesAndSurviveRescans) {
    write_file(dir / "prefabs/eff/a.json", R"({"name": "file"})");
    prefabs().rescan();
    prefabs().add("eff/a", json{{"name", "memory"}});
    EXPECT_EQ(prefabs().instantiate("eff/a")->name(), "memory");
    prefabs().rescan();
    EXPECT_EQ(prefabs().instantiate("eff/a")->name(), "memory");
    EXPECT_TRUE(prefabs().has("eff/a"));
    // has() is about known templates: the path was neither added nor written as a file.
    EXPECT_FALSE(prefabs().has("eff/b"));
}

// A description is read once for its spawns: replacing it, in memory or by a rescan of its file, is
// seen by the next spawn.
TEST_F(PrefabTest, ASpawnFollowsTheDescriptionReplacedAfterEarlierSpawns) {
    write_file(dir / "prefabs/eff/b.json", R"({"name": "file", "children": [{"name": "one"}]})");
    prefabs().rescan();
    EXPECT_EQ(prefabs().instantiate("eff/b")->child_count(), 1u);
    write_file(dir / "prefabs/eff/b.json", R"({"name": "file", "children": [{"name": "one"}, {"name": "two"}]})");
    // The changed file is picked up because of this call; without it the description read for the
    // first spawn would be used again and the count would stay 1.
    prefabs().rescan();
    EXPECT_EQ(prefabs().instantiate("eff/b")->child_count(), 2u);

    prefabs().add("eff/c", json{{"name", "first"}, {"layer", 3}});
    EXPECT_EQ(prefabs().instantiate("eff/c")->layer(), 3);
    // Replaces the whole description and doesn't merge: this one gives no layer, so the 3 of the
    // first must not show through and the layer is 0 again.
    prefabs().add("eff/c", json{{"name", "second"}});
    GameObject* second = prefabs().instantiate("eff/c");
    EXPECT_EQ(second->name(), "second");
    EXPECT_EQ(second->layer(), 0);
    // Opened before add(), so it catches the message whichever of the two calls below reports the
    // bad layer.
    LogCapture log;
    prefabs().add("eff/c", json{{"layer", 99}});
    // The earlier valid description must not step in for the refused one.
    EXPECT_EQ(prefabs().instantiate("eff/c"), nullptr);
    EXPECT_TRUE(log.contains("layer"));
}

TEST_F(PrefabTest, InstancesAreIndependentTrees) {
    // Changes the name of its own node and uses the root's, so the result shows which tree the
    // factory was given.
    prefabs().register_component("Count", [](GameObject& node, const json&, const PrefabContext& ctx) {
        node.set_name(node.name() + "@" + ctx.root.name());
    });
    // With a parent passed to instantiate, the new tree hangs below it and doesn't become a root.
    GameObject* parent = world.create("stand");
    prefabs().add("models/hero/h", json::parse(R"({"children": [{"name": "count", "components": [
        {"type": "MeshRenderer", "materials": [{"name": "pot"}, {"name": "digits", "offset": [0, 1]}]},
        {"type": "Count"}]}]})"));
    GameObject* a = prefabs().instantiate("models/hero/h", parent);
    GameObject* b = prefabs().instantiate("models/hero/h", parent);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(parent->child_count(), 2u);
    auto* ra = a->child(0)->get_component<engine::MeshRenderer>();
    auto* rb = b->child(0)->get_component<engine::MeshRenderer>();
    // Changes the material of a alone. If two instances shared materials, the next two checks on b
    // would see the new offset and alpha.
    ra->material(1)->set_main_texture_offset({0.7f, 0.4f});
    ra->material(1)->color.a = 0.2f;
    EXPECT_EQ(rb->material(1)->main_texture_offset(), (Vec2{0, 1}));
    EXPECT_EQ(rb->material(1)->color.a, 1);
    // A third instance starts from the description, not from what the first one changed.
    GameObject* c = prefabs().instantiate("models/hero/h");
    // Guards the stored description, and whatever is kept from reading it, against changes made
    // through an instance.
    EXPECT_EQ(c->child(0)->get_component<engine::MeshRenderer>()->material(1)->main_texture_offset(), (Vec2{0, 1}));
    world.destroy(a);
    EXPECT_EQ(rb->material(0)->name, "pot");
    // The suffix appears once. If a factory's rename reached the stored description, the second
    // instance would be called count@h@h. The h is the last segment of the template's path.
    EXPECT_EQ(b->child(0)->name(), "count@h");
}

// The readers tell two situations apart: a field that is absent gives the fallback, while one that
// is present with the wrong kind of value throws.
TEST(PrefabFields, ReadersGiveFallbacksAndRefuseWrongKinds) {
    const json f = json::parse(R"({"n": 3, "x": 2.5, "b": true, "s": "t", "v": [1, 2, 3], "c": [1, 0, 0],
                                   "big": 1e300, "frac": 1.5, "neg": -2})");
    using namespace engine::prefab;
    EXPECT_EQ(get_int(f, "n", 0), 3);
    EXPECT_EQ(get_int(f, "neg", 0), -2);
    EXPECT_EQ(get_int(f, "absent", 7), 7);
    EXPECT_FLOAT_EQ(get_float(f, "x", 0), 2.5f);
    // A whole number is accepted where a float is wanted; the reverse is refused below, where 1.5
    // is read as an int.
    EXPECT_FLOAT_EQ(get_float(f, "n", 0), 3);
    EXPECT_TRUE(get_bool(f, "b", false));
    EXPECT_EQ(get_string(f, "s"), "t");
    EXPECT_EQ(get_vec3(f, "v", {}), (Vec3{1, 2, 3}));
    // Three channels are enough: alpha is filled in as 1, which equals the [1, 0, 0, 1] of the
    // Image case. Two channels are refused, as the bad descriptions show.
    EXPECT_EQ(get_color(f, "c", {}), engine::ui::Color::red());
    EXPECT_EQ(get_vec2(json::array(), "v", {4, 5}), (Vec2{4, 5}));  // not an object: fallback
    // Each lambda reads a field that exists. 1e300 is a valid double but too large for an int and
    // for a float, whose limit is about 3.4e38. The number 3 is taken neither as a bool nor as a
    // string, and a list of three isn't cut down to a Vec2.
    const std::vector<std::function<void()>> wrong = {
        [&] { get_int(f, "frac", 0); },  [&] { get_int(f, "big", 0); },    [&] { get_int(f, "s", 0); },
        [&] { get_float(f, "big", 0); }, [&] { get_bool(f, "n", false); }, [&] { get_string(f, "n"); },
        [&] { get_vec2(f, "v", {}); },   [&] { get_vec3(f, "b", {}); },   [&] { get_color(f, "s", {}); },
    };
    // The type matters: the json library's own exceptions don't derive from std::runtime_error, so
    // one that slipped through a reader would fail here. The index tells which lambda it was.
    for (size_t i = 0; i < wrong.size(); ++i) EXPECT_THROW(wrong[i](), std::runtime_error) << i;
}

}  // namespace
}  // namespace engine_test
