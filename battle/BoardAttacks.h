// The board's attacks: a hero's attack notice (it turns and strikes, its projectile flies after the
// fire time, the hits apply on arrival), the hits with their effects and the lightning chain, the
// knock-back along the path, and the smaller damage notices (ticks, a lasting effect's end, SP from a
// hero, hits on several monsters). It acts on the board's entities and paths; its delayed steps run as
// routines of the board's component and end with it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "battle/Board.h"
#include "battle/BoardEntities.h"
#include "battle/MonsterPaths.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/BattleNoticeMsg.h"
#include "engine/object.h"

class ActorModel;

class BoardAttacks {
public:
    using Board = board::BattleBoard;
    using EntityPtr = std::shared_ptr<board::Entity>;
    using Targets = std::vector<EntityPtr>;

    // Lightning-chain helper of the hits, by the chain key of the monster's path distance.
    static inline std::map<int, engine::Handle<ActorModel>> forSort;

    BoardAttacks(engine::Component& scene, Board& board, MonsterPaths& paths)
        : scene_(scene), board_(board), paths_(paths) {}
    BoardAttacks(const BoardAttacks&) = delete;
    BoardAttacks& operator=(const BoardAttacks&) = delete;

    // The attack notice (35): the hits of an attacker that is not a hero with a model apply at once.
    void Attack(const Protocal::battle_atk& msg);
    // The attack's projectile after the fire time; the hits apply on its arrival (at once without one).
    void Fire(const EntityPtr& atker, const Targets& targets, const Protocal::battle_atk& msg);
    // Applies the hits of an attack notice to the targets as they are now (atker may be null; a target
    // whose model is gone is skipped), then joins the lightning chain.
    void OnHit(const EntityPtr& atker, const Targets& targets, const Protocal::battle_atk& msg);
    // Knocks the monster back to distance d (0 at least).
    void KnockBack(board::Monster& m, float d);

    // A damage or heal tick (38): the monster's hp, and on its death the SP it gives.
    void BuffHp(const Protocal::battle_buff_hp& msg);
    // The end of a lasting hit effect (37) of that attack type on the monster.
    void AtypeRemove(const Protocal::battle_atype_rmv& msg);
    // SP from a hero (40).
    void SpFromHero(const Protocal::battle_sp_add_nt& msg);
    // Hits on several monsters (71), each with its effect.
    void MultiHurt(const battle_multi_hurt& msg);

private:
    board::Monster* MonsterOf(uint32_t eid) const;
    board::Hero* HeroOf(uint32_t eid) const;

    engine::Component& scene_;  // the board's component: its world, and the routines that end with it
    Board& board_;
    MonsterPaths& paths_;
};
