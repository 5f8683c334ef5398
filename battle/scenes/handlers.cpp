// The board's battle-message handlers (a null session: the message comes from a replay).
#include <cmath>

#include "battle/ActorModel.h"
#include "battle/SceneStateMgr.h"
#include "battle/SpCollect.h"
#include "battle/UIatking.h"
#include "battle/scenes/common.h"
#include "battle/scenesManager.h"
#include "core/data/AtypesSD.h"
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
using scenes::AsSid;
using scenes::ClampToInt;
using scenes::kMinSpeed;

namespace {

// Share of the distance gap that becomes a monster's speed offset at each position sync.
constexpr float kSyncCatchUp = 0.25f;
constexpr int kFrozenSlot = 5;  // behitEffs slot and attack type of the frozen look

}  // namespace

// ---------------------------------------------------------------- handlers

void scenesManager::RegisterHandlers() {
    // The handlers are static and find the board through inst, so a message that comes without a
    // board is dropped or handled without one.
    NetSession::On<Protocal::battle_monster_enter>(&OnMonsterEnter);
    NetSession::On<Protocal::battle_monster_sync_pos>(&OnMonsterSyncPos);
    NetSession::On<Protocal::battle_monster_toend>(&OnMonsterToEnd);
    NetSession::On<Protocal::battle_rand_hero_req::res>(&OnSummonAnswer);
    NetSession::On<Protocal::battle_atk>(&OnAttack);
    NetSession::On<Protocal::battle_buff_hp>(&OnBuffHp);
    NetSession::On<Protocal::battle_atype_rmv>(&OnAtypeRemove);
    NetSession::On<Protocal::battle_result_nt>(&OnBattleResult);
    NetSession::On<Protocal::fight_result_save::res>(&OnChestGranted);
    NetSession::On<Protocal::fight_result_save::res_pve_day_times_chg>(&OnPveDayTimes);
    NetSession::On<Protocal::battle_monster_movespeed_chg_nt>(&OnMonsterSpeedChg);
    NetSession::On<Protocal::battle_sp_add_nt>(&OnSpFromHero);
    NetSession::On<battle_global_movespeed>(&OnGlobalMoveSpeed);
    // The same message type also arrives under id 70; the handler tells the two sides apart by the
    // id it came with.
    NetSession::On<battle_global_movespeed, 70>(&OnGlobalMoveSpeed);
    NetSession::On<battle_multi_hurt>(&OnMultiHurt);
    NetSession::On<battle_monster_setdist>(&OnMonsterSetDist);
    RegisterChangeHandlers();
}

void scenesManager::OnMonsterEnter(NetSession*, const Protocal::battle_monster_enter& msg) {
    scenesManager* sm = inst;
    if (!sm) return;
    const int hp = ClampToInt(msg.hp);
    // One message can bring a monster for each side, with the same kind, speed and hit points,
    // both starting at distance 0. An entity id of 0 means that side gets none.
    if (msg.eid != 0) sm->CreateMonster(AsSid(msg.sid), 1, msg.mspeed, hp, msg.eid, 0);
    if (msg.eid_o != 0) sm->CreateMonster(AsSid(msg.sid), 2, msg.mspeed, hp, msg.eid_o, 0);
}

void scenesManager::OnMonsterSyncPos(NetSession*, const Protocal::battle_monster_sync_pos& msg) {
    scenesManager* sm = inst;
    if (!sm) return;
    for (const auto& rec : msg.monsters) {
        Monster* m = sm->findEntity<Monster>(rec.eid);
        if (!m) continue;
        m->mTargetdist = rec.dist();
        // The movement loop multiplies the speed by this offset plus 1, so the gap is closed
        // gradually instead of by a jump. Told 12 while at 10, the offset is 0.5 and the monster
        // walks at 1.5 times its speed; told 6 while at 10, it is -1 and the monster stands still.
        m->mSpeedOffset = (m->mTargetdist - m->pathdist) * kSyncCatchUp;
    }
}

void scenesManager::OnMonsterToEnd(NetSession*, const Protocal::battle_monster_toend& msg) {
    scenesManager* sm = inst;
    if (!sm) return;
    Entity* e = sm->findEntity(msg.eid);
    if (!e || !e->myteam) return;
    Team* team = nullptr;
    bool own = false;
    // The side is found by player id; if neither team has it, nothing changes and the monster
    // stays.
    if (e->myteam->pid == sm->mTeam1.pid) {
        team = &sm->mTeam1;
        own = true;
    } else if (e->myteam->pid == sm->mTeam2.pid) {
        team = &sm->mTeam2;
    }
    if (!team) return;
    // The message carries the lives left, not the loss, so the value is assigned rather than
    // subtracted.
    team->life = ClampToInt(msg.lifec);
    if (UIatking* hud = UIatking::inst) UIatking::LoseBlood(team->life, own ? hud->mybloodHeart : hud->enemybloodHeart);
    e->Destroy();
}

