// The battle board: the two sides with their stand grids and monster paths, every hero and monster by
// entity id, the two team records, monster movement along the paths, and the board's battle messages.
// The plain parts are board::Board with its entity table, stand grids and team records (battle/Board.h)
// and BoardPath.
// Sources in battle/scenes/: entities.cpp (teams, entities, lookups), paths.cpp (path
// geometry and movement), spawning.cpp (start, heroes and monsters), handlers.cpp (battle messages),
// attacks.cpp (attacks, damage and SP notices), restore.cpp (the board of a rejoined battle), result.cpp (the battle's end), prefab.cpp (the level map's
// factory), scenesManager.cpp (life cycle).
//
// Every handler of the board returns at once while no board exists (before the level map, and after the
// result): a late notice never touches a cleared board. The chest won (63) and the co-op tries of the day
// (165) come after a battle and reach the lobby with or without a board.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/Board.h"
#include "battle/BoardPath.h"
#include "core/data/HeroSD.h"
#include "core/data/MonsterSD.h"
#include "core/net/NetSession.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/BattleNoticeMsg.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/seam.h"
#include "engine/single_instance.h"

namespace engine {
class Prefabs;
}
class ActorModel;
class StandposEffMgr;
class ByteStream;

// Speed and block state of one unit piece of a path.
struct path_segment {
    float mspeedScale = 1;
    bool block = false;
};

// scenesManager::inst is the live board; null before the level map exists, after the result and after
// destruction.
class scenesManager : public engine::SingleInstance<scenesManager> {
public:
    using GoHandle = engine::Handle<engine::GameObject>;
    using Points = std::vector<GoHandle>;

    static constexpr int path_segment_max = 36;
    static constexpr float path_segment_length = 1.0f;
    static constexpr int GroundGridColliMask = 512;  // collision layer 9: the stand points
    static constexpr int kStandPoints = 15;
    static constexpr int kRows = 5;
    static constexpr int kCols = 3;
    static constexpr double kAdjSpInterval = 3.0;
    static constexpr const char* kLvlUpEff = "eff/effect_levelup";
    static constexpr const char* kSummonEff = "eff/effect_summon";

    // Lightning-chain helper of the attack handlers, by entity id.
    static inline std::map<int, engine::Handle<ActorModel>> forSort;

    // Boss ids: 3001..3005 and 3101..3104 on both sides, 3105 on the own side only.
    static bool IsBossId(int sid, int side);

    // What the board reports at a battle's end to the pages above it, which decide what the settlement,
    // the history, the replay store, the profile, the lobby and the trophy road do with it. match/
    // implements it; app/ registers it at start-up.
    class Outcome {
    public:
        // The result 50 while the board still stands (it is cleared right after); live when it came on a
        // session, replayed when ns is null.
        virtual void Result(scenesManager& board, const Protocal::battle_result_nt& res, NetSession* ns) = 0;
        // The chest won (63) and the co-op tries of the day (165), with or without a board.
        virtual void ChestGranted(const Protocal::fight_result_save::res& res) = 0;
        virtual void PveDayTimes(const Protocal::fight_result_save::res_pve_day_times_chg& res) = 0;
        // An own merge (47) was applied to the board: the first-battle tutorial's merge guide waits for one.
        virtual void OwnMerge() = 0;

    protected:
        ~Outcome() = default;
    };
    static engine::Seam<Outcome> outcome;

    class Entity;
    class Hero;
    class Monster;

    // One side's record (board::TeamRecord) on this board.
    class Team : public board::TeamRecord {
    public:
        explicit Team(scenesManager* scene = nullptr) : scene_(scene) {}

        // Shows the merge count of kind sid on every model of this team that shows merge counts.
        void UpdateHerosMCount(uint32_t sid);

    private:
        scenesManager* scene_;
    };

    // Base of heroes and monsters. Owned by mAllEntities.
    class Entity {
    public:
        bool death = false;
        uint32_t id = 0;
        GoHandle go;  // the model object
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

