/*
 * Turns the server's trap and path-piece notices into state on the battle board. A placement
 * stores a trap under its entity id and either lays it at once or lets a hero throw it. An attack
 * notice is kept on the trap until the landing, and bdrop and bAtk together decide when its hits
 * are applied; landing and attack both call TryHurt, so either may come first. A removal applies
 * waiting hits, then drops the model and the map entry, while a throw under way keeps its own
 * share of the trap.
 */
#include "battle/TrapMgr.h"

#include <cmath>

#include "battle/ActorModel.h"
#include "battle/CastTrack.h"
#include "battle/SpCollect.h"
#include "battle/scenes/common.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/data/AtypesSD.h"
#include "core/data/TimeDestory.h"
#include "core/net/NetSession.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "ui/common/AudioMgr.h"

using engine::GameObject;
using engine::Log;
using engine::Vec3;
using scenes::AsSid;
using scenes::ClampToInt;
using scenes::ScaledWait;

namespace {

constexpr float kMidPiece = 0.5f;
// The arg3 kind that is used up by its hits: Hurt plays the blast and drops the trap from the map.
constexpr const char* kExploding = "1";

// One hit of a trap on a monster: its HP, the damage number when shown, and its death at 0.
void HitMonster(scenesManager& sm, const Protocal::battle_trap_atk::behit& b, const uint32_t* shown) {
    scenesManager::Monster* m = sm.findEntity<scenesManager::Monster>(b.eid);
    if (!m) return;
    // The notice's hp replaces the current value; nothing is subtracted, and the damage number
    // comes separately through shown.
    m->mCurHp(ClampToInt(b.hp));
    if (shown)
        if (ActorModel* am = m->go ? m->am() : nullptr) am->ShowHurtText(0, int64_t(*shown));
    if (m->mCurHp() != 0) return;
    // Keeps the monster alive through Die(), should that drop it from the entity table.
    std::shared_ptr<scenesManager::Entity> keep = sm.findEntityPtr(b.eid);
    if (m->teamIdx == 0) SpCollect::CollectSps(b.spAdd, m);
    m->Die();
}

// Which paths a segment notice changes: 0 both, 1 the own path, any other value the other path.
template <typename F>
void ForPaths(scenesManager& sm, uint32_t which, uint32_t index, F&& f) {
    // The index comes from the network, so it is checked before either segment array is touched.
    if (index >= uint32_t(scenesManager::path_segment_max)) return;
    if (which == 0 || which == 1) f(sm.mSegments1[index]);
    if (which != 1) f(sm.mSegments2[index]);
}

}  // namespace

// Looked up through the live board at each call, so no stored pointer can outlast the board.
TrapMgr* TrapMgr::Current() {
    scenesManager* sm = scenesManager::inst;
    return sm && sm->game_object() ? sm->game_object()->get_component<TrapMgr>() : nullptr;
}

// The handlers are static and find the board when a message arrives, so the registration is not
// tied to one board.
void TrapMgr::Init() {
    NetSession::On<battle_segment_speed>(&OnSegmentSpeed);
    NetSession::On<battle_segment_block>(&OnSegmentBlock);
    NetSession::On<Protocal::battle_trap_rmv>(&OnTrapRemove);
    NetSession::On<Protocal::battle_trap_placement>(&OnTrapPlace);
    NetSession::On<Protocal::battle_trap_atk>(&OnTrapAtk);
}

// ---------------------------------------------------------------- path pieces

void TrapMgr::OnSegmentSpeed(NetSession*, const battle_segment_speed& msg) {
    scenesManager* sm = scenesManager::inst;
    if (!sm) return;
    // A NaN or infinite scale is dropped, and the pieces keep the one they had.
    if (!std::isfinite(msg.scale)) {
        Log::error("TrapMgr: speed of piece ", msg.index, " is not a number; ignored");
        return;
    }
    ForPaths(*sm, msg.which, msg.index, [&](path_segment& s) { s.mspeedScale = msg.scale; });
}

void TrapMgr::OnSegmentBlock(NetSession*, const battle_segment_block& msg) {
    scenesManager* sm = scenesManager::inst;
    if (!sm) return;
    ForPaths(*sm, msg.which, msg.index, [&](path_segment& s) { s.block = msg.flag != 0; });
}

// ---------------------------------------------------------------- traps

TemplateRef TrapMgr::GetTrapModel(const SkillsSD_Record* sd) {
    if (!sd) return {};
    const std::string& kind = sd->arg3.str;
    if (kind == "1" || kind == "4") return sd->arg8.go;
    if (kind == "2") return sd->arg7.go;
    if (kind == "3") return sd->arg4.go;
    // An unknown kind gives an empty reference, which OnDropTrapModel takes as a trap without a
    // model.
    return {};
}