void scenesManager::OnSummonAnswer(NetSession*, const Protocal::battle_rand_hero_req::res& msg) {
    scenesManager* sm = inst;
    if (!sm) return;
    if (msg.error != 0) return;
    const bool own = msg.pid == sm->mTeam1.pid;
    // The next summon's price is taken over before the hero is created, so it holds even if
    // CreateHero refuses the position or the kind.
    if (own)
        if (UIatking* hud = UIatking::inst) hud->SetCreatHeroCost(msg.rand_hero_spneed);
    const int row = ClampToInt(msg.row), col = ClampToInt(msg.col);
    Hero* hero = sm->CreateHero(own ? sm->mTeam1 : sm->mTeam2, row, col, AsSid(msg.sid), msg.eid, 1);
    if (!hero) return;
    Points& points = sm->StandPointsOf(own ? 0 : 1);
    if (size_t(hero->stance) < points.size())
        if (GameObject* point = points[size_t(hero->stance)].get())
            sm->world().service<engine::Resources>().instantiate(kSummonEff, point);
    if (!own) return;
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayCreatHeroSound();
    // Both the value and the displayed number are set, so the display need not wait for the next
    // AdjSp.
    SpCollect::SetCurSp(msg.sp);
    SpCollect::SetCurTextSp(msg.sp);
}

void scenesManager::OnMonsterSpeedChg(NetSession*, const Protocal::battle_monster_movespeed_chg_nt& msg) {
    scenesManager* sm = inst;
    if (!sm) return;
    // Infinity would pass the movement loop's minimum speed test and spoil pathdist for good, so
    // the old speed is kept instead.
    if (!std::isfinite(msg.speed)) {
        Log::error("scenesManager: speed change of ", msg.eid, " is not a number; ignored");
        return;
    }
    Monster* m = sm->findEntity<Monster>(msg.eid);
    if (!m) return;
    // Stored before the model is looked for: the walk must follow the message even when there is
    // nothing to animate.
    m->mSpeed = msg.speed;
    if (!m->go) return;
    ActorModel* model = m->am();
    if (!model) return;
    // A speed of exactly 0 is shown as frozen and any other speed takes that look away. The slot
    // is filled only when empty, so a repeated 0 does not stack effects.
    if (msg.speed != 0) {
        model->behitEffs.destroy(kFrozenSlot);
    } else if (model->behitEffs.empty(kFrozenSlot)) {
        const TemplateRef eff = AtypesSD::SelectEff(kFrozenSlot, m->sd ? m->sd->asize : 0);
        if (!eff.empty())
            if (GameObject* obj = model->world().service<engine::Resources>().instantiate(eff, m->go.get()))
                model->behitEffs.set(kFrozenSlot, obj);
    }
    // The animation runs in proportion to the original speed: 1 after an original 2 plays at 0.5.
    // The test keeps a tiny original speed out of the division.
    if (m->mSpeedOrigin > kMinSpeed) model->RunAniSpeedScale(m->mSpeed / m->mSpeedOrigin);
}

void scenesManager::OnGlobalMoveSpeed(NetSession*, const battle_global_movespeed& msg, const NetSession::Incoming& in) {
    if (!inst) return;
    const uint32_t msgid = in.msgid;
    if (!std::isfinite(msg.scale)) {
        Log::error("scenesManager: global speed ", msgid, " is not a number; ignored");
        return;
    }
    // The duration comes in milliseconds and is passed on in seconds, 1500 as 1.5. Id 69 stands
    // for side 0 and the other registered id, 70, for side 1.
    SceneStateMgr::SetGlobalDecMoveSpeed(float(msg.duration) / 1000.0f, msg.scale, msgid == 69 ? 0 : 1);
}

void scenesManager::OnMonsterSetDist(NetSession*, const battle_monster_setdist& msg) {
    scenesManager* sm = inst;
    if (!sm) return;
    if (!std::isfinite(msg.dist)) {
        Log::error("scenesManager: distance of ", msg.eid, " is not a number; ignored");
        return;
    }
    // Only the distance changes here. The model follows at the next movement step that advances
    // this monster, and the last told target and speed offset stay as they were.
    if (Monster* m = sm->findEntity<Monster>(msg.eid)) m->pathdist = msg.dist;
}
