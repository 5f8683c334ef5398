/*
 * Plays one reward flight at a time: a new request clears the previous sprites, then starts a
 * routine per sprite group that releases one sprite every 0.1 s. A sprite first grows while a
 * tween carries it to a random offset; when that tween completes, the sprite enters its group's
 * list in mGroups. From then on the frame update moves it around the group's target on a shrinking
 * radius until it lands, shakes the counter and is destroyed. AllObjs holds handles to the sprites
 * of both phases, so a cleanup reaches them wherever they are.
 */
#include "ui/common/FlyCoinKey.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/ui/graphic.h"
#include "engine/world.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/UIselectbtns.h"

using engine::GameObject;
using engine::Vec3;

namespace {

struct GroupStart {
    int group;
    double delay;
};

// The sprite groups of a kind, with their start delays; empty for a kind that shows nothing.
std::vector<GroupStart> groups_of(int kind) {
    using F = FlyCoinKey;
    // Kind 3 staggers its groups: coins start at once and diamonds 0.6 s later, about when the
    // seventh coin leaves.
    switch (kind) {
        case 1: return {{F::kCoin, 0}};
        case 2: return {{F::kKey, 0}};
        case 3: return {{F::kCoin, 0}, {F::kKey, F::kSecondGroupDelay}};
        case 4: return {{F::kJifen, 0}};
        case 5: return {{F::kExp, 0}};
        case 6: return {{F::kCoin, 0}, {F::kExp, 0}};
        case 7: return {{F::kNKey, 0}};
        case 8: return {{F::kStars, 0}};
        default: return {};
    }
}

bool live(const GameObject* o) { return o && o->alive(); }

}  // namespace

void FlyCoinKey::awake() {
    engine::SingleInstance<FlyCoinKey>::awake();
    GameObject* root = game_object();
    static constexpr const char* kPointNames[] = {"CoinPoint", "KeyPoint",  "JifenPoint",
                                                  "ExpPoint",  "nKeyPoint", "ggStars"};
    // Points set in the scene are kept; a missing one is created under this object. The names are
    // indexed by group, so their order must follow the Group enum.
    for (size_t g = 0; g < kGroups; ++g)
        if (!mPoints[g]) mPoints[g] = world().create(kPointNames[g], root);
    if (!DuizhanStartpoint) DuizhanStartpoint = world().create("DuizhanStartpoint", root);
    if (!XiezuoStartpoint) XiezuoStartpoint = world().create("XiezuoStartpoint", root);
}

GameObject* FlyCoinKey::Target(int group) const {
    if (group < 0 || group >= kGroups) return nullptr;
    GameObject* t = mPoints[size_t(group)];
    return live(t) ? t : nullptr;
}

// A live counter set for the group wins. Otherwise only coins and diamonds fall back to the top
// bar; the other groups get null and land without a shake.
engine::Animation* FlyCoinKey::Shake(int group) const {
    if (group < 0 || group >= kGroups) return nullptr;
    if (engine::Animation* a = mShakes[size_t(group)]; a && a->alive()) return a;
    UIselectbtns* bar = UIselectbtns::inst;
    if (!bar || !bar->alive()) return nullptr;
    engine::Animation* a = group == kCoin ? bar->GodShake : group == kKey ? bar->KeyShake : nullptr;
    return a && a->alive() ? a : nullptr;
}

void FlyCoinKey::OpenFly(int kind, GameObject* startPoint, int num) {
    FlyCoinKey* fly = inst;
    if (!fly || !fly->alive()) return;
    fly->Fly(kind, startPoint, num);
}

void FlyCoinKey::CleanAll() {
    if (FlyCoinKey* fly = inst; fly && fly->alive()) fly->Clean();
}

// Stopping the routines matters as much as destroying the sprites: a routine still waiting in show
// would otherwise go on releasing sprites of the old flight.
void FlyCoinKey::Clean() {
    for (auto& h : AllObjs)
        if (GameObject* o = h.get()) world().destroy(o);
    AllObjs.clear();
    stop_all_routines();
    for (auto& g : mGroups) g.clear();
    mFlights.clear();
}

// The sound plays even when no sprite follows, for example with num 0 or an unknown kind. The
// count is clamped, so 40 gives 15 and -3 gives 0. A flight is recorded only if the page is shown.
void FlyCoinKey::Fly(int kind, GameObject* start, int num) {
    Clean();
    if (AudioMgr* audio = AudioMgr::inst) audio->CommonGetSound();
    if (!page::shown(this)) return;
    const int n = std::clamp(num, 0, kMaxSprites);
    const auto starts = groups_of(kind);
    mFlights.push_back({kind, starts.empty() ? 0 : n});
    if (starts.empty() || n == 0) return;
    // Points and experience leave from the result panels, whatever the caller gave.
    if (kind == 4) start = XiezuoStartpoint;
    if (kind == 5 || kind == 6) start = DuizhanStartpoint;
    engine::Log::info("FlyCoinKey: ", n, " sprites of kind ", kind);
    for (const GroupStart& s : starts) start_routine(show(start, s.group, s.delay, n));
}

