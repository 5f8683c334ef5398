/*
 * Keeps the battle board in step with the server: battle messages create, steer and remove heroes
 * and monsters, which live in one table keyed by entity id. The message handlers are static and
 * are bound in awake, after inst is set, since most of what they do goes through the live board.
 * Each frame, update advances the monsters' pathdist, and the path code turns that distance into a
 * point on the side's waypoint line. The cached paths must match the waypoint lists, so several
 * places compare point counts and rebuild. Entities taken from the table are parked in mRemoved
 * until the next update, so code still running inside one keeps a live object.
 */
#include "battle/scenesManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "battle/ActorModel.h"
#include "battle/SceneStateMgr.h"
#include "battle/SpCollect.h"
#include "battle/StandposEffMgr.h"
#include "battle/UIatking.h"
#include "core/app/GameMain.h"
#include "core/data/AtypesSD.h"
#include "core/data/SkillsSD.h"
#include "core/net/ByteStream.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/BattleNoticeMsg.h"
#include "core/protocol/Record.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world.h"

using engine::GameObject;
using engine::Log;
using engine::Vec3;

namespace {

// Slower monsters count as standing still; the same bound guards the division by mSpeedOrigin when
// the run animation is scaled.
constexpr float kMinSpeed = 0.0001f;
constexpr float kTargetLead = 4.0f;  // a monster walks at most this far past its last told distance
// Share of the gap to the told distance that becomes the speed offset. A monster 4 units ahead
// gets offset -1 and stands still, which is also where kTargetLead stops it.
constexpr float kSyncCatchUp = 0.25f;
constexpr int kFrozenSlot = 5;       // behitEffs slot and attack type of the frozen look
constexpr float kMinPiece = 1e-6f;   // a piece shorter than this has no direction to walk

// A plain cast of 3000000000 would turn negative; here it becomes 2147483647.
int ClampToInt(uint32_t v) { return v > uint32_t(INT_MAX) ? INT_MAX : int(v); }

// A u32 from the wire as an int id of the tables.
int AsSid(uint32_t v) { return ClampToInt(v); }

}  // namespace

// ---------------------------------------------------------------- bosses

bool scenesManager::IsBossId(int sid, int side) { return MonsterSD::IsBoss(sid, side); }

// ---------------------------------------------------------------- Team

uint32_t scenesManager::Team::getHeroMCount(uint32_t sid) const {
    for (const hero& h : heros)
        if (h.sid == sid) return h.mcount;
    // An unlisted kind answers 0, the same as a listed one without merges.
    return 0;
}

void scenesManager::Team::setHeroMCount(uint32_t sid, uint32_t mcount) {
    // The whole list is searched for the kind before a free place is taken, otherwise a free place
    // ahead of it would give the kind a second entry.
    for (hero& h : heros)
        if (h.sid == sid) {
            h.mcount = mcount;
            return;
        }
    // sid 0 marks a free place. With none left the count is dropped.
    for (hero& h : heros)
        if (h.sid == 0) {
            h.sid = sid;
            h.mcount = mcount;
            return;
        }
}

void scenesManager::Team::UpdateHerosMCount(uint32_t sid) {
    if (!scene_) return;
    const uint32_t count = getHeroMCount(sid);
    for (const auto& e : scene_->mAllEntities) {
        // Comparing the team pointer keeps the other side's heroes of the same kind on their own
        // count.
        if (e->myteam != this || e->sid != AsSid(sid) || !e->go) continue;
        ActorModel* am = e->am();
        if (am && am->matShowMergeCount) am->SetMergeCount(count);
    }
}

// ---------------------------------------------------------------- Entity

scenesManager::Entity::Entity(scenesManager* scene, Team* team, int kind)
    : myteam(team), sid(kind), stayTime(0), scene_(scene) {
    // Only mTeam1 of a given scene is index 0; a null scene also yields 1.
    teamIdx = (scene && team == &scene->mTeam1) ? 0 : 1;
}

ActorModel* scenesManager::Entity::am() {
    // The component is looked up on first use and kept in mAM, so per-frame callers such as the
    // movement loop don't search again.
    if (!mAM && go) mAM = go->get_component<ActorModel>();
    return mAM.get();
}

// Marks the entity dead but leaves it in the table; Monster's own Die takes the entry out.
void scenesManager::Entity::Die() {
    death = true;
    if (go) {
        if (ActorModel* m = am()) m->Die();
        else go->world().destroy(go.get());
    }
}

