/*
 * Changes a side's monster speed for a limited time by writing a static factor, and shows an
 * effect with it. SetGlobalDecMoveSpeed checks the manager and the side, Set writes the factor and
 * starts that side's timer, and the timer's Hide puts the factor back to 1. The effect object is
 * made on first use and kept for reuse until the manager is destroyed.
 */
#include "battle/SceneStateMgr.h"

#include "battle/ParticlesGrayout.h"
#include "battle/scenesManager.h"
#include "core/data/AtypesSD.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/world.h"

// The factors are static and outlive a manager, so a new one clears what an unfinished slow-down
// may have left.
SceneStateMgr::SceneStateMgr() { mGlobalMoveSpeedScale = {1.0f, 1.0f}; }

void SceneStateMgr::on_destroy() {
    clear_inst();
    for (auto& eff : GlobalDecMoveSpeedEffs) {
        if (engine::GameObject* o = eff.get()) world().destroy(o);
        eff.reset();
    }
}

void SceneStateMgr::SetGlobalDecMoveSpeed(float durationTime, float mspeedScale, int team) {
    SceneStateMgr* mgr = inst;
    if (!mgr || !mgr->alive()) return;
    if (team < 0 || team > 1) {
        engine::Log::error("SceneStateMgr: no side ", team);
        return;
    }
    mgr->Set(durationTime, mspeedScale, team);
}

// team must already be 0 or 1, as it indexes the arrays unchecked.
void SceneStateMgr::Set(float durationTime, float mspeedScale, int team) {
    auto& eff = GlobalDecMoveSpeedEffs[static_cast<size_t>(team)];
    if (engine::GameObject* o = eff.get()) {
        // Undoes either way Hide can end the effect: a deactivated object or particles that no
        // longer loop.
        if (!o->active_self()) o->set_active(true);
        if (auto* pg = o->get_component<ParticlesGrayout>()) pg->play();
    } else {
        const TemplateRef tmpl = AtypesSD::SelectEff(kEffAtype, 0);
        scenesManager* scene = scenesManager::inst;
        engine::GameObject* point = nullptr;
        if (scene && scene->alive()) {
            const auto& points = team == 0 ? scene->creatheroPoints1 : scene->creatheroPoints2;
            if (points.size() > static_cast<size_t>(kStandPointIndex)) point = points[kStandPointIndex].get();
        }
        if (!tmpl.empty()) {
            engine::GameObject* o = world().service<engine::Resources>().instantiate(tmpl);
            if (o) {
                if (point) o->set_position(point->position());
                o->set_rotation({});
                eff = o;
            }
        }
    }
    mGlobalMoveSpeedScale[static_cast<size_t>(team)] = mspeedScale;
    const char* name = team == 0 ? kHideGDMST0 : kHideGDMST1;
    // The last call wins in both factor and time: 0.5 for 4 s, then 0.7 for 3 s called 2 s later,
    // gives 0.7 until second 5. Each side has its own timer name, so one side's call leaves the
    // other's timer running.
    cancel_invoke(name);
    if (team == 0)
        invoke(name, durationTime, [this] { HideGDMST0(); });
    else
        invoke(name, durationTime, [this] { HideGDMST1(); });
}

void SceneStateMgr::Hide(int team) {
    auto& eff = GlobalDecMoveSpeedEffs[static_cast<size_t>(team)];
    if (engine::GameObject* o = eff.get()) {
        // With ParticlesGrayout the object stays active, so that its particles can run out;
        // without it the object is hidden at once.
        if (auto* pg = o->get_component<ParticlesGrayout>())
            pg->stop();
        else
            o->set_active(false);
    }
    mGlobalMoveSpeedScale[static_cast<size_t>(team)] = 1.0f;
}

void SceneStateMgr::HideGDMST0() { Hide(0); }
void SceneStateMgr::HideGDMST1() { Hide(1); }

void SceneStateMgr::RegisterPrefab(engine::Prefabs& prefabs) {
    prefabs.register_component("SceneStateMgr", [](engine::GameObject& node, const nlohmann::json&,
                                                   const engine::PrefabContext&) { node.get_or_add_component<SceneStateMgr>(); });
}
