// Attacks and damage: the attack notice 35 (the hero strikes, its projectile flies, the hits apply on
// arrival), damage or heal ticks 38, the end of a lasting hit effect 37, SP from a hero 40 and hits on
// several monsters 71.
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "battle/ActorModel.h"
#include "battle/CastTrack.h"
#include "battle/LineTrack.h"
#include "battle/SpCollect.h"
#include "battle/WaterColumn.h"
#include "battle/scenes/common.h"
#include "battle/BoardAttacks.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/data/AtypesSD.h"
#include "core/data/TimeDestory.h"
#include "core/net/ByteStream.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/BattleNoticeMsg.h"
#include "core/protocol/Record.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "ui/common/AudioMgr.h"

using engine::GameObject;
using engine::Log;
using engine::Vec3;
using scenes::ClampToInt;
using scenes::ScaledWait;

namespace {

// The slot of the knock-back effect. KnockBack tests it, so a monster whose slot is still filled
// does not start a second stand.
constexpr int kKnockSlot = 49;
constexpr float kKnockStand = 0.6f;    // seconds a knocked-back monster stands
constexpr float kKnockEffLife = 2.5f;  // seconds the knock-back effect stays
constexpr float kHeroHitLife = 2.0f;   // seconds the hero's own hit effect stays
constexpr int kBeam = 2, kArc = 1;
constexpr uint32_t kBulletType = 9;

// A kept effect stays in its slot until something clears it, such as OnAtypeRemove; a timed one is
// also handed to TimeDestory with the life time of its type.
enum class Eff { none, kept, timed };

// What a hit of type t shows on a monster it leaves alive.
Eff AliveEff(uint32_t t) {
    switch (t) {
        case 3:
        case 4:
        case 13: return Eff::kept;
        case 2:
        case 6:
        case 10:
        case 14:
        case 25: return Eff::timed;
        default: return Eff::none;
    }
}

// Whether a killing hit of type t shows its timed effect.
bool KillEff(uint32_t t) { return t == 6 || t == 10 || t == 14 || t == 25; }

// The lightning chain's key of a path distance: one per tenth of a unit (clamped to the int range).
int ChainKey(float dist) {
    // A distance of 12.34 gives key 123. The first test is negated so that NaN also ends at
    // INT_MIN, and the second uses >= because float(INT_MAX) rounds up to 2^31, which an int
    // cannot hold.
    const float k = dist * 10;
    if (!(k > float(INT_MIN))) return INT_MIN;
    if (k >= float(INT_MAX)) return INT_MAX;
    return int(k);
}

void InstantKillSound(uint32_t t) {
    if (t == 10)
        if (AudioMgr* audio = AudioMgr::inst) audio->HeroSkillMiaoshaSound();
}

// The effect of type t for the monster into slot t under its hit point; timed effects go after their
// life time. Nothing when the type has no effect for the monster's size.
void SlotEff(ActorModel* model, const board::Monster& m, uint32_t t, bool timed) {
    // The hit type doubles as the slot number, so a type outside the slot range shows nothing.
    const int slot = int(t);
    if (!model || !ActorModel::EffSlots::valid(slot)) return;
    const TemplateRef eff = AtypesSD::SelectEff(slot, m.sd ? m.sd->asize : 0);
    if (eff.empty()) return;
    GameObject* parent = model->behitPoint ? model->behitPoint.get() : model->game_object();
    GameObject* obj = model->world().service<engine::Resources>().instantiate(eff, parent);
    if (!obj) return;
    model->behitEffs.set(slot, obj);
    if (timed) TimeDestory::DelayDestroy(obj, AtypesSD::LifeTime(slot), false);
}

}  // namespace

void scenesManager::OnAttack(NetSession*, const Protocal::battle_atk& msg) {
    if (scenesManager* sm = inst) sm->mAttacks.Attack(msg);
}

// ---------------------------------------------------------------- BoardAttacks