void TrapMgr::DestroyModel(Trap& trap) {
    if (GameObject* g = trap.modelobj.get()) g->world().destroy(g);
    trap.modelobj.reset();
}

void TrapMgr::Store(uint32_t eid, std::shared_ptr<Trap> trap) {
    if (auto it = msTraps.find(eid); it != msTraps.end()) {
        Log::error("TrapMgr: trap ", eid, " placed again; the old one is taken off");
        DestroyModel(*it->second);
        // A throw of the old trap may still be under way; this flag keeps it from laying a model
        // when it lands.
        it->second->rmved = true;
    }
    msTraps[eid] = std::move(trap);
}

void TrapMgr::OnDropTrapModel(Trap& trap) {
    auto& resources = world().service<engine::Resources>();
    const TemplateRef model = GetTrapModel(trap.sd);
    if (!model.empty())
        if (GameObject* obj = resources.instantiate(model)) {
            obj->set_local_position(trap.pos);
            trap.modelobj = obj;
        }
    if (trap.sd) AtypesSD::PlayEff(trap.sd->arg10.go, trap.pos, kTrapEffLife);
    // Set even when no model could be made, so that a missing model does not hold back the hits.
    trap.bdrop = true;
}

void TrapMgr::TryHurt(const std::shared_ptr<Trap>& trap, bool delayed) {
    // Landing and attack must both have happened; whichever comes second gets past this test.
    if (!trap->bdrop || !trap->bAtk) return;
    if (!delayed) {
        Hurt(*trap);
        return;
    }
    // The wait may outlast the board, so the routine holds a handle instead of this, and its own
    // share of the trap.
    engine::Handle<TrapMgr> self(this);
    start_routine(GameMain::DelayCall(ScaledWait(world(), kHurtDelay), [self, trap] {
        // A removal in the meantime has shown the hits already.
        if (TrapMgr* mgr = self.get(); mgr && trap->bAtk) mgr->Hurt(*trap);
    }));
}

void TrapMgr::Hurt(Trap& trap) {
    // Cleared first, so a delayed call still waiting finds nothing to do and the hits are not
    // applied twice.
    trap.bAtk = false;
    const Protocal::battle_trap_atk& atk = trap.atk;
    for (const auto& b : atk.behits) {
        scenesManager* sm = scenesManager::inst;
        if (!sm) break;
        HitMonster(*sm, b, &atk.hurts);
    }
    // Other kinds stop here: they keep their model and map entry and can take a further attack.
    if (!trap.sd || trap.sd->arg3.str != kExploding) return;
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayBombSound();
    if (!trap.sd->arg9.go.empty())
        if (GameObject* boom = world().service<engine::Resources>().instantiate(trap.sd->arg9.go)) {
            boom->set_local_position(trap.pos);
            TimeDestory::DelayDestroy(boom, kTrapEffLife, false);
        }
    DestroyModel(trap);
    const uint32_t eid = atk.eid;
    // The id may by now belong to a newer trap, so the entry goes only if it still holds this one.
    // Callers keep their own share, so trap stays valid after the erase.
    if (auto it = msTraps.find(eid); it != msTraps.end() && it->second.get() == &trap) msTraps.erase(it);
}

void TrapMgr::OnTrapPlace(NetSession*, const Protocal::battle_trap_placement& msg) {
    scenesManager* sm = scenesManager::inst;
    TrapMgr* mgr = Current();
    if (!sm || !mgr) return;
    const SkillsSD_Record* sd = SkillsSD::inst ? SkillsSD::inst->find(AsSid(msg.skillid)) : nullptr;
    if (!sd) {
        Log::error("skill id not found id=", msg.skillid);
        return;
    }
    // The trap lies in the middle of its piece: segmentIdx 3 gives distance 3.5.
    const float d = float(msg.segmentIdx) + kMidPiece;
    auto trap = std::make_shared<Trap>();
    trap->sd = sd;
    Vec3 dir;
    // Here 0 and 1 name a side's path, not a hero, so the trap is laid at once without a throw.
    if (msg.hero_eid == 0 || msg.hero_eid == 1) {
        sm->findPosByDist(d, int(msg.hero_eid), trap->pos, dir);
        mgr->Store(msg.eid, trap);
        mgr->OnDropTrapModel(*trap);
        mgr->TryHurt(trap, false);
        return;
    }
    scenesManager::Hero* hero = sm->findEntity<scenesManager::Hero>(msg.hero_eid);
    // Nothing is stored for an unknown hero; later attack notices for this trap then go straight
    // to the monsters.
    if (!hero) return;
    sm->findPosAndDirByDist(d, *hero, trap->pos, dir);
    float fire = 0;
    if (ActorModel* am = hero->go ? hero->am() : nullptr) {
        am->AtkAnimation();
        hero->stayTime = am->mAtkAniLenght;
        am->XZFaceTo(trap->pos);
        fire = am->mFireTime;
    }
    // Stored before the throw, so an attack or removal that arrives meanwhile finds the trap.
    mgr->Store(msg.eid, trap);
    engine::Handle<TrapMgr> self(mgr);
    // The id is kept, not the pointer: the hero may be gone after the wait, and Throw looks it up
    // again.
    const uint32_t hero_eid = msg.hero_eid;
    mgr->start_routine(GameMain::DelayCall(ScaledWait(mgr->world(), fire), [self, hero_eid, trap] {
        if (TrapMgr* m = self.get()) m->Throw(hero_eid, trap);
    }));
}

