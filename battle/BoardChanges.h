// The board's hero and boss changes: the merge answer, a hero transformed, swapped, replaced, morphed or
// with its stars changed, monsters summoned by monsters, and the boss actions (the skill with its
// warning, the summon animation, stars lowered, heroes swapped and the attack on heroes). It acts on the
// board's entity table and creates heroes and monsters through the board; its delayed steps run as
// routines of the board's component and end with it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Board.h"
#include "battle/BoardEntities.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/BattleNoticeMsg.h"

class scenesManager;

class BoardChanges {
public:
    using Board = board::BattleBoard;
    using EntityPtr = std::shared_ptr<board::Entity>;

    BoardChanges(scenesManager& scene, Board& board) : scene_(scene), board_(board) {}
    BoardChanges(const BoardChanges&) = delete;
    BoardChanges& operator=(const BoardChanges&) = delete;

    // ---- merges and hero changes ----
    void MergeAnswer(const Protocal::battle_hero_merge_req::res& res);  // 47
    void HeroTransform(const battle_hero_transform& msg);               // 66
    void HeroSwap(const battle_hero_swap& msg);                         // 67
    void HeroReplace(const battle_hero_replace& msg);                   // 73
    void HeroStarChg(const battle_hero_star_chg& msg);                  // 74
    void HeroMorph(const battle_hero_morph& msg);                       // 75
    void MonsterSummon(const battle_monster_summon& msg);               // 68
    // The stars of hero h become stars (0: it leaves), shown after the change's arc from source lands.
    void HeroStarChange(board::Hero& h, int stars, board::Hero* source);

    // ---- boss actions ----
    void BossSkillWarning(const Protocal::battle_boss_doskill& msg);        // 56
    void BossSkill(const Protocal::battle_boss_doskill& msg);               // 55
    void BossSummon(const battle_boss_summon& msg);                         // 72 (its sound plays without a board too)
    void BossChgStar(const Protocal::battle_boss_chg_star& msg);            // 76
    void BossChgHeroPos(const Protocal::battle_boss_chg_hero_and_pos& msg);  // 78
    // A boss skill on target after the boss model's fire time: the fireball (type 0) removes the hero
    // on landing, the silence (1) shows the boss's hit effect on it for sufu_ms and stops its beam, any
    // other type only flies the projectile.
    void BossSkillFire(const EntityPtr& boss, const EntityPtr& target, const Protocal::battle_boss_doskill& msg);
    // Turns a boss toward the mean position of the heroes it acts on, plays its attack and its
    // projectile at its position for 3 s. Returns the boss monster (with or without a model), or null.
    board::Monster* BossActs(uint32_t boss_eid, const std::vector<uint32_t>& hero_eids);

private:
    board::Team& TeamOf(const board::Entity& old);  // the side an entity stands on (the own side unless the other)

    scenesManager& scene_;  // creation of heroes and monsters, the stand effects, the routines that end with it
    Board& board_;
};
