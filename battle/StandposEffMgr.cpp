/*
 * Maintains three kinds of board effects: auras on stands, the helper effect between neighbouring
 * equal heroes, and the effect a side's heroes get from the opposing side. Auras are counted per
 * side, stand and attack type, so each AddEff needs a matching RmvEff. The other two are worked
 * out anew from the board on each update, which spawns what is due and destroys what is not. The
 * helper update reads the hero grid, so it first prunes cells whose hero has left the board.
 */
#include "battle/StandposEffMgr.h"

#include <algorithm>
#include <vector>

#include "battle/ActorModel.h"
#include "core/app/GameDatas.h"
#include "core/data/AtypesSD.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

using engine::Vec3;

namespace {

// Gives null for an empty template, without a world or when instantiation fails. Callers store the
// result as it is, so a slot may be in use with no object to show.
engine::GameObject* Spawn(const TemplateRef& path, Vec3 pos) {
    if (path.empty()) return nullptr;
    engine::World* world = engine::World::current();
    if (!world) return nullptr;
    engine::GameObject* go = world->service<engine::Resources>().instantiate(path);
    if (!go) return nullptr;
    go->set_position(pos);
    go->set_rotation({});
    return go;
}

void Kill(engine::Handle<engine::GameObject>& h) {
    if (engine::GameObject* go = h.get()) go->world().destroy(go);
    h.reset();
}

// The three values index the grids directly, so both counted methods call this before touching a
// slot.
bool CheckSlot(const char* op, int team, int sp_idx, int atype) {
    if (StandposEffMgr::ValidSide(team) && StandposEffMgr::ValidStand(sp_idx) && StandposEffMgr::ValidAtype(atype))
        return true;
    engine::Log::error("StandposEffMgr.", op, ": refused side ", team, " stand ", sp_idx, " atype ", atype);
    return false;
}

bool ValidCell(int side, int row, int col) {
    return StandposEffMgr::ValidSide(side) && row >= 0 && row < StandposEffMgr::kRows && col >= 0 &&
           col < StandposEffMgr::kCols;
}

// The neighbours of a stand index in the order the auras spread: next row, previous row, next column,
// previous column.
template <typename F>
void ForSpreadNeighbours(int idx, F&& f) {
    // A stand index is row * 3 + col, so a row step is 3 and a column step 1. The edge tests keep
    // a step on the board: without col > 0, stand 3 (row 1, column 0) would reach stand 2 in row
    // 0.
    const int row = idx / 3, col = idx % 3;
    if (row < StandposEffMgr::kRows - 1) f(idx + 3);
    if (row > 0) f(idx - 3);
    if (col < StandposEffMgr::kCols - 1) f(idx + 1);
    if (col > 0) f(idx - 1);
}

bool Spreads(const SkillsSD_Record* sd) { return sd->arg1.f == 1.0f; }

}  // namespace

void StandposEffMgr::AddEff(int team, int sp_idx, int atype, Vec3 cpos, int effidx) {
    if (!CheckSlot("AddEff", team, sp_idx, atype)) return;
    grid& g = mGrids[team][sp_idx];
    // A type with no template at the wanted level falls back to level 0, and that is the level
    // recorded.
    const int v = !AtypesSD::SelectEff(atype, effidx).empty() ? effidx : 0;
    if (g.refcount[atype] != 0) {
        ++g.refcount[atype];
        // The hold is counted either way, but the object is replaced only by a higher level. A
        // neighbour's level 0 thus never displaces the stand's own level 1, while a level 1
        // arriving later takes over from a 0.
        if (g.effidx[atype] >= v) return;
        Kill(g.effs[atype]);
        g.effidx[atype] = v;
        g.effs[atype] = Spawn(AtypesSD::SelectEff(atype, v), cpos);
        return;
    }
    g.refcount[atype] = 1;
    g.effidx[atype] = v;
    g.effs[atype] = Spawn(AtypesSD::SelectEff(atype, v), cpos);
}