void BoardAttacks::Attack(const Protocal::battle_atk& msg) {
    // Runs in stages: look up the targets, turn and animate the hero, wait for its fire time, then
    // let Fire choose beam or projectile. OnHit is the common end of each path that has hits, so a
    // missing hero or model costs the visuals but not the damage.
    Targets targets;
    targets.reserve(msg.hits.size());
    for (const auto& hit : msg.hits) {
        EntityPtr e = board_.entities.get(hit.eid);
        // The server's word stands: a monster already gone here only loses its own hit.
        if (!e) Log::error("find behit failed,behit entity id=", hit.eid);
        // A null is stored for a missing entity or one that is no monster, so that targets[i]
        // still belongs to msg.hits[i]; OnHit pairs them by index and skips the nulls.
        targets.push_back(e && e->IsMonster() ? std::move(e) : nullptr);
    }
    // Done before the check for empty hits, so a notice without hits still updates the SP.
    if (msg.hassp) SpCollect::SetCurSp(msg.sp);
    if (msg.hits.empty()) return;
    EntityPtr atker = board_.entities.get(msg.atker);
    if (!atker || !atker->IsHero() || !atker->go) {
        // Without a usable hero the hits apply at once with a null attacker, which leaves out the
        // hero's own hit effect and the lightning chain.
        OnHit(nullptr, targets, msg);
        return;
    }
    ActorModel* am = atker->am();
    board::Entity* first = targets.front().get();
    if (first && first->go) {
        auto* m = static_cast<board::Monster*>(first);
        // The first target is moved to the place of its path distance before the hero turns, so
        // the hero faces where the monster is now.
        first->go->set_local_position(paths_.findPosByDistance(paths_.WaypointsOf(m->teamIdx == 0 ? 0 : 1), m->pathdist));
        if (am) am->XZBlendFaceTo(first->go.get());
    }
    if (am) am->AtkAnimation();
    const float fire = am ? am->mFireTime : 0.0f;
    engine::Handle<engine::Component> board(&scene_);
    // The routine may run after this call has returned, so attacker, targets and message are
    // captured by copy. The board handle is tested before Fire because the captured this is valid
    // only while the scene component exists.
    scene_.start_routine(GameMain::DelayCall(ScaledWait(scene_.world(), fire), [this, board, atker, targets, msg] {
        if (board) Fire(atker, targets, msg);
    }));
}

