// Hero and boss changes of the board (BoardChanges): the merge answer 47, hero transform 66, swap 67, replace 73,
// star change 74 and morph 75, monsters summoned by monsters 68, and the boss actions: skill warning 56,
// skill 55, summon animation 72, stars lowered 76, heroes swapped 78 and the attack on heroes 85.
#include <cmath>
#include <memory>
#include <vector>

#include "battle/ActorModel.h"
#include "battle/BoardChanges.h"
#include "battle/CastTrack.h"
#include "battle/CommonEff.h"
#include "battle/SceneCam.h"
#include "battle/StandposEffMgr.h"
#include "battle/WaterColumn.h"
#include "battle/scenes/common.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/Util.h"
#include "core/data/AtypesSD.h"
#include "core/data/TimeDestory.h"
#include "core/net/NetSession.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "ui/common/AudioMgr.h"

using board::Entity;
using board::Hero;
using board::Monster;
using board::Team;
using engine::GameObject;
using engine::Log;
using engine::Vec3;
using scenes::AsSid;
using scenes::ClampToInt;
using scenes::ScaledWait;
using Points = scenesManager::Points;

namespace {

constexpr const char* kCompoundEff = "eff/effect_compound";
constexpr int kChangeEff = 12;      // transform, morph, summoned monster
constexpr int kStarEff = 18;        // star change
constexpr int kReplaceEff = 19;     // replaced hero
// World effects from this file use this life, apart from those given a life of their own or played
// through the PlayEff overload that takes none.
constexpr float kBoardEffLife = 3;  // seconds the board-change effects stay
// Handed to CastTrack::Init as the speed and g of the star effect that flies from the source hero
// to the receiving one.
constexpr float kStarArcSpeed = 15, kStarArcG = -26;
constexpr float kPrepareLife = 30;  // seconds the boss warning stays at most
constexpr float kPrepareTowardCam = 2;
constexpr float kBossSummonLife = 2;
// Seconds between the start of the boss's attack and the moment the heroes' stars drop. ScaledWait
// shortens it with game speed: at time scale 2 the wait is 0.175.
constexpr float kBossStarDelay = 0.35f;
// Values of msg.type in the boss skill message. Any other value is flown like a fireball, but its
// landing leaves the hero on the board.
constexpr uint32_t kFireball = 0, kSilence = 1;

AudioMgr* Audio() { return AudioMgr::inst; }

// An entity without a model yields the origin, so callers that would otherwise show an effect at
// the wrong place test go first.
Vec3 ModelPos(Entity& e) { return e.go ? e.go->position() : Vec3{}; }

// A boss's projectile or hit template; empty for a monster without a record.
TemplateRef BossBullet(const Monster* m) { return m && m->sd ? m->sd->bullet : TemplateRef{}; }
TemplateRef BossHitEff(const Monster* m) { return m && m->sd ? m->sd->behitEff : TemplateRef{}; }

// Gives a projectile or effect the model's own hit point when it has one, and the given object
// when the model or its point is absent.
GameObject* HitPointOf(ActorModel* am, GameObject* fallback) {
    return am && am->behitPoint ? am->behitPoint.get() : fallback;
}

}  // namespace

// The boss skill message type is bound twice: under its own id it runs the skill, and under the
// prepare id it shows the warning. Both carry the same fields, so the id alone separates them.
void scenesManager::RegisterChangeHandlers() {
    NetSession::On<Protocal::battle_hero_merge_req::res>(&OnMergeAnswer);
    NetSession::On<battle_hero_transform>(&OnHeroTransform);
    NetSession::On<battle_hero_swap>(&OnHeroSwap);
    NetSession::On<battle_monster_summon>(&OnMonsterSummon);
    NetSession::On<battle_boss_summon>(&OnBossSummon);
    NetSession::On<battle_hero_replace>(&OnHeroReplace);
    NetSession::On<battle_hero_star_chg>(&OnHeroStarChg);
    NetSession::On<battle_hero_morph>(&OnHeroMorph);
    NetSession::On<Protocal::battle_boss_doskill>(&OnBossSkill);
    NetSession::On<Protocal::battle_boss_doskill, Protocal::battle_boss_doskill_prepare_id>(&OnBossSkillWarning);
    NetSession::On<Protocal::battle_boss_chg_star>(&OnBossChgStar);
    NetSession::On<Protocal::battle_boss_chg_hero_and_pos>(&OnBossChgHeroPos);
    NetSession::On<Protocal::battle_boss_atk>(&OnBossAtk);
}