void StandposEffMgr::AddEff(int team, int row, int col, const SkillsSD_Record* sd, const scenesManager::Points& points) {
    if (!sd) return;
    if (!ValidCell(team, row, col)) {
        engine::Log::error("StandposEffMgr.AddEff: refused side ", team, " row ", row, " col ", col);
        return;
    }
    const int atype = static_cast<int>(sd->atype);
    // A stand without a live point puts its aura at the origin.
    const auto pos_of = [&points](int idx) {
        const engine::GameObject* p = idx < static_cast<int>(points.size()) ? points[idx].get() : nullptr;
        return p ? p->position() : Vec3{};
    };
    const int idx = row * 3 + col;
    // The hero's own stand gets level 1 and the neighbours level 0. RmvEff for a skill must walk
    // the same stands with the same levels, or the counts no longer return to 0.
    AddEff(team, idx, atype, pos_of(idx), 1);
    if (Spreads(sd)) ForSpreadNeighbours(idx, [&](int n) { AddEff(team, n, atype, pos_of(n), 0); });
}

void StandposEffMgr::RmvEff(int team, int sp_idx, int atype, int effidx) {
    if (!CheckSlot("RmvEff", team, sp_idx, atype)) return;
    grid& g = mGrids[team][sp_idx];
    // A removal with nothing held is ignored, which keeps the count from going below 0.
    if (g.refcount[atype] == 0) return;
    if (--g.refcount[atype] == 0) {
        // effidx keeps its old value here; the next AddEff finds a count of 0 and overwrites it.
        Kill(g.effs[atype]);
        return;
    }
    // The level 1 holder has left but others remain, so the aura drops to level 0 on the same
    // spot. Example: a stand with its own aura and one spread from a neighbour has count 2 and
    // level 1; removing its own leaves count 1 and level 0.
    if (effidx > 0 && !AtypesSD::SelectEff(atype, effidx).empty() && g.effidx[atype] >= 1 && g.effs[atype]) {
        const Vec3 pos = g.effs[atype]->position();
        Kill(g.effs[atype]);
        g.effidx[atype] = 0;
        g.effs[atype] = Spawn(AtypesSD::SelectEff(atype, 0), pos);
    }
}

void StandposEffMgr::RmvEff(int team, int sp_idx, const SkillsSD_Record* sd) {
    if (!sd) return;
    if (!ValidSide(team) || !ValidStand(sp_idx)) {
        engine::Log::error("StandposEffMgr.RmvEff: refused side ", team, " stand ", sp_idx);
        return;
    }
    const int atype = static_cast<int>(sd->atype);
    RmvEff(team, sp_idx, atype, 1);
    if (Spreads(sd)) ForSpreadNeighbours(sp_idx, [&](int n) { RmvEff(team, n, atype, 0); });
}

bool StandposEffMgr::HasNeighbourHelpAtkSkill(const Hero* h) {
    if (!h || !h->sd) return false;
    for (const SkillsSD_Record* s : h->sd->pskills)
        if (s && s->type == kNeighbourHelpAtkSkill) return true;
    return false;
}

bool StandposEffMgr::HasNeighbourHero(const Hero* h) const {
    if (!h || !ValidCell(h->teamidx, h->row, h->col)) return false;
    const auto& cells = OnSpHeros[h->teamidx];
    // Equal means the same data record, compared by pointer. Only the four adjoining cells of the
    // hero's own side count, not the diagonals.
    const auto same = [h](const Hero* o) { return o && o->sd == h->sd; };
    if (h->row > 0 && same(cells[h->row - 1][h->col])) return true;
    if (h->row < kRows - 1 && same(cells[h->row + 1][h->col])) return true;
    if (h->col > 0 && same(cells[h->row][h->col - 1])) return true;
    if (h->col < kCols - 1 && same(cells[h->row][h->col + 1])) return true;
    return false;
}

bool StandposEffMgr::HasNeighbourHelpAtkEff(const Hero* h) const {
    // The skill test comes first and fails for a hero without data, so two missing records are
    // never compared as equal here.
    return HasNeighbourHelpAtkSkill(h) && HasNeighbourHero(h);
}

void StandposEffMgr::PruneGrid() {
    const scenesManager* sm = scene();
    if (!sm) return;
    // The grid holds plain pointers that may outlive their heroes. The cells are therefore only
    // compared by address with the live heroes and not dereferenced.
    std::vector<const Hero*> live;
    for (const auto& e : sm->mAllEntities)
        if (e && e->IsHero()) live.push_back(static_cast<const Hero*>(e.get()));
    const int pruned = OnSpHeros.prune([&live](const Hero* cell) { return std::find(live.begin(), live.end(), cell) != live.end(); });
    for (int i = 0; i < pruned; ++i)
        engine::Log::error("StandposEffMgr: a hero no longer on the board was left on the grid; cleared");
}

