// The per-side global monster speed scale and its slow-down effect (messages 69 and 70).
#pragma once

#include <array>

#include "engine/single_instance.h"

namespace engine {
class Prefabs;
}

// SceneStateMgr::inst is the live manager: set when it is added, cleared when it is destroyed.
class SceneStateMgr : public engine::SingleInstance<SceneStateMgr> {
public:
    static constexpr int kEffAtype = 17;
    static constexpr int kStandPointIndex = 7;
    static constexpr const char* kHideGDMST0 = "HideGDMST0";
    static constexpr const char* kHideGDMST1 = "HideGDMST1";

    // The factor by which all monsters of side 0 and side 1 move.
    static inline std::array<float, 2> mGlobalMoveSpeedScale{1.0f, 1.0f};

    SceneStateMgr();

    // The slow-down effect shown for side 0 and side 1.
    std::array<engine::Handle<engine::GameObject>, 2> GlobalDecMoveSpeedEffs{};

    // Sets side team's speed factor for durationTime seconds; nothing without a manager (and a side other
    // than 0 or 1 is refused, logged).
    static void SetGlobalDecMoveSpeed(float durationTime, float mspeedScale, int team);
    void HideGDMST0();
    void HideGDMST1();

    static void RegisterPrefab(engine::Prefabs& prefabs);

protected:
    void on_destroy() override;

private:
    void Set(float durationTime, float mspeedScale, int team);
    void Hide(int team);
};
