// The battle board: the scene's life cycle around the board's parts, and the board's battle messages
// bound to them. Each part is a member; its state and calls stay reachable under the board's old names.
// - board::Board (battle/Board.h): the entity table, the stand grids and the two team records; the
//   entities on it in battle/BoardEntities.h (battle/scenes/entities.cpp).
// - MonsterPaths (battle/MonsterPaths.h, paths.cpp): the monsters' movement along the two paths, whose
//   maths is BoardPath's (battle/BoardPath.h).
// - BoardAttacks (battle/BoardAttacks.h, attacks.cpp): the attack notice 35 with its hits and
//   knock-back, the damage ticks 38, a lasting effect's end 37, SP from a hero 40, multiple hits 71.
// - BoardChanges (battle/BoardChanges.h, changes.cpp): the merge answer and the hero and boss changes.
// - BoardRestore (battle/BoardRestore.h, restore.cpp): the board of a rejoined battle.
// - DragMerge (battle/DragMerge.h, drag.cpp): the drag-to-merge input.
// Left on the board, in battle/scenes/: the life cycle (scenesManager.cpp), the start and the creation
// of heroes and monsters (spawning.cpp), the binding of every message to its part and the movement and
// summon handlers (handlers.cpp), the battle's end through the Outcome seam and ClearBoard
// (result.cpp), and the level map's factory (prefab.cpp).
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
#include "battle/BoardEntities.h"
#include "battle/BoardAttacks.h"
#include "battle/BoardChanges.h"
#include "battle/BoardPath.h"
#include "battle/BoardRestore.h"
#include "battle/DragMerge.h"
#include "battle/MonsterPaths.h"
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

// scenesManager::inst is the live board; null before the level map exists, after the result and after
// destruction.
class scenesManager : public engine::SingleInstance<scenesManager> {
public:
    using GoHandle = engine::Handle<engine::GameObject>;
    using Points = std::vector<GoHandle>;

    static constexpr int path_segment_max = MonsterPaths::path_segment_max;
    static constexpr float path_segment_length = MonsterPaths::path_segment_length;
    static constexpr int GroundGridColliMask = DragMerge::GroundGridColliMask;  // layer 9: the stand points
    static constexpr int kStandPoints = 15;
    static constexpr int kRows = 5;
    static constexpr int kCols = 3;
    static constexpr double kAdjSpInterval = 3.0;
    static constexpr const char* kLvlUpEff = "eff/effect_levelup";
    static constexpr const char* kSummonEff = "eff/effect_summon";

    // Lightning-chain helper of the attacks (BoardAttacks).
    static inline std::map<int, engine::Handle<ActorModel>>& forSort = BoardAttacks::forSort;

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

    // What stands and walks on the board (battle/BoardEntities.h).
    using Team = board::Team;
    using Entity = board::Entity;
    using Hero = board::Hero;
    using Monster = board::Monster;

    // Entities by id (board::EntityTable).
    using EntityTable = board::EntityTable<Entity>;

    // A side's path with its piece lengths, built from the waypoints' positions.
    using ScenePath = BoardPath;
    static void BuildPath(ScenePath& path, const Points& waypoints) { MonsterPaths::BuildPath(path, waypoints); }

    // ---- fields ----
    GoHandle SceneUIs;
    Points creatheroPoints1, creatheroPoints2;
    std::unique_ptr<StandposEffMgr> mSpEffMgr;
    // The board's plain state: entities, stand grids (read and written as mSpEffMgr->OnSpHeros) and the
    // two sides' records, under their names below.
    board::BattleBoard mBoard{Team{this}, Team{this}};
    Team& mTeam1 = mBoard.teams[0];
    Team& mTeam2 = mBoard.teams[1];
    EntityTable& mAllEntities = mBoard.entities;
    // The monsters' movement along the two paths, and its state under the board's names.
    MonsterPaths mMonsterPaths{mBoard.entities};
    MonsterPaths::Segments& mSegments1 = mMonsterPaths.mSegments1;
    MonsterPaths::Segments& mSegments2 = mMonsterPaths.mSegments2;
    Points& waypoints1 = mMonsterPaths.waypoints1;
    Points& waypoints2 = mMonsterPaths.waypoints2;
    std::vector<float>& meiduanchngdu = mMonsterPaths.meiduanchngdu;
    float& zongLength = mMonsterPaths.zongLength;

    scenesManager();
    ~scenesManager() override;

