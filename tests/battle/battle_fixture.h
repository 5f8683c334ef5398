// The shared fixture of the battle tests: a world with the engine services and small tables, a small
// level map with two paths of known length and both stand grids, small hero, monster and effect
// templates, a HUD with hearts and deck cards, builders of the battle message bodies, and dispatch of a
// body to the registered handler (live through a session, or replay-style with no session).
//
// Map "levelmap/test": side 0 walks (0,0,10) -> (10,0,10) -> (10,0,16) -> (30,0,16) (pieces 10, 6, 20:
// 36 units); side 1 is the mirror across z = 0. Stand points "1".."15" under "stand1" / "stand2", at
// x = 4 + 2 col, z = +-(20 + 2 row), each with a BoxCollider on layer 9.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/scenesManager.h"
#include "core/data/AtypesSD.h"
#include "core/data/CritsGlobalSD.h"
#include "core/data/HeroSD.h"
#include "core/data/MonsterSD.h"
#include "core/data/SkillsSD.h"
#include "core/net/ByteStream.h"
#include "core/net/NetSession.h"
#include "core/protocol/Record.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/world.h"

class UIatking;

namespace battle_test {

using Bytes = std::vector<uint8_t>;
using json = nlohmann::json;

// Template paths of the fixture.
inline constexpr const char* kMap = "levelmap/test";
inline constexpr const char* kHeroModel = "models/hero/h1";
inline constexpr const char* kMonsterModel = "models/monster/m1";
inline constexpr const char* kBossModel = "models/monster/boss";
inline constexpr const char* kFrozen0 = "eff/atype/5_0";
inline constexpr const char* kFrozen1 = "eff/atype/5_1";
inline constexpr const char* kSlowEff = "eff/atype/17";
inline constexpr float kPathLength = 36.0f;

// Table ids of the fixture.
enum : int {
    kHero = 1,          // model kHeroModel, no skills
    kHero2 = 2,         // model kHeroModel, an aura skill (type 25, attack type 3)
    kHeroNoModel = 3,   // empty model
    kHeroBadModel = 4,  // model without a template
    kMonster = 1001,    // model kMonsterModel, asize 0
    kMonsterBig = 1002, // model kMonsterModel, asize 1
    kMonsterNoModel = 1003,
    kBoss = 3001,
    kBoss3105 = 3105,
    kAuraSkill = 501,
};

// The point of side's path at distance d (the fixture's own geometry, for expectations).
engine::Vec3 PathPoint(int side, float d);

// ---- message bodies (record writers, or the declared layouts for the notices) ----
Bytes Body25(uint32_t eid, uint32_t eid_o, uint32_t sid, uint32_t hp, float mspeed);
Bytes Body26(std::initializer_list<std::pair<uint32_t, uint32_t>> eid_idist);
Bytes Body29(uint32_t eid, uint32_t lifec);
Bytes Body39(uint32_t eid, float speed);
Bytes Body69(float scale, uint32_t duration_ms);  // also the body of 70
Bytes Body86(uint32_t eid, float dist);
struct Hit {
    uint32_t eid = 0, hp = 0, hurts = 0, atype = 0, et_arg1 = 0, spAdd = 0;
};
Bytes Body35(uint32_t atker, uint32_t hurtType, const std::vector<Hit>& hits, uint32_t sp = 0);
Bytes Body38(uint32_t eid, uint32_t type, uint32_t hp, uint32_t hurts, uint32_t sp = 0, uint32_t spAdd = 0);
Bytes Body40(uint32_t from_eid, uint32_t number, uint32_t sp);

// Any record's body as the record writes it.
template <typename T>
Bytes Encode(const T& rec) {
    ByteStream s(4096);
    proto::write(s, rec);
    return Bytes(s.mBuff, s.mBuff + s.mSeek);
}

// The registered handler of msgid called with body: ns null is a replay.
void CallHandler(uint32_t msgid, const Bytes& body, NetSession* ns = nullptr);

class BattleFixture : public ::testing::Test {
protected:
    BattleFixture();
    ~BattleFixture() override;

    // Instantiates the map and returns its board (also scenesManager::inst).
    scenesManager* LoadMap();
    // A HUD with 3 hearts per side, five own and five other deck cards (kinds given), a summon button
    // with its "Text" label, the SP text and the SP point. Registered as UIatking::inst.
    UIatking* MakeHud(std::vector<int> own_kinds = {kHero, kHero2, 0, 0, 0}, std::vector<int> other_kinds = {});

    // The registered handler of msgid called with body: ns null is a replay.
    void Dispatch(uint32_t msgid, const Bytes& body, NetSession* ns = nullptr);
    // The frame fed to a session and dispatched as a live frame.
    void DispatchLive(uint32_t msgid, const Bytes& body);

    // One frame of dt seconds (game time at time scale 1).
    void Step(double dt = 1.0 / 45);
    void StepFor(double seconds, double dt = 1.0 / 45);

    // Live objects named name in the world, or below root (effects are named after their templates).
    size_t CountNamed(const std::string& name) const;
    static size_t CountNamed(const engine::GameObject* root, const std::string& name);

    scenesManager::Monster* Spawn(uint32_t eid, int side = 0, uint32_t sid = kMonster, float speed = 1, uint32_t hp = 100);
    scenesManager::Hero* Hero(int side, int row, int col, int sid = kHero, uint32_t eid = 100, int stars = 1);

    // Templates of the fixture, registered in memory.
    void AddTemplates();
    void AddTables();

    engine::LogCapture log;
    engine::World world;
    engine::Resources& resources;
    engine::Prefabs& prefabs;
    engine::GameObject* db = nullptr;
    SkillsSD* skills = nullptr;
    HeroSD* heroes = nullptr;
    MonsterSD* monsters = nullptr;
    AtypesSD* atypes = nullptr;
    CritsGlobalSD* crits = nullptr;
    NetSession* session = nullptr;
    scenesManager* scene = nullptr;
};

}  // namespace battle_test
