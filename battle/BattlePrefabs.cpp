/*
 * Passes one prefab registry to the RegisterPrefab of each battle component listed here. The entry
 * name and the reading of fields stay with the component, as in AnchorPoints, so a new component
 * type needs its own call in this list.
 */
#include "battle/BattlePrefabs.h"

#include "battle/ActorModel.h"
#include "battle/AnchorPoints.h"
#include "battle/BossRandomSound.h"
#include "battle/BulletHurts.h"
#include "battle/CommonEff.h"
#include "battle/ParticlesGrayout.h"
#include "battle/SceneCam.h"
#include "battle/SceneStateMgr.h"
#include "battle/WaterColumn.h"
#include "battle/scenesManager.h"
#include "engine/prefab.h"

void RegisterBattlePrefabs(engine::Prefabs& prefabs) {
    scenesManager::RegisterPrefab(prefabs);
    SceneStateMgr::RegisterPrefab(prefabs);
    SceneCam::RegisterPrefab(prefabs);
    CommonEff::RegisterPrefab(prefabs);
    ActorModel::RegisterPrefab(prefabs);
    ParticlesGrayout::RegisterPrefab(prefabs);
    BossRandomSound::RegisterPrefab(prefabs);
    AnchorPoints::RegisterPrefab(prefabs);
    BulletHurts::RegisterPrefab(prefabs);
    WaterColumn::RegisterPrefab(prefabs);
}