void scenesManager::Entity::Destroy() {
    // The entry is erased only if it is this very entity, because the id may by now belong to a
    // replacement. The table's pointer can be the last owner, so it is parked: the lines below
    // still use members.
    if (scenesManager* sm = scene_.get(); sm && sm->mAllEntities.find(id) == this)
        sm->KeepUntilNextFrame(sm->mAllEntities.erase(id));
    if (GameObject* g = go.get()) g->world().destroy(g);
    go.reset();
}

// ---------------------------------------------------------------- Monster

scenesManager::Monster::Monster(scenesManager* scene, const MonsterSD_Record* record, Team* team, int kind)
    : Entity(scene, team, kind), sd(record) {
    monster_ = true;
}

// Stores the health and drives the bar above the model. The bar appears with the first value that
// is neither 0 nor full, and 0 hides it, so a freshly created monster with full health shows none.
// mHpMax must be set before the first call.
void scenesManager::Monster::mCurHp(int value) {
    m_CurHp = value;
    if (!go) return;
    ActorModel* m = am();
    if (!m) return;
    GameObject* bar = m->mBloodSlider.get();
    if (value != 0 && value < mHpMax) {
        if (!bar || !bar->active_self()) m->ShowBloodSlider();
        // Read again, since ShowBloodSlider may have just put a bar into the handle.
        bar = m->mBloodSlider.get();
    } else if (value == 0 && bar && bar->active_self()) {
        bar->set_active(false);
    }
    if (!bar) return;
    // Child 0 carries the slider and child 1 the number. 50 of 200 sets the slider to 0.25; a
    // maximum of 0 sets it to 0 instead of dividing.
    if (bar->child_count() > 0)
        if (auto* slider = bar->child(0)->get_component<engine::ui::Slider>())
            slider->set_value(mHpMax != 0 ? float(value) / float(mHpMax) : 0.0f);
    if (bar->child_count() > 1)
        if (auto* text = bar->child(1)->get_component<engine::ui::Text>()) text->set_text(std::to_string(value));
}

void scenesManager::Monster::Die() {
    // Leaving the table first means the movement loop and the handlers no longer reach this
    // monster, even while its model is still in the world.
    if (scenesManager* sm = scene_.get(); sm && sm->mAllEntities.find(id) == this)
        sm->KeepUntilNextFrame(sm->mAllEntities.erase(id));
    if (!go) return;
    if (ActorModel* m = am()) m->Die();
    else go->world().destroy(go.get());  // nothing would ever remove it
}

// Computed from pathdist and the cached path, not read from the model, so CreateMonster can use it
// to place a new model. Without a scene it is the origin.
Vec3 scenesManager::Monster::getWPos() const {
    const scenesManager* sm = scene_.get();
    if (!sm) return {};
    Vec3 pos, dir;
    PathPosDir(sm->mPaths[teamIdx == 0 ? 0 : 1], pathdist, pos, dir);
    return pos;
}

// ---------------------------------------------------------------- Hero

scenesManager::Hero::Hero(scenesManager* scene, Team* team, int kind) : Entity(scene, team, kind) {}

// The order matters: the hero leaves the table, then its aura effects go, then its grid cell is
// emptied, and only then are the neighbour effects worked out again, so they no longer count it.
void scenesManager::Hero::Destroy() {
    Entity::Destroy();
    RmvSpEff();
    scenesManager* sm = scene_.get();
    if (!sm || !sm->mSpEffMgr) return;
    if (teamidx >= 0 && teamidx < 2 && row >= 0 && row < kRows && col >= 0 && col < kCols) {
        auto& cell = sm->mSpEffMgr->OnSpHeros[size_t(teamidx)][size_t(row)][size_t(col)];
        // Another hero may already have taken this cell; only the hero's own entry is cleared.
        if (cell == this) cell = nullptr;
    }
    sm->mSpEffMgr->UpdateNeighbourHelpAtkEff();
    sm->mSpEffMgr->UpdateStatEff_AffectEachOther();
}

