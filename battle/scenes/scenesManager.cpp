// The board's life cycle: creation, the per-frame step, destruction, and the entity bookkeeping.
#include "battle/SceneStateMgr.h"
#include "battle/SpCollect.h"
#include "battle/StandposEffMgr.h"
#include "battle/TrapMgr.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/world.h"

using engine::Log;

// ---------------------------------------------------------------- life cycle

scenesManager::scenesManager() = default;

// Defined here, where StandposEffMgr is a complete type, which the unique_ptr to it needs for
// deletion.
scenesManager::~scenesManager() = default;

// Keeps a removed entity alive until the next update, so that raw pointers and methods still
// running on it stay valid.
void scenesManager::KeepUntilNextFrame(std::shared_ptr<Entity> e) {
    if (e) mRemoved.push_back(std::move(e));
}

void scenesManager::AddEntity(std::shared_ptr<Entity> e) {
    if (Entity* old = mAllEntities.find(e->id)) {
        Log::error("scenesManager: entity id ", e->id, " already on the board; the old one is replaced");
        old->Destroy();
    }
    // Copied first, because e is moved from in the next call and the order in which arguments are
    // evaluated is not fixed.
    const uint32_t id = e->id;
    KeepUntilNextFrame(mAllEntities.insert(id, std::move(e)));
}

void scenesManager::awake() {
    engine::SingleInstance<scenesManager>::awake();
    mMonsterPaths.ResetSegments();
    mSpEffMgr = std::make_unique<StandposEffMgr>(*this);
    game_object()->get_or_add_component<TrapMgr>();
    TrapMgr::Init();
    game_object()->get_or_add_component<SceneStateMgr>();
    // Run once at once, since the repeating call waits a full interval before its first turn.
    AdjSp();
    invoke_repeating("AdjSp", kAdjSpInterval, kAdjSpInterval, [this] { AdjSp(); });
    RegisterHandlers();
    RebuildPaths();
}

void scenesManager::start() {
    // The waypoints' positions are read again, in case they have changed since awake.
    RebuildPaths();
    if (GameMain::inst && GameMain::inst->UIcamera)
        if (auto* cam = GameMain::inst->UIcamera->get_component<engine::Camera>())
            cam->clear_flags = engine::CameraClearFlags::Depth;
}

void scenesManager::UpdateMonsterPosition() { UpdateMonsterPosition(float(world().clock().delta_time())); }

void scenesManager::MakeTwoHeroSynthetize() { mDrag.MakeTwoHeroSynthetize(world()); }

void scenesManager::update() {
    // Cleared before the movement, so whatever this step removes lives until the next one.
    mRemoved.clear();
    UpdateMonsterPosition();
    MakeTwoHeroSynthetize();
}

void scenesManager::on_destroy() {
    // From here on the static handlers find no board through inst.
    clear_inst();
    if (GameMain::inst && GameMain::inst->UIcamera)
        if (auto* cam = GameMain::inst->UIcamera->get_component<engine::Camera>())
            cam->clear_flags = engine::CameraClearFlags::SolidColor;
    mRemoved.clear();
}

void scenesManager::AdjSp() {
    if (SpCollect::CurTextSp() != SpCollect::CurSp()) SpCollect::SetCurTextSp(SpCollect::CurSp());
}
