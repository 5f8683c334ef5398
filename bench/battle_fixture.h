// The battle benchmarks' board: M monsters walking paths of W waypoints on both sides, 15 heroes per side
// keeping a projectile in flight each (arcs and straight shots at monsters, replaced when they arrive).
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattlePrefabs.h"
#include "battle/CastTrack.h"
#include "battle/LineTrack.h"
#include "battle/scenesManager.h"
#include "core/data/AtypesSD.h"
#include "core/data/HeroSD.h"
#include "core/data/MonsterSD.h"
#include "core/data/SkillsSD.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace bench_battle {

using json = nlohmann::json;
using engine::GameObject;
using engine::Vec3;

constexpr double kFrame = 1.0 / 45;
constexpr double kBudgetMs = 1000.0 / 45;
constexpr float kPathLength = 36;
constexpr int kHeroId = 1, kMonsterId = 1001;
constexpr const char* kMap = "levelmap/bench";
constexpr const char* kBullet = "eff/bullet/bench";

inline json Vec(float x, float y, float z) { return json::array({x, y, z}); }

// W waypoints zigzagging over kPathLength units; side 1 mirrored across z = 0.
inline json PathNode(const char* name, int side, int w) {
    json children = json::array();
    const float piece = kPathLength / float(w - 1);
    Vec3 p{0, 0, 10};
    for (int i = 0; i < w; ++i) {
        children.push_back({{"name", std::to_string(i)}, {"position", Vec(p.x, p.y, side == 0 ? p.z : -p.z)}});
        if (i % 2 == 0) p.x += piece; else p.z += piece;
    }
    return {{"name", name}, {"children", children}};
}

inline json StandNode(const char* name, int side) {
    json children = json::array();
    for (int i = 0; i < 15; ++i) {
        const float z = 30.0f + 2.0f * float(i / 3);
        children.push_back({{"name", std::to_string(i + 1)},
                            {"layer", 9},
                            {"position", Vec(4.0f + 2.0f * float(i % 3), 0, side == 0 ? z : -z)},
                            {"components", json::array({{{"type", "BoxCollider"}}})}});
    }
    return {{"name", name}, {"children", children}};
}

inline json Paths(const std::string& root, int n) {
    json out = json::array();
    for (int i = 0; i < n; ++i) out.push_back(root + "/" + std::to_string(i));
    return out;
}

inline json Model(json clips) {
    return {{"components",
             json::array({{{"type", "Animation"}, {"clips", clips}, {"default", "idle"}},
                          {{"type", "ActorModel"}, {"behitPoint", "hit"}, {"fireStart", "fire"}}})},
            {"children", json::array({{{"name", "body"},
                                       {"components", json::array({{{"type", "SkinnedMeshRenderer"},
                                                                    {"materials", json::array({{{"shader", "Standard"}}})}}})}},
                                      {{"name", "hit"}, {"position", Vec(0, 0.6f, 0)}},
                                      {{"name", "fire"}, {"position", Vec(0, 0.8f, 0)}}})}};
}

inline json Clip(const char* name, float length, bool loop) { return {{"name", name}, {"length", length}, {"loop", loop}}; }

// A battle board with its heroes, monsters and projectiles.
class Battle {
public:
    Battle(int monsters, int waypoints, double time_scale) {
        engine::Log::set_sink([](engine::LogLevel, std::string_view) {});
        auto& prefabs = world_.service<engine::Prefabs>();
        RegisterBattlePrefabs(prefabs);
        AddTables();
        AddTemplates(prefabs, waypoints);
        GameObject* root = prefabs.instantiate(kMap);
        scene_ = root ? root->get_component<scenesManager>() : nullptr;
        if (!scene_) return;
        world_.clock().set_time_scale(time_scale);
        uint32_t eid = 1;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 15; ++i) {
                scenesManager::Hero* h =
                    scene_->CreateHero(scene_->TeamOf(side), i / 3, i % 3, kHeroId, eid++, 1 + i % 3);
                if (h) heroes_.push_back({h->go, side});
            }
        for (int i = 0; i < monsters; ++i) {
            const int side = i % 2;
            const float pos = kPathLength * float(i / 2) / float((monsters + 1) / 2);
            scenesManager::Monster* m = scene_->CreateMonster(kMonsterId, side == 0 ? 1 : 2, 1.0f, 100, eid++, pos);
            if (!m) continue;
            m->mTargetdist = 1e9f;  // the server's word: keep walking
            monsters_[side].push_back(m);
        }
        for (size_t i = 0; i < heroes_.size(); ++i) Fire(i);
        for (int i = 0; i < 45; ++i) Frame();  // projectiles in flight, clips playing
    }
    ~Battle() { engine::Log::set_sink({}); }

    bool ok() const { return scene_ && !heroes_.empty(); }
    engine::World& world() { return world_; }

    void Frame() {
        world_.step(kFrame);
        // The server would remove monsters at the end and spawn new ones: send them round again.
        for (auto& side : monsters_)
            for (scenesManager::Monster* m : side)
                if (m->pathdist > kPathLength) m->pathdist = 0;
    }

    size_t shots() const { return shots_; }