void scenesManager::Hero::AddSpEff() {
    scenesManager* sm = scene_.get();
    if (!sd || !sm || !sm->mSpEffMgr || !SkillsSD::inst) return;
    for (int skill_id : sd->skills) {
        const SkillsSD_Record* skill = SkillsSD::inst->find(skill_id);
        // Only the two aura skill types have effects on the stand points; RmvSpEff uses the same
        // filter so that both handle the same skills.
        if (!skill || (skill->type != SkillType::AuraPower && skill->type != SkillType::AuraSpeed)) continue;
        // The stance splits into row and column of the three-wide grid: stance 7 is row 2, column
        // 1.
        sm->mSpEffMgr->AddEff(teamidx, stance / 3, stance % 3, skill, sm->StandPointsOf(teamidx));
    }
}

void scenesManager::Hero::RmvSpEff() {
    scenesManager* sm = scene_.get();
    if (!sd || !sm || !sm->mSpEffMgr || !SkillsSD::inst) return;
    for (int skill_id : sd->skills) {
        const SkillsSD_Record* skill = SkillsSD::inst->find(skill_id);
        if (!skill || (skill->type != SkillType::AuraPower && skill->type != SkillType::AuraSpeed)) continue;
        // Removal takes the flat stance, where AddEff takes row and column.
        sm->mSpEffMgr->RmvEff(teamidx, stance, skill);
    }
}

// ---------------------------------------------------------------- EntityTable

scenesManager::Entity* scenesManager::EntityTable::find(uint32_t id) const {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : dense_[it->second].get();
}

scenesManager::EntityTable::Ptr scenesManager::EntityTable::get(uint32_t id) const {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : dense_[it->second];
}

// Puts the entity under id and hands back the one it displaced, or null. A replacement keeps the
// old position in dense_, so index_ stays valid, and the caller decides how long the old entity
// lives.
scenesManager::EntityTable::Ptr scenesManager::EntityTable::insert(uint32_t id, Ptr entity) {
    const auto it = index_.find(id);
    if (it != index_.end()) {
        Ptr old = std::move(dense_[it->second]);
        dense_[it->second] = std::move(entity);
        return old;
    }
    index_.emplace(id, dense_.size());
    dense_.push_back(std::move(entity));
    return nullptr;
}

// Removes in constant time by moving the last entity into the gap: erasing A from A, B, C leaves
// C, B. The order is therefore not stable, and a loop over the table must not erase while it runs.
scenesManager::EntityTable::Ptr scenesManager::EntityTable::erase(uint32_t id) {
    const auto it = index_.find(id);
    if (it == index_.end()) return nullptr;
    const size_t at = it->second;
    index_.erase(it);
    Ptr out = std::move(dense_[at]);
    // The last entity needs no move; it is simply popped.
    if (at + 1 != dense_.size()) {
        dense_[at] = std::move(dense_.back());
        // The moved entity is re-indexed by its own id field, so id has to be set before insertion
        // and must not change while it is in the table.
        index_[dense_[at]->id] = at;
    }
    dense_.pop_back();
    return out;
}

void scenesManager::EntityTable::clear() {
    dense_.clear();
    index_.clear();
}

// ---------------------------------------------------------------- paths

void scenesManager::ScenePath::Build(const Points& waypoints) {
    points.clear();
    lengths.clear();
    total = 0;
    points.reserve(waypoints.size());
    // A missing waypoint becomes the origin instead of being skipped. That keeps the point count
    // equal to the waypoint count, which the checks for an outdated path compare.
    for (const GoHandle& w : waypoints) points.push_back(w ? w->position() : Vec3{});
    // n points give n - 1 lengths; with fewer than two points there are none and total stays 0.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float len = (points[i + 1] - points[i]).magnitude();
        lengths.push_back(len);
        total += len;
    }
}

void scenesManager::RebuildPaths() {
    mPaths[0].Build(waypoints1);
    mPaths[1].Build(waypoints2);
}

// Matches by address, not content: a copy of waypoints1 gets null, and the callers then build a
// temporary path.
const scenesManager::ScenePath* scenesManager::CachedPath(const Points& waypoints) const {
    if (&waypoints == &waypoints1) return &mPaths[0];
    if (&waypoints == &waypoints2) return &mPaths[1];
    return nullptr;
}

// Finds the piece that holds distance a and how far into it a lies. With lengths 3 and 4, a = 5
// gives index 1 and rest 2, while a = 3 still ends piece 0 with rest 3. a = 8 is past the end and
// gives index 1, rest 4 and false. A negative a stays in piece 0 with a negative rest.
bool scenesManager::jisuanpath(float a, int& index, float& rest, const ScenePath& path) {
    index = 0;
    rest = a;
    const size_t n = path.lengths.size();
    if (n == 0) return false;
    size_t i = 0;
    while (i < n && a > path.lengths[i]) {
        a -= path.lengths[i];
        ++i;
    }
    if (i == n) {  // beyond the end: the end of the last piece
        index = int(n - 1);
        rest = path.lengths[n - 1];
        return false;
    }
    index = int(i);
    rest = a;
    return true;
}

