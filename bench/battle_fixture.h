// The battle benchmarks' board: M monsters walking paths of W waypoints on both sides, 15 heroes per side
// attacking (turning to the target and playing the attack) with a projectile in flight each (arcs and
// straight shots at monsters, replaced when they arrive), each arrival a hit (the monster's HP and its
// bar), and the battle server's notices applied through the board's handlers on demand.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "battle/ActorModel.h"
#include "battle/BattlePrefabs.h"
#include "battle/CastTrack.h"
#include "battle/LineTrack.h"
#include "battle/TrapMgr.h"
#include "battle/scenesManager.h"
#include "core/net/ByteStream.h"
#include "core/net/NetSession.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/BattleNoticeMsg.h"
#include "core/protocol/Record.h"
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

// Builds a small battle world in memory from JSON prefabs and data tables, then lets a benchmark
// step it. The free functions make JSON nodes that the map prefab refers to by path, and Battle's
// constructor registers them, creates the actors and plays a warm-up. After that a caller steps
// the world with Frame, and may call Notices first to push encoded records through the message
// handlers. Projectiles renew themselves, because the arrival callback applies a hit and fires the
// next shot. Targets come from running counters, not random numbers, so equal arguments give equal
// choices.
constexpr double kFrame = 1.0 / 45;
constexpr double kBudgetMs = 1000.0 / 45;
constexpr float kPathLength = 36;
constexpr int kHeroId = 1, kMonsterId = 1001;
constexpr const char* kMap = "levelmap/bench";
constexpr const char* kBullet = "eff/bullet/bench";
constexpr const char* kHitEff = "eff/atype/bench";
constexpr const char* kTrapModel = "trap/bench";
constexpr int kTrapSkill = 601;
constexpr uint32_t kHitTypes[] = {0, 2, 3, 6};  // plain, lightning, kept, timed

json Vec(float x, float y, float z) { return json::array({x, y, z}); }

// W waypoints zigzagging over kPathLength units; side 1 mirrored across z = 0.
json PathNode(const char* name, int side, int w) {
    json children = json::array();
    // w points have w - 1 pieces between them, so w must be at least 2. With w = 3 a piece is 18
    // units and the points on side 0 are (0, 10), (18, 10) and (18, 28) in x and z.
    const float piece = kPathLength / float(w - 1);
    Vec3 p{0, 0, 10};
    for (int i = 0; i < w; ++i) {
        children.push_back({{"name", std::to_string(i)}, {"position", Vec(p.x, p.y, side == 0 ? p.z : -p.z)}});
        if (i % 2 == 0) p.x += piece; else p.z += piece;
    }
    return {{"name", name}, {"children", children}};
}

