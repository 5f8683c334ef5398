// The generated templates under assets/prefabs/: each loads, and every template the data tables name exists
// with what the battle expects of it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/line_renderer.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/prefab.h"
#include "engine/render.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace engine_test {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::PrefabContext;
using engine::Prefabs;
using engine::Resources;
using engine::Vec3;
using json = nlohmann::json;

// The game component types the battle registers; here they only record their fields by node.
const char* const kGameTypes[] = {"ActorModel",  "scenesManager", "SceneStateMgr", "SceneCam",
                                  "CommonEff",   "ParticlesGrayout", "BossRandomSound", "AnchorPoints",
                                  "BulletHurts", "WaterColumn"};

// Reads from the default assets folder, whatever root a world's Resources has. A file that can't
// be opened gives json::parse empty input, which throws, so the test that asked for the table
// fails instead of looping over no rows.
json table(const std::string& name) {
    std::ifstream in(Resources::default_root() / "data" / (name + ".json"));
    return json::parse(in);
}

// Each test gets a fresh world in which the game types above have recording factories. make()
// builds one template, the factories fill entries while it is built, and entry() then looks up
// what they recorded.
class PrefabAssetsTest : public ::testing::Test {
protected:
    // prefabs refers to a service held by world, so world has to stay declared before it: members
    // are constructed in order of declaration.
    PrefabAssetsTest() : prefabs(world.service<Prefabs>()) {
        // The factory captures type by value because the loop variable is gone by the time a
        // template is built.
        for (const char* type : kGameTypes)
            prefabs.register_component(type, [this, type](GameObject& node, const json& fields, const PrefabContext& ctx) {
                entries.push_back({type, &node, fields});
                // Paths of the entry must resolve in the new tree.
                for (const auto& [key, value] : fields.items()) {
                    // Other string fields may name something other than a node, such as the
                    // template paths in CommonEff, and would fail a lookup in this tree.
                    if (!is_object_ref(key)) continue;
                    if (value.is_string()) {
                        EXPECT_NE(ctx.find(value.get<std::string>()), nullptr) << key;
                    } else if (value.is_array()) {
                        // find_list leaves out paths it can't resolve, so a shorter result shows a
                        // broken one: three paths with one unknown give two nodes, and 2 != 3.
                        EXPECT_EQ(ctx.find_list(fields, key).size(), value.size()) << key;
                    }
                }
            });
    }

    // A field is checked only if its key is listed here. A new component field that holds node
    // paths needs its name added, or a broken path in it goes unnoticed.
    static bool is_object_ref(const std::string& key) {
        static const std::set<std::string> refs = {
            "fireStart", "fireStart2", "behitPoint", "mWaterPipeTargetPoint", "ScaleRoot", "mrShowMergeCount",
            "mAnimation", "mMeshRenders", "SceneUIs", "waypoints1", "waypoints2", "creatheroPoints1",
            "creatheroPoints2", "systems", "shuihua", "lr"};
        return refs.count(key) > 0;
    }

    struct Entry {
        std::string type;
        GameObject* node;
        // A copy of the description's fields, so it can still be read after the tree is destroyed;
        // node can't.
        json fields;
    };
    // Gives the first record of the type, or null if the latest template has none. The pointer
    // goes into entries, so it is dead after the next make(), which clears them.
    const Entry* entry(std::string_view type) const {
        for (const Entry& e : entries)
            if (e.type == type) return &e;
        return nullptr;
    }

    // Clearing first means entry() speaks only of the template built last. A test that needs a
    // field of one template while building another must read it before the second call.
    GameObject* make(const std::string& path) {
        entries.clear();
        return prefabs.instantiate(path);
    }

    engine::World world;
    Prefabs& prefabs;
    std::vector<Entry> entries;
};