void BoardAttacks::Fire(const EntityPtr& atker, const Targets& targets, const Protocal::battle_atk& msg) {
    auto* hero = static_cast<board::Hero*>(atker.get());
    ActorModel* am = atker->go ? atker->am() : nullptr;
    TemplateRef bullet = hero->sd ? hero->sd->bullet : TemplateRef{};
    // The last hit alone decides: with type 9 that type's effect replaces the hero's bullet,
    // unless the effect is empty.
    if (!msg.hits.empty() && msg.hits.back().atype == kBulletType) {
        const TemplateRef nine = AtypesSD::SelectEff(int(kBulletType), 0);
        if (!nine.empty()) bullet = nine;
    }
    board::Entity* first = targets.empty() ? nullptr : targets.front().get();
    GameObject* target = first ? first->go.get() : nullptr;
    // If anything needed for the shot is missing, for instance because the hero or the target lost
    // its object during the wait, the hits apply now instead of being dropped.
    if (!atker->go || !am || !am->owner || !target || bullet.empty()) {
        OnHit(atker, targets, msg);
        return;
    }
    ActorModel* tm = first->am();
    GameObject* hitPoint = tm && tm->behitPoint ? tm->behitPoint.get() : target;
    auto& resources = scene_.world().service<engine::Resources>();
    engine::Handle<engine::Component> board(&scene_);
    // Builds the landing callback for one projectile. It holds the projectile by handle, as that
    // may be gone by then, and destroys it even when the board no longer exists; OnHit runs only
    // with the board alive.
    auto land = [this, board, atker, targets, msg](GameObject* projectile) {
        return [this, board, atker, targets, msg, p = engine::Handle<GameObject>(projectile)] {
            if (GameObject* g = p.get()) g->world().destroy(g);
            if (board) OnHit(atker, targets, msg);
        };
    };
    GameObject* start = am->getFireStart();
    if (am->mAtkType == kBeam) {
        // The beam is created once per hero model and reused: later shots only call Set with new
        // ends. Nothing flies here, so the hits apply in the same call.
        if (!am->mWaterPipe) {
            if (GameObject* beam = resources.instantiate(bullet)) am->mWaterPipe = beam->get_component<WaterColumn>();
        }
        GameObject* end = tm && tm->mWaterPipeTargetPoint ? tm->mWaterPipeTargetPoint.get() : hitPoint;
        if (WaterColumn* beam = am->mWaterPipe.get()) beam->Set(start, end);
        am->mFaceTarget = end;
        OnHit(atker, targets, msg);
        return;
    }
    GameObject* projectile = resources.instantiate(bullet);
    if (!projectile) {
        OnHit(atker, targets, msg);
        return;
    }
    projectile->set_position(start ? start->position() : atker->go->position());
    projectile->set_rotation({});
    // Both trackers aim at the hit point and receive the same landing callback; only the arc takes
    // the bullet speed and mG from the model.
    if (am->mAtkType == kArc) {
        projectile->add_component<CastTrack>()->Init(hitPoint, am->mBulletSpeed, am->mG, am->HasDir, land(projectile));
    } else {
        projectile->add_component<LineTrack>()->Init(hitPoint, atker->go.get(), am->HasDir, land(projectile));
    }
}

// Applies the hits in message order. With a projectile this runs some time after Attack, so a
// monster may have lost its object since; such a target is skipped with its whole hit.
void BoardAttacks::OnHit(const EntityPtr& atker, const Targets& targets, const Protocal::battle_atk& msg) {
    // forSort is a member, so links left from an earlier attack must go before this one collects
    // its own.
    forSort.clear();
    std::vector<uint64_t> order;  // forSort's keys in insertion order
    for (size_t i = 0; i < msg.hits.size() && i < targets.size(); ++i) {
        // The cast holds because Attack stores only monsters and nulls.
        auto* m = static_cast<board::Monster*>(targets[i].get());
        if (!m || !m->go) continue;
        const auto& hit = msg.hits[i];
        const uint32_t t = hit.atype;
        ActorModel* model = m->am();
        if (AudioMgr* audio = AudioMgr::inst) audio->PlayPlayerBehitSound();
        if (model) model->ShowHurtText(ClampToInt(msg.hurtType), int64_t(hit.hurts));
        // HP can only fall here, so a hit that lands late does not undo a lower value: with 300
        // shown, 500 is ignored and 120 is taken. The min keeps a value above INT32_MAX from
        // turning negative in the cast.
        if (int(std::min<uint32_t>(hit.hp, INT32_MAX)) < m->mCurHp()) m->mCurHp(ClampToInt(hit.hp));
        if (m->teamIdx == 0 && msg.hassp) SpCollect::CollectSps(hit.spAdd, m);
        if (hit.hp == 0) {
            m->Die();
            // Die has already run, yet the killing effect still goes onto the model. The continue
            // below then keeps a dead monster out of the lightning chain and the knock-back.
            if (KillEff(t) && model && model->behitEffs.empty(int(t))) {
                SlotEff(model, *m, t, true);
                InstantKillSound(t);
            }
            continue;
        }
        // While the slot of this type is filled, a repeated hit adds no second effect, no sound
        // and no chain link; text and HP were handled above regardless.
        if (model && ActorModel::EffSlots::valid(int(t)) && model->behitEffs.empty(int(t))) {
            const Eff kind = AliveEff(t);
            if (kind == Eff::kept) {
                SlotEff(model, *m, t, false);
            } else if (kind == Eff::timed) {
                SlotEff(model, *m, t, true);
                InstantKillSound(t);
                if (t == 2 && atker && atker->teamIdx == m->teamIdx) {
                    const int key = ChainKey(m->pathdist);
                    // Monsters in the same tenth of a unit share a key: 12.31 and 12.38 both give
                    // 123. The later one replaces the earlier in forSort, while order keeps one
                    // entry at the first position. The casts through int64_t bring a negative key
                    // back unchanged.
                    if (!forSort.count(key)) order.push_back(uint64_t(int64_t(key)));
                    forSort[key] = engine::Handle<ActorModel>(model);
                }
            } else if (t == 1 && atker && atker->IsHero()) {
                auto* hero = static_cast<board::Hero*>(atker.get());
                // A monster of size 0 or without a record gets behitEff0, any other size
                // behitEff1.
                const TemplateRef eff = !hero->sd ? TemplateRef{} : (m->sd && m->sd->asize != 0 ? hero->sd->behitEff1 : hero->sd->behitEff0);
                GameObject* parent = model->behitPoint ? model->behitPoint.get() : model->game_object();
                if (!eff.empty())
                    if (GameObject* obj = scene_.world().service<engine::Resources>().instantiate(eff, parent)) {
                        model->behitEffs.set(1, obj);
                        TimeDestory::DelayDestroy(obj, kHeroHitLife, false);
                    }
            }
        }
        // The argument is the new path distance in hundredths: 1250 means 12.5. Only survivors get
        // here.
        if (t == 11) KnockBack(*m, float(hit.et_arg1) / 100.0f);
    }
    ActorModel* previous = nullptr;
    for (uint64_t k : order) {
        ActorModel* next = forSort[int(int64_t(k))].get();
        // Each model is linked to the next in hit order: A, B, C gives A to B and B to C. A handle
        // that came back empty is passed over, so its neighbours are joined directly.
        if (previous && next) previous->AddLightningLineEff(next);
        if (next) previous = next;
    }
}