bool scenesManager::jisuanpath(float a, int& index, float& rest, const Points& waypoints) {
    ScenePath local;
    const ScenePath* path = CachedPath(waypoints);
    // The count shows added or removed waypoints only. Waypoints that merely moved need
    // RebuildPaths before the cached path follows them.
    if (!path || path->points.size() != waypoints.size()) {
        local.Build(waypoints);
        path = &local;
    }
    // The piece lengths and the total are also left in these members, so each call overwrites what
    // the last one put there.
    meiduanchngdu = path->lengths;
    zongLength = path->total;
    return jisuanpath(a, index, rest, *path);
}

// dir is the whole vector of the piece, not a unit vector, and stays zero when there are fewer
// than two points. No points gives the origin, one point gives that point.
void scenesManager::PathPosDir(const ScenePath& path, float dist, Vec3& pos, Vec3& dir) {
    dir = {};
    if (path.points.empty()) {
        pos = {};
        return;
    }
    if (path.points.size() < 2) {
        pos = path.points[0];
        return;
    }
    int index = 0;
    float rest = 0;
    jisuanpath(dist, index, rest, path);  // beyond the end: the last piece's end
    const Vec3& a = path.points[size_t(index)];
    const Vec3& b = path.points[size_t(index) + 1];
    dir = b - a;
    const float len = path.lengths[size_t(index)];
    // A piece from x = 2 to x = 6 with rest 1 gives 2 + 4 * 1 / 4 = 3. A piece of almost no length
    // answers its start, which avoids dividing by zero.
    pos = len > kMinPiece ? a + dir * rest / len : a;
}

Vec3 scenesManager::findPosByDistance(const Points& waypoints, float dist) {
    Vec3 pos, dir;
    findPosAndDistByDist(dist, waypoints, pos, dir);
    return pos;
}

void scenesManager::findPosAndDistByDist(float dist, const Points& waypoints, Vec3& pos, Vec3& dir) {
    ScenePath local;
    const ScenePath* path = CachedPath(waypoints);
    if (!path || path->points.size() != waypoints.size()) {
        local.Build(waypoints);
        path = &local;
    }
    zongLength = path->total;
    PathPosDir(*path, dist, pos, dir);
}

void scenesManager::findPosByDist(float dist, int side, Vec3& pos, Vec3& dir) {
    findPosAndDistByDist(dist, side == 0 ? waypoints1 : waypoints2, pos, dir);
}

void scenesManager::findPosAndDirByDist(float dist, const Hero& hero, Vec3& pos, Vec3& dir) {
    findPosByDist(dist, hero.teamIdx == 0 ? 0 : 1, pos, dir);
}

// ---------------------------------------------------------------- movement

void scenesManager::UpdateMonsterPosition() { UpdateMonsterPosition(float(world().clock().delta_time())); }