TEST_F(PrefabAssetsTest, EveryFileBuildsWithoutErrors) {
    // With no templates found the loop below would pass without testing anything.
    ASSERT_FALSE(prefabs.paths().empty());
    for (const std::string& path : prefabs.paths()) {
        LogCapture log;
        GameObject* root = make(path);
        ASSERT_NE(root, nullptr) << path;
        // Any captured line counts as a failure, whatever its level, and the loop goes on so that
        // one run reports every bad template.
        for (const auto& line : log.lines()) ADD_FAILURE() << path << ": " << line.text;
        world.destroy(root);
    }
}

// Lengths are in the clip's own units and both bounds are inclusive. The ASSERT lines leave just
// this helper, not the test that calls it; path goes into each message to tell which model it was.
void expect_clip(const engine::Animation* anim, const char* name, float min_length, float max_length,
                 const std::string& path) {
    ASSERT_NE(anim, nullptr) << path;
    ASSERT_TRUE(anim->has(name)) << path << " " << name;
    EXPECT_GE(anim->length(name), min_length) << path << " " << name;
    EXPECT_LE(anim->length(name), max_length) << path << " " << name;
}

// Walks the hero table rather than the folder, so a model is held to these rules because a hero
// uses it. Heroes have idle and attack clips and, unlike monsters, must have no run or dead clip.
TEST_F(PrefabAssetsTest, HeroModels) {
    std::set<int> atk_types;
    for (const json& hero : table("HeroSD")) {
        const std::string path = hero.at("model");
        SCOPED_TRACE(path);
        GameObject* root = make(path);
        ASSERT_NE(root, nullptr);
        auto* anim = root->get_component<engine::Animation>();
        expect_clip(anim, "idle", 0.5f, 2, path);
        expect_clip(anim, "attack", 0.6f, 1, path);
        EXPECT_FALSE(anim->has("run"));
        EXPECT_FALSE(anim->has("dead"));
        ASSERT_NE(root->find("body"), nullptr);
        EXPECT_NE(root->find("body")->get_component<engine::SkinnedMeshRenderer>(), nullptr);
        // The merge count is drawn by a MeshRenderer on its own node. Its second material, index
        // 1, has to exist because matIdxShowMergeCount below points at it.
        auto* count = root->find("count") ? root->find("count")->get_component<engine::MeshRenderer>() : nullptr;
        ASSERT_NE(count, nullptr);
        EXPECT_NE(count->material(1), nullptr);
        const Entry* am = entry("ActorModel");
        ASSERT_NE(am, nullptr);
        // The component must sit on the root itself, not on a child.
        EXPECT_EQ(am->node, root);
        EXPECT_EQ(am->fields.at("fireStart"), "fire");
        EXPECT_EQ(am->fields.at("behitPoint"), "hit");
        EXPECT_EQ(am->fields.at("mrShowMergeCount"), "count");
        EXPECT_EQ(am->fields.at("matIdxShowMergeCount"), 1);
        const float fire_time = am->fields.at("mFireTime");
        EXPECT_GE(fire_time, 0.2f);
        EXPECT_LE(fire_time, 0.4f);
        EXPECT_GT(root->find("fire")->local_position().y, 0.5f);
        // ScaleRoot is optional, but a model that has it must also give a positive HideLong; at()
        // throws if that field is absent.
        if (am->fields.contains("ScaleRoot")) {
            EXPECT_GT(am->fields.at("HideLong").get<float>(), 0);
        }
        atk_types.insert(am->fields.at("mAtkType").get<int>());
        world.destroy(root);
    }
    // Taken over the whole table: each of the three attack types is used by some hero, and no hero
    // has another value.
    EXPECT_EQ(atk_types, (std::set<int>{0, 1, 2}));
}

