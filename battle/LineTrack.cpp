/*
 * Flies a projectile straight at its target, re-aiming every frame, and reports arrival by elapsed
 * time, not by distance. Init takes the speed from the attacker's model and hands over to
 * InitSpeed, which fixes the flight time from the distance at launch.
 */
#include "battle/LineTrack.h"

#include <utility>

#include "battle/ActorModel.h"
#include "engine/log.h"
#include "engine/world.h"

using engine::Vec3;

void LineTrack::Init(engine::Handle<engine::GameObject> Target, engine::GameObject* tAtker, bool hasDir,
                     CastTrack::TOnGetTargetCallback cb) {
    float speed = 10;
    const ActorModel* am = tAtker && tAtker->alive() ? tAtker->get_component<ActorModel>() : nullptr;
    // Without a model the speed stays 10; with no target either, nothing is logged because
    // InitSpeed ends the flight before using the speed.
    if (am)
        speed = am->mBulletSpeed;
    else if (Target)
        engine::Log::error("LineTrack: attacker without ActorModel, default speed");
    InitSpeed(std::move(Target), speed, hasDir, std::move(cb));
}

void LineTrack::InitSpeed(engine::Handle<engine::GameObject> Target, float speed, bool hasDir,
                          CastTrack::TOnGetTargetCallback cb) {
    if (!Target) {
        if (cb) cb();
        if (game_object()) world().destroy(game_object());
        return;
    }
    engine::GameObject* go = game_object();
    mHasDir = hasDir;
    mTarget = Target;
    mEndCallback = std::move(cb);
    mHeroBulletSpeed = speed;
    mNowTime = 0;
    const Vec3 d = Target->position() - go->position();
    mMoveDir = d.normalized();
    mRoadPathValue = d.length();
    // For example, 20 units at speed 10 give 2 s, even if the target moves later; a speed of 0 or
    // less gives 0 s.
    mNeedTime = speed > 0 ? mRoadPathValue / speed : 0;
    mTargetOriginPos = Target->local_position();
    if (mHasDir) go->set_forward(mMoveDir);
}

void LineTrack::update() {
    engine::GameObject* go = game_object();
    const float dt = static_cast<float>(world().clock().delta_time());
    mNowTime += dt;
    // Once the target is gone the projectile keeps its last direction and still calls back on
    // time.
    if (mTarget) {
        const Vec3 dir = (mTarget->position() - go->position()).normalized();
        // On top of the target the direction is undefined: keep the last one.
        if (dir.sqr_magnitude() > 0) mMoveDir = dir;
    }
    go->set_position(go->position() + mMoveDir * dt * mHeroBulletSpeed);
    if (mHasDir) go->set_forward(mMoveDir);
    // Called on every frame past the flight time until the caller destroys the projectile.
    if (mNowTime > mNeedTime && mEndCallback) {
        // A copy, because the callback may destroy this component and with it the stored function
        // while it is running.
        CastTrack::TOnGetTargetCallback cb = mEndCallback;
        cb();
    }
}
