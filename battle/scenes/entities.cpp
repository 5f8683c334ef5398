// The board's entities: the team records' models, heroes, monsters and the lookups over the entity table.
#include <string>

#include "battle/ActorModel.h"
#include "battle/StandposEffMgr.h"
#include "battle/UIatking.h"
#include "battle/scenes/common.h"
#include "battle/scenesManager.h"
#include "core/data/SkillsSD.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world.h"

using engine::GameObject;
using engine::Vec3;
using scenes::AsSid;

// ---------------------------------------------------------------- bosses

bool scenesManager::IsBossId(int sid, int side) { return MonsterSD::IsBoss(sid, side); }

// ---------------------------------------------------------------- Team

void board::Team::UpdateHerosMCount(uint32_t sid) {
    if (!scene_) return;
    // The count is looked up once and given to each matching model, so two heroes of one kind on
    // this team show the same number.
    const uint32_t count = getHeroMCount(sid);
    for (const auto& e : scene_->mAllEntities) {
        if (e->myteam != this || e->sid != AsSid(sid) || !e->go) continue;
        ActorModel* am = e->am();
        if (am && am->matShowMergeCount) am->SetMergeCount(count);
    }
}

// ---------------------------------------------------------------- Entity

board::Entity::Entity(scenesManager* scene, Team* team, int kind)
    : myteam(team), sid(kind), stayTime(0), scene_(scene) {
    // A team other than the scene's mTeam1 counts as side 1, and so does an entity made without a
    // scene. Path lookups such as getWPos go by this index.
    teamIdx = (scene && team == &scene->mTeam1) ? 0 : 1;
}

ActorModel* board::Entity::FindAm() {
    // The component is looked up again on each call while the object exists. Once go is empty, the
    // handle stored last decides the result.
    if (go) mAM = go->get_component<ActorModel>();
    return mAM.get();
}

void board::Entity::Die() {
    death = true;
    if (go) {
        // With an ActorModel the rest of the death is left to it; a bare object is destroyed here.
        // The entity itself stays in the table, unlike in Monster::Die and Destroy.
        if (ActorModel* m = am()) m->Die();
        else go->world().destroy(go.get());
    }
}

void board::Entity::Destroy() {
    // The entry is erased only if the id still leads to this very object, so a newer entity under
    // the same id is left alone. The erased pointer is parked in the scene because it may be the
    // last owner: without that, this object would be freed while its own method is still running.
    if (scenesManager* sm = scene_.get(); sm && sm->mAllEntities.find(id) == this)
        sm->KeepUntilNextFrame(sm->mAllEntities.erase(id));
    if (GameObject* g = go.get()) g->world().destroy(g);
    // Emptying the handle at once makes the go tests elsewhere skip this record while it is kept
    // for the rest of the frame.
    go.reset();
}

// ---------------------------------------------------------------- Monster

board::Monster::Monster(scenesManager* scene, const MonsterSD_Record* record, Team* team, int kind)
    : Entity(scene, team, kind), sd(record) {
    monster_ = true;
}

void board::Monster::mCurHp(int value) {
    // The value is stored before the model is looked for, so the hit points are right even when
    // there is no bar to draw. Callers set mHpMax first, since the bar is judged against it.
    m_CurHp = value;
    if (!go) return;
    ActorModel* m = am();
    if (!m) return;
    GameObject* bar = m->mBloodSlider.get();
    // The bar is brought up by damage and hidden at zero. With a maximum of 200, a value of 200
    // leaves a hidden bar hidden, 150 shows it at 0.75 and 0 hides it; healing back to 200 leaves
    // a visible bar up, filled to 1.
    if (value != 0 && value < mHpMax) {
        if (!bar || !bar->active_self()) m->ShowBloodSlider();
        // Read again, because the pointer taken before ShowBloodSlider may have been null.
        bar = m->mBloodSlider.get();
    } else if (value == 0 && bar && bar->active_self()) {
        bar->set_active(false);
    }
    if (!bar) return;
    // Child 0 carries the slider and child 1 the number; a bar with fewer children just shows
    // less. A maximum of 0 gives 0 instead of a division by zero.
    if (bar->child_count() > 0)
        if (auto* slider = bar->child(0)->get_component<engine::ui::Slider>())
            slider->set_value(mHpMax != 0 ? float(value) / float(mHpMax) : 0.0f);
    if (bar->child_count() > 1)
        if (auto* text = bar->child(1)->get_component<engine::ui::Text>()) text->set_text(std::to_string(value));
}

void board::Monster::Die() {
    // The monster leaves the table before its model starts to die, so the movement loop and the id
    // lookups no longer meet it.
    if (scenesManager* sm = scene_.get(); sm && sm->mAllEntities.find(id) == this)
        sm->KeepUntilNextFrame(sm->mAllEntities.erase(id));
    if (!go) return;
    if (ActorModel* m = am()) m->Die();
    else go->world().destroy(go.get());  // nothing would ever remove it
}

