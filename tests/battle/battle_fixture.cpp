/*
 * Sets up everything a battle test needs in memory: the constructor registers the prefabs, then
 * fills the tables and adds the templates, and last creates a session. A test then calls LoadMap
 * for a board and, if it needs one, MakeHud for the page the handlers write to. Notices are built
 * by the Body functions, which fill a record and encode it, and reach the game either straight
 * through CallHandler or as a framed message through the session. Step and StepFor advance the
 * world, so delayed effects of a notice show only after them.
 */
#include "tests/battle/battle_fixture.h"

#include <string>

#include "battle/BattlePrefabs.h"
#include "battle/UIatking.h"
#include "core/net/ByteStream.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/BattleNoticeMsg.h"
#include "core/protocol/Record.h"
#include "engine/ui/text.h"
#include "heroes/UIHeroSlot.h"

namespace battle_test {

namespace {

json Vec(float x, float y, float z) { return json::array({x, y, z}); }

// The corner points for side 0. PathPoint works out the same route by hand and kPathLength holds
// its total, so a corner moved here has to be moved there too, or position checks compare against
// the old route.
const engine::Vec3 kPath0[] = {{0, 0, 10}, {10, 0, 10}, {10, 0, 16}, {30, 0, 16}};

json PathNode(const char* name, int side) {
    json children = json::array();
    for (size_t i = 0; i < std::size(kPath0); ++i) {
        const engine::Vec3 p = kPath0[i];
        children.push_back({{"name", std::to_string(i)}, {"position", Vec(p.x, p.y, side == 0 ? p.z : -p.z)}});
    }
    return {{"name", name}, {"children", children}};
}

// Fifteen points in rows of three, named from 1 while the index starts at 0. Index 7 is row 2,
// column 1: name "8", x = 6, z = 24 on side 0 and -24 on side 1.
json StandNode(const char* name, int side) {
    json children = json::array();
    for (int i = 0; i < 15; ++i) {
        const int row = i / 3, col = i % 3;
        const float z = 20.0f + 2.0f * float(row);
        children.push_back({{"name", std::to_string(i + 1)},
                            {"layer", 9},
                            {"position", Vec(4.0f + 2.0f * float(col), 0, side == 0 ? z : -z)},
                            {"components", json::array({{{"type", "BoxCollider"}, {"size", Vec(1.5f, 0.2f, 1.5f)}}})}});
    }
    return {{"name", name}, {"children", children}};
}

// Child paths counted from 0, matching the names PathNode gives. The stand points count from 1, so
// their lists are built separately in AddTemplates.
json Paths(const char* root, size_t n) {
    json out = json::array();
    for (size_t i = 0; i < n; ++i) out.push_back(std::string(root) + "/" + std::to_string(i));
    return out;
}

json Clip(const char* name, float length, bool loop) { return {{"name", name}, {"length", length}, {"loop", loop}}; }

// The animation is component 0 and the actor component 1. AddTemplates reaches into a finished
// hero model by that index, so the order has to stay. The behitPoint value names the "hit" child
// built below.
json Model(json clips, bool boss) {
    json actor = {{"type", "ActorModel"}, {"behitPoint", "hit"}};
    if (boss) actor["ActorHeight"] = 2.5;
    return {{"components", json::array({{{"type", "Animation"}, {"clips", clips}, {"default", "idle"}}, actor})},
            {"children", json::array({{{"name", "body"},
                                       {"components", json::array({{{"type", "SkinnedMeshRenderer"},
                                                                    {"materials", json::array({{{"shader", "Standard"}}})}}})}},
                                      {{"name", "hit"}, {"position", Vec(0, 0.6f, 0)}}})}};
}

json Effect() { return {{"components", json::array({{{"type", "ParticleSystem"}, {"looping", false}}})}}; }

}  // namespace

// Walks the pieces by distance: 3 lies on the first and gives (3, 0, 10), 12 is 2 into the second
// and gives (10, 0, 12), 20 is 4 into the third and gives (14, 0, 16). Beyond the last corner it
// simply runs on along x, with no clamp. Side 1 gets z negated.
engine::Vec3 PathPoint(int side, float d) {
    const float sign = side == 0 ? 1.0f : -1.0f;
    auto mirror = [&](engine::Vec3 p) { return engine::Vec3{p.x, p.y, p.z * sign}; };
    if (d <= 10) return mirror({d, 0, 10});
    if (d <= 16) return mirror({10, 0, 10 + (d - 10)});
    return mirror({10 + (d - 16), 0, 16});
}

// ---- bodies ----

Bytes Body25(uint32_t eid, uint32_t eid_o, uint32_t sid, uint32_t hp, float mspeed) {
    Protocal::battle_monster_enter m;
    m.eid = eid;
    m.eid_o = eid_o;
    m.sid = sid;
    m.hp = hp;
    m.mspeed = mspeed;
    return Encode(m);
}

Bytes Body26(std::initializer_list<std::pair<uint32_t, uint32_t>> eid_idist) {
    Protocal::battle_monster_sync_pos m;
    for (const auto& [eid, idist] : eid_idist) m.monsters.push_back({eid, idist});
    return Encode(m);
}

Bytes Body29(uint32_t eid, uint32_t lifec) {
    Protocal::battle_monster_toend m;
    m.eid = eid;
    m.lifec = lifec;
    return Encode(m);
}

Bytes Body39(uint32_t eid, float speed) {
    Protocal::battle_monster_movespeed_chg_nt m;
    m.eid = eid;
    m.speed = speed;
    return Encode(m);
}

Bytes Body69(float scale, uint32_t duration_ms) { return Encode(battle_global_movespeed{scale, duration_ms}); }

Bytes Body86(uint32_t eid, float dist) { return Encode(battle_monster_setdist{eid, dist}); }

Bytes Body35(uint32_t atker, uint32_t hurtType, const std::vector<Hit>& hits, uint32_t sp) {
    Protocal::battle_atk m;
    m.atker = atker;
    m.hurtType = hurtType;
    // Filled by position, so the order of the fields in the record's hit has to match this list;
    // all are plain numbers and a swap would still compile.
    for (const Hit& h : hits) m.hits.push_back({h.eid, h.hp, h.hurts, h.atype, h.et_arg1, h.spAdd});
    // Taken from the list itself, so the count in the body cannot disagree with the hits that
    // follow it.
    m.hurtc = uint32_t(m.hits.size());
    m.sp = sp;
    return Encode(m);
}

Bytes Body38(uint32_t eid, uint32_t type, uint32_t hp, uint32_t hurts, uint32_t sp, uint32_t spAdd) {
    Protocal::battle_buff_hp m;
    m.eid = eid;
    m.type = type;
    m.hp = hp;
    m.hurts = hurts;
    m.sp = sp;
    m.spAdd = spAdd;
    return Encode(m);
}

Bytes Body40(uint32_t from_eid, uint32_t number, uint32_t sp) {
    Protocal::battle_sp_add_nt m;
    m.from_eid = from_eid;
    m.number = number;
    m.sp = sp;
    return Encode(m);
}

// ---- fixture ----

BattleFixture::BattleFixture()
    : resources(world.service<engine::Resources>()), prefabs(world.service<engine::Prefabs>()) {
    // Runs before AddTemplates, which then adds the fixture's own templates to the same registry.
    // The registry belongs to the world, and the reference to it can be bound in the initializer
    // list because world is declared before it.
    RegisterBattlePrefabs(prefabs);
    AddTables();
    AddTemplates();
    session = world.create("net")->add_component<NetSession>();
}

BattleFixture::~BattleFixture() = default;

// Fills each table's records first and calls Created on all of them at the end. A test that edits
// records later, as the attack tests do with the attack types, calls Created again on that table.
void BattleFixture::AddTables() {
    db = world.create("dbconfig");
    skills = db->add_component<SkillsSD>();
    SkillsSD_Record aura;
    aura.id = kAuraSkill;
    aura.type = SkillType::AuraPower;
    aura.atype = 3;
    skills->records.push_back(aura);

    heroes = db->add_component<HeroSD>();
    auto hero = [&](int id, std::string model, std::vector<int32_t> sk) {
        HeroSD_Record r;
        r.id = id;
        r.name = "hero" + std::to_string(id);
        r.model = std::move(model);
        r.skills = std::move(sk);
        heroes->records.push_back(r);
    };
    hero(kHero, kHeroModel, {});
    hero(kHero2, kHeroModel, {kAuraSkill});
    hero(kHeroNoModel, "", {});
    // A path that no template is registered under, as opposed to the empty path of the entry
    // above: two different ways for a hero to have no model.
    hero(kHeroBadModel, "models/hero/missing", {});

    monsters = db->add_component<MonsterSD>();
    auto monster = [&](int id, std::string model, int asize) {
        MonsterSD_Record r;
        r.id = id;
        r.model = std::move(model);
        r.asize = asize;
        monsters->records.push_back(r);
    };
    monster(kMonster, kMonsterModel, 0);
    monster(kMonsterBig, kMonsterModel, 1);
    monster(kMonsterNoModel, "models/monster/none", 0);
    monster(kBoss, kBossModel, 2);
    monster(kBoss3105, kBossModel, 2);

    atypes = db->add_component<AtypesSD>();
    // Ids 0 to 21 in order, so a record's index equals its id. Only 5 has both effects and 17 only
    // the first; the rest name no effect, and a test that wants one has to set it on the record
    // itself.
    for (int id = 0; id < 22; ++id) {
        AtypesSD_Record r;
        r.id = id;
        if (id == 5) {
            r.eff0 = kFrozen0;
            r.eff1 = kFrozen1;
        }
        if (id == 17) r.eff0 = kSlowEff;
        r.life = 1;
        atypes->records.push_back(r);
    }

    crits = db->add_component<CritsGlobalSD>();
    // Levels 1 to 3 add 0.01, 0.02 and 0.03.
    for (int lvl = 1; lvl <= 3; ++lvl) {
        CritsGlobalSD_Record r;
        r.id = lvl;
        r.add = 0.01f * float(lvl);
        crits->records.push_back(r);
    }

    skills->Created();
    heroes->Created();
    monsters->Created();
    atypes->Created();
    crits->Created();
}

void BattleFixture::AddTemplates() {
    json map = {
        {"name", "test"},
        {"components", json::array({{{"type", "scenesManager"},
                                     {"SceneUIs", "SceneUIs"},
                                     {"waypoints1", Paths("path1", std::size(kPath0))},
                                     {"waypoints2", Paths("path2", std::size(kPath0))},
                                     {"creatheroPoints1", [] {
                                          json a = json::array();
                                          // The list starts at "stand1/1", so list index and point
                                          // name differ by one: stance 7 is the point "stand1/8".
                                          for (int i = 1; i <= 15; ++i) a.push_back("stand1/" + std::to_string(i));
                                          return a;
                                      }()},
                                     {"creatheroPoints2", [] {
                                          json a = json::array();
                                          for (int i = 1; i <= 15; ++i) a.push_back("stand2/" + std::to_string(i));
                                          return a;
                                      }()}},
                                    {{"type", "SceneStateMgr"}}})},
        {"children", json::array({PathNode("path1", 0), PathNode("path2", 1), StandNode("stand1", 0),
                                  StandNode("stand2", 1), json{{"name", "SceneUIs"}},
                                  json{{"name", "BattleCamera"},
                                       {"position", Vec(15, 30, 0)},
                                       {"rotation", Vec(90, 0, 0)},
                                       {"components", json::array({{{"type", "Camera"}}, {{"type", "SceneCam"}}})}}})}};
    prefabs.add(kMap, map);

    json hero = Model(json::array({Clip("idle", 1, true), Clip("attack", 0.8f, false)}), false);
    hero["children"].push_back({{"name", "fire"}, {"position", Vec(0, 0.8f, 0)}});
    // Index 1 is the ActorModel part that Model puts after the animation. The name refers to the
    // "fire" child added one line above, 0.8 up, where the hit point is at 0.6.
    hero["components"][1]["fireStart"] = "fire";
    prefabs.add(kHeroModel, hero);
    // The ordinary monster has no attack clip; only the boss template below brings one, 1.2 s
    // long.
    prefabs.add(kMonsterModel,
                Model(json::array({Clip("idle", 1, true), Clip("run", 0.8f, true), Clip("dead", 0.8f, false)}), false));
    prefabs.add(kBossModel, Model(json::array({Clip("idle", 1, true), Clip("run", 0.8f, true), Clip("dead", 0.8f, false),
                                               Clip("attack", 1.2f, false)}),
                                  true));
    prefabs.add("actor/monster/MonsterHp",
                {{"children", json::array({{{"name", "slider"}, {"components", json::array({{{"type", "Slider"}, {"min", 0}, {"max", 1}}})}},
                                           {{"name", "text"}, {"components", json::array({{{"type", "Text"}}})}},
                                           {{"name", "icon"}, {"components", json::array({{{"type", "Image"}}})}}})}});
    prefabs.add("actor/star/stars", {{"children", json::array({{{"components", json::array({{{"type", "Image"}}})}}})}});
    prefabs.add("eff/effect_levelup", Effect());
    prefabs.add(kFrozen0, Effect());
    prefabs.add(kFrozen1, Effect());
    prefabs.add(kSlowEff, Effect());
}

scenesManager* BattleFixture::LoadMap() {
    engine::GameObject* root = prefabs.instantiate(kMap);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void. On failure scene becomes null and callers check the returned pointer.
    EXPECT_NE(root, nullptr);
    scene = root ? root->get_component<scenesManager>() : nullptr;
    return scene;
}

UIatking* BattleFixture::MakeHud(std::vector<int> own_kinds, std::vector<int> other_kinds) {
    engine::GameObject* page = world.create("UIatking");
    auto* hud = page->add_component<UIatking>();
    for (int i = 0; i < 3; ++i) {
        hud->mybloodHeart.emplace_back(world.create("myheart" + std::to_string(i), page));
        hud->enemybloodHeart.emplace_back(world.create("enemyheart" + std::to_string(i), page));
    }
    auto card = [&](const std::string& name, int kind, bool own) {
        engine::GameObject* c = world.create(name, page);
        auto* slot = c->add_component<UIHeroSlot>();
        // Switched off before the record is filled in, so the slot component stays disabled for as
        // long as the test leaves it so.
        slot->set_enabled(false);
        if (kind != 0 && heroes->find(kind)) slot->heroStaticDatas = *heroes->find(kind);
        // Children "0" to "5" have to exist before the count label is made, since the label hangs
        // under child 5.
        for (int k = 0; k < 6; ++k) world.create(std::to_string(k), c);
        UIatking::DeckCard parts;
        parts.card = c;
        if (own) parts.count = world.create("count", c->child(5))->add_component<engine::ui::Text>();
        return parts;
    };
    // Pads short lists with 0, which means an empty card, and cuts longer ones to five, so the
    // loop below can index both without a check.
    own_kinds.resize(5, 0);
    other_kinds.resize(5, 0);
    for (size_t i = 0; i < 5; ++i) {
        hud->myHeroSlot[i] = card("my" + std::to_string(i), own_kinds[i], true);
        hud->enemyHeroSlot[i] = card("enemy" + std::to_string(i), other_kinds[i], false);
    }
    hud->btnCreatHero = world.create("btnCreatHero", page);
    hud->mBtnCreatHeroSptext = world.create("Text", hud->btnCreatHero.get())->add_component<engine::ui::Text>();
    hud->allNengliang = world.create("allNengliang", page)->add_component<engine::ui::Text>();
    hud->UISpPosition = world.create("UISpPosition", page);
    hud->mBossTip = world.create("mBossTip", page);
    hud->mBossTip->set_active(false);
    hud->mEffect_bosstip = world.create("mEffect_bosstip", page);
    return hud;
}

void CallHandler(uint32_t msgid, const Bytes& body, NetSession* ns) {
    // The stream takes a pointer to writable bytes and the body is const, so the handler reads
    // from a copy. It lives until the handler returns.
    Bytes copy = body;
    ByteStream s(copy.data(), int(copy.size()));
    const auto& handler = NetSession::mMsgL[msgid];
    // A failed ASSERT leaves only this function. The test is marked failed but goes on after the
    // call, so its later checks may fail as well.
    ASSERT_TRUE(handler) << "no handler for " << msgid;
    handler(ns, s, msgid);
}

void BattleFixture::Dispatch(uint32_t msgid, const Bytes& body, NetSession* ns) { CallHandler(msgid, body, ns); }

void BattleFixture::DispatchLive(uint32_t msgid, const Bytes& body) {
    // Head of four bytes, id then body size, low byte first: a body of 300 bytes is written as
    // 0x2C, 0x01. The size has 16 bits, so a body has to stay below 65536 bytes.
    Bytes f{uint8_t(msgid), uint8_t(msgid >> 8), uint8_t(body.size()), uint8_t(body.size() >> 8)};
    f.insert(f.end(), body.begin(), body.end());
    ASSERT_EQ(session->Feed(f.data(), f.size()), f.size());
    session->DispatchMsg();
}

void BattleFixture::Step(double dt) { world.step(dt); }

void BattleFixture::StepFor(double seconds, double dt) {
    // Runs whole frames until the time is reached, so it can overshoot: 0.5 s at 1/45 takes 23
    // frames, about 0.511 s. The small tolerance keeps rounding in the summed t from adding a
    // frame when the time is an exact multiple, as 0.6 s is with 27.
    for (double t = 0; t < seconds - 1e-9; t += dt) world.step(dt);
}

// Counts root itself as well as everything below it. A null or destroyed object gives 0 and its
// children are not visited.
size_t BattleFixture::CountNamed(const engine::GameObject* root, const std::string& name) {
    if (!root || !root->alive()) return 0;
    size_t n = root->name() == name ? 1 : 0;
    for (size_t i = 0; i < root->child_count(); ++i) n += CountNamed(root->child(i), name);
    return n;
}

size_t BattleFixture::CountNamed(const std::string& name) const {
    size_t n = 0;
    for (size_t i = 0; i < world.root_count(); ++i) n += CountNamed(world.root(i), name);
    return n;
}

// Goes through notice 25 as the game does, with the id in the field of the wanted side and 0 in
// the other. The lookup uses the current board, so the result is null when none is listening or
// the monster was not created.
scenesManager::Monster* BattleFixture::Spawn(uint32_t eid, int side, uint32_t sid, float speed, uint32_t hp) {
    Dispatch(25, side == 0 ? Body25(eid, 0, sid, hp, speed) : Body25(0, eid, sid, hp, speed));
    return scenesManager::inst ? scenesManager::inst->findEntity<scenesManager::Monster>(eid) : nullptr;
}

// Calls the board directly, without a summon notice, so neither the SP nor the summon cost is
// involved. It uses the board stored by LoadMap, not scenesManager::inst as Spawn does.
scenesManager::Hero* BattleFixture::Hero(int side, int row, int col, int sid, uint32_t eid, int stars) {
    if (!scene) return nullptr;
    return scene->CreateHero(scene->TeamOf(side), row, col, sid, eid, stars);
}

}  // namespace battle_test