// Advances each monster that is free to walk, then places its model from the new distance. A
// monster that fails a test below keeps its distance and its model stays put for this frame.
void scenesManager::UpdateMonsterPosition(float dt) {
    for (size_t side = 0; side < 2; ++side)
        if (mPaths[side].points.size() != WaypointsOf(int(side)).size()) mPaths[side].Build(WaypointsOf(int(side)));
    for (const auto& e : mAllEntities) {
        if (!e->IsMonster()) continue;
        auto* m = static_cast<Monster*>(e.get());
        // The wait runs down by dt, and the monster walks in the same frame in which it reaches
        // zero.
        m->stayTime -= dt;
        if (m->stayTime > 0) continue;
        // Written as a negated comparison so that a speed that is not a number also stops here.
        if (!(m->mSpeed >= kMinSpeed)) continue;
        const int side = m->teamIdx == 0 ? 0 : 1;
        const auto& segments = side == 0 ? mSegments1 : mSegments2;
        const ScenePath& path = mPaths[size_t(side)];
        const float g = SceneStateMgr::mGlobalMoveSpeedScale[size_t(side)];
        // A monster too far past its last told distance waits until a later sync raises that
        // distance. One past the path's end stays there until its end message removes it.
        if (m->pathdist > m->mTargetdist + kTargetLead || m->pathdist > path.total) continue;
        GameObject* model = m->go.get();
        if (!model) continue;
        float s = 1;
        // The unit piece of the whole-number distance (truncated toward zero) when it is 0..35.
        if (m->pathdist > -1.0f && m->pathdist < float(path_segment_max)) {
            // A distance of 7.8 uses piece 7. Outside the table there is no block and the scale
            // stays 1.
            const path_segment& seg = segments[size_t(int(m->pathdist))];
            if (seg.block) continue;
            s = seg.mspeedScale;
        }
        // The side's scale, the piece's scale, the frame time and the corrected speed are
        // multiplied: 0.5 * (1 * (0.02 * (2 * (1 + 1)))) is a step of 0.04.
        m->pathdist += g * (s * (dt * (m->mSpeed * (m->mSpeedOffset + 1))));
        Vec3 p, dir;
        PathPosDir(path, m->pathdist, p, dir);
        ActorModel* am = m->am();
        // The model is turned while it still stands at the old point; once moved to p it would
        // have no direction left to face.
        if (am) am->XZBlendFaceTo(p);
        model->set_local_position(p);
        if (am) am->RunAnimation();
    }
}

// ---------------------------------------------------------------- lookups

std::shared_ptr<scenesManager::Entity> scenesManager::findEntityPtr(uint32_t eid) const { return mAllEntities.get(eid); }

scenesManager::Hero* scenesManager::findHeroByStandPos(int index) const {
    for (const auto& e : mAllEntities) {
        if (!e->IsHero() || e->myteam != &mTeam1) continue;
        auto* h = static_cast<Hero*>(e.get());
        if (h->stance == index) return h;
    }
    return nullptr;
}

void scenesManager::RefreshHeroStars(int sid) {
    UIatking* hud = UIatking::inst;
    if (!hud) return;
    for (const auto& card : hud->myHeroSlot) {
        GameObject* c = card.get();
        if (!c || UIatking::CardKind(c) != sid) continue;
        // Two heroes of the kind with 2 and 3 stars show 5. A hero whose model is gone is not
        // counted.
        int sum = 0;
        for (const auto& e : mAllEntities)
            if (e->IsHero() && e->myteam == &mTeam1 && e->sid == sid && e->go) sum += static_cast<Hero*>(e.get())->stars;
        // The label sits on the first child of the card's sixth child, so both must exist before
        // they are reached.
        if (c->child_count() < 6 || c->child(5)->child_count() < 1) continue;
        if (auto* text = c->child(5)->child(0)->get_component<engine::ui::Text>()) text->set_text(std::to_string(sum));
    }
}

void scenesManager::LvlUpeff(int sid, int who) {
    if (who != 0 && who != 1) return;
    auto& resources = world().service<engine::Resources>();
    for (const auto& e : mAllEntities) {
        if (!e->IsHero() || e->sid != sid) continue;
        auto* h = static_cast<Hero*>(e.get());
        const bool own = h->myteam == &mTeam1;
        if ((who == 1) != own) continue;
        Points& points = own ? creatheroPoints1 : creatheroPoints2;
        if (h->stance < 0 || size_t(h->stance) >= points.size() || !points[size_t(h->stance)]) continue;
        // The effect is created under the stand point, not under the hero's model.
        resources.instantiate(kLvlUpEff, points[size_t(h->stance)].get());
    }
}

// ---------------------------------------------------------------- life cycle

scenesManager::scenesManager() = default;

scenesManager::~scenesManager() {
    // The comparison keeps a newer board registered if this one is destroyed after it.
    if (inst == this) inst = nullptr;
}

void scenesManager::KeepUntilNextFrame(std::shared_ptr<Entity> e) {
    // Null is accepted because the table's insert and erase return it when nothing was removed.
    if (e) mRemoved.push_back(std::move(e));
}

void scenesManager::AddEntity(std::shared_ptr<Entity> e) {
    if (Entity* old = mAllEntities.find(e->id)) {
        Log::error("scenesManager: entity id ", e->id, " already on the board; the old one is replaced");
        // Destroy already takes the old entity out of the table and parks it, and it also removes
        // the old model, which a bare replacement in the table would leave in the world.
        old->Destroy();
    }
    // Copied first: in the call below, e may be moved from before e->id would be read.
    const uint32_t id = e->id;
    KeepUntilNextFrame(mAllEntities.insert(id, std::move(e)));
}