    // Entities by id (board::EntityTable).
    using EntityTable = board::EntityTable<Entity>;

    // A side's path with its piece lengths, built from the waypoints' positions.
    using ScenePath = BoardPath;
    static void BuildPath(ScenePath& path, const Points& waypoints);

    // ---- fields ----
    std::array<path_segment, path_segment_max> mSegments1{};
    std::array<path_segment, path_segment_max> mSegments2{};
    GoHandle SceneUIs;
    Points waypoints1, waypoints2;
    Points creatheroPoints1, creatheroPoints2;
    std::vector<float> meiduanchngdu;  // piece lengths of the path looked up last
    std::unique_ptr<StandposEffMgr> mSpEffMgr;
    // The board's plain state: entities, stand grids (read and written as mSpEffMgr->OnSpHeros) and the
    // two sides' records, under their names below.
    board::Board<Entity, Hero, Team> mBoard{Team{this}, Team{this}};
    Team& mTeam1 = mBoard.teams[0];
    Team& mTeam2 = mBoard.teams[1];
    EntityTable& mAllEntities = mBoard.entities;
    float zongLength = 0;  // total length of the path looked up last
    GoHandle m_CopyToThis;
    GoHandle mArraw;

    scenesManager();
    ~scenesManager() override;

    // The dragged hero's model (none while no drag runs). Setting a model greys the own heroes that
    // cannot take it; setting none gives every own hero its normal material back.
    GoHandle mCopyToThis() const { return m_CopyToThis; }
    void mCopyToThis(engine::GameObject* go);

    // ---- drag-to-merge input (drag.cpp) ----
    static constexpr const char* kArrawTemplate = "actor/star/Arraw";
    // Whether s looks able to take the dragged hero f (a hint only: the server decides).
    static bool CanMergeOrShiftPos(const Hero& f, const Hero& s);
    void BlackwhiteHeros(engine::GameObject* model);
    void ResetHerosMat();
    // One frame of the drag: press on an own hero, hold to aim the arrow, release on another own hero
    // to ask for the merge (46). Nothing during a replay.
    void MakeTwoHeroSynthetize();

    // ---- sides ----
    Team& TeamOf(int side) { return side == 0 ? mTeam1 : mTeam2; }
    Points& WaypointsOf(int side) { return side == 0 ? waypoints1 : waypoints2; }
    Points& StandPointsOf(int side) { return side == 0 ? creatheroPoints1 : creatheroPoints2; }
    std::array<path_segment, path_segment_max>& SegmentsOf(int side) { return side == 0 ? mSegments1 : mSegments2; }
    const ScenePath& PathOf(int side) const { return mPaths[side == 0 ? 0 : 1]; }
    // Rebuilds both sides' cached piece lengths from the waypoints (call after the waypoints change).
    void RebuildPaths();

    // ---- lookups ----
    Entity* findEntity(uint32_t eid) const { return mAllEntities.find(eid); }
    template <typename T>
    T* findEntity(uint32_t eid) const {
        Entity* e = mAllEntities.find(eid);
        if (!e) return nullptr;
        if constexpr (std::is_same_v<T, Monster>) return e->IsMonster() ? static_cast<Monster*>(e) : nullptr;
        else if constexpr (std::is_same_v<T, Hero>) return e->IsHero() ? static_cast<Hero*>(e) : nullptr;
        else return dynamic_cast<T*>(e);
    }
    // The entity's owning pointer (for delayed actions that must keep it), or null.
    std::shared_ptr<Entity> findEntityPtr(uint32_t eid) const;
    // The first own-side hero standing at index; other-side heroes are never returned.
    Hero* findHeroByStandPos(int index) const;
    // Writes the stars of kind sid on the own side into the HUD's deck card(s) of that kind.
    void RefreshHeroStars(int sid);
    // The level-up effect on the heroes of kind sid: who 1 own side, 0 other side, else nothing.
    void LvlUpeff(int sid, int who);

