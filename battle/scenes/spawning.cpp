// The board's start and the creation of heroes and monsters with their models.
#include "battle/ActorModel.h"
#include "battle/StandposEffMgr.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

using engine::GameObject;
using engine::Log;

// ---------------------------------------------------------------- start and creation

void scenesManager::Init(const Protocal::battle_enter_req::res& r) {
    // Only the players' ids are known at the start; the handlers use them to tell the sides apart.
    mTeam1.pid = r.pid;
    mTeam2.pid = r.o_puid;
}

scenesManager::Hero* scenesManager::CreateHero(Team& team, int row, int col, int sid, uint32_t eid, int stars) {
    // Checked before the index is formed, as a column that is too large would otherwise land on a
    // stand point of the next row.
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) {
        Log::error("CreateHero: stand position out of the grid, row=", row, " col=", col, " sid=", sid);
        return nullptr;
    }
    if (eid == 0) {
        Log::error("CreateHero: hero id 0, sid=", sid);
        return nullptr;
    }
    const HeroSD_Record* rec = HeroSD::inst ? HeroSD::inst->find(sid) : nullptr;
    if (!rec || rec->model.empty()) {
        Log::error("CreateHero: hero not found,sid=", sid);
        return nullptr;
    }
    const int side = mBoard.SideOf(&team);
    // Cells are numbered row by row: with three columns, row 1 and column 2 give 5, which AddSpEff
    // splits up again.
    const int stance = row * kCols + col;
    Points& points = StandPointsOf(side);
    GameObject* point = size_t(stance) < points.size() ? points[size_t(stance)].get() : nullptr;
    if (!point) {
        Log::error("CreateHero: no stand point ", stance, " on side ", side);
        return nullptr;
    }
    auto& resources = world().service<engine::Resources>();
    // The checks are done before anything is instantiated, so a refused hero leaves no model on
    // the board.
    if (!resources.has_template(rec->model)) {
        Log::error("model not found path=", rec->model);
        return nullptr;
    }
    GameObject* model = resources.instantiate(rec->model, point);
    if (!model) {
        Log::error("model not found path=", rec->model);
        return nullptr;
    }
    auto hero = std::make_shared<Hero>(this, &team, sid);
    hero->id = eid;
    hero->stars = stars;
    hero->sd = rec;
    hero->go = model;
    if (ActorModel* m = hero->am()) {
        m->mEid = int(eid);
        m->CreateStar(stars);
    }
    // teamidx is a field of its own beside teamIdx, which the constructor set; the grid and the
    // effects use this one.
    hero->teamidx = side;
    hero->stance = stance;
    hero->row = row;
    hero->col = col;
    // Taken before the move, after which hero is empty; the table owns the entity from then on.
    Hero* raw = hero.get();
    AddEntity(std::move(hero));
    mBoard.grid.put(side, row, col, raw);
    if (mSpEffMgr) {
        // The hero's own effects are added first, so that the two updates after it already take
        // them into account.
        raw->AddSpEff();
        mSpEffMgr->UpdateNeighbourHelpAtkEff();
        mSpEffMgr->UpdateStatEff_AffectEachOther();
    }
    // The cards count stars over the entity table, so this has to come after AddEntity.
    if (UIatking* hud = UIatking::inst)
        for (const auto& card : hud->myHeroSlot) RefreshHeroStars(UIatking::CardKind(card.get()));
    team.UpdateHerosMCount(uint32_t(sid));
    return raw;
}

// team is 1 for mTeam1 and otherwise means mTeam2; it is not the side index, which is 0 for
// mTeam1.
scenesManager::Monster* scenesManager::CreateMonster(int sid, int team, float speed, int hp, uint32_t eid, float pos) {
    const MonsterSD_Record* rec = MonsterSD::inst ? MonsterSD::inst->find(sid) : nullptr;
    if (!rec) {
        Log::error("monster not found,sid=", sid);
        return nullptr;
    }
    auto& resources = world().service<engine::Resources>();
    if (rec->model.empty() || !resources.has_template(rec->model)) {
        Log::error("model not found path=", rec->model);
        return nullptr;
    }
    // The boss notice is given only for a monster on the player's own side.
    if (team == 1 && IsBossId(rec->id, 0))
        if (UIatking* hud = UIatking::inst) hud->BossTip();
    GameObject* model = resources.instantiate(rec->model);
    if (!model) {
        Log::error("model not found path=", rec->model);
        return nullptr;
    }
    auto m = std::make_shared<Monster>(this, rec, team == 1 ? &mTeam1 : &mTeam2, sid);
    m->go = model;
    m->mSpeed = m->mSpeedOrigin = speed;
    // Set before mCurHp, which decides from the maximum whether a bar is needed; at full hit
    // points none is brought up.
    m->mHpMax = hp;
    m->mCurHp(hp);
    m->id = eid;
    m->pathdist = pos;
    const int side = m->teamIdx;
    // CurrentPath rebuilds the side's path if its waypoint count has changed, so the placement
    // below uses the current one.
    zongLength = mMonsterPaths.CurrentPath(side).total;
    model->set_local_position(m->getWPos());
    Monster* raw = m.get();
    AddEntity(std::move(m));
    return raw;
}