// ---------------------------------------------------------------- the board's handlers

void scenesManager::OnMergeAnswer(NetSession*, const Protocal::battle_hero_merge_req::res& res) {
    // Every handler here reads inst anew, so a message that arrives while no board exists changes
    // nothing.
    if (scenesManager* sm = inst) sm->mChanges.MergeAnswer(res);
}
void scenesManager::OnHeroTransform(NetSession*, const battle_hero_transform& msg) {
    if (scenesManager* sm = inst) sm->mChanges.HeroTransform(msg);
}
void scenesManager::OnHeroSwap(NetSession*, const battle_hero_swap& msg) {
    if (scenesManager* sm = inst) sm->mChanges.HeroSwap(msg);
}
void scenesManager::OnHeroReplace(NetSession*, const battle_hero_replace& msg) {
    if (scenesManager* sm = inst) sm->mChanges.HeroReplace(msg);
}
void scenesManager::OnHeroMorph(NetSession*, const battle_hero_morph& msg) {
    if (scenesManager* sm = inst) sm->mChanges.HeroMorph(msg);
}
void scenesManager::OnHeroStarChg(NetSession*, const battle_hero_star_chg& msg) {
    if (scenesManager* sm = inst) sm->mChanges.HeroStarChg(msg);
}
void scenesManager::OnMonsterSummon(NetSession*, const battle_monster_summon& msg) {
    if (scenesManager* sm = inst) sm->mChanges.MonsterSummon(msg);
}
void scenesManager::OnBossSkillWarning(NetSession*, const Protocal::battle_boss_doskill& msg) {
    if (scenesManager* sm = inst) sm->mChanges.BossSkillWarning(msg);
}
void scenesManager::OnBossSkill(NetSession*, const Protocal::battle_boss_doskill& msg) {
    if (scenesManager* sm = inst) sm->mChanges.BossSkill(msg);
}
void scenesManager::OnBossSummon(NetSession*, const battle_boss_summon& msg) {
    // The sound does not depend on the board: it plays even when inst is null or BossSummon
    // ignores the message.
    if (AudioMgr* audio = Audio()) audio->BossAtkZhaohuan();
    if (scenesManager* sm = inst) sm->mChanges.BossSummon(msg);
}
void scenesManager::OnBossChgStar(NetSession*, const Protocal::battle_boss_chg_star& msg) {
    if (scenesManager* sm = inst) sm->mChanges.BossChgStar(msg);
}
void scenesManager::OnBossChgHeroPos(NetSession*, const Protocal::battle_boss_chg_hero_and_pos& msg) {
    if (scenesManager* sm = inst) sm->mChanges.BossChgHeroPos(msg);
}
void scenesManager::OnBossAtk(NetSession*, const Protocal::battle_boss_atk& msg) {
    if (scenesManager* sm = inst) sm->mChanges.BossActs(msg.boss_eid, msg.targets);
    if (AudioMgr* audio = Audio()) audio->BossAtkSuijiZhuanhuan();
}

// ---------------------------------------------------------------- BoardChanges: merges and hero changes

board::Team& BoardChanges::TeamOf(const board::Entity& old) {
    // Anything that is not in the second team counts as the first, including an entity whose
    // myteam is null. Callers take the reference before they destroy the entity it is read from.
    return old.myteam == &board_.teams[1] ? board_.teams[1] : board_.teams[0];
}

