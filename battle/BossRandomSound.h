// A boss model's run sound at random whole-second intervals of 3 to 9 s, and its died sound.
#pragma once

#include <memory>

#include "engine/object.h"
#include "engine/resources.h"

namespace engine {
class Prefabs;
}

class BossRandomSound : public engine::Component {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static constexpr int kMinSeconds = 3;
    static constexpr int kMaxSeconds = 9;

    BossRandomSound() = default;
    BossRandomSound(Clip run, Clip died) : MonsterRunSound(std::move(run)), MonsterDiedSound(std::move(died)) {}

    Clip MonsterRunSound;
    Clip MonsterDiedSound;
    float mTime = 0;  // seconds since the last sound
    float t = 0;      // seconds until the next

    void RandomSound();

    static void RegisterPrefab(engine::Prefabs& prefabs);

protected:
    void start() override;
    void update() override;
    void on_destroy() override;
};