TEST_F(PrefabAssetsTest, MonsterModels) {
    for (const json& monster : table("MonsterSD")) {
        const std::string path = monster.at("model");
        const int id = monster.at("id");
        // Both ranges include their ends: 3005 is a boss, 3006 is not. The flag decides two things
        // below that must agree with it in both directions, the attack clip and the
        // BossRandomSound component.
        const bool boss = (id >= 3001 && id <= 3005) || (id >= 3101 && id <= 3105);
        SCOPED_TRACE(path);
        GameObject* root = make(path);
        ASSERT_NE(root, nullptr);
        auto* anim = root->get_component<engine::Animation>();
        expect_clip(anim, "idle", 0.5f, 2, path);
        expect_clip(anim, "run", 0.5f, 1.2f, path);
        expect_clip(anim, "dead", 0.5f, 1.2f, path);
        EXPECT_EQ(anim->has("attack"), boss);
        EXPECT_NE(root->find("body")->get_component<engine::SkinnedMeshRenderer>(), nullptr);
        EXPECT_NE(root->find("hit"), nullptr);
        ASSERT_NE(entry("ActorModel"), nullptr);
        EXPECT_EQ(entry("ActorModel")->fields.at("behitPoint"), "hit");
        EXPECT_EQ(entry("BossRandomSound") != nullptr, boss);
        world.destroy(root);
    }
}

TEST_F(PrefabAssetsTest, EveryTemplateTheTablesNameExists) {
    std::set<std::string> named;
    // Skips a column that is absent, not a string or empty, so a row may leave out an effect. The
    // set folds paths shared by several rows into one.
    auto add = [&](const json& rec, const char* key) {
        if (rec.contains(key) && rec.at(key).is_string() && !rec.at(key).get<std::string>().empty())
            named.insert(rec.at(key).get<std::string>());
    };
    for (const json& r : table("HeroSD"))
        for (const char* k : {"model", "bullet", "behitEff0", "behitEff1"}) add(r, k);
    for (const json& r : table("MonsterSD"))
        for (const char* k : {"model", "bullet", "behitEff"}) add(r, k);
    for (const json& r : table("AtypesSD"))
        for (const char* k : {"eff0", "eff1", "eff2"}) add(r, k);
    for (const char* t : {"TboxSD", "tbox_h"})
        for (const json& r : table(t)) add(r, "model");
    // Skill arguments name trap models.
    std::function<void(const json&)> walk = [&](const json& v) {
        // Iterating a json object gives its values, so one loop serves objects and arrays at any
        // depth. rfind with position 0 can match only at the start: "eff/x" is taken, "an eff/x"
        // is not. The lambda is held in a std::function so that it can call itself.
        if (v.is_object() || v.is_array())
            for (const json& x : v) walk(x);
        else if (v.is_string() && v.get<std::string>().rfind("eff/", 0) == 0)
            named.insert(v.get<std::string>());
    };
    walk(table("SkillsSD"));
    // Paths listed by hand, in addition to those gathered from the tables.
    for (const char* fixed : {"eff/effect_levelup", "eff/effect_summon", "eff/effect_compound",
                              "actor/monster/MonsterHp", "actor/star/stars", "actor/star/Arraw", "eff/sp/SpSphere",
                              "eff/hurts/HurtsFont", "eff/boss/prepare", "CommonEff"})
        named.insert(fixed);
    // Unlike the columns above, these four are read with at(), so every row must have them all as
    // strings.
    for (const json& r : table("AccountLvl"))
        for (const char* k : {"pvpmap", "pvemap", "ramap", "gpvpmap"})
            named.insert("levelmap/" + r.at(k).get<std::string>());
    // Guards against a renamed column or an empty table, which would shrink the set and let the
    // check below pass on little.
    EXPECT_GT(named.size(), 150u);
    // Tests that the template is known, not that it builds; EveryFileBuildsWithoutErrors does the
    // building.
    for (const std::string& path : named) EXPECT_TRUE(prefabs.has(path)) << path;
}