// Both merged heroes leave the board before the result is created, so neither is still there when
// CreateHero places the new one. An eid that is not found is skipped, and a refused merge (error
// other than 0) leaves everything as it was.
void BoardChanges::MergeAnswer(const Protocal::battle_hero_merge_req::res& res) {
    if (res.error != 0) return;
    if (Entity* from = scene_.findEntity(res.from)) from->Destroy();
    if (Entity* to = scene_.findEntity(res.to)) to->Destroy();
    // The side is told by player id: whatever differs from the first team's pid goes to the second
    // team.
    const bool own = res.pid == scene_.mTeam1.pid;
    Team& team = own ? scene_.mTeam1 : scene_.mTeam2;
    // The new count is stored before CreateHero, so it is in place while the hero is built;
    // UpdateHerosMCount follows once that hero exists.
    team.setHeroMCount(res.mcount_hero_sid, res.mcount);
    Hero* hero = scene_.CreateHero(team, ClampToInt(res.row), ClampToInt(res.col), AsSid(res.sid), res.eid,
                                ClampToInt(res.stars));
    team.UpdateHerosMCount(res.mcount_hero_sid);
    if (hero) {
        Points& points = scene_.StandPointsOf(hero->teamidx);
        // The cast turns a negative stance into a huge number, so this one comparison rejects both
        // ends: -1 fails just as a stance equal to points.size() does.
        if (size_t(hero->stance) < points.size())
            if (GameObject* point = points[size_t(hero->stance)].get())
                scene_.world().service<engine::Resources>().instantiate(kCompoundEff, point);
    }
    // Sound and outcome bookkeeping belong to the player's own merges; a merge by the other side
    // only changes the board.
    if (own) {
        if (AudioMgr* audio = Audio()) audio->PlayHeroHechengSound();
        if (scenesManager::Outcome* o = scenesManager::outcome.get()) o->OwnMerge();
    }
}

// Keeps the same entity, with its eid, cell, team and stars, and exchanges only its model and
// record. HeroReplace and HeroMorph instead destroy the hero and create another under a new eid.
// The record and template are checked before anything is touched, so a bad sid leaves the hero
// unchanged.
void BoardChanges::HeroTransform(const battle_hero_transform& msg) {
    Hero* h = scene_.findEntity<Hero>(msg.eid);
    if (!h) {
        Log::error("error:hero eid=", msg.eid);
        return;
    }
    const HeroSD_Record* rec = HeroSD::inst ? HeroSD::inst->find(AsSid(msg.sid)) : nullptr;
    if (!rec) {
        Log::error("error:hero sid=", msg.sid);
        return;
    }
    auto& resources = scene_.world().service<engine::Resources>();
    if (rec->model.empty() || !resources.has_template(rec->model)) {
        Log::error("error:hero model == null,path=", rec->model);
        return;
    }
    // Kept aside because h->go is about to point at the new model. The old one is still needed for
    // its position and rotation, and is destroyed as the last step.
    GameObject* old = h->go.get();
    // Removed while sd is still the old record, and added again after sd has changed. If the new
    // model cannot be created, the failure branch puts the effects back with the old record.
    h->RmvSpEff();
    AtypesSD::PlayEff(AtypesSD::SelectEff(kChangeEff, 0), ModelPos(*h), kBoardEffLife);
    GameObject* model = resources.instantiate(rec->model);
    if (!model) {
        Log::error("error:hero model == null,path=", rec->model);
        h->AddSpEff();
        return;
    }
    if (old) {
        model->set_position(old->position());
        model->set_rotation(old->rotation());
    }
    h->go = model;
    // Drops the reference to the old model's ActorModel, so that the am() call below does not
    // answer with the component of the model being replaced.
    h->mAM.reset();
    if (ActorModel* am = h->am()) {
        // DragMerge identifies a hero by the mEid on its model, both for greying out others and
        // for the merge request. A new model without it could not be matched to its entity.
        am->mEid = int(h->id);
        am->CreateStar(h->stars);
    }
    h->sd = rec;
    h->AddSpEff();
    // Runs after sd has changed, so the neighbour effects are worked out from the new record.
    if (scene_.mSpEffMgr) scene_.mSpEffMgr->UpdateNeighbourHelpAtkEff();
    if (AudioMgr* audio = Audio()) audio->HeroSkillBianshenSound();
    if (old) old->world().destroy(old);
}

