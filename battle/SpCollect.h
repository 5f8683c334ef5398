// Battle energy: the real SP from the server and the shown SP, which rises as SP orbs reach the HUD.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/scenesManager.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

class SpCollect : public engine::Component {
public:
    // The real SP.
    static inline uint32_t mCurSp = 0;
    // The shown SP; never above mCurSp after a write.
    static inline uint32_t mCurTextSp = 0;
    // The scale shake of the HUD's SP counter, made on the first landing and restarted on later ones.
    static inline engine::Tween SpUIShake{};

    static uint32_t CurSp() { return mCurSp; }
    // A loss shows at once; a gain waits for the orbs.
    static void SetCurSp(uint32_t value);
    static uint32_t CurTextSp() { return mCurTextSp; }
    // Capped at the real SP; shown in the HUD's SP text.
    static void SetCurTextSp(uint32_t value);

    // Flies count SP from above a model (its ActorModel's TopPosOffset scaled by its local scale) to the
    // HUD. Nothing for count 0 or a model that no longer exists.
    static void CollectSps(uint32_t count, engine::GameObject* model);
    // The same from an entity's model.
    static void CollectSps(uint32_t count, const scenesManager::Entity* e);
    // Flies count SP from the world point startPos.
    static void CollectSps(uint32_t count, engine::Vec3 startPos);

    // The chunks of the orbs for count: below 120 n chunks of 20, else n = 5 chunks of count / 5, then
    // the rest (which may be 0).
    static std::vector<uint32_t> SplitOrbs(uint32_t count);

    static constexpr uint32_t kBigGain = 120;
    static constexpr uint32_t kSmallChunk = 20;
    static constexpr float kJumpTime = 1.0f;
    static constexpr float kMoveTime = 1.1f;
    static constexpr float kShrinkTime = 1.0f;
    // Game time (the tweens' time base) after which an orb is destroyed if it is still there: never
    // shorter than its flight (kJumpTime + kMoveTime).
    static constexpr double kFallbackDestroy = 3.0;
};

// The SP an orb adds when it lands; the orb's fallback destruction belongs to it.
class SpOrb : public engine::Component {
public:
    explicit SpOrb(uint32_t chunk) : addv(chunk) {}
    uint32_t addv = 0;
    bool landed = false;

    // Adds addv to the shown SP (once) and shakes the counter.
    void Land();

protected:
    void awake() override;
};