void BoardAttacks::KnockBack(board::Monster& m, float d) {
    ActorModel* model = m.go ? m.am() : nullptr;
    const int side = m.teamIdx == 0 ? 0 : 1;
    const TemplateRef eff = AtypesSD::SelectEff(11, m.sd ? m.sd->asize : 0);
    if (!model || !model->behitEffs.empty(kKnockSlot) || eff.empty()) {
        // With no effect to show, or one still in its slot, the monster jumps to the new distance
        // without standing. Negative distances become 0, the start of the path.
        m.pathdist = std::max(0.0f, d);
        return;
    }
    // Captures by value because the delayed routine below calls it again after KnockBack has
    // returned; it uses this, so that call comes after the board test.
    auto place = [this, side, eff](float dist) -> GameObject* {
        GameObject* obj = scene_.world().service<engine::Resources>().instantiate(eff);
        if (!obj) return nullptr;
        Vec3 pos, dir;
        MonsterPaths::PathPosDir(paths_.PathOf(side), dist, pos, dir);
        obj->set_position(pos);
        obj->set_rotation({});
        TimeDestory::DelayDestroy(obj, kKnockEffLife, false);
        return obj;
    };
    m.stayTime = kKnockStand;
    model->behitEffs.set(kKnockSlot, place(m.pathdist));
    // The routine must not use the reference m, which may have ended by then; keep holds the
    // entity across the wait.
    EntityPtr keep = board_.entities.get(m.id);
    engine::Handle<engine::Component> board(&scene_);
    scene_.start_routine(GameMain::DelayCall(ScaledWait(scene_.world(), kKnockStand), [board, keep, d, place] {
        auto* mon = static_cast<board::Monster*>(keep.get());
        if (!board || !mon) return;
        if (ActorModel* am = mon->go ? mon->am() : nullptr) am->behitEffs.destroy(kKnockSlot);
        // Adds the way the monster would have walked while standing: d = 12.5 at speed 2 gives
        // 12.5 + 2 * 0.6 = 13.7. A second effect marks the arrival point.
        mon->pathdist = std::max(0.0f, d + mon->mSpeed * kKnockStand);
        place(mon->pathdist);
    }));
}