void StandposEffMgr::UpdateNeighbourHelpAtkEff() {
    // Must come first, because the loop below reads through each cell's hero pointer.
    PruneGrid();
    for (int side = 0; side < kSides; ++side)
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kCols; ++col) {
                GoHandle& eff = NeighbourHelpAtkEff[side][row][col];
                const Hero* hero = OnSpHeros[side][row][col];
                if (!hero || !hero->go) {
                    Kill(eff);
                } else if (HasNeighbourHelpAtkEff(hero)) {
                    // An effect already there is left alone, so repeated updates do not restart
                    // it. It is placed where the hero stands at the time of spawning.
                    if (!eff) eff = Spawn(AtypesSD::SelectEff(kNeighbourHelpAtkAtype, 0), hero->go->position());
                } else {
                    Kill(eff);
                }
            }
}

namespace {
bool HeroHasAtype(const scenesManager::Hero& h, int stars, int atype) {
    if (h.stars != stars || !h.sd) return false;
    for (const SkillsSD_Record* s : h.sd->pskills)
        if (s && static_cast<int64_t>(s->atype) == atype) return true;
    return false;
}
}  // namespace

// True if the team fields a hero with exactly this star count and a skill of this attack type;
// without a scene or team it is false.
bool StandposEffMgr::TeamHasAffect(const scenesManager::Team* t, int stars, int atype) const {
    const scenesManager* sm = scene();
    if (!sm || !t) return false;
    for (const auto& e : sm->mAllEntities) {
        if (!e || !e->IsHero() || e->myteam != t) continue;
        if (HeroHasAtype(static_cast<const Hero&>(*e), stars, atype)) return true;
    }
    return false;
}

void StandposEffMgr::UpdateStatEff_AffectEachOtherAtype(int atype, int effidx) {
    scenesManager* sm = scene();
    if (!sm) return;
    // atype also selects the slot on each hero's model, so it is checked before the board is
    // walked.
    if (!ActorModel::EffSlots::valid(atype)) {
        engine::Log::error("StandposEffMgr.UpdateStatEff_AffectEachOtherAtype: refused atype ", atype);
        return;
    }
    // One pass over the board: the heroes, and per side which star counts carry the attack type.
    std::vector<Hero*> heroes;
    std::array<std::vector<int>, 2> affecting;  // star counts, by the side that fields them
    for (const auto& e : sm->mAllEntities) {
        if (!e || !e->IsHero()) continue;
        Hero* h = static_cast<Hero*>(e.get());
        heroes.push_back(h);
        const int side = h->myteam == &sm->mTeam1 ? 0 : h->myteam == &sm->mTeam2 ? 1 : -1;
        // The carrier's star count is stored, as it decides whom the carrier affects on the other
        // side. Duplicates do no more than lengthen the search.
        if (side >= 0 && HeroHasAtype(*h, h->stars, atype)) affecting[side].push_back(h->stars);
    }
    const TemplateRef tmpl = AtypesSD::SelectEff(atype, effidx);
    // Needs the finished lists of both sides, hence a second loop. Example: if side 1 fields a
    // 3-star carrier, the 3-star heroes of side 0 get the effect, while its 2-star heroes lose
    // theirs unless a 2-star carrier stands on side 1 too.
    for (Hero* h : heroes) {
        ActorModel* am = h->go ? h->am() : nullptr;
        if (!am) continue;
        const int other = h->myteam == &sm->mTeam1 ? 1 : 0;
        const auto& stars = affecting[other];
        const bool affected = std::find(stars.begin(), stars.end(), h->stars) != stars.end();
        if (affected) {
            // Only an empty slot is filled, so an effect that still applies keeps running.
            if (am->behitEffs.empty(atype)) am->behitEffs.set(atype, Spawn(tmpl, h->go->position()));
        } else {
            am->behitEffs.destroy(atype);
        }
    }
}

void StandposEffMgr::UpdateStatEff_AffectEachOther() {
    // Versus battles use effect variant 0, all others variant 1.
    UpdateStatEff_AffectEachOtherAtype(kAffectEachOtherAtype, GameDatas::BattleIsPVP ? 0 : 1);
}
