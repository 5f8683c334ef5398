// The object tree: game objects with transforms and components, owned by a World.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/prefetch.h"
#include "engine/routine.h"

namespace engine {

class World;
class GameObject;
class Component;
class Scheduler;

// Shared between an object and every handle to it; cleared the moment the object is destroyed.
struct Life {
    bool alive = true;
};

// Base of game objects and components: something a weak handle can point at.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // False from the moment destroy() is called, although the memory lives to the end of the frame.
    bool alive() const { return life_->alive; }
    const std::shared_ptr<Life>& life() const { return life_; }

private:
    friend class World;
    friend class GameObject;
    void mark_dead() { life_->alive = false; }

    std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

// Weak handle: tells whether its object still exists, and gives it only while it does.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : ptr_(object), life_(object ? object->life() : nullptr) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : ptr_(other.get()), life_(other.get() ? other.get()->life() : nullptr) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Handle(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<const Life> life_;
};

// Base of every behaviour attached to a game object. Hooks run on the main thread:
//   awake       once, when the component is added (even while its object is hidden)
//   on_enable   when it becomes active and enabled (inside the call that changes the flag)
//   on_disable  when it stops being active and enabled (likewise); for a destroyed component at the
//               end of the frame, right before on_destroy
//   start       once, before its first update: in the first frame whose start pass finds it active and
//               enabled (every start of a frame runs before the first update of that frame)
//   update      every frame while active and enabled
//   late_update every frame after all updates, delayed calls and routines, once started
//   on_destroy  once, at the end of the frame in which it (or its object) was destroyed
// A component added during a frame gets its start and first update in the next frame.
// An exception escaping a hook is logged with Log::exception; the frame goes on.
// The owner is set only after construction: reach game_object() and world() from awake() on.
// The frame passes visit only components that do per-frame work: the base update() and late_update()
// mark the component the first time they run, and the world drops it from that pass for good (a
// component may also step out of the update pass and back: pause_update). An override therefore must not
// call Component::update() or Component::late_update().
class Component : public Object {
public:
    ~Component() override;

    GameObject* game_object() const { return owner_; }
    World& world() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled, alive, and its object active in the hierarchy.
    bool is_active_and_enabled() const { return active_and_enabled_; }
    // Its start ran (or is running): from its first frame's start pass on.
    bool started() const { return started_; }

    // Delayed calls in game time, keyed by name; they end when the component is destroyed (not when it
    // is disabled or hidden). Several calls may share a name; cancel_invoke(name) drops them all.
    void invoke(std::string name, double delay, std::function<void()> fn);
    void invoke_repeating(std::string name, double delay, double rate, std::function<void()> fn);
    void cancel_invoke(std::string_view name);
    void cancel_invoke();
    bool is_invoking(std::string_view name) const;
    bool is_invoking() const;

    // Routines (see engine/routine.h). They end when the component is destroyed and when its object
    // stops being active in the hierarchy (disabling the component alone does not stop them). Starting
    // one on a component that is not alive or whose object is inactive logs an error and returns an
    // empty handle.
    RoutineHandle start_routine(Routine routine);
    void stop_routine(RoutineHandle handle);
    void stop_all_routines();
    bool is_running(RoutineHandle handle) const;

protected:
    Component() = default;

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void start() {}
    // Not overridden: the component leaves the update pass (and likewise for late_update). Out of line,
    // so that the frame passes call the hooks without first testing for these.
    virtual void update();
    virtual void late_update();
    virtual void on_destroy() {}

    // For a component whose per-frame work is done elsewhere for a while: pause_update takes it out of
    // the update pass (it leaves at its next visit, so an update may still come this frame), and
    // resume_update brings it back, visited in turn from the frame it is due in, as if it had joined.
    void pause_update() { no_update_ = true; }
    void resume_update();

private:
    friend class GameObject;
    friend class World;
    friend class Scheduler;

    // Runs on_enable or on_disable when the active-and-enabled state differs from the last hook run.
    void sync_enabled();
    // Recomputes the cached active-and-enabled flag from the live state; on becoming active and
    // enabled, the component joins the frame passes it is due for.
    void refresh_active_flag();
    // Runs a hook, logging an exception that escapes it.
    void run_hook(void (Component::*hook)(), std::string_view name);
    // Logs the exception being handled, thrown by the hook called name.
    void hook_threw(std::string_view name);

    // The scheduler slots of its pending delayed calls and of its routines, made on first use. Most
    // components have none; keeping them out of the base keeps it to 64 bytes, so that the fields a
    // component reads every frame begin right after the flags a frame pass reads.
    struct Slots {
        std::vector<uint32_t> invokes;
        std::vector<uint32_t> routines;
    };
    Slots& slots() {
        if (!slots_) slots_ = std::make_unique<Slots>();
        return *slots_;
    }

    GameObject* owner_ = nullptr;
    uint64_t seq_ = 0;                 // creation order in its world
    std::unique_ptr<Slots> slots_;
    bool enabled_ = true;
    bool started_ = false;
    bool awoken_ = false;  // awake ran: it gets its on_destroy
    bool on_enable_ran_ = false;  // the last hook of the enable pair that ran was on_enable
    bool active_and_enabled_ = false;  // cached; kept up to date by every change of its inputs
    bool no_update_ = false;           // the base update() ran, or pause_update(): no per-frame update work
    bool no_late_update_ = false;      // likewise for late_update()
    bool listed_[3] = {};              // in the world's start, update, late_update pass lists
};