// The effect manager and inst are set before the handlers are registered, so the first message
// finds a usable board.
void scenesManager::awake() {
    for (auto& s : mSegments1) s = path_segment{};
    for (auto& s : mSegments2) s = path_segment{};
    mSpEffMgr = std::make_unique<StandposEffMgr>(this);
    inst = this;
    game_object()->get_or_add_component<SceneStateMgr>();
    AdjSp();
    invoke_repeating("AdjSp", kAdjSpInterval, kAdjSpInterval, [this] { AdjSp(); });
    RegisterHandlers();
    RebuildPaths();
}

void scenesManager::start() {
    // Positions read in awake may have changed since then, so the lengths are measured again
    // before the first frame.
    RebuildPaths();
    if (GameMain::inst && GameMain::inst->UIcamera)
        if (auto* cam = GameMain::inst->UIcamera->get_component<engine::Camera>())
            cam->clear_flags = engine::CameraClearFlags::Depth;
}

void scenesManager::update() {
    // Cleared at the start of the frame, so an entity removed during the last one lived until all
    // its callers had returned.
    mRemoved.clear();
    UpdateMonsterPosition();
}

void scenesManager::on_destroy() {
    if (inst == this) inst = nullptr;
    if (GameMain::inst && GameMain::inst->UIcamera)
        if (auto* cam = GameMain::inst->UIcamera->get_component<engine::Camera>())
            cam->clear_flags = engine::CameraClearFlags::SolidColor;
    mRemoved.clear();
}

void scenesManager::AdjSp() {
    if (SpCollect::CurTextSp() != SpCollect::CurSp()) SpCollect::SetCurTextSp(SpCollect::CurSp());
}

// ---------------------------------------------------------------- start and creation

void scenesManager::Init(const Protocal::battle_enter_req::res& r) {
    // OnMonsterToEnd compares these ids to decide which side loses life.
    mTeam1.pid = r.pid;
    mTeam2.pid = r.o_puid;
}

// Checks everything before it creates the model, so a refused hero leaves nothing on the board and
// returns null. The returned pointer is owned by the table and is valid only while the hero stays
// there.
scenesManager::Hero* scenesManager::CreateHero(Team& team, int row, int col, int sid, uint32_t eid, int stars) {
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) {
        Log::error("CreateHero: stand position out of the grid, row=", row, " col=", col, " sid=", sid);
        return nullptr;
    }
    // Id 0 means no entity in the battle messages, as OnMonsterEnter shows.
    if (eid == 0) {
        Log::error("CreateHero: hero id 0, sid=", sid);
        return nullptr;
    }
    const HeroSD_Record* rec = HeroSD::inst ? HeroSD::inst->find(sid) : nullptr;
    if (!rec || rec->model.empty()) {
        Log::error("CreateHero: hero not found,sid=", sid);
        return nullptr;
    }
    const int side = &team == &mTeam1 ? 0 : 1;
    // Row 2, column 1 is stance 7, the inverse of the split in AddSpEff.
    const int stance = row * kCols + col;
    Points& points = StandPointsOf(side);
    GameObject* point = size_t(stance) < points.size() ? points[size_t(stance)].get() : nullptr;
    if (!point) {
        Log::error("CreateHero: no stand point ", stance, " on side ", side);
        return nullptr;
    }
    auto& resources = world().service<engine::Resources>();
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
    hero->teamidx = side;
    hero->stance = stance;
    hero->row = row;
    hero->col = col;
    Hero* raw = hero.get();
    // Has to come before the steps below: the star sums and the merge counts scan the table. If
    // the id was taken, the old hero also clears its grid cell here, before the new one is
    // written.
    AddEntity(std::move(hero));
    if (mSpEffMgr) {
        // The grid must hold the hero before the neighbour effects are worked out from it.
        mSpEffMgr->OnSpHeros[side][row][col] = raw;
        raw->AddSpEff();
        mSpEffMgr->UpdateNeighbourHelpAtkEff();
        mSpEffMgr->UpdateStatEff_AffectEachOther();
    }
    // Every deck card is refreshed, not only this kind's, since a replaced hero may have been of
    // another kind.
    if (UIatking* hud = UIatking::inst)
        for (const auto& card : hud->myHeroSlot) RefreshHeroStars(UIatking::CardKind(card.get()));
    team.UpdateHerosMCount(uint32_t(sid));
    return raw;
}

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
    // A monster message can create one on both sides; only the own side's boss raises the tip, so
    // it shows once.
    if (team == 1 && IsBossId(rec->id, 0))
        if (UIatking* hud = UIatking::inst) hud->BossTip();
    GameObject* model = resources.instantiate(rec->model);
    if (!model) {
        Log::error("model not found path=", rec->model);
        return nullptr;
    }
    auto m = std::make_shared<Monster>(this, rec, team == 1 ? &mTeam1 : &mTeam2, sid);
    m->go = model;
    // mSpeedOrigin keeps the entry speed as the base for the animation scale, while mSpeed follows
    // later speed messages.
    m->mSpeed = m->mSpeedOrigin = speed;
    // The maximum goes first, because mCurHp compares against it and an equal value shows no bar.
    m->mHpMax = hp;
    m->mCurHp(hp);
    m->id = eid;
    m->pathdist = pos;
    const int side = m->teamIdx;
    // getWPos reads the cached path without checking it, so an outdated one is rebuilt before the
    // model is placed.
    if (mPaths[size_t(side)].points.size() != WaypointsOf(side).size()) mPaths[size_t(side)].Build(WaypointsOf(side));
    zongLength = mPaths[size_t(side)].total;
    model->set_local_position(m->getWPos());
    Monster* raw = m.get();
    AddEntity(std::move(m));
    return raw;
}