// Exchanges the places of two heroes while both keep their identity, stars and records. Either
// both are found or nothing happens.
void BoardChanges::HeroSwap(const battle_hero_swap& msg) {
    Hero* a = scene_.findEntity<Hero>(msg.eid1);
    Hero* b = scene_.findEntity<Hero>(msg.eid2);
    if (!a || !b) {
        Log::error("error:hero eid=", msg.eid1, " ", msg.eid2);
        return;
    }
    // Ends a selection in progress before the models move; a drag whose model has been cleared
    // also loses its arrow in MakeTwoHeroSynthetize.
    scene_.mCopyToThis(nullptr);
    a->RmvSpEff();
    b->RmvSpEff();
    // Only the visible part needs both models. The cells, rows and stances below are swapped even
    // when one model is missing.
    if (a->go && b->go) Util::SwapWPos(a->go.get(), b->go.get());
    auto& cells = scene_.mBoard.grid;
    // The grid is keyed by row and column, so both heroes must be taken out under their old
    // coordinates and put back under the new ones. With a at row 0, col 1 and b at row 2, col 3,
    // the takes use (0,1) and (2,3), and afterwards a is put at (2,3) and b at (0,1).
    for (Hero* h : {a, b}) cells.take(h->teamidx, h->row, h->col, h);
    std::swap(a->stance, b->stance);
    std::swap(a->col, b->col);
    std::swap(a->row, b->row);
    // Comes after the models have changed places, since the star positions have to match where
    // each hero now stands.
    for (Hero* h : {a, b})
        if (ActorModel* am = h->go ? h->am() : nullptr) am->ReCalcStarPos();
    a->AddSpEff();
    b->AddSpEff();
    for (Hero* h : {a, b}) cells.put(h->teamidx, h->row, h->col, h);
    // Neighbours are judged by place, so this waits until both heroes are back in the grid.
    if (StandposEffMgr* effects = scene_.mSpEffMgr.get()) effects->UpdateNeighbourHelpAtkEff();
}

// The team comes from msg.side, with 0 for the first team and anything else for the second,
// whereas HeroMorph keeps the team of the old hero.
void BoardChanges::HeroReplace(const battle_hero_replace& msg) {
    Hero* old = scene_.findEntity<Hero>(msg.eid);
    if (!old) return;
    if (old->go) AtypesSD::PlayEff(kReplaceEff, 0, ModelPos(*old));
    if (AudioMgr* audio = Audio()) audio->HeroSkillBianshenSound();
    // Copied out because old must not be read after Destroy; the new hero takes over this cell.
    const int row = old->row, col = old->col;
    old->Destroy();
    scene_.CreateHero(msg.side == 0 ? scene_.mTeam1 : scene_.mTeam2, row, col, AsSid(msg.sid), msg.new_eid, ClampToInt(msg.stars));
}

void BoardChanges::HeroMorph(const battle_hero_morph& msg) {
    Hero* old = scene_.findEntity<Hero>(msg.eid);
    if (!old) return;
    if (old->go) {
        AtypesSD::PlayEff(kChangeEff, 0, ModelPos(*old));
        if (AudioMgr* audio = Audio()) audio->HeroSkillBianshenSound();
    }
    const int row = old->row, col = old->col;
    // Read from the old hero while it still exists. The reference is to the board's team, not to
    // the hero, so it stays usable after Destroy.
    Team& team = TeamOf(*old);
    old->Destroy();
    scene_.CreateHero(team, row, col, AsSid(msg.sid), msg.new_eid, ClampToInt(msg.stars));
}

void BoardChanges::HeroStarChg(const battle_hero_star_chg& msg) {
    Hero* h = scene_.findEntity<Hero>(msg.eid);
    if (!h) return;
    // The source hero is optional: when from_eid matches no hero, the pointer is null and the
    // change is shown at once without a flying effect.
    HeroStarChange(*h, ClampToInt(msg.stars), scene_.findEntity<Hero>(msg.from_eid));
}