class GameObject : public Object {
public:
    ~GameObject() override;

    World& world() const { return *world_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Runs on_enable / on_disable of the affected components (this object first, then its children in
    // sibling order) before it returns; hiding also ends the routines of every component below.
    void set_active(bool active);
    bool kept_across_loads() const { return keep_across_loads_; }

    // Hierarchy, children in sibling order. A destroyed object leaves its parent's children at once.
    GameObject* parent() const { return parent_; }
    GameObject* root();
    // Keeps the world position, rotation and scale when keep_world is true. nullptr moves it to the root.
    // The object goes last among its new siblings. Refused (logged) for a parent below this object, for
    // itself, and for destroyed objects.
    void set_parent(GameObject* parent, bool keep_world = true);
    size_t child_count() const { return children_.size(); }
    GameObject* child(size_t index) const { return children_.at(index).get(); }
    size_t sibling_index() const;
    // Clamped to the last index.
    void set_sibling_index(size_t index);
    void set_as_last_sibling();
    void set_as_first_sibling();
    // A child by name, or a path of names separated by '/'; nullptr when absent or for an empty segment.
    GameObject* find(std::string_view path) const;
    // True when ancestor is this object or one above it.
    bool is_child_of(const GameObject* ancestor) const;

    // Transform: this object's position, rotation and scale relative to its parent.
    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p) { local_position_ = p; }
    Quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(Quat q) { local_rotation_ = q.normalized(); }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s) { local_scale_ = s; }
    // World transform. A root object's is its local one, answered here without a call: the battle
    // frame reads and turns its root models every frame.
    Vec3 position() const { return parent_ ? parent_->transform_point(local_position_) : local_position_; }
    void set_position(Vec3 world_position) {
        local_position_ = parent_ ? parent_->inverse_transform_point(world_position) : world_position;
    }
    Quat rotation() const { return parent_ ? chained_rotation() : local_rotation_; }
    void set_rotation(Quat world_rotation) {
        const Quat q = world_rotation.normalized();
        local_rotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q;
    }
    // Product of the scales up the chain (exact unless a rotated parent is scaled unevenly).
    Vec3 lossy_scale() const;
    // Local point to world, and back (exact for any chain; a zero scale axis maps back to 0).
    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world_point) const;
    // Directions: rotation only.
    Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
    // World directions of the local axes: +z, +y, +x.
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    // Turns the object so its forward points along dir (world), kept upright (Quat::look_rotation with
    // world up). A near-zero dir changes nothing.
    void set_forward(Vec3 dir);

    // Components, in the order they were added.
    template <typename T, typename... Args>
    T* add_component(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    template <typename T>
    T* get_component() const {
        for (const auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The arguments construct the component only when it is added.
    template <typename T, typename... Args>
    T* get_or_add_component(Args&&... args) {
        if (T* t = get_component<T>()) return t;
        return add_component<T>(std::forward<Args>(args)...);
    }
    template <typename T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only with include_inactive.
    template <typename T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy()) return nullptr;
        if (T* t = get_component<T>()) return t;
        for (const auto& child : children_)
            if (child->alive())
                if (T* t = child->get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children(out, include_inactive);
        return out;
    }
    // The nearest T on this object or above it.
    template <typename T>
    T* get_component_in_parent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->get_component<T>()) return t;
        return nullptr;
    }
    size_t component_count() const { return components_.size(); }
    // The i-th component attached (destroyed ones included until they are removed: check alive()).
    Component* component(size_t i) const { return components_[i].get(); }

private:
    friend class World;
    friend class Component;

    GameObject(World& world, std::string name);
    void attach(std::unique_ptr<Component> component);
    std::unique_ptr<Component> detach(Component* component);
    // Recomputes active_in_hierarchy below this object and runs the hooks of what changed.
    void refresh_active();
    void update_active_flags(bool parent_active, std::vector<GameObject*>& changed);
    void collect_subtree(std::vector<GameObject*>& out);
    void mark_destroyed();
    using Siblings = std::vector<std::unique_ptr<GameObject>>;
    // The index of object among siblings, searched down from its cached slot; SIZE_MAX when absent.
    static size_t slot_of(const Siblings& siblings, const GameObject* object);
    // Sets the cached slots of siblings[from, to).
    static void renumber(Siblings& siblings, size_t from, size_t to);
    template <typename T>
    void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy()) return;
        for (T* t : get_components<T>()) out.push_back(t);
        for (const auto& child : children_)
            if (child->alive()) child->collect_in_children(out, include_inactive);
    }

    // The rotation of an object below another: its own composed with its parents'.
    Quat chained_rotation() const;

    World* world_;
    std::string name_;
    int layer_ = 0;
    mutable size_t sibling_slot_ = 0;  // index among its siblings, or above it (see slot_of)
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool keep_across_loads_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 local_position_{};
    Quat local_rotation_{};
    Vec3 local_scale_{1, 1, 1};
};

}  // namespace engine