void TrapMgr::Throw(uint32_t hero_eid, const std::shared_ptr<Trap>& trap) {
    scenesManager* sm = scenesManager::inst;
    scenesManager::Hero* hero = sm ? sm->findEntity<scenesManager::Hero>(hero_eid) : nullptr;
    ActorModel* am = hero && hero->go ? hero->am() : nullptr;
    const TemplateRef bullet = hero && hero->sd ? hero->sd->bullet : TemplateRef{};
    GameObject* obj = am && !bullet.empty() ? world().service<engine::Resources>().instantiate(bullet) : nullptr;
    // Without a hero, a model or a projectile the trap lands at once, so its waiting hits are not
    // lost.
    if (!obj) {
        if (!trap->rmved) OnDropTrapModel(*trap);
        TryHurt(trap, false);
        return;
    }
    GameObject* start = am->getFireStart();
    obj->set_position(start ? start->position() : hero->go->position());
    obj->set_rotation({});
    if (GameObject* root = am->ScaleRootRunTimeUse.get(); root && root->child_count() > 0)
        obj->set_rotation(engine::Quat::look_rotation(root->child(0)->forward()));
    engine::Handle<TrapMgr> self(this);
    engine::Handle<GameObject> arc(obj);
    obj->add_component<CastTrack>()->InitS(trap->pos, am->mBulletSpeed, am->mG, am->HasDir, [self, arc, trap] {
        if (GameObject* g = arc.get()) g->world().destroy(g);
        TrapMgr* mgr = self.get();
        if (!mgr) return;  // the board is gone: nothing lands
        if (!trap->rmved) mgr->OnDropTrapModel(*trap);
        // Hits after a flight wait kHurtDelay; on the direct paths they are applied at once.
        mgr->TryHurt(trap, true);
    });
}

void TrapMgr::OnTrapAtk(NetSession*, const Protocal::battle_trap_atk& msg) {
    scenesManager* sm = scenesManager::inst;
    TrapMgr* mgr = Current();
    if (!sm || !mgr) return;
    if (msg.hassp) SpCollect::SetCurSp(msg.sp);
    const auto it = mgr->msTraps.find(msg.eid);
    // A trap holds one attack. With no trap stored, or an earlier attack still waiting, the hits
    // are applied directly and without damage numbers, so the waiting attack is not overwritten.
    if (it == mgr->msTraps.end() || it->second->bAtk) {
        for (const auto& b : msg.behits) HitMonster(*sm, b, nullptr);
        return;
    }
    // A local share, because Hurt may erase the map entry during the call.
    std::shared_ptr<Trap> trap = it->second;
    trap->atk = msg;
    trap->bAtk = true;
    mgr->TryHurt(trap, false);
}

void TrapMgr::OnTrapRemove(NetSession*, const Protocal::battle_trap_rmv& msg) {
    TrapMgr* mgr = Current();
    if (!scenesManager::inst || !mgr) return;
    const auto it = mgr->msTraps.find(msg.eid);
    if (it == mgr->msTraps.end()) return;
    std::shared_ptr<Trap> trap = it->second;
    if (trap->bAtk) {
        // The trap counts as landed, so that TryHurt applies the waiting hits now, before the trap
        // is gone.
        trap->bdrop = true;
        mgr->TryHurt(trap, false);
    }
    DestroyModel(*trap);
    trap->rmved = true;
    // Erased by id, not through it: Hurt may already have removed the entry, which would leave the
    // iterator invalid.
    mgr->msTraps.erase(msg.eid);
}