// Sets the star count at once but may delay what is seen. With a source hero, an effect flies from
// it and the stars shown change on landing; otherwise they change immediately. A count of 0 takes
// the hero off the board.
void BoardChanges::HeroStarChange(board::Hero& h, int stars, board::Hero* source) {
    // Must be read before h.stars is overwritten. Going from 3 to 4 is a gain and lands with
    // effect 0; going from 3 to 2 is not and lands with effect 1.
    const bool gain = h.stars < stars;
    h.stars = stars;
    const TemplateRef eff = AtypesSD::SelectEff(kStarEff, 2);
    auto& resources = scene_.world().service<engine::Resources>();
    // A flight needs a model at both ends and a template; if one is missing, or instantiation
    // fails, the code falls through to the immediate path.
    GameObject* flying = source && source->go && h.go && !eff.empty() ? resources.instantiate(eff) : nullptr;
    if (flying) {
        flying->set_position(ModelPos(*source));
        flying->set_rotation({});
        // The shared pointer keeps the entity's memory valid for the whole flight, even if the
        // hero leaves the board meanwhile. The board handle tells the callback whether scene_ may
        // still be used.
        std::shared_ptr<Entity> keep = scene_.findEntityPtr(h.id);
        engine::Handle<engine::Component> board(&scene_);
        engine::Handle<GameObject> arc(flying);
        flying->add_component<CastTrack>()->Init(h.go, kStarArcSpeed, kStarArcG, false, [this, board, keep, arc, stars, gain] {
            // The flying object is removed first, before the early return, so it does not linger
            // when the board or the hero's model is gone at landing.
            if (GameObject* g = arc.get()) g->world().destroy(g);
            auto* hero = static_cast<Hero*>(keep.get());
            if (!board || !hero || !hero->go) return;
            if (stars != 0) {
                AtypesSD::PlayEff(kStarEff, gain ? 0 : 1, ModelPos(*hero));
                if (ActorModel* am = hero->am()) am->UpdateStars(stars);
                if (scene_.mSpEffMgr) scene_.mSpEffMgr->UpdateStatEff_AffectEachOther();
            } else {
                // Played before Destroy, because the position is read from the hero's model.
                AtypesSD::PlayEff(kStarEff, 1, ModelPos(*hero));
                hero->Destroy();
            }
        });
        return;
    }
    if (!h.go) return;
    if (stars != 0) {
        if (ActorModel* am = h.am()) am->UpdateStars(stars);
        if (scene_.mSpEffMgr) scene_.mSpEffMgr->UpdateStatEff_AffectEachOther();
        AtypesSD::PlayEff(kStarEff, 0, ModelPos(h));
    } else {
        // As on landing, the effect needs the model's position and so comes before Destroy.
        AtypesSD::PlayEff(kStarEff, 0, ModelPos(h));
        h.Destroy();
    }
}

void BoardChanges::MonsterSummon(const battle_monster_summon& msg) {
    // Refuses NaN and infinities before a monster exists, so they cannot enter its movement
    // values.
    if (!std::isfinite(msg.speed) || !std::isfinite(msg.dist)) {
        Log::error("scenesManager: summoned monster ", msg.eid, " with a speed or distance that is not a number; ignored");
        return;
    }
    const Monster* summoner = scene_.findEntity<Monster>(msg.summoner_eid);
    // Fetched before CreateMonster, so the summoner is not read again once the new monster has
    // been added. It is empty when the summoner is gone or has no record.
    TemplateRef eff = BossHitEff(summoner);
    // The message counts sides from 0 while CreateMonster is given 1 or 2: side 0 becomes 1,
    // everything else 2.
    Monster* m = scene_.CreateMonster(AsSid(msg.sid), msg.side == 0 ? 1 : 2, msg.speed, ClampToInt(msg.hp), msg.eid, msg.dist);
    if (!m) return;
    // Without an effect from the summoner, the general change effect is chosen by the new
    // monster's asize, or by 0 if it has no record.
    if (eff.empty()) eff = AtypesSD::SelectEff(kChangeEff, m->sd ? m->sd->asize : 0);
    AtypesSD::PlayEff(eff, ModelPos(*m), kBoardEffLife);
}

