// A straight projectile that homes on its target; the flight time is fixed at launch.
#pragma once

#include "battle/CastTrack.h"
#include "engine/math.h"
#include "engine/object.h"

class LineTrack : public engine::Component {
public:
    engine::Handle<engine::GameObject> mTarget;
    float mHeroBulletSpeed = 0;
    engine::Vec3 mMoveDir{};
    float mRoadPathValue = 0;
    float mNeedTime = 0;
    float mNowTime = 0;
    CastTrack::TOnGetTargetCallback mEndCallback;
    engine::Vec3 mTargetOriginPos{};
    bool mHasDir = true;

    // Speed from the attacker's ActorModel (mBulletSpeed). A target that no longer exists calls cb at
    // once and destroys the projectile.
    void Init(engine::Handle<engine::GameObject> Target, engine::GameObject* tAtker, bool hasDir,
              CastTrack::TOnGetTargetCallback cb);
    // The same with the speed given.
    void InitSpeed(engine::Handle<engine::GameObject> Target, float speed, bool hasDir,
                   CastTrack::TOnGetTargetCallback cb);

protected:
    void update() override;
};
