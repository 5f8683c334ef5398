/*
 * Counts game time up to a randomly drawn interval, plays the run clip, then draws the next
 * interval; the died clip plays when the component is destroyed.
 */
#include "battle/BossRandomSound.h"

#include "engine/platform.h"
#include "engine/prefab.h"
#include "engine/world.h"
#include "ui/common/AudioMgr.h"

namespace {

// A clip that was not configured is null and is skipped, as is an audio manager that is already
// gone, which can happen during teardown.
void Play(const BossRandomSound::Clip& clip) {
    if (AudioMgr* audio = AudioMgr::inst; audio && audio->alive() && clip) audio->Playsound(clip);
}

}  // namespace

void BossRandomSound::RandomSound() {
    mTime = 0;
    // The upper bound is exclusive, hence the + 1: range(3, 10) gives 3 to 9.
    t = static_cast<float>(world().service<engine::Platform>().random().range(kMinSeconds, kMaxSeconds + 1));
}

// Draws the first interval, so no sound plays at once.
void BossRandomSound::start() { RandomSound(); }

void BossRandomSound::update() {
    mTime += static_cast<float>(world().clock().delta_time());
    if (mTime >= t) {
        Play(MonsterRunSound);
        RandomSound();
    }
}

void BossRandomSound::on_destroy() { Play(MonsterDiedSound); }

void BossRandomSound::RegisterPrefab(engine::Prefabs& prefabs) {
    prefabs.register_component("BossRandomSound", [](engine::GameObject& node, const nlohmann::json& f,
                                                     const engine::PrefabContext& ctx) {
        Clip run, died;
        const std::string r = engine::prefab::get_string(f, "MonsterRunSound");
        if (!r.empty()) run = ctx.resources.load<engine::AudioClip>(r);
        const std::string d = engine::prefab::get_string(f, "MonsterDiedSound");
        if (!d.empty()) died = ctx.resources.load<engine::AudioClip>(d);
        node.add_component<BossRandomSound>(std::move(run), std::move(died));
    });
}