// ---------------------------------------------------------------- handlers

void scenesManager::RegisterHandlers() {
    NetSession::RegisterMsg(Protocal::battle_monster_enter::id, &OnMonsterEnter);
    NetSession::RegisterMsg(Protocal::battle_monster_sync_pos::id, &OnMonsterSyncPos);
    NetSession::RegisterMsg(Protocal::battle_monster_toend::id, &OnMonsterToEnd);
    NetSession::RegisterMsg(Protocal::battle_monster_movespeed_chg_nt::id, &OnMonsterSpeedChg);
    // Both ids share one handler, which picks the side from the message id.
    NetSession::RegisterMsg(69, &OnGlobalMoveSpeed);
    NetSession::RegisterMsg(70, &OnGlobalMoveSpeed);
    NetSession::RegisterMsg(86, &OnMonsterSetDist);
}

void scenesManager::OnMonsterEnter(NetSession*, ByteStream& body, uint32_t) {
    scenesManager* sm = inst;
    if (!sm) return;
    const auto msg = proto::read<Protocal::battle_monster_enter>(body);
    const int hp = ClampToInt(msg.hp);
    // One message can bring the same kind, speed and health to both sides under separate ids. An
    // id of 0 means none for that side.
    if (msg.eid != 0) sm->CreateMonster(AsSid(msg.sid), 1, msg.mspeed, hp, msg.eid, 0);
    if (msg.eid_o != 0) sm->CreateMonster(AsSid(msg.sid), 2, msg.mspeed, hp, msg.eid_o, 0);
}

void scenesManager::OnMonsterSyncPos(NetSession*, ByteStream& body, uint32_t) {
    scenesManager* sm = inst;
    if (!sm) return;
    const auto msg = proto::read<Protocal::battle_monster_sync_pos>(body);
    for (const auto& rec : msg.monsters) {
        Monster* m = sm->findEntity<Monster>(rec.eid);
        if (!m) continue;
        m->mTargetdist = rec.dist();
        // Told 12 while at 10 gives (12 - 10) * 0.25 = 0.5, so the monster walks at 1.5 times its
        // speed until the next sync. The model is never snapped to the told distance here.
        m->mSpeedOffset = (m->mTargetdist - m->pathdist) * kSyncCatchUp;
    }
}

void scenesManager::OnMonsterToEnd(NetSession*, ByteStream& body, uint32_t) {
    scenesManager* sm = inst;
    if (!sm) return;
    const auto msg = proto::read<Protocal::battle_monster_toend>(body);
    Entity* e = sm->findEntity(msg.eid);
    if (!e || !e->myteam) return;
    Team* team = nullptr;
    bool own = false;
    // The own side is tested first, so equal player ids count as own.
    if (e->myteam->pid == sm->mTeam1.pid) {
        team = &sm->mTeam1;
        own = true;
    } else if (e->myteam->pid == sm->mTeam2.pid) {
        team = &sm->mTeam2;
    }
    if (!team) return;
    // The message carries the remaining life, which replaces the old value; nothing is subtracted
    // here.
    team->life = ClampToInt(msg.lifec);
    if (UIatking* hud = UIatking::inst) UIatking::LoseBlood(team->life, own ? hud->mybloodHeart : hud->enemybloodHeart);
    e->Destroy();
}

