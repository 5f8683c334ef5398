// Effects on the stand grids: reference-counted auras per position and attack type, the neighbour
// effect of heroes next to their own kind, and the same-star effect against the other side.
#pragma once

#include <array>
#include <cstdint>

#include "battle/scenesManager.h"
#include "core/data/SkillsSD.h"
#include "engine/math.h"
#include "engine/object.h"

class StandposEffMgr {
public:
    static constexpr int kSides = 2;
    static constexpr int kStandPoints = 15;
    static constexpr int kRows = 5;
    static constexpr int kCols = 3;
    static constexpr int kAtypes = 30;  // aura slots per position, by attack type
    static constexpr int kNeighbourHelpAtkSkill = 20;  // skill type of the neighbour effect
    static constexpr int kNeighbourHelpAtkAtype = 16;  // its effect
    static constexpr int kAffectEachOtherAtype = 21;   // the same-star effect

    using Hero = scenesManager::Hero;
    using GoHandle = engine::Handle<engine::GameObject>;

    // One stand position: per attack type the shown aura, how many auras cover it, the variant shown.
    struct grid {
        std::array<GoHandle, kAtypes> effs{};
        std::array<uint32_t, kAtypes> refcount{};
        std::array<int, kAtypes> effidx{};
    };

    // Side 0 own, side 1 other; stand index = row * 3 + col.
    std::array<std::array<grid, kStandPoints>, kSides> mGrids{};
    // The heroes standing on each cell (side, row, column): the board's stand grids, which the board
    // writes and clears.
    board::StandGrid<Hero>& OnSpHeros;
    std::array<std::array<std::array<GoHandle, kCols>, kRows>, kSides> NeighbourHelpAtkEff{};

    // scene: the board whose entities, grids and teams are read.
    explicit StandposEffMgr(scenesManager& scene) : OnSpHeros(scene.mBoard.grid), scene_(&scene) {}

    // One more aura of type atype on sp_idx of side team, shown in variant effidx at cpos.
    void AddEff(int team, int sp_idx, int atype, engine::Vec3 cpos, int effidx);
    // The aura of skill sd for a hero at (row, col): variant 1 on its own position, variant 0 on the
    // four neighbours when sd.arg1.f is 1. points: that side's stand points.
    void AddEff(int team, int row, int col, const SkillsSD_Record* sd, const scenesManager::Points& points);
    // One aura less.
    void RmvEff(int team, int sp_idx, int atype, int effidx);
    // The reverse of the second AddEff.
    void RmvEff(int team, int sp_idx, const SkillsSD_Record* sd);

    static bool HasNeighbourHelpAtkSkill(const Hero* h);
    bool HasNeighbourHero(const Hero* h) const;
    bool HasNeighbourHelpAtkEff(const Hero* h) const;
    void UpdateNeighbourHelpAtkEff();
    // Some hero of team t on the board has exactly stars stars and a skill of attack type atype.
    bool TeamHasAffect(const scenesManager::Team* t, int stars, int atype) const;
    void UpdateStatEff_AffectEachOtherAtype(int atype, int effidx);
    void UpdateStatEff_AffectEachOther();

    // Whether the indexes name a slot of the grids (refusals are logged by the operations).
    static bool ValidSide(int team) { return team >= 0 && team < kSides; }
    static bool ValidStand(int sp_idx) { return sp_idx >= 0 && sp_idx < kStandPoints; }
    static bool ValidAtype(int atype) { return atype >= 0 && atype < kAtypes; }

    // Clears grid cells whose hero is no longer in the board's entity table (so it is never read).
    void PruneGrid();

private:
    scenesManager* scene() const { return scene_; }

    scenesManager* scene_;
};