Vec3 board::Monster::getWPos() const {
    const scenesManager* sm = scene_.get();
    if (!sm) return {};
    Vec3 pos, dir;
    // The place follows from pathdist alone, so pathdist must be set before this is asked. Both
    // creators also call CurrentPath beforehand, which rebuilds a path whose point count no longer
    // matches its waypoints.
    scenesManager::PathPosDir(sm->PathOf(teamIdx), pathdist, pos, dir);
    return pos;
}

// ---------------------------------------------------------------- Hero

board::Hero::Hero(scenesManager* scene, Team* team, int kind) : Entity(scene, team, kind) {}

void board::Hero::Destroy() {
    // The base step comes first, so the hero is out of the table when the effects are worked out
    // again below. Members can still be used afterwards because the scene keeps the erased entity
    // alive.
    Entity::Destroy();
    RmvSpEff();
    scenesManager* sm = scene_.get();
    if (!sm) return;
    sm->mBoard.grid.take(teamidx, row, col, this);
    if (!sm->mSpEffMgr) return;
    sm->mSpEffMgr->UpdateNeighbourHelpAtkEff();
    sm->mSpEffMgr->UpdateStatEff_AffectEachOther();
}

void board::Hero::AddSpEff() {
    scenesManager* sm = scene_.get();
    // sd, teamidx and stance must be filled in by now; CreateHero does so before it calls this.
    if (!sd || !sm || !sm->mSpEffMgr || !SkillsSD::inst) return;
    for (int skill_id : sd->skills) {
        const SkillsSD_Record* skill = SkillsSD::inst->find(skill_id);
        if (!skill || (skill->type != SkillType::AuraPower && skill->type != SkillType::AuraSpeed)) continue;
        // The stand index is split into row and column with three to a row: stance 5 gives row 1,
        // column 2.
        sm->mSpEffMgr->AddEff(teamidx, stance / 3, stance % 3, skill, sm->StandPointsOf(teamidx));
    }
}

void board::Hero::RmvSpEff() {
    scenesManager* sm = scene_.get();
    if (!sd || !sm || !sm->mSpEffMgr || !SkillsSD::inst) return;
    for (int skill_id : sd->skills) {
        const SkillsSD_Record* skill = SkillsSD::inst->find(skill_id);
        // The same filter as in AddSpEff; the two must change together, or effects would be added
        // without being removed.
        if (!skill || (skill->type != SkillType::AuraPower && skill->type != SkillType::AuraSpeed)) continue;
        sm->mSpEffMgr->RmvEff(teamidx, stance, skill);
    }
}

// ---------------------------------------------------------------- lookups

std::shared_ptr<scenesManager::Entity> scenesManager::findEntityPtr(uint32_t eid) const { return mAllEntities.get(eid); }

board::Hero* board::HeroStandingAt(const EntityTable<Entity>& entities, const Team* team, int index) {
    for (const auto& e : entities) {
        // The kind test has to come before the cast, since the table holds monsters as well.
        if (!e->IsHero() || e->myteam != team) continue;
        auto* h = static_cast<Hero*>(e.get());
        if (h->stance == index) return h;
    }
    return nullptr;
}

scenesManager::Hero* scenesManager::findHeroByStandPos(int index) const {
    return board::HeroStandingAt(mAllEntities, &mTeam1, index);
}

void scenesManager::RefreshHeroStars(int sid) {
    UIatking* hud = UIatking::inst;
    if (!hud) return;
    for (const auto& card : hud->myHeroSlot) {
        GameObject* c = card.get();
        if (!c || UIatking::CardKind(c) != sid) continue;
        int sum = 0;
        // Stars are summed, not heroes: two heroes of this kind with 1 and 3 stars put "4" on the
        // card.
        for (const auto& e : mAllEntities)
            if (e->IsHero() && e->myteam == &mTeam1 && e->sid == sid && e->go) sum += static_cast<Hero*>(e.get())->stars;
        if (engine::ui::Text* text = card.count.get()) text->set_text(std::to_string(sum));
    }
}

void scenesManager::LvlUpeff(int sid, int who) {
    if (who != 0 && who != 1) return;
    auto& resources = world().service<engine::Resources>();
    for (const auto& e : mAllEntities) {
        if (!e->IsHero() || e->sid != sid) continue;
        auto* h = static_cast<Hero*>(e.get());
        const bool own = h->myteam == &mTeam1;
        // 1 means the heroes of mTeam1, 0 those of the other team.
        if ((who == 1) != own) continue;
        Points& points = own ? creatheroPoints1 : creatheroPoints2;
        // The sign is tested before the conversion, because a negative stance would turn into a
        // huge index.
        if (h->stance < 0 || size_t(h->stance) >= points.size() || !points[size_t(h->stance)]) continue;
        resources.instantiate(kLvlUpEff, points[size_t(h->stance)].get());
    }
}