TEST_F(PrefabAssetsTest, EffectsAndCommonTemplates) {
    for (const json& r : table("AtypesSD"))
        for (const char* k : {"eff0", "eff1", "eff2"}) {
            const std::string path = r.at(k);
            // An empty column means the row has no effect in that slot.
            if (path.empty()) continue;
            GameObject* e = make(path);
            ASSERT_NE(e, nullptr) << path;
            EXPECT_NE(e->get_component<engine::ParticleSystem>(), nullptr) << path;
            EXPECT_EQ(e->get_components<engine::Renderer>().size(), 1u) << path;
        }

    GameObject* line = make("eff/atype/2_line");
    auto* lr = line->get_component<engine::LineRenderer>();
    ASSERT_NE(lr, nullptr);
    EXPECT_FALSE(lr->use_world_space());
    // One unit along the node's own z axis, since world space is off.
    EXPECT_EQ(lr->positions(), (std::vector<Vec3>{{0, 0, 0}, {0, 0, 1}}));

    GameObject* slow = make("eff/atype/17");
    ASSERT_NE(entry("ParticlesGrayout"), nullptr);
    EXPECT_GE(slow->get_components_in_children<engine::ParticleSystem>().size(), 2u);

    // Beam heroes' bullets carry the beam.
    int beams = 0;
    for (const json& hero : table("HeroSD")) {
        GameObject* model = make(hero.at("model"));
        // Read before the bullet is built, because that make() clears the ActorModel record.
        const bool beam = entry("ActorModel")->fields.at("mAtkType") == 2;
        world.destroy(model);
        if (!beam) continue;
        ++beams;
        GameObject* bullet = make(hero.at("bullet"));
        // This record comes from the bullet. Its shuihua and lr fields are node paths relative to
        // the bullet's root.
        const Entry* wc = entry("WaterColumn");
        ASSERT_NE(wc, nullptr) << hero.at("bullet");
        EXPECT_NE(bullet->find(wc->fields.at("shuihua").get<std::string>()), nullptr);
        auto* beam_line = bullet->find(wc->fields.at("lr").get<std::string>())->get_component<engine::LineRenderer>();
        ASSERT_NE(beam_line, nullptr);
        EXPECT_EQ(beam_line->position_count(), 5);
    }
    // Without a single beam hero the checks in the loop would never have run.
    EXPECT_GT(beams, 0);

    GameObject* hp = make("actor/monster/MonsterHp");
    // The children are checked by index, so their order matters: slider, text, image.
    ASSERT_EQ(hp->child_count(), 3u);
    EXPECT_NE(hp->child(0)->get_component<engine::ui::Slider>(), nullptr);
    EXPECT_NE(hp->child(1)->get_component<engine::ui::Text>(), nullptr);
    EXPECT_NE(hp->child(2)->get_component<engine::ui::Image>(), nullptr);
    EXPECT_NE(make("actor/star/stars")->child(0)->get_component<engine::ui::Image>(), nullptr);
    // The drag arrow: a flat shape that runs from the root 2.5 units along +z, so the board's stretch of
    // the root's z axis by the drag length / 2.5 makes it reach the pointer.
    GameObject* arrow = make("actor/star/Arraw");
    ASSERT_EQ(arrow->child_count(), 1u);
    const GameObject* shape = arrow->child(0);
    EXPECT_NE(shape->get_component<engine::MeshRenderer>(), nullptr);
    // The shape is centred on its own position, so its near end lies at z minus half its length:
    // with a length of 2.5 the centre must be at 1.25, and 1.25 - 1.25 = 0 puts that end on the
    // root.
    EXPECT_NEAR(shape->local_position().z - shape->local_scale().z / 2, 0, 1e-5);
    EXPECT_NEAR(shape->local_scale().z, 2.5f, 1e-5);
    EXPECT_LT(shape->local_scale().y, shape->local_scale().x / 4) << "drawn flat";
    GameObject* hurts = make("eff/hurts/HurtsFont");
    EXPECT_NE(hurts->child(0)->get_component<engine::ui::Text>(), nullptr);
    EXPECT_NE(entry("BulletHurts"), nullptr);
    make("CommonEff");
    const Entry* common = entry("CommonEff");
    ASSERT_NE(common, nullptr);
    // These fields hold template paths, not nodes, so they are looked up among the prefabs.
    for (const char* key : {"prepareEff", "SpSphere", "HurtsFont"})
        EXPECT_TRUE(prefabs.has(common->fields.at(key).get<std::string>())) << key;
}

// Sums the straight segments between neighbours: (0,0,0), (0,0,3), (4,0,3) gives 3 + 4 = 7. No
// points or a single one gives 0.
float path_length(const std::vector<Vec3>& points) {
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += Vec3::distance(points[i - 1], points[i]);
    return total;
}