void scenesManager::OnMonsterSpeedChg(NetSession*, ByteStream& body, uint32_t) {
    scenesManager* sm = inst;
    if (!sm) return;
    const auto msg = proto::read<Protocal::battle_monster_movespeed_chg_nt>(body);
    // An infinite speed would pass the minimum-speed test and carry pathdist off to infinity.
    if (!std::isfinite(msg.speed)) {
        Log::error("scenesManager: speed change of ", msg.eid, " is not a number; ignored");
        return;
    }
    Monster* m = sm->findEntity<Monster>(msg.eid);
    if (!m) return;
    // Stored before the model is looked at, so the movement follows the new speed even when there
    // is no model to show it.
    m->mSpeed = msg.speed;
    if (!m->go) return;
    ActorModel* model = m->am();
    if (!model) return;
    // Speed 0 is the frozen state: it puts the frozen effect on the model once, and any other
    // speed removes it.
    if (msg.speed != 0) {
        model->behitEffs.destroy(kFrozenSlot);
    } else if (model->behitEffs.empty(kFrozenSlot)) {
        // The effect is chosen by the monster's asize, or 0 without a record.
        const TemplateRef eff = AtypesSD::SelectEff(kFrozenSlot, m->sd ? m->sd->asize : 0);
        if (!eff.empty())
            if (GameObject* obj = model->world().service<engine::Resources>().instantiate(eff, m->go.get()))
                model->behitEffs.set(kFrozenSlot, obj);
    }
    // Speed 1 after entering with 2 plays the run at half speed, and speed 0 gives a scale of 0.
    if (m->mSpeedOrigin > kMinSpeed) model->RunAniSpeedScale(m->mSpeed / m->mSpeedOrigin);
}

void scenesManager::OnGlobalMoveSpeed(NetSession*, ByteStream& body, uint32_t msgid) {
    const auto msg = proto::read<battle_global_movespeed>(body);
    if (!std::isfinite(msg.scale)) {
        Log::error("scenesManager: global speed ", msgid, " is not a number; ignored");
        return;
    }
    // The duration arrives in milliseconds: 2500 becomes 2.5 seconds. The scale is static state of
    // SceneStateMgr, so no board is needed to store it.
    SceneStateMgr::SetGlobalDecMoveSpeed(float(msg.duration) / 1000.0f, msg.scale, msgid == 69 ? 0 : 1);
}

void scenesManager::OnMonsterSetDist(NetSession*, ByteStream& body, uint32_t) {
    const auto msg = proto::read<battle_monster_setdist>(body);
    scenesManager* sm = inst;
    if (!sm) return;
    // A distance that is not a number would slip through the limits in the walk loop, whose
    // greater-than tests are all false for it, and end up in the model's position.
    if (!std::isfinite(msg.dist)) {
        Log::error("scenesManager: distance of ", msg.eid, " is not a number; ignored");
        return;
    }
    // Sets the distance at once; the model follows in the next frame in which the monster walks.
    // mTargetdist keeps its value until the next sync.
    if (Monster* m = sm->findEntity<Monster>(msg.eid)) m->pathdist = msg.dist;
}

// ---------------------------------------------------------------- prefab

void scenesManager::RegisterPrefab(engine::Prefabs& prefabs) {
    prefabs.register_component("scenesManager", [](GameObject& node, const nlohmann::json& fields,
                                                    const engine::PrefabContext& ctx) {
        auto* sm = node.add_component<scenesManager>();
        sm->SceneUIs = ctx.find_field(fields, "SceneUIs");
        auto list = [&](const char* key) {
            Points out;
            for (GameObject* g : ctx.find_list(fields, key)) out.emplace_back(g);
            return out;
        };
        sm->waypoints1 = list("waypoints1");
        sm->waypoints2 = list("waypoints2");
        // The order of these lists matters: a hero's stance is the index of its stand point.
        sm->creatheroPoints1 = list("creatheroPoints1");
        sm->creatheroPoints2 = list("creatheroPoints2");
        // The component exists before its lists are filled, so paths built earlier would not
        // contain these waypoints.
        sm->RebuildPaths();
    });
}
