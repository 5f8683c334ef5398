/*
 * Keeps two energy figures: the real total, and the shown one that catches up as orbs land.
 * CollectSps splits a gain into chunks, turns the start point into HUD space and flies one orb per
 * chunk; each orb's Land adds its chunk to the shown figure. Since that figure is capped at the
 * real total, SetCurSp must raise the total before the orbs land, or their share does not show.
 */
#include "battle/SpCollect.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "battle/ActorModel.h"
#include "battle/CommonEff.h"
#include "battle/SceneCam.h"
#include "battle/UIatking.h"
#include "core/app/GameMain.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "engine/world.h"

using engine::Vec3;

void SpCollect::SetCurSp(uint32_t value) {
    // Runs before mCurSp changes: the cap is then still the old, higher total, so value passes
    // unchanged. The shown figure takes the new total even if it was lower because orbs were in
    // flight; the cap stops those from lifting it further.
    if (value < mCurSp) SetCurTextSp(value);
    mCurSp = value;
}

void SpCollect::SetCurTextSp(uint32_t value) {
    mCurTextSp = std::min(mCurSp, value);
    if (UIatking::inst && UIatking::inst->allNengliang) UIatking::inst->allNengliang->set_text(std::to_string(mCurTextSp));
}

std::vector<uint32_t> SpCollect::SplitOrbs(uint32_t count) {
    uint32_t a = kSmallChunk, n = 0;
    // There are at most six orbs however large the gain: 50 gives 20, 20, 10; 119 gives five of 20
    // and 19; 123 gives five of 24 and 3. A count below 20 gives one chunk of its own size.
    if (count < kBigGain) {
        n = count / a;
    } else {
        a = count / 5;
        n = count / a;
    }
    std::vector<uint32_t> chunks(n, a);
    chunks.push_back(count - n * a);
    return chunks;
}

void SpCollect::CollectSps(uint32_t count, const scenesManager::Entity* e) {
    if (!e) return;
    CollectSps(count, e->go.get());
}

void SpCollect::CollectSps(uint32_t count, engine::GameObject* model) {
    if (count == 0 || !model || !model->alive()) return;
    Vec3 top{0, ActorModel::kDefaultActorHeight, 0};
    if (const ActorModel* am = model->get_component<ActorModel>()) top = am->TopPosOffset;
    CollectSps(count, model->position() + Vec3::scale(top, model->local_scale()));
}

namespace {

// The battle camera's view of a world point, seen again through the UI camera.
Vec3 ToHudSpace(Vec3 startPos) {
    const engine::Camera* battle = SceneCam::cam.get();
    const engine::Camera* ui = nullptr;
    if (GameMain::inst && GameMain::inst->UIcamera && GameMain::inst->UIcamera->alive())
        ui = GameMain::inst->UIcamera->get_component<engine::Camera>();
    // Without both cameras no conversion is possible; the orbs still fly, so the SP they carry is
    // still added.
    if (!battle || !ui) {
        engine::Log::error("SpCollect: no battle or UI camera, orbs start at the world point");
        return startPos;
    }
    return ui->screen_to_world_point(battle->world_to_screen_point(startPos));
}

}  // namespace

void SpCollect::CollectSps(uint32_t count, Vec3 startPos) {
    if (count == 0) return;
    engine::World* world = engine::World::current();
    if (!world) return;
    if (!CommonEff::inst || CommonEff::inst->SpSphere.empty()) {
        engine::Log::error("SpCollect: no SP orb template");
        return;
    }
    const Vec3 p = ToHudSpace(startPos);
    auto& resources = world->service<engine::Resources>();
    auto& random = world->service<engine::Platform>().random();

    // A rest of 0 gets an orb too, which adds nothing when it lands.
    for (uint32_t chunk : SplitOrbs(count)) {
        engine::GameObject* orb = resources.instantiate(CommonEff::inst->SpSphere);
        if (!orb) return;  // logged by the resources
        orb->set_position(p);
        orb->set_rotation({});
        orb->set_local_scale(Vec3::one() * 0.2f);
        orb->add_component<SpOrb>(chunk);

        const float x = random.range(-1.0f, 1.0f);
        const float y = random.range(-0.5f, 0.5f);
        const float z = random.range(-1.0f, 1.0f);
        // Each orb hops to its own random spot around the start, up to 1 away in x and z and 0.5
        // in y, so the chunks spread out.
        const Vec3 e = p + Vec3{x, y, z};

        engine::scale_to(orb, 1.0f, kShrinkTime);
        // The callbacks hold a handle, not the pointer, because the orb may be destroyed before a
        // tween completes.
        engine::Handle<engine::GameObject> h(orb);
        engine::local_jump_to(orb, e, 1.0f, 1, kJumpTime).on_complete([h] {
            engine::GameObject* o = h.get();
            if (!o) return;
            // The counter is looked up when the hop ends, so the orb heads for where it is then.
            // With no counter the orb stays put but still lands.
            engine::GameObject* target =
                UIatking::inst && UIatking::inst->UISpPosition ? UIatking::inst->UISpPosition.get() : nullptr;
            const Vec3 to = target ? target->position() : o->local_position();
            engine::local_move_to(o, to, kMoveTime).set_ease(engine::Ease::Linear).on_complete([h] {
                if (engine::GameObject* g = h.get()) g->world().destroy(g);
            });
            // Land hangs on this tween, not on the move: it fires 2.0 s after the start and the
            // move destroys the orb at 2.1 s. Keep kShrinkTime below kMoveTime, or the orb is gone
            // before its SP is added.
            engine::scale_to(o, 0.5f, kShrinkTime).set_ease(engine::Ease::Linear).on_complete([h] {
                if (engine::GameObject* g = h.get())
                    if (SpOrb* sp = g->get_component<SpOrb>()) sp->Land();
            });
        });
    }
}

void SpOrb::awake() {
    // In game time, like the tweens, so a faster time scale never ends an orb before it lands.
    invoke("FallbackDestroy", SpCollect::kFallbackDestroy, [this] { world().destroy(game_object()); });
}

void SpOrb::Land() {
    if (landed) return;
    landed = true;
    // Added in 64 bits, so a sum past the 32-bit range is clamped instead of wrapping to a small
    // figure.
    const uint64_t sum = uint64_t{SpCollect::CurTextSp()} + addv;
    SpCollect::SetCurTextSp(static_cast<uint32_t>(std::min<uint64_t>(sum, UINT32_MAX)));
    // A landing during a shake restarts it rather than laying a second shake over the same scale.
    if (SpCollect::SpUIShake.active()) {
        SpCollect::SpUIShake.restart();
        return;
    }
    if (!UIatking::inst || !UIatking::inst->UISpPosition) return;
    SpCollect::SpUIShake = engine::shake_scale(UIatking::inst->UISpPosition.get(), 0.3f, Vec3{0, 0.3f, 0}, 10, 90, true);
    // Keeps the finished tween, so that later landings can restart it.
    SpCollect::SpUIShake.set_auto_kill(false);
}
