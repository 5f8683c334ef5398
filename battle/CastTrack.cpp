/*
 * Computes each position from the time since launch rather than adding up steps: a straight line,
 * a gravity arc and the target's movement since launch. Flight time is fixed at launch, so a
 * moving target shifts the path without delaying arrival.
 */
#include "battle/CastTrack.h"

#include <utility>

#include "engine/world.h"

using engine::Vec3;

void CastTrack::Init(engine::Handle<engine::GameObject> followTarget, float moveSpeed, float g, bool hasDir,
                     TOnGetTargetCallback cb) {
    if (!followTarget) {
        if (cb) cb();
        if (game_object()) world().destroy(game_object());
        return;
    }
    mFollowTarget = followTarget;
    InitS(followTarget->position(), moveSpeed, g, hasDir, std::move(cb));
}

void CastTrack::InitS(Vec3 targetPos, float moveSpeed, float g, bool hasDir, TOnGetTargetCallback cb) {
    engine::GameObject* go = game_object();
    mTargetPos = mTargetOriginPos = targetPos;
    mHeroBulletSpeed = moveSpeed;
    mG = g;
    mHasDir = hasDir;
    mEndCallback = std::move(cb);
    nowTime = 0;
    offset = {};

    const Vec3 d = targetPos - go->position();
    mRoadPathValue = d.length();
    mMoveDirXZ = d.normalized();
    // A speed of 0 (or less) would never arrive: it lands at once.
    mNeedTime = moveSpeed > 0 ? mRoadPathValue / moveSpeed : 0;
    // This upward speed brings the arc back to zero at arrival: with g -10 and 2 s of flight it is
    // 10, giving height 5 after 1 s and 0 after 2 s.
    mStartSpeed = {0, mNeedTime * -0.5f * g, 0};

    mOriginPos = mPreFramePos = go->local_position();
    if (mHasDir) go->set_forward(Vec3{mMoveDirXZ.x, mStartSpeed.y, mMoveDirXZ.z}.normalized());
}

void CastTrack::update() {
    engine::GameObject* go = game_object();
    nowTime += static_cast<float>(world().clock().delta_time());

    const Vec3 straight = mMoveDirXZ * nowTime * mHeroBulletSpeed;
    const Vec3 arc = mStartSpeed * nowTime + Vec3::up() * (nowTime * (mG * 0.5f * nowTime));
    // If the target disappears, its last known position stays the goal.
    if (mFollowTarget) mTargetPos = mFollowTarget->position();
    offset = mTargetPos - mTargetOriginPos;

    const Vec3 p = mOriginPos + straight + arc + offset;
    go->set_local_position(p);
    const Vec3 moved = p - mPreFramePos;
    if (mHasDir && moved.sqr_magnitude() > 1e-5f) go->set_forward(moved.normalized());
    mPreFramePos = p;

    if (nowTime > mNeedTime && mEndCallback) {
        // Taken out of the member before the call, so it runs once even though the callback may
        // destroy this projectile.
        TOnGetTargetCallback cb = std::move(mEndCallback);
        mEndCallback = nullptr;
        cb();
    }
}
