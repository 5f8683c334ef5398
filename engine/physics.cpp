/*
 * Finds what a ray hits by testing the registered colliders one after another. A collider enters
 * the Physics list in awake() and leaves it in on_destroy(). Both queries normalize the ray first,
 * so distances are in world units, then hit_test() filters by state and layer before asking the
 * shape for its distance and normal. The list must not change during a query, since it is iterated
 * directly.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// name() returns a reference, so the empty result needs a string that outlives the call.
const std::string kNoName;
constexpr float kMinScale = 1e-6f;

bool layer_in_mask(int layer, int mask) {
    // A shift by 32 or more would be undefined; a layer outside 0 to 31 therefore matches no mask,
    // not even kAllLayers.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<unsigned>(mask) >> layer) & 1u;
}

}  // namespace

// Collider

Collider::~Collider() {
    // Still set only when the base on_destroy() did not run after awake(); the list holds raw
    // pointers, so the entry has to go before the memory does.
    if (physics_) physics_->remove(this);
}

void Collider::awake() {
    physics_ = &world().service<Physics>();
    physics_->add(this);
}

void Collider::on_destroy() {
    if (physics_) physics_->remove(this);
    physics_ = nullptr;
}

std::optional<float> BoxCollider::raycast(const Ray& ray, float max_distance, Vec3* normal) const {
    const GameObject* object = game_object();
    if (!object || !(max_distance >= 0)) return std::nullopt;
    const Vec3 scale = object->lossy_scale();
    // A zero axis maps every point back to 0, which would make the ray look parallel and possibly
    // inside on that axis.
    if (std::fabs(scale.x) < kMinScale || std::fabs(scale.y) < kMinScale || std::fabs(scale.z) < kMinScale)
        return std::nullopt;  // flattened to nothing
    // The object's transform is affine, so a distance t along the world ray is the same t along the
    // (not unit) local ray.
    const Vec3 o = object->inverse_transform_point(ray.origin) - center;
    // Leaving d unnormalized keeps t in world units. With size 1, scale 2 and an origin 5 before
    // the centre, o is -2.5 and d is 0.5, so t_enter is (-0.5 + 2.5) / 0.5 = 4, the world distance
    // to the face.
    const Vec3 d = object->inverse_transform_point(ray.origin + ray.direction) - center - o;
    const float half[3] = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    const float oo[3] = {o.x, o.y, o.z};
    const float dd[3] = {d.x, d.y, d.z};
    float t_enter = -std::numeric_limits<float>::infinity(), t_exit = std::numeric_limits<float>::infinity();
    int enter_axis = -1;
    float enter_sign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(dd[axis]) < 1e-12f) {
            if (oo[axis] < -half[axis] || oo[axis] > half[axis]) return std::nullopt;  // parallel, outside
            continue;
        }
        float t0 = (-half[axis] - oo[axis]) / dd[axis];
        float t1 = (half[axis] - oo[axis]) / dd[axis];
        float sign = -1;  // entering through the lower face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        // The ray is inside the box only once it is within all three slabs, so the latest entry
        // and the earliest exit count, and the axis of that entry gives the face hit.
        if (t0 > t_enter) {
            t_enter = t0;
            enter_axis = axis;
            enter_sign = sign;
        }
        t_exit = std::min(t_exit, t1);
        if (t_enter > t_exit) return std::nullopt;
    }
    if (t_exit < 0) return std::nullopt;  // behind the origin
    if (t_enter <= 0 || enter_axis < 0) {
        // Starts inside.
        if (normal) *normal = -ray.direction;
        return 0.0f;
    }
    if (t_enter > max_distance) return std::nullopt;
    if (normal) {
        // An axis-aligned local normal keeps its direction under scaling; only a mirrored axis flips it.
        const float s[3] = {scale.x, scale.y, scale.z};
        Vec3 n{};
        // With scale.x -2, a ray travelling toward world -x enters the local lower face (sign -1),
        // yet that face looks toward +x, so the sign becomes +1.
        const float v = s[enter_axis] < 0 ? -enter_sign : enter_sign;
        (enter_axis == 0 ? n.x : enter_axis == 1 ? n.y : n.z) = v;
        *normal = object->rotation() * n;
    }
    return t_enter;
}

std::optional<float> SphereCollider::raycast(const Ray& ray, float max_distance, Vec3* normal) const {
    const GameObject* object = game_object();
    if (!object || !(max_distance >= 0)) return std::nullopt;
    const Vec3 scale = object->lossy_scale();
    const float r = std::fabs(radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const Vec3 c = object->transform_point(center);
    const Vec3 oc = ray.origin - c;
    // Solves t*t + 2*b*t + cc = 0, which holds only for a unit direction. For a centre 5 ahead and
    // radius 1, b is -5, cc is 24 and disc is 1, so the nearer root is 4.
    const float b = Vec3::dot(oc, ray.direction);
    const float cc = oc.sqr_magnitude() - r * r;
    if (cc <= 0) {
        if (normal) *normal = -ray.direction;
        return 0.0f;
    }
    if (b > 0) return std::nullopt;  // outside and pointing away
    const float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (t > max_distance) return std::nullopt;
    if (normal) {
        const Vec3 n = (ray.point(t) - c).normalized();
        *normal = n == Vec3{} ? -ray.direction : n;
    }
    return std::max(t, 0.0f);
}

// RaycastHit

const std::string& RaycastHit::name() const {
    const GameObject* object = game_object();
    return object ? object->name() : kNoName;
}

// Read from the live object, so it follows any move made after the cast.
Vec3 RaycastHit::position() const {
    const GameObject* object = game_object();
    return object ? object->position() : Vec3{};
}

// Physics

Physics::Physics(World&) {}

void Physics::add(Collider* collider) {
    if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end()) colliders_.push_back(collider);
}

void Physics::remove(Collider* collider) {
    auto it = std::find(colliders_.begin(), colliders_.end(), collider);
    if (it != colliders_.end()) colliders_.erase(it);
}

bool Physics::hit_test(Collider* collider, const Ray& ray, float max_distance, int layer_mask,
                       RaycastHit& hit) const {
    if (!collider->is_active_and_enabled()) return false;
    if (!layer_in_mask(collider->game_object()->layer(), layer_mask)) return false;
    Vec3 normal{};
    const std::optional<float> t = collider->raycast(ray, max_distance, &normal);
    // Written so that a NaN distance is rejected too; hit is filled in only past this point.
    if (!t || !(*t <= max_distance)) return false;
    hit.collider = collider;
    hit.distance = *t;
    hit.point = ray.point(*t);
    hit.normal = normal;
    return true;
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float max_distance, int layer_mask) const {
    const Ray unit{ray.origin, ray.direction.normalized()};
    if (unit.direction == Vec3{} || !(max_distance >= 0)) return false;
    bool found = false;
    RaycastHit candidate;
    for (Collider* c : colliders_) {
        // The range shrinks to the best hit so far, so shapes can reject farther ones early. On
        // equal distances the collider added first wins, and hit stays untouched when nothing is
        // found.
        if (!hit_test(c, unit, found ? std::min(max_distance, hit.distance) : max_distance, layer_mask, candidate))
            continue;
        if (!found || candidate.distance < hit.distance) {
            hit = candidate;
            found = true;
        }
    }
    return found;
}

std::vector<RaycastHit> Physics::raycast_all(const Ray& ray, float max_distance, int layer_mask) const {
    std::vector<RaycastHit> out;
    const Ray unit{ray.origin, ray.direction.normalized()};
    if (unit.direction == Vec3{} || !(max_distance >= 0)) return out;
    RaycastHit candidate;
    for (Collider* c : colliders_)
        if (hit_test(c, unit, max_distance, layer_mask, candidate)) out.push_back(candidate);
    // Stable, so hits at equal distance stay in the order their colliders were added.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

}  // namespace engine