// ---------------------------------------------------------------- boss actions

void BoardChanges::BossSkillWarning(const Protocal::battle_boss_doskill& msg) {
    Monster* boss = scene_.findEntity<Monster>(msg.monster_eid);
    Entity* target = scene_.findEntity(msg.target_eid);
    // The warning is shown only over a hero with a model; the boss may lack a model, in which case
    // only the target remembers the effect.
    if (!boss || !target || !target->IsHero() || !target->go) return;
    ActorModel* tm = target->am();
    const Vec3 p = ModelPos(*target);
    Vec3 toward{};
    if (engine::Camera* cam = SceneCam::cam.get()) {
        const Vec3 d = cam->game_object()->position() - p;
        // The effect is moved 2 units toward the camera so that it stands in front of the hero:
        // with the hero at the origin and the camera at (0,10,0) the offset is (0,2,0). The length
        // test avoids normalizing a zero vector, and without a camera the offset stays zero.
        if (d.sqr_magnitude() > 1e-12f) toward = d.normalized() * kPrepareTowardCam;
    }
    GameObject* eff = nullptr;
    if (CommonEff* common = CommonEff::inst; common && !common->prepareEff.empty())
        eff = scene_.world().service<engine::Resources>().instantiate(common->prepareEff);
    if (eff) {
        eff->set_position(p + toward);
        eff->set_rotation({});
        // Only an upper limit: BossSkill normally removes the effect earlier, through the
        // reference kept on the boss's model.
        TimeDestory::DelayDestroy(eff, kPrepareLife, false);
    }
    if (ActorModel* bm = boss->go ? boss->am() : nullptr) {
        // A second warning from the same boss replaces the first. If no effect could be made, the
        // null assigned below also clears the old reference.
        if (GameObject* previous = bm->mBossPrepareEffStay.get()) previous->world().destroy(previous);
        bm->mBossPrepareEffStay = eff;
    }
    if (tm) tm->mBossPrepareEffStay = eff;
    if (AudioMgr* audio = Audio()) audio->Playsound(audio->HeroBombDieSound);
}

void BoardChanges::BossSkill(const Protocal::battle_boss_doskill& msg) {
    // Held as shared pointers because the shot is fired later from a routine, when either entity
    // may already have left the board.
    std::shared_ptr<Entity> target = scene_.findEntityPtr(msg.target_eid);
    if (!target || !target->IsHero()) return;
    if (!target->go) {
        target->Destroy();
        return;
    }
    std::shared_ptr<Entity> boss = scene_.findEntityPtr(msg.monster_eid);
    ActorModel* bm = boss && boss->IsMonster() && boss->go ? boss->am() : nullptr;
    if (!bm) {
        // Only a fireball takes the hero off: after a silence or a projectile the server keeps it.
        if (msg.type == kFireball) target->Destroy();
        return;
    }
    auto* b = static_cast<Monster*>(boss.get());
    bm->AtkAnimation();
    // Marks the boss as busy for the length of the animation; BossSummon ignores a monster whose
    // stayTime is above 0.
    b->stayTime = bm->mAtkAniLenght;
    if (GameObject* prep = bm->mBossPrepareEffStay.get()) prep->world().destroy(prep);
    // A silence shows its bullet template on the boss's own hit point right away. Other types
    // launch theirs from BossSkillFire after the delay.
    if (msg.type == kSilence) {
        if (AudioMgr* audio = Audio()) audio->BossAtkChengmoSound();
        const TemplateRef bullet = BossBullet(b);
        if (!bullet.empty())
            if (GameObject* obj = scene_.world().service<engine::Resources>().instantiate(bullet, HitPointOf(bm, boss->go.get())))
                TimeDestory::DelayDestroy(obj, kBoardEffLife, false);
    }
    bm->XZBlendFaceTo(target->go.get());
    engine::Handle<engine::Component> board(&scene_);
    // The shot waits for the moment in the animation given by mFireTime, adjusted to game speed:
    // 0.6 at time scale 2 gives 0.3. The handle is tested before this is used, since the board can
    // be gone by then.
    scene_.start_routine(GameMain::DelayCall(ScaledWait(scene_.world(), bm->mFireTime), [this, board, boss, target, msg] {
        if (board) BossSkillFire(boss, target, msg);
    }));
}

