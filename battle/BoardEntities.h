// What stands and walks on the battle board: a side's team record, and the heroes and monsters by
// entity id, each with its model. scenesManager names them scenesManager::Team, Entity, Hero and
// Monster; the board's parts (its movement, attacks and changes) act on them through the entity table.
#pragma once

#include <cstdint>

#include "battle/Board.h"
#include "core/data/HeroSD.h"
#include "core/data/MonsterSD.h"
#include "engine/math.h"
#include "engine/object.h"

class ActorModel;
class scenesManager;

namespace board {

// One side's record (TeamRecord) on a board.
class Team : public TeamRecord {
public:
    explicit Team(scenesManager* scene = nullptr) : scene_(scene) {}

    // Shows the merge count of kind sid on every model of this team that shows merge counts.
    void UpdateHerosMCount(uint32_t sid);

private:
    scenesManager* scene_;
};

// Base of heroes and monsters. Owned by the board's entity table.
class Entity {
public:
    bool death = false;
    uint32_t id = 0;
    engine::Handle<engine::GameObject> go;  // the model object
    Team* myteam = nullptr;
    int teamIdx = 0;  // 0 own side, 1 other side
    int sid = 0;
    float stayTime = 0;  // seconds it stands still
    engine::Handle<ActorModel> mAM;

    Entity(scenesManager* scene, Team* team, int sid);
    virtual ~Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // The model's ActorModel (looked up on go when none is stored or the stored one is gone).
    ActorModel* am() {
        if (ActorModel* m = mAM.get()) return m;
        return FindAm();
    }

    // Marks it dead and starts the model's death.
    virtual void Die();
    // Leaves the board and destroys the model at once.
    virtual void Destroy();

    bool IsMonster() const { return monster_; }
    bool IsHero() const { return !monster_; }
    // The board it belongs to, or null once that board is gone.
    scenesManager* scene() const { return scene_.get(); }

protected:
    engine::Handle<scenesManager> scene_;
    bool monster_ = false;

private:
    ActorModel* FindAm();
};

class Monster : public Entity {
public:
    float mSpeed = 0;
    float pathdist = 0;
    int mHpMax = 0;
    int m_CurHp = 0;
    float mSpeedOrigin = 0;
    float mTargetdist = 4;
    float mSpeedOffset = 0;
    const MonsterSD_Record* sd = nullptr;

    Monster(scenesManager* scene, const MonsterSD_Record* record, Team* team, int sid);

    int mCurHp() const { return m_CurHp; }
    // Stores the HP and updates the HP bar: shown below the maximum, hidden at 0.
    void mCurHp(int value);

    // Leaves the board; the model plays its death and removes itself.
    void Die() override;
    // The path position of pathdist on its side's path.
    engine::Vec3 getWPos() const;
};

class Hero : public Entity {
public:
    int row = 0;
    int col = 0;
    int teamidx = 0;
    int stance = 0;  // row * 3 + col
    int stars = 1;
    const HeroSD_Record* sd = nullptr;

    Hero(scenesManager* scene, Team* team, int sid);

    void Destroy() override;
    void AddSpEff();
    void RmvSpEff();
};

// The battle's board of these entities, as scenesManager holds it and its parts act on it.
using BattleBoard = Board<Entity, Hero, Team>;

// The first hero of team standing at index in entities, or null.
Hero* HeroStandingAt(const EntityTable<Entity>& entities, const Team* team, int index);

}  // namespace board
