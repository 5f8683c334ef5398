// The board of a rejoined battle: both decks, both sides' monsters and heroes, and the SP.
#include <cmath>

#include "battle/SpCollect.h"
#include "battle/UIatking.h"
#include "battle/scenes/common.h"
#include "battle/scenesManager.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

using engine::GameObject;
using engine::Log;
using scenes::AsSid;
using scenes::ClampToInt;

namespace {

using Restore = Protocal::battle_restore_req::res;

// The team's five deck entries from the player's deck and merge counts; entries the lists do not reach
// stay empty.
template <typename Mcounts>
void SetDeck(scenesManager::Team& team, const std::vector<Restore::hero>& heros, const Mcounts& mcount) {
    for (size_t i = 0; i < team.heros.size(); ++i) {
        // Cleared first, so that a shorter list leaves no sid or merge count of an earlier deck
        // behind.
        team.heros[i] = {};
        if (i >= heros.size()) continue;
        team.heros[i].sid = heros[i].sid;
        if (i < mcount.size()) team.heros[i].mcount = mcount[i];
    }
}

// One bad number should not cost the whole board: the monster is still restored, with 0 for this
// value. NaN and both infinities are caught.
float Finite(float v, const char* what, uint32_t eid) {
    if (std::isfinite(v)) return v;
    Log::error("restore: ", what, " of monster ", eid, " is not a number; 0 is used");
    return 0;
}

}  // namespace

void scenesManager::Init(const Restore& res) {
    // The decks come before the entities, because each hero created in SetTeamData ends with
    // UpdateHerosMCount, which asks the team for its merge counts.
    SetDeck(mTeam1, res.player1.heros, res.player1_hero_mcount);
    SetDeck(mTeam2, res.player2.heros, res.player2_hero_mcount);
    SetTeamData(mTeam1, res.player1);
    SetTeamData(mTeam2, res.player2);
    SpCollect::SetCurSp(res.player1.sp);
    SpCollect::SetCurTextSp(res.player1.sp);
}

void scenesManager::SetTeamData(Team& team, const Restore::player& player) {
    if (&team == &mTeam1)
        if (UIatking* hud = UIatking::inst) hud->SetCreatHeroCost(player.rand_hero_need_sp);
    // The message handlers match this id to decide which side a summon or an arrived monster
    // belongs to.
    team.pid = player.pid;
    const int side = mBoard.SideOf(&team);
    auto& resources = world().service<engine::Resources>();
    for (const Restore::monster& e : player.monsters) {
        // An unknown kind or a missing model skips this one monster; the rest of the list is still
        // restored.
        const MonsterSD_Record* rec = MonsterSD::inst ? MonsterSD::inst->find(AsSid(e.sid)) : nullptr;
        if (!rec) {
            Log::error("monster not found,sid=", e.sid);
            continue;
        }
        GameObject* model = !rec->model.empty() && resources.has_template(rec->model)
                                ? resources.instantiate(rec->model, game_object())
                                : nullptr;
        if (!model) {
            Log::error("model not found path=", rec->model);
            continue;
        }
        auto m = std::make_shared<Monster>(this, rec, &team, AsSid(e.sid));
        m->go = model;
        // Current and original speed start out equal, so a later speed change is measured against
        // the restored value.
        m->mSpeed = m->mSpeedOrigin = Finite(e.mspeed, "speed", e.eid);
        // The maximum is set before the current value because mCurHp compares the two; being
        // equal, they bring up no bar.
        m->mHpMax = ClampToInt(e.hp);
        m->mCurHp(ClampToInt(e.hp));
        m->pathdist = Finite(e.dist, "distance", e.eid);
        m->id = e.eid;
        // Brings the side's path up to date before getWPos reads it. pathdist has to be set by
        // then too, or the model would be placed at the start.
        mMonsterPaths.CurrentPath(side);
        model->set_local_position(m->getWPos());
        // The id must be set before this call, as the table files the entity under it.
        AddEntity(std::move(m));
    }
    // Restored heroes take the same way as summoned ones, so the grid, effects and cards are
    // filled in by CreateHero.
    for (const Restore::hero_e& h : player.hero_entities)
        CreateHero(team, ClampToInt(h.row), ClampToInt(h.col), AsSid(h.sid), h.eid, ClampToInt(h.stars));
}