// Second half of BossSkill, run at the fire moment. The boss's model is looked up again because it
// may have vanished during the wait; a fireball still removes its target then.
void BoardChanges::BossSkillFire(const EntityPtr& boss, const EntityPtr& target, const Protocal::battle_boss_doskill& msg) {
    auto* b = static_cast<Monster*>(boss.get());
    ActorModel* bm = b->go ? b->am() : nullptr;
    if (!bm) {
        if (msg.type == kFireball) target->Destroy();
        return;
    }
    if (msg.type != kSilence) {
        // What happens on impact, kept in one place because it runs either when the projectile
        // arrives or at once when none can fly. It owns the target and has read the hit effect
        // already, so landing does not touch the boss.
        auto land = [board = engine::Handle<engine::Component>(&scene_), target, hit = BossHitEff(b), type = msg.type]() {
            if (type != kFireball || !board) return;
            if (AudioMgr* audio = Audio()) audio->BossAtkFireballSound();
            if (target->go) AtypesSD::PlayEff(hit, ModelPos(*target), kBoardEffLife);
            target->Destroy();
        };
        const TemplateRef bullet = BossBullet(b);
        GameObject* obj = !bullet.empty() && target->go ? scene_.world().service<engine::Resources>().instantiate(bullet) : nullptr;
        // With no template, no target model or a failed instantiate, the result is applied
        // immediately, so a fireball's hero does not stay behind.
        if (!obj) {
            land();
            return;
        }
        GameObject* start = bm->getFireStart();
        obj->set_position(start ? start->position() : b->go->position());
        obj->set_rotation({});
        ActorModel* tm = target->am();
        engine::Handle<GameObject> arc(obj);
        // The callback removes the projectile through a handle, which reads as null if the object
        // has already been destroyed, and then applies the landing.
        obj->add_component<CastTrack>()->Init(HitPointOf(tm, target->go.get()), bm->mBulletSpeed, bm->mG, bm->HasDir,
                                              [arc, land] {
                                                  if (GameObject* g = arc.get()) g->world().destroy(g);
                                                  land();
                                              });
        return;
    }
    if (AudioMgr* audio = Audio()) audio->BossAtkChengmoSound();
    if (!target->go) return;
    ActorModel* tm = target->am();
    const TemplateRef hit = BossHitEff(b);
    if (!hit.empty())
        if (GameObject* obj = scene_.world().service<engine::Resources>().instantiate(hit)) {
            obj->set_position(ModelPos(*target));
            // sufu_time_m is in milliseconds and the delay in seconds: 2500 becomes 2.5. Dividing
            // by a floating value keeps the fraction.
            TimeDestory::DelayDestroy(obj, double(msg.sufu_time_m) / 1000.0, false);
            // As a child of the target's model the effect moves with the hero for as long as the
            // silence is shown.
            obj->set_parent(target->go.get(), true);
        }
    if (tm)
        if (WaterColumn* beam = tm->mWaterPipe.get()) beam->game_object()->set_active(false);
}

void BoardChanges::BossSummon(const battle_boss_summon& msg) {
    Monster* m = scene_.findEntity<Monster>(msg.eid);
    ActorModel* am = m && m->go ? m->am() : nullptr;
    // A boss still busy with an earlier action skips both the animation and the effect.
    if (!am || !am->owner || m->stayTime > 0) return;
    am->AtkAnimation();
    m->stayTime = am->mAtkAniLenght;
    AtypesSD::PlayEff(BossBullet(m), ModelPos(*m), kBossSummonLife);
}

