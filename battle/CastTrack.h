// An arcing projectile under gravity that follows its target and calls back once on arrival.
#pragma once

#include <functional>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Prefabs;
}

class CastTrack : public engine::Component {
public:
    // The arrival callback: the caller applies the hit and destroys the projectile.
    using TOnGetTargetCallback = std::function<void()>;

    engine::Handle<engine::GameObject> mFollowTarget;
    float mHeroBulletSpeed = 0;
    float mG = 0;
    float mRoadPathValue = 0;
    engine::Vec3 mMoveDirXZ{};
    engine::Vec3 mStartSpeed{};
    float mNeedTime = 0;
    float nowTime = 0;
    engine::Vec3 mOriginPos{};
    engine::Vec3 mPreFramePos{};
    engine::Vec3 mTargetOriginPos{};
    engine::Vec3 mTargetPos{};
    engine::Vec3 offset{};
    TOnGetTargetCallback mEndCallback;
    bool mHasDir = true;

    // Flies towards followTarget and follows it. A target that no longer exists calls cb at once and
    // destroys the projectile.
    void Init(engine::Handle<engine::GameObject> followTarget, float moveSpeed, float g, bool hasDir,
              TOnGetTargetCallback cb);
    // Flies to a fixed world point.
    void InitS(engine::Vec3 targetPos, float moveSpeed, float g, bool hasDir, TOnGetTargetCallback cb);

protected:
    void update() override;
};