engine::Routine FlyCoinKey::show(GameObject* startpoint, int group, double startDelay, int num) {
    // The start object may be destroyed during the waits, so it is held by handle and looked up
    // again for each sprite.
    engine::Handle<GameObject> from(startpoint);
    if (startDelay > 0) co_await engine::wait_seconds(startDelay);
    for (int i = 0; i < num; ++i) {
        Burst(from.get(), group);
        co_await engine::wait_seconds(kSpriteInterval);
    }
}

GameObject* FlyCoinKey::Burst(GameObject* startpoint, int group) {
    auto& resources = world().service<engine::Resources>();
    const std::string& path = mTemplates[size_t(group)];
    GameObject* sprite = !path.empty() && resources.has_template(path) ? resources.instantiate(path, game_object())
                                                                        : nullptr;
    if (!sprite) {
        sprite = world().create("fly" + std::to_string(group), game_object());
        sprite->add_component<engine::ui::Image>();
    }
    // The position must be set before the tween below, whose end point is computed from the local
    // position at that moment. Without a live start point the sprite stays where it was created.
    if (live(startpoint)) sprite->set_position(startpoint->position());
    sprite->set_local_scale({0, 0, 0});
    AllObjs.emplace_back(sprite);

    engine::scale_to(sprite, 1.0f, kBurstSeconds);
    auto& random = world().service<engine::Platform>().random();
    const float dx = float(random.range(-150, 150));
    const float dy = float(random.range(-50, 50));
    // The sprite can be destroyed before its burst ends; the callback then finds an empty handle
    // and adds nothing to the group.
    engine::Handle<GameObject> handle(sprite);
    engine::local_move_to(sprite, sprite->local_position() + Vec3{dx, dy, 1}, kBurstSeconds)
        .on_complete([this, handle, group] {
            GameObject* s = handle.get();
            if (!s) return;
            Coin coin;
            coin.coinModel = handle;
            const GameObject* target = Target(group);
            // This distance is the starting radius of the spiral. With no target it is 0, so the
            // sprite lands on its first spiral step.
            coin.distanceFormTarget = target ? Vec3::distance(s->position(), target->position()) : 0;
            auto& r = world().service<engine::Platform>().random();
            const float x = float(r.range(-20, 20));
            const float y = float(r.range(-10, 10));
            coin.directon = Vec3{x, y, 0} * 1.5f;
            mGroups[size_t(group)].push_back(coin);
        });
    return sprite;
}

void FlyCoinKey::Land(int group) {
    if (engine::Animation* shake = Shake(group)) {
        // Stopping first lets a landing restart the shake while the one before is still playing.
        shake->stop(UIselectbtns::kShakeClip);
        shake->play(UIselectbtns::kShakeClip);
    }
}

// The radius is the starting distance times distanceScale, which falls from 1 by 1.3 per second,
// so a sprite lands after about 0.77 s however far it started. With distance 500 and dt 0.1 the
// radii run 500, 435, 370. A scale below zero gives a negative radius, which also counts as
// landed.
void FlyCoinKey::Spiral(float dt) {
    for (int g = 0; g < kGroups; ++g) {
        const GameObject* target = Target(g);
        const Vec3 t = target ? target->position() : Vec3{};
        for (Coin& c : mGroups[size_t(g)]) {
            GameObject* s = c.coinModel.get();
            // Landed sprites keep their entry with an empty handle until the next cleanup, which
            // avoids erasing from the list during this loop.
            if (!s) continue;
            const float radius = c.distanceFormTarget * c.distanceScale;
            if (radius < kLandDistance) {
                // Landed (also a sprite that ended its burst on its target: no direction to turn around).
                std::erase_if(AllObjs, [s](const auto& h) { return h.get() == s; });
                world().destroy(s);
                c.coinModel.reset();
                Land(g);
                continue;
            }
            // The drift only turns the sprite: the next line puts it back on the circle of the
            // current radius around the target.
            Vec3 p = s->position() + c.directon * (dt * c.distanceScale);
            p = t + (p - t).normalized() * radius;
            s->set_position(p);
            c.distanceScale -= kSpiralSpeed * dt;
        }
    }
}

void FlyCoinKey::update() { Spiral(static_cast<float>(world().clock().delta_time())); }