TEST_F(PrefabAssetsTest, LevelMapsHaveTwoPathsOfTheTableLengthAndTwoStandGrids) {
    const std::pair<const char*, const char*> columns[] = {
        {"pvpmap", "pvp_pathl"}, {"pvemap", "pve_pathl"}, {"ramap", "ra_pathl"}, {"gpvpmap", "gpvp_pathl"}};
    // Keyed by path, so a map used by several rows is built once. If rows give it different
    // lengths, the last one read is the one tested.
    std::map<std::string, float> maps;
    for (const json& r : table("AccountLvl"))
        for (const auto& [map, length] : columns) maps["levelmap/" + r.at(map).get<std::string>()] = r.at(length);
    engine::Physics& physics = world.service<engine::Physics>();
    for (const auto& [path, length] : maps) {
        SCOPED_TRACE(path);
        GameObject* root = make(path);
        ASSERT_NE(root, nullptr);
        const Entry* sm = entry("scenesManager");
        ASSERT_NE(sm, nullptr);
        EXPECT_EQ(sm->node, root);
        EXPECT_NE(entry("SceneStateMgr"), nullptr);
        const Entry* cam = entry("SceneCam");
        ASSERT_NE(cam, nullptr);
        EXPECT_NE(cam->node->get_component<engine::Camera>(), nullptr);
        // Built by hand so that the recorded fields can be resolved against this root in the same
        // way a factory does it.
        PrefabContext ctx{*root, world.service<Resources>(), path};
        std::vector<Vec3> paths[2];
        for (int side = 0; side < 2; ++side) {
            const std::string n = std::to_string(side + 1);
            const auto points = ctx.find_list(sm->fields, "waypoints" + n);
            ASSERT_GE(points.size(), 6u);
            // The list must start at the node named "0"; the order of the list is the order in
            // which the length is measured.
            EXPECT_EQ(points.front(), root->find("path" + n + "/0"));
            for (GameObject* p : points) paths[side].push_back(p->position());
            EXPECT_NEAR(path_length(paths[side]), length, 1e-3f);
            const auto stands = ctx.find_list(sm->fields, "creatheroPoints" + n);
            ASSERT_EQ(stands.size(), 15u);
            for (size_t i = 0; i < stands.size(); ++i) {
                // Names count from 1 while the list counts from 0: the stand at index 0 is called
                // "1", the last one "15".
                EXPECT_EQ(stands[i]->name(), std::to_string(i + 1));
                EXPECT_EQ(stands[i]->layer(), 9);
                EXPECT_NE(stands[i]->get_component<engine::BoxCollider>(), nullptr);
                // A ray straight down onto the stand hits it on layer 9.
                engine::RaycastHit hit;
                // The ray starts 5 units above the stand and reaches 10, so it passes through the
                // stand's height. 1 << 9 masks out every layer but 9.
                ASSERT_TRUE(physics.raycast({stands[i]->position() + Vec3{0, 5, 0}, {0, -1, 0}}, hit, 10, 1 << 9));
                EXPECT_EQ(hit.game_object(), stands[i]);
            }
        }
        // Side 1 mirrors side 0 and the two never meet.
        ASSERT_EQ(paths[0].size(), paths[1].size());
        for (size_t i = 0; i < paths[0].size(); ++i) {
            EXPECT_NEAR(paths[0][i].x, paths[1][i].x, 1e-4f);
            // A point (2, 0, -3) on side 0 has its partner at (2, 0, 3). With every z of side 0
            // below zero, those of side 1 are above it, so the line z = 0 parts the two.
            EXPECT_NEAR(paths[0][i].z, -paths[1][i].z, 1e-4f);
            EXPECT_LT(paths[0][i].z, 0);
        }
        world.destroy(root);
        // destroy() takes effect once a frame has run. Without this step the old map's stands
        // could still catch the rays meant for the next map.
        world.step(0.02);
    }
}

}  // namespace
}  // namespace engine_test