    // ---- paths ----
    // Finds the piece of distance a on a path: false beyond the path's end (index = last piece,
    // rest = its length). A negative distance gives piece 0 with a negative rest.
    static bool jisuanpath(float a, int& index, float& rest, const ScenePath& path);
    // The same on a waypoint list (also updates meiduanchngdu and zongLength).
    bool jisuanpath(float a, int& index, float& rest, const Points& waypoints);
    engine::Vec3 findPosByDistance(const Points& waypoints, float dist);
    void findPosAndDistByDist(float dist, const Points& waypoints, engine::Vec3& pos, engine::Vec3& dir);
    void findPosByDist(float dist, int side, engine::Vec3& pos, engine::Vec3& dir);
    void findPosAndDirByDist(float dist, const Hero& hero, engine::Vec3& pos, engine::Vec3& dir);
    // Position and unnormalised piece direction at dist on a built path; beyond the end the last point
    // and the last piece's direction; a negative distance on the line of piece 0.
    static void PathPosDir(const ScenePath& path, float dist, engine::Vec3& pos, engine::Vec3& dir);
    // Moves every monster one frame (dt of game time).
    void UpdateMonsterPosition(float dt);
    void UpdateMonsterPosition();

    // ---- start and creation ----
    void Init(const Protocal::battle_enter_req::res& r);
    // A rejoined battle: both decks with their merge counts, both sides' monsters and heroes, the SP.
    // Lists shorter than the five deck places leave the other places empty.
    void Init(const Protocal::battle_restore_req::res& res);
    // The side's player id, its monsters and heroes; for the own side also the summon cost label.
    void SetTeamData(Team& team, const Protocal::battle_restore_req::res::player& player);
    // The board after the result: every monster's model destroyed, no entity left, inst cleared. Hero
    // models stay on their stand points until the level map goes.
    void ClearBoard();
    // The result of a battle: live when it came on a session, replayed when ns is null (then nothing is
    // saved, credited or stored). Nothing without a board.
    static void BattleResult(const Protocal::battle_result_nt& res, NetSession* ns);
    Hero* CreateHero(Team& team, int row, int col, int sid, uint32_t eid, int stars);
    // team 1 is the own side, any other value the other side.
    Monster* CreateMonster(int sid, int team, float speed, int hp, uint32_t eid, float pos);
    // Shown SP catches up with the real SP.
    void AdjSp();
    // The board's message handlers, registered in NetSession's table (each replacing an earlier one).
    static void RegisterHandlers();

    // ---- handlers (ns null: replay) ----
    static void OnMonsterEnter(NetSession* ns, const Protocal::battle_monster_enter& msg);
    static void OnMonsterSyncPos(NetSession* ns, const Protocal::battle_monster_sync_pos& msg);
    static void OnMonsterToEnd(NetSession* ns, const Protocal::battle_monster_toend& msg);
    static void OnSummonAnswer(NetSession* ns, const Protocal::battle_rand_hero_req::res& msg);
    static void OnAttack(NetSession* ns, const Protocal::battle_atk& msg);
    static void OnBuffHp(NetSession* ns, const Protocal::battle_buff_hp& msg);
    static void OnAtypeRemove(NetSession* ns, const Protocal::battle_atype_rmv& msg);
    static void OnSpFromHero(NetSession* ns, const Protocal::battle_sp_add_nt& msg);
    static void OnMultiHurt(NetSession* ns, const battle_multi_hurt& msg);
    static void OnBattleResult(NetSession* ns, const Protocal::battle_result_nt& res);
    static void OnChestGranted(NetSession* ns, const Protocal::fight_result_save::res& res);
    static void OnPveDayTimes(NetSession* ns, const Protocal::fight_result_save::res_pve_day_times_chg& res);
    static void OnMonsterSpeedChg(NetSession* ns, const Protocal::battle_monster_movespeed_chg_nt& msg);
    // 69 (own side) and 70 (the other side).
    static void OnGlobalMoveSpeed(NetSession* ns, const battle_global_movespeed& msg, const NetSession::Incoming& in);
    static void OnMonsterSetDist(NetSession* ns, const battle_monster_setdist& msg);

