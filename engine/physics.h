// Colliders and ray casts against them.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

class Physics;

// A shape in the local space of its object that rays can hit. It registers with the world's Physics
// service when added; a subclass overriding awake() or on_destroy() calls the base version.
class Collider : public Component {
public:
    ~Collider() override;

    bool is_trigger = false;

    // Distance along the ray (direction unit length) to the first hit within max_distance, with the
    // surface normal (world); nullopt without. A ray starting inside the shape hits at distance 0 with
    // the normal facing back along the ray.
    virtual std::optional<float> raycast(const Ray& ray, float max_distance, Vec3* normal) const = 0;

protected:
    void awake() override;
    void on_destroy() override;

private:
    Physics* physics_ = nullptr;
};

// A box in its object's local space: rotation and scale of the object apply.
class BoxCollider : public Collider {
public:
    Vec3 center{};
    Vec3 size{1, 1, 1};
    std::optional<float> raycast(const Ray& ray, float max_distance, Vec3* normal) const override;
};

// A sphere; the object's largest scale axis scales its radius.
class SphereCollider : public Collider {
public:
    Vec3 center{};
    float radius = 0.5f;
    std::optional<float> raycast(const Ray& ray, float max_distance, Vec3* normal) const override;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;

    GameObject* game_object() const { return collider ? collider->game_object() : nullptr; }
    // The hit object's name ("" without a hit).
    const std::string& name() const;
    // The hit object's position (not the hit point).
    Vec3 position() const;
};

inline constexpr int kAllLayers = -1;

// The world's colliders (world.service<engine::Physics>()).
class Physics : public Service {
public:
    explicit Physics(World& world);

    // The nearest hit of an enabled collider on an active object whose layer bit (1 << layer) is in
    // layer_mask, within max_distance of the ray's origin. The direction need not be unit length; a zero
    // direction hits nothing. Triggers are hit too. No allocation.
    bool raycast(const Ray& ray, RaycastHit& hit, float max_distance = INFINITY, int layer_mask = kAllLayers) const;
    // Every such hit, nearest first.
    std::vector<RaycastHit> raycast_all(const Ray& ray, float max_distance = INFINITY,
                                        int layer_mask = kAllLayers) const;

    size_t collider_count() const { return colliders_.size(); }

private:
    friend class Collider;
    void add(Collider* collider);
    void remove(Collider* collider);
    bool hit_test(Collider* collider, const Ray& ray, float max_distance, int layer_mask, RaycastHit& hit) const;

    std::vector<Collider*> colliders_;  // in the order they were added
};

}  // namespace engine