void scenesManager::OnBuffHp(NetSession*, const Protocal::battle_buff_hp& msg) {
    scenesManager* sm = inst;
    if (!sm) return;
    Monster* m = sm->findEntity<Monster>(msg.eid);
    if (!m || !m->go) return;
    if (ActorModel* model = m->am()) model->ShowHurtText(0, int64_t(msg.hurts));
    // Set without comparing, unlike in OnHit, since a heal has to raise the HP.
    m->mCurHp(ClampToInt(msg.hp));
    if (msg.hp != 0) return;
    // Holds the entity through Die, because m is still read afterwards for its side and for the
    // SP.
    std::shared_ptr<Entity> keep = sm->findEntityPtr(msg.eid);
    m->Die();
    if (m->teamIdx == 0) {
        SpCollect::SetCurSp(msg.sp);
        SpCollect::CollectSps(msg.spAdd, m);
    }
}

void scenesManager::OnAtypeRemove(NetSession*, const Protocal::battle_atype_rmv& msg) {
    scenesManager* sm = inst;
    if (!sm) return;
    Monster* m = sm->findEntity<Monster>(msg.target_eid);
    if (!m || !m->go) return;
    // The type is also the slot number, so this clears what SlotEff stored for it; a type outside
    // the slot range is ignored.
    if (ActorModel* model = m->am(); model && ActorModel::EffSlots::valid(ClampToInt(msg.atype)))
        model->behitEffs.destroy(ClampToInt(msg.atype));
}

void scenesManager::OnSpFromHero(NetSession*, const Protocal::battle_sp_add_nt& msg) {
    scenesManager* sm = inst;
    if (!sm) return;
    // The SP total is taken even when the hero is not found; only the collecting needs the hero.
    SpCollect::SetCurSp(msg.sp);
    if (Hero* h = sm->findEntity<Hero>(msg.from_eid)) SpCollect::CollectSps(msg.number, h);
}

void scenesManager::OnMultiHurt(NetSession*, const battle_multi_hurt& msg) {
    scenesManager* sm = inst;
    if (!sm) return;
    auto& resources = sm->world().service<engine::Resources>();
    for (const auto& hit : msg.hits) {
        // Keeps the entity alive to the end of the pass, as Die may run before the last use of its
        // model.
        std::shared_ptr<Entity> keep = sm->findEntityPtr(hit.eid);
        Monster* m = sm->findEntity<Monster>(hit.eid);
        ActorModel* model = m && m->go ? m->am() : nullptr;
        if (!m || !model || !model->owner) continue;
        const TemplateRef eff = AtypesSD::SelectEff(15, m->sd ? m->sd->asize : 0);
        GameObject* parent = model->behitPoint ? model->behitPoint.get() : model->game_object();
        if (GameObject* obj = eff.empty() ? nullptr : resources.instantiate(eff, parent)) {
            // No test for a filled slot here, unlike in OnHit: each hit places a new effect 15.
            model->behitEffs.set(15, obj);
            TimeDestory::DelayDestroy(obj, AtypesSD::LifeTime(15), false);
        } else {
            Log::info("multi hurt: no effect 15 for monster ", hit.eid);
        }
        if (hit.hp != 0) m->mCurHp(ClampToInt(hit.hp));
        else {
            // SP is collected only from side 0, and before Die while the monster is still in
            // place.
            if (m->teamIdx == 0 && hit.spAdd != 0) SpCollect::CollectSps(hit.spAdd, m);
            m->Die();
        }
        model->ShowHurtText(0, int64_t(hit.hurts));
    }
}
