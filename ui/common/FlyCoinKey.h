// The reward fly-to-counter animation: up to fifteen sprites burst out of the point that granted a reward,
// spiral into the counter of their currency and make it shake as each one lands. It only animates; the
// amounts are written by the caller.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/single_instance.h"
#include "engine/animation.h"
#include "engine/math.h"
#include "engine/routine.h"

class FlyCoinKey : public engine::SingleInstance<FlyCoinKey> {
public:
    static constexpr int kMaxSprites = 15;
    static constexpr float kBurstSeconds = 0.4f;
    static constexpr double kSpriteInterval = 0.1;
    static constexpr double kSecondGroupDelay = 0.6;
    // distanceScale falls by this much per second of game time.
    static constexpr float kSpiralSpeed = 1.3f;
    static constexpr float kLandDistance = 0.01f;

    // The kinds' sprite groups: coins, diamonds, points, experience, growth-plan diamonds, ad-task stars.
    enum Group { kCoin, kKey, kJifen, kExp, kNKey, kStars, kGroups };

    // One sprite in its spiral phase.
    struct Coin {
        engine::Handle<engine::GameObject> coinModel;
        float distanceScale = 1;
        float distanceFormTarget = 0;
        engine::Vec3 directon{};
    };

    // What OpenFly was asked last: the kind and the sprites per group (0 when only the sound played).
    struct Flight {
        int kind = 0;
        int count = 0;
        friend bool operator==(const Flight&, const Flight&) = default;
    };

    // Target points, sprite templates (template paths; an object with an image when none is registered)
    // and the counters that shake, by group (set in the scene). An unset coin or diamond counter is the
    // top bar's.
    std::array<engine::GameObject*, kGroups> mPoints{};
    std::array<std::string, kGroups> mTemplates{};
    std::array<engine::Animation*, kGroups> mShakes{};
    // Fixed start points: the versus and the co-op result panels.
    engine::GameObject* DuizhanStartpoint = nullptr;
    engine::GameObject* XiezuoStartpoint = nullptr;

    // Every sprite in flight, and the sprites of each group whose burst ended.
    std::vector<engine::Handle<engine::GameObject>> AllObjs;
    std::array<std::vector<Coin>, kGroups> mGroups{};
    // The flights asked for and not cleared.
    std::vector<Flight> mFlights;

    // Flies min(num, 15) sprites of kind (1 to 8) from startPoint (ignored by kinds 4 to 6).
    static void OpenFly(int kind, engine::GameObject* startPoint, int num);
    // Ends every flight at once: sprites in flight vanish without shaking their counters.
    static void CleanAll();

    // One spiral step of dt seconds for every group (what update does each frame).
    void Spiral(float dt);
    // The target point of a group (null when unset).
    engine::GameObject* Target(int group) const;

protected:
    void awake() override;
    void update() override;

private:
    void Fly(int kind, engine::GameObject* start, int num);
    void Clean();
    engine::Routine show(engine::GameObject* startpoint, int group, double startDelay, int num);
    engine::GameObject* Burst(engine::GameObject* startpoint, int group);
    void Land(int group);
    engine::Animation* Shake(int group) const;
};