private:
    struct Shooter {
        engine::Handle<GameObject> model;
        int side;
    };

    // A new projectile from hero i at a monster of its side, arcing or straight in turn.
    void Fire(size_t i) {
        Shooter& s = heroes_[i];
        auto& targets = monsters_[s.side];
        if (!s.model || targets.empty()) return;
        scenesManager::Monster* m = targets[(shots_ * 7919 + i) % targets.size()];
        GameObject* target = m->go ? m->go->find("hit") : nullptr;
        if (!target) target = m->go.get();
        GameObject* bullet = world_.service<engine::Resources>().instantiate(kBullet);
        if (!bullet) return;
        bullet->set_position(s.model->position() + Vec3{0, 0.8f, 0});
        engine::Handle<GameObject> h(bullet);
        auto arrive = [this, h, i] {
            if (h) world_.destroy(h.get());
            Fire(i);
        };
        if (++shots_ % 2)
            bullet->add_component<CastTrack>()->Init(target, 10, -15, true, arrive);
        else
            bullet->add_component<LineTrack>()->Init(target, s.model.get(), true, arrive);
    }

    void AddTables() {
        GameObject* db = world_.create("dbconfig");
        auto* skills = db->add_component<SkillsSD>();
        auto* heroes = db->add_component<HeroSD>();
        HeroSD_Record hero;
        hero.id = kHeroId;
        hero.model = "models/hero/bench";
        heroes->records.push_back(hero);
        auto* monsters = db->add_component<MonsterSD>();
        MonsterSD_Record monster;
        monster.id = kMonsterId;
        monster.model = "models/monster/bench";
        monsters->records.push_back(monster);
        auto* atypes = db->add_component<AtypesSD>();
        for (int id = 0; id < 22; ++id) {
            AtypesSD_Record r;
            r.id = id;
            atypes->records.push_back(r);
        }
        skills->Created();
        heroes->Created();
        monsters->Created();
        atypes->Created();
    }

    static void AddTemplates(engine::Prefabs& prefabs, int w) {
        json stand1 = json::array(), stand2 = json::array();
        for (int i = 1; i <= 15; ++i) {
            stand1.push_back("stand1/" + std::to_string(i));
            stand2.push_back("stand2/" + std::to_string(i));
        }
        prefabs.add(kMap, {{"components", json::array({{{"type", "scenesManager"},
                                                         {"SceneUIs", "SceneUIs"},
                                                         {"waypoints1", Paths("path1", w)},
                                                         {"waypoints2", Paths("path2", w)},
                                                         {"creatheroPoints1", stand1},
                                                         {"creatheroPoints2", stand2}},
                                                        {{"type", "SceneStateMgr"}}})},
                           {"children", json::array({PathNode("path1", 0, w), PathNode("path2", 1, w),
                                                     StandNode("stand1", 0), StandNode("stand2", 1),
                                                     json{{"name", "SceneUIs"}}})}});
        prefabs.add("models/hero/bench", Model(json::array({Clip("idle", 1, true), Clip("attack", 0.8f, false)})));
        prefabs.add("models/monster/bench",
                    Model(json::array({Clip("idle", 1, true), Clip("run", 0.8f, true), Clip("dead", 0.8f, false)})));
        prefabs.add("actor/monster/MonsterHp",
                    {{"children", json::array({{{"name", "slider"}, {"components", json::array({{{"type", "Slider"}}})}},
                                               {{"name", "text"}, {"components", json::array({{{"type", "Text"}}})}},
                                               {{"name", "icon"}, {"components", json::array({{{"type", "Image"}}})}}})}});
        prefabs.add("actor/star/stars", {{"children", json::array({{{"components", json::array({{{"type", "Image"}}})}}})}});
        prefabs.add(kBullet, {{"components", json::array({{{"type", "MeshRenderer"}, {"materials", json::array({json::object()})}}})}});
    }

    engine::World world_;
    scenesManager* scene_ = nullptr;
    std::vector<Shooter> heroes_;
    std::vector<scenesManager::Monster*> monsters_[2];
    size_t shots_ = 0;
};

}  // namespace bench_battle