    // ---- drag-to-merge input (DragMerge), under the board's names ----
    DragMerge mDrag{mBoard};
    GoHandle& m_CopyToThis = mDrag.m_CopyToThis;
    GoHandle& mArraw = mDrag.mArraw;
    static constexpr const char* kArrawTemplate = DragMerge::kArrawTemplate;
    GoHandle mCopyToThis() const { return mDrag.mCopyToThis(); }
    void mCopyToThis(engine::GameObject* go) { mDrag.mCopyToThis(go); }
    static bool CanMergeOrShiftPos(const Hero& f, const Hero& s) { return DragMerge::CanMergeOrShiftPos(f, s); }
    void BlackwhiteHeros(engine::GameObject* model) { mDrag.BlackwhiteHeros(model); }
    void ResetHerosMat() { mDrag.ResetHerosMat(); }
    // One frame of the drag: press on an own hero, hold to aim the arrow, release on another own hero
    // to ask for the merge (46). Nothing during a replay.
    void MakeTwoHeroSynthetize();

    // ---- sides ----
    Team& TeamOf(int side) { return side == 0 ? mTeam1 : mTeam2; }
    Points& WaypointsOf(int side) { return mMonsterPaths.WaypointsOf(side); }
    Points& StandPointsOf(int side) { return side == 0 ? creatheroPoints1 : creatheroPoints2; }
    MonsterPaths::Segments& SegmentsOf(int side) { return mMonsterPaths.SegmentsOf(side); }
    const ScenePath& PathOf(int side) const { return mMonsterPaths.PathOf(side); }
    // Rebuilds both sides' cached piece lengths from the waypoints (call after the waypoints change).
    void RebuildPaths() { mMonsterPaths.RebuildPaths(); }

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

    // ---- paths (MonsterPaths) ----
    static bool jisuanpath(float a, int& index, float& rest, const ScenePath& path) {
        return MonsterPaths::jisuanpath(a, index, rest, path);
    }
    bool jisuanpath(float a, int& index, float& rest, const Points& waypoints) {
        return mMonsterPaths.jisuanpath(a, index, rest, waypoints);
    }
    engine::Vec3 findPosByDistance(const Points& waypoints, float dist) {
        return mMonsterPaths.findPosByDistance(waypoints, dist);
    }
    void findPosByDist(float dist, int side, engine::Vec3& pos, engine::Vec3& dir) {
        mMonsterPaths.findPosByDist(dist, side, pos, dir);
    }
    void findPosAndDirByDist(float dist, const Hero& hero, engine::Vec3& pos, engine::Vec3& dir) {
        mMonsterPaths.findPosAndDirByDist(dist, hero, pos, dir);
    }
    static void PathPosDir(const ScenePath& path, float dist, engine::Vec3& pos, engine::Vec3& dir) {
        path.PosDir(dist, pos, dir);
    }
    // Moves every monster one frame (dt of game time; the world's frame without one).
    void UpdateMonsterPosition(float dt) { mMonsterPaths.UpdateMonsterPosition(dt); }
    void UpdateMonsterPosition();

    // ---- start and creation ----
    void Init(const Protocal::battle_enter_req::res& r);
    // A rejoined battle (BoardRestore): both decks with their merge counts, both sides' monsters and
    // heroes, the SP. Lists shorter than the five deck places leave the other places empty.
    BoardRestore mRestore{*this, mBoard, mMonsterPaths};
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

    // ---- hero and boss changes (BoardChanges, changes.cpp), typed handlers ----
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

    // The changes' steps (BoardChanges), under the board's names.
    BoardChanges mChanges{*this, mBoard};
    void BossSkillFire(const std::shared_ptr<Entity>& boss, const std::shared_ptr<Entity>& target,
                       const Protocal::battle_boss_doskill& msg) {
        mChanges.BossSkillFire(boss, target, msg);
    }
    void HeroStarChange(Hero& h, int stars, Hero* source) { mChanges.HeroStarChange(h, stars, source); }
    Monster* BossActs(uint32_t boss_eid, const std::vector<uint32_t>& hero_eids) {
        return mChanges.BossActs(boss_eid, hero_eids);
    }

    // ---- attacks (BoardAttacks, attacks.cpp) ----
    BoardAttacks mAttacks{*this, mBoard, mMonsterPaths};
    void Fire(const std::shared_ptr<Entity>& atker, const std::vector<std::shared_ptr<Entity>>& targets,
              const Protocal::battle_atk& msg) {
        mAttacks.Fire(atker, targets, msg);
    }
    void OnHit(const std::shared_ptr<Entity>& atker, const std::vector<std::shared_ptr<Entity>>& targets,
               const Protocal::battle_atk& msg) {
        mAttacks.OnHit(atker, targets, msg);
    }
    void KnockBack(Monster& m, float d) { mAttacks.KnockBack(m, d); }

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
    friend class board::Entity;
    friend class board::Monster;
    friend class board::Hero;
    friend class BoardRestore;  // adds the restored monsters

    void AddEntity(std::shared_ptr<Entity> e);
    std::vector<std::shared_ptr<Entity>> mRemoved;
};
