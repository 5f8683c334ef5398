// The board's attacks: a hero's attack notice (it turns and strikes, its projectile flies after the
// fire time, the hits apply on arrival), the hits with their effects and the lightning chain, and the
// knock-back along the path. It acts on the board's entities and paths; its delayed steps run as
// routines of the board's component and end with it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "battle/Board.h"
#include "battle/BoardEntities.h"
#include "battle/MonsterPaths.h"
#include "core/protocol/BattleMsg.h"
#include "engine/object.h"

class ActorModel;

class BoardAttacks {
public:
    using Board = board::Board<board::Entity, board::Hero, board::Team>;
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

private:
    engine::Component& scene_;  // the board's component: its world, and the routines that end with it
    Board& board_;
    MonsterPaths& paths_;
};