    // ---- hero and boss changes (changes.cpp), typed handlers ----
    static void RegisterChangeHandlers();
    static void OnMergeAnswer(NetSession* ns, const Protocal::battle_hero_merge_req::res& res);  // 47
    static void OnHeroTransform(NetSession* ns, const battle_hero_transform& msg);              // 66
    static void OnHeroSwap(NetSession* ns, const battle_hero_swap& msg);                        // 67
    static void OnMonsterSummon(NetSession* ns, const battle_monster_summon& msg);              // 68
    static void OnBossSummon(NetSession* ns, const battle_boss_summon& msg);                    // 72
    static void OnHeroReplace(NetSession* ns, const battle_hero_replace& msg);                  // 73
    static void OnHeroStarChg(NetSession* ns, const battle_hero_star_chg& msg);                 // 74
    static void OnHeroMorph(NetSession* ns, const battle_hero_morph& msg);                      // 75
    static void OnBossSkill(NetSession* ns, const Protocal::battle_boss_doskill& msg);          // 55
    static void OnBossSkillWarning(NetSession* ns, const Protocal::battle_boss_doskill& msg);   // 56
    static void OnBossChgStar(NetSession* ns, const Protocal::battle_boss_chg_star& msg);       // 76
    static void OnBossChgHeroPos(NetSession* ns, const Protocal::battle_boss_chg_hero_and_pos& msg);  // 78
    static void OnBossAtk(NetSession* ns, const Protocal::battle_boss_atk& msg);                // 85

    // A boss skill on target after the boss model's fire time: the fireball (type 0) removes the hero
    // on landing, the silence (1) shows the boss's hit effect on it for sufu_ms and stops its beam, any
    // other type only flies the projectile.
    void BossSkillFire(const std::shared_ptr<Entity>& boss, const std::shared_ptr<Entity>& target,
                       const Protocal::battle_boss_doskill& msg);
    // The stars of hero h become stars (0: it leaves), shown after the change's arc from source lands.
    void HeroStarChange(Hero& h, int stars, Hero* source);
    // Turns a boss toward the mean position of the heroes it acts on, plays its attack and its
    // projectile at its position for 3 s. Returns the boss monster (with or without a model), or null.
    Monster* BossActs(uint32_t boss_eid, const std::vector<uint32_t>& hero_eids);

    // ---- attacks (attacks.cpp) ----
    // The attack's projectile after the fire time; the hits apply on its arrival (at once without one).
    void Fire(const std::shared_ptr<Entity>& atker, const std::vector<std::shared_ptr<Entity>>& targets,
              const Protocal::battle_atk& msg);
    // Applies the hits of an attack notice to the targets as they are now (atker may be null; a target
    // whose model is gone is skipped), then joins the lightning chain.
    void OnHit(const std::shared_ptr<Entity>& atker, const std::vector<std::shared_ptr<Entity>>& targets,
               const Protocal::battle_atk& msg);
    // Knocks the monster back to distance d (0 at least).
    void KnockBack(Monster& m, float d);

    // Level-map factory: "SceneUIs", "waypoints1/2", "creatheroPoints1/2".
    static void RegisterPrefab(engine::Prefabs& prefabs);

    // Removed entities are kept until the next frame, so a caller in the middle of using one is safe.
    void KeepUntilNextFrame(std::shared_ptr<Entity> e);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

private:
    friend class Entity;
    friend class Monster;
    friend class Hero;

    void AddEntity(std::shared_ptr<Entity> e);
    const ScenePath* CachedPath(const Points& waypoints) const;

    std::array<ScenePath, 2> mPaths;
    std::vector<std::shared_ptr<Entity>> mRemoved;
};