// Lays out 15 stand points in five rows of three, named from "1". The integer division i / 3 gives
// the row and i % 3 the column: i = 7 becomes "8" at x 6, z 34, or z -34 on side 1.
json StandNode(const char* name, int side) {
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

// Lists the scene paths of a PathNode's children, as in "path1/0" and "path1/1". The numbering
// starts at 0 and must stay in step with the names PathNode gives.
json Paths(const std::string& root, int n) {
    json out = json::array();
    for (int i = 0; i < n; ++i) out.push_back(root + "/" + std::to_string(i));
    return out;
}

// The child names "hit" and "fire" are the values given to behitPoint and fireStart, and Fire also
// looks up "hit" by name, so a rename has to be made in all of these places. The clip list must
// contain "idle", the default clip.
json Model(json clips) {
    return {{"components",
             json::array({{{"type", "Animation"}, {"clips", clips}, {"default", "idle"}},
                          {{"type", "ActorModel"}, {"behitPoint", "hit"}, {"fireStart", "fire"}}})},
            {"children", json::array({{{"name", "body"},
                                       {"components", json::array({{{"type", "SkinnedMeshRenderer"},
                                                                    {"materials", json::array({{{"shader", "Standard"}}})}}})}},
                                      {{"name", "hit"}, {"position", Vec(0, 0.6f, 0)}},
                                      {{"name", "fire"}, {"position", Vec(0, 0.8f, 0)}}})}};
}

json Clip(const char* name, float length, bool loop) { return {{"name", name}, {"length", length}, {"loop", loop}}; }

// A battle board with its heroes, monsters and projectiles.
class Battle {
public:
    Battle(int monsters, int waypoints, double time_scale) {
        engine::Log::set_sink([](engine::LogLevel, std::string_view) {});
        auto& prefabs = world_.service<engine::Prefabs>();
        RegisterBattlePrefabs(prefabs);
        // Tables and templates go in before the map is instantiated, since the heroes and monsters
        // created from it are looked up by the ids and prefab names they define.
        AddTables();
        AddTemplates(prefabs, waypoints);
        GameObject* root = prefabs.instantiate(kMap);
        scene_ = root ? root->get_component<scenesManager>() : nullptr;
        // Without a scene the constructor stops here and ok() stays false. Notices must not be
        // called then, because Attack takes a remainder by the number of heroes.
        if (!scene_) return;
        // Set before the warm-up frames, so the board is already running at the measured speed
        // when the constructor returns.
        world_.clock().set_time_scale(time_scale);
        uint32_t eid = 1;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 15; ++i) {
                // Ids are handed out from 1 and are used up even when a creation fails: side 0
                // takes 1 to 15, side 1 takes 16 to 30, and the monsters follow from 31.
                scenesManager::Hero* h =
                    scene_->CreateHero(scene_->TeamOf(side), i / 3, i % 3, kHeroId, eid++, 1 + i % 3);
                if (h) heroes_.push_back({h->go, side, h->id});
            }
        for (int i = 0; i < monsters; ++i) {
            const int side = i % 2;
            // Monsters alternate between the sides and are spread evenly along the path. With 10
            // monsters there are five per side, at 0, 7.2, 14.4, 21.6 and 28.8; the largest start
            // is always below kPathLength.
            const float pos = kPathLength * float(i / 2) / float((monsters + 1) / 2);
            scenesManager::Monster* m = scene_->CreateMonster(kMonsterId, side == 0 ? 1 : 2, 1.0f, 100, eid++, pos);
            if (!m) continue;
            m->mTargetdist = 1e9f;  // the server's word: keep walking
            monsters_[side].push_back(m);
            monster_ids_[side].push_back(m->id);
        }
        // Traps take their ids from here on, so they never share one with a hero or monster. With
        // 10 monsters the first trap is 41.
        next_eid_ = eid;
        for (size_t i = 0; i < heroes_.size(); ++i) Fire(i);
        for (int i = 0; i < 45; ++i) Frame();  // projectiles in flight, clips playing
    }
    // This body runs before the members are destroyed, so the world is torn down after the silent
    // sink has been replaced.
    ~Battle() { engine::Log::set_sink({}); }

    engine::World& world() { return world_; }
    bool ok() const { return scene_ && !heroes_.empty(); }

    // Steps one fixed frame, then puts monsters that have passed the end back at distance 0. This
    // keeps the number of walkers at M, so the cost per frame can be compared between runs.
    void Frame() {
        world_.step(kFrame);
        // The server would remove monsters at the end and spawn new ones: send them round again.
        for (auto& side : monsters_)
            for (scenesManager::Monster* m : side)
                if (m->pathdist > kPathLength) m->pathdist = 0;
    }

    // Counts from construction, including the shots of the warm-up, so a caller that wants a rate
    // subtracts a starting value.
    size_t shots() const { return shots_; }
    size_t notices() const { return notices_; }

    // One frame's notices from the battle server, each through its registered handler.
    void Notices() {
        // frame_ counts calls of Notices, not of Frame. Its remainders decide the side and which
        // of the less frequent notices are sent.
        ++frame_;
        // Send raises notices_, which also selects the hero, so once the first attack is sent the
        // second comes from the next hero in heroes_.
        for (int k = 0; k < 2; ++k) Attack();
        const int side = int(frame_ % 2);
        // Pick takes a remainder by the list's size, so an empty side must be left out. With a
        // single monster side 1 has none, and on odd calls nothing after the attacks is sent.
        if (monster_ids_[side].empty()) return;
        {
            Protocal::battle_buff_hp tick;
            tick.eid = Pick(side);
            // Hp gives the current HP less one, so adding one sends back the HP the monster
            // already has: 100 gives 99, then 100.
            tick.hp = Hp(tick.eid) + 1;
            tick.hurts = 1;
            Send(tick);
        }
        if (frame_ % 3 == 0) {
            battle_multi_hurt multi;
            for (int i = 0; i < 5; ++i) {
                const uint32_t eid = Pick(side);
                multi.hits.push_back({eid, Hp(eid), 1, 0});
            }
            // Taken from the filled list, so the count in the record agrees with its entries.
            multi.count = uint32_t(multi.hits.size());
            Send(multi);
        }
        if (frame_ % 2 == 0) {
            Protocal::battle_atype_rmv rmv;
            rmv.atype = 3;
            rmv.target_eid = Pick(side);
            Send(rmv);
        }
        // One new id links the trap's placement, its hit and its later removal. The placement is
        // sent first because the hit names the trap.
        const uint32_t trap = next_eid_++;
        Send(Protocal::battle_trap_placement{trap, uint32_t(side), kTrapSkill, uint32_t(frame_ % 36)});
        Protocal::battle_trap_atk hit;
        hit.eid = trap;
        hit.hurts = 1;
        for (int i = 0; i < 5; ++i) {
            const uint32_t eid = Pick(side);
            hit.behits.push_back({eid, Hp(eid), 0});
        }
        hit.bnum = uint32_t(hit.behits.size());
        Send(hit);
        traps_.push_back(trap);
        // At most ten traps are kept between calls: the eleventh placement takes off the oldest,
        // so the number of traps stops growing however long the run is.
        if (traps_.size() > 10) {
            Send(Protocal::battle_trap_rmv{traps_.front()});
            traps_.erase(traps_.begin());
        }
        // The record numbers the sides from 1. On call 4 the side is 0, so it carries 1 and speed
        // 1.0; on call 5 it carries 2 and speed 0.5.
        Send(battle_segment_speed{uint32_t(side + 1), uint32_t(frame_ % 36), frame_ % 4 == 0 ? 1.0f : 0.5f});
    }

private:
    struct Shooter {
        engine::Handle<GameObject> model;
        int side;
        uint32_t eid;
    };

    // Encodes the record into body_ and decodes it again through the handler registered for T::id,
    // so the cost of reading the bytes is part of the measurement. The input stream ends at
    // out.mSeek, the length just written. The handler receives null as its first argument. A
    // record with no handler is dropped but still counted, and that count feeds Pick and Attack.
    template <typename T>
    void Send(const T& rec) {
        body_.resize(4096);
        ByteStream out(body_.data(), int(body_.size()));
        proto::write(out, rec);
        ByteStream in(body_.data(), out.mSeek);
        if (const auto& handler = NetSession::mMsgL[T::id]) handler(nullptr, in, T::id);
        ++notices_;
    }
    // Multiplies the notice count by a large odd constant to scatter the choices over the list.
    // The result depends only on the list, notices_ and frame_, which keeps runs repeatable. The
    // side must have at least one monster.
    uint32_t Pick(int side) {
        const auto& ids = monster_ids_[side];
        return ids[(notices_ * 2654435761u + frame_) % ids.size()];
    }
    // One less than the monster's HP, never 0: the monsters of the bench keep walking.
    uint32_t Hp(uint32_t eid) {
        const auto* m = scene_->findEntity<scenesManager::Monster>(eid);
        // HP 100 gives 99 and 3 gives 2. At 2 or less, or for an id that is not found, the value
        // is 50, which keeps a weak monster away from zero.
        return m && m->mCurHp() > 2 ? uint32_t(m->mCurHp() - 1) : 50;
    }
    // An attack of one hero on three monsters of its side, with its projectile and hit effects.
    void Attack() {
        const Shooter& s = heroes_[(notices_ + frame_) % heroes_.size()];
        if (monster_ids_[s.side].empty()) return;
        Protocal::battle_atk atk;
        atk.atker = s.eid;
        for (int i = 0; i < 3; ++i) {
            const uint32_t eid = Pick(s.side);
            // Three neighbouring entries of kHitTypes are used, starting one further on each call
            // of Notices: with frame_ 5 they are entries 1, 2 and 3, the types 2, 3 and 6.
            atk.hits.push_back({eid, Hp(eid), 1, kHitTypes[(frame_ + size_t(i)) % std::size(kHitTypes)], 0, 0});
        }
        atk.hurtc = uint32_t(atk.hits.size());
        Send(atk);
    }

    // A new projectile from hero i at a monster of its side, arcing or straight in turn.
    void Fire(size_t i) {
        Shooter& s = heroes_[i];
        auto& targets = monsters_[s.side];
        // Returning here ends this hero's chain of shots, since after the constructor only an
        // arrival calls Fire again.
        if (!s.model || targets.empty()) return;
        scenesManager::Monster* m = targets[(shots_ * 7919 + i) % targets.size()];
        GameObject* target = m->go ? m->go->find("hit") : nullptr;
        if (!target) target = m->go.get();
        GameObject* bullet = world_.service<engine::Resources>().instantiate(kBullet);
        if (!bullet) return;
        if (ActorModel* am = s.model->get_component<ActorModel>()) {  // the attack
            am->XZBlendFaceTo(target);
            am->AtkAnimation();
        }
        // The projectile lands some frames later, so the callback keeps a handle and an id instead
        // of the monster pointer, and Hit checks both before touching the monster.
        engine::Handle<GameObject> victim(m->go.get());
        const uint32_t victim_id = m->id;
        bullet->set_position(s.model->position() + Vec3{0, 0.8f, 0});
        engine::Handle<GameObject> h(bullet);
        // Removes the old projectile before firing its replacement, which keeps one in flight per
        // hero. The callback holds this, so the Battle must not be copied or moved while shots are
        // under way.
        auto arrive = [this, h, i, victim, victim_id] {
            if (h) world_.destroy(h.get());
            Hit(victim, victim_id);
            Fire(i);
        };
        // The turn goes by the shared shot count, not by hero: the first shot is 1, which is odd,
        // and arcs; the second flies straight.
        if (++shots_ % 2)
            bullet->add_component<CastTrack>()->Init(target, 10, -15, true, arrive);
        else
            bullet->add_component<LineTrack>()->Init(target, s.model.get(), true, arrive);
    }

    // A hit: the monster loses HP (its bar shows it), and is healed again before it would die.
    void Hit(const engine::Handle<GameObject>& victim, uint32_t id) {
        if (!victim || !scene_) return;
        scenesManager::Monster* m = scene_->findEntity<scenesManager::Monster>(id);
        if (!m) return;
        // HP 2 becomes 1, and 1 goes back to mHpMax, so hits never bring a monster to 0.
        m->mCurHp(m->mCurHp() > 1 ? m->mCurHp() - 1 : m->mHpMax);
    }

    // Fills one component per table on a single object. The ids must match the constants passed to
    // CreateHero, CreateMonster and the trap notice, and the model names must match those in
    // AddTemplates. Created is called on a table once its records are in.
    void AddTables() {
        GameObject* db = world_.create("dbconfig");
        auto* skills = db->add_component<SkillsSD>();
        SkillsSD_Record trap;
        trap.id = kTrapSkill;
        trap.type = SkillType::Trap;
        trap.arg3.str = "2";
        trap.arg7.go = kTrapModel;
        skills->records.push_back(trap);
        auto* heroes = db->add_component<HeroSD>();
        HeroSD_Record hero;
        hero.id = kHeroId;
        hero.model = "models/hero/bench";
        hero.bullet = kBullet;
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
            // Covers the non-zero entries of kHitTypes, so those hits have an effect prefab to
            // show while type 0 has none.
            if (id == 2 || id == 3 || id == 6 || id == 15) r.eff0 = r.eff1 = r.eff2 = kHitEff;
            r.life = 1;
            atypes->records.push_back(r);
        }
        skills->Created();
        heroes->Created();
        monsters->Created();
        atypes->Created();
    }

    static void AddTemplates(engine::Prefabs& prefabs, int w) {
        // Stand points are numbered from 1, unlike the waypoints, to match the names StandNode
        // gives its children.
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
        prefabs.add(kHitEff, {{"components", json::array({{{"type", "ParticleSystem"}, {"looping", false}}})}});
        prefabs.add(kTrapModel, {{"components", json::array({{{"type", "MeshRenderer"}, {"materials", json::array({json::object()})}}})}});
    }

    // Declared first and therefore destroyed last, after the handles in heroes_ that refer to its
    // objects.
    engine::World world_;
    scenesManager* scene_ = nullptr;
    std::vector<Shooter> heroes_;
    // Borrowed pointers to monsters the scene created. Frame follows them without a check, so the
    // monsters must stay alive as long as the board is stepped.
    std::vector<scenesManager::Monster*> monsters_[2];
    // Holds the ids of monsters_ in the same order, for the notices, which name their targets by
    // id.
    std::vector<uint32_t> monster_ids_[2];
    // Ids of the traps laid and not yet taken off, oldest first.
    std::vector<uint32_t> traps_;
    std::vector<uint8_t> body_;
    uint32_t next_eid_ = 1;
    // These only ever rise, and besides being reported they drive the choice of targets, heroes
    // and notice types, so an extra increment changes the whole course of a run.
    size_t shots_ = 0, notices_ = 0, frame_ = 0;
};

}  // namespace bench_battle