// Shared by the plain attack and the star-lowering attack. Turns the boss to the mean position of
// the listed heroes that have models, then plays its attack: heroes at (0,0,0) and (4,0,2) make it
// face (2,0,1). Returns the boss even when it has no model, and null when the eid is unknown.
board::Monster* BoardChanges::BossActs(uint32_t boss_eid, const std::vector<uint32_t>& hero_eids) {
    Vec3 sum{};
    int n = 0;
    for (uint32_t eid : hero_eids)
        if (Hero* h = scene_.findEntity<Hero>(eid); h && h->go) {
            sum = sum + ModelPos(*h);
            ++n;
        }
    Monster* boss = scene_.findEntity<Monster>(boss_eid);
    if (ActorModel* bm = boss && boss->go ? boss->am() : nullptr) {
        // With no hero found the boss keeps its facing, and the division by zero is avoided.
        if (n > 0) bm->XZBlendFaceTo(sum / float(n));
        bm->AtkAnimation();
        boss->stayTime = bm->mAtkAniLenght;
        AtypesSD::PlayEff(BossBullet(boss), ModelPos(*boss), kBoardEffLife);
    }
    return boss;
}

void BoardChanges::BossChgStar(const Protocal::battle_boss_chg_star& msg) {
    std::vector<uint32_t> eids;
    for (const auto& h : msg.heros) eids.push_back(h.hero_eid);
    const Monster* boss = BossActs(msg.boss_eid, eids);
    if (AudioMgr* audio = Audio()) audio->BossAtkJiangxing();
    // The boss is reduced to a flag and its hit effect here, so the delayed part holds no pointer
    // to a monster that might be removed during the wait.
    const bool found = boss != nullptr;
    const TemplateRef hit = BossHitEff(boss);
    engine::Handle<engine::Component> board(&scene_);
    // The list is copied into the callback because msg is only a reference to the handler's
    // argument. Heroes are looked up by eid after the delay, and those gone by then are skipped.
    scene_.start_routine(GameMain::DelayCall(ScaledWait(scene_.world(), kBossStarDelay), [this, board, heros = msg.heros, found, hit] {
        if (!board) return;
        for (const auto& rec : heros) {
            Hero* h = scene_.findEntity<Hero>(rec.hero_eid);
            if (!h) continue;
            if (h->go && found) AtypesSD::PlayEff(hit, ModelPos(*h), kBoardEffLife);
            h->stars = ClampToInt(rec.hero_stars);
            // Zero stars removes the hero; its hit effect has already been played above, while the
            // model still gave a position.
            if (h->stars == 0) {
                h->Destroy();
                continue;
            }
            if (ActorModel* am = h->go ? h->am() : nullptr) am->UpdateStars(h->stars);
            if (scene_.mSpEffMgr) scene_.mSpEffMgr->UpdateStatEff_AffectEachOther();
        }
    }));
}

// Each listed hero is replaced at once by a new one with its own sid, eid, stars and cell, in the
// same team. With a boss found, the hit effect is shown at both the old and the new place.
void BoardChanges::BossChgHeroPos(const Protocal::battle_boss_chg_hero_and_pos& msg) {
    const Monster* boss = scene_.findEntity<Monster>(msg.boss_eid);
    const TemplateRef hit = BossHitEff(boss);
    for (const auto& rec : msg.heros) {
        Hero* old = scene_.findEntity<Hero>(rec.from_eid);
        if (!old) continue;
        if (boss && old->go) AtypesSD::PlayEff(hit, ModelPos(*old), kBoardEffLife);
        // Taken before Destroy, as old is not to be read afterwards.
        Team& team = TeamOf(*old);
        old->Destroy();
        Hero* h = scene_.CreateHero(team, ClampToInt(rec.new_spos_r), ClampToInt(rec.new_spos_c), AsSid(rec.new_sid),
                                 rec.new_eid, ClampToInt(rec.new_stars));
        if (boss && h) AtypesSD::PlayEff(hit, ModelPos(*h), kBoardEffLife);
    }
}
