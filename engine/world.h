// The world: owns every game object, the frame clock and the schedulers, and runs frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/scheduler.h"

namespace engine {

class World;

// A subsystem owned by the world (tweens, resources, scenes, audio...), made on first use. Its frame()
// runs once per frame after the routines and before late_update, and its frame_start() between the start
// and the update passes, in the order the services were made.
class Service {
public:
    virtual ~Service() = default;
    virtual void frame_start() {}
    virtual void frame() {}
};

class World {
public:
    World();
    // Destroys every object (their on_disable / on_destroy hooks run) and ends every routine.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running program: the most recently created one that still exists.
    static World* current();

    FrameClock& clock() { return clock_; }
    const FrameClock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    // The stored preferences of the program; in memory only until opened on a file.
    Prefs& prefs() { return prefs_; }

    // The world's service of type S (constructed as S(World&) on first use), alive as long as the world.
    template <typename S>
    S& service() {
        static_assert(std::is_base_of_v<Service, S>);
        if (S* found = find_service<S>()) return *found;
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        service_kinds_.push_back(&kServiceKind<S>);
        services_.push_back(std::move(owned));
        return ref;
    }
    template <typename S>
    S* find_service() {
        for (size_t i = 0; i < service_kinds_.size(); ++i)
            if (service_kinds_[i] == &kServiceKind<S>) return static_cast<S*>(services_[i].get());
        return nullptr;
    }

    // A new active object, at the root or last under parent (at the root, logged, when parent is destroyed).
    GameObject* create(std::string name, GameObject* parent = nullptr);
    // Deferred: gone at once (handles fail, it leaves its parent, its routines and delayed calls end, no
    // more hooks but on_disable/on_destroy), freed at the end of the frame. Destroying an object destroys
    // its children and components. Destroying something already destroyed does nothing.
    void destroy(GameObject* object);
    void destroy(Component* component);

    // Keeps the object when a scene is unloaded; an object below a parent is moved to the root first.
    void keep_across_loads(GameObject* object);
    // Destroys every root object not kept across loads.
    void destroy_scene_objects();

    size_t root_count() const { return roots_.size(); }
    GameObject* root(size_t index) const { return roots_.at(index).get(); }
    // A root object by name (or "root/child/..." path); nullptr when absent.
    GameObject* find(std::string_view path) const;

    // Runs one frame that lasted real_delta seconds of real time:
    //   1. clock advance
    //   2. start of every active and enabled component not started yet, in creation order
    //   3. services' frame_start(), in the order they were made
    //   4. update of every active and enabled started component, in creation order
    //   5. due delayed calls
    //   6. due routines (frame waits, game-time waits, real-time waits, then conditions)
    //   7. services' frame(), in the order they were made
    //   8. late_update, in creation order
    //   9. deferred destruction: per component on_disable (if it was enabled), on_destroy, then free
    // Components added during the frame take part from the next frame on. Not re-entrant.
    void step(double real_delta);
    bool in_frame() const { return in_frame_; }

private:
    friend class GameObject;
    friend class Component;

    enum Pass : size_t { kStart, kUpdate, kLateUpdate, kPasses };

    struct Pending {
        std::unique_ptr<GameObject> object;
        std::unique_ptr<Component> component;
    };

    GameObject* insert(std::unique_ptr<GameObject> object, GameObject* parent);
    std::unique_ptr<GameObject> take(GameObject* object);
    void register_component(Component* component);
    // Marks a component dead and ends its scheduling (hooks come in flush_destroyed).
    void kill(Component* component);
    void flush_destroyed();
    void run_destroy_hooks(Component* component);
    struct Entry {
        uint64_t seq;
        Component* component;  // null once freed
    };
    // Runs hook (called name in the log), in creation order, on the listed components made before this
    // frame for which due() holds (with those that join ahead of the cursor while it runs); keeps those
    // for which keep() holds afterwards.
    template <typename Hook, typename Due, typename Keep>
    void run_pass(Pass pass, std::string_view name, Hook hook, Due due, Keep keep);
    // A component that became active and enabled joins the passes it is due for.
    void list_component(Component* component);
    void unlist(Component* component);

    FrameClock clock_;
    Prefs prefs_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    // The frame passes: components not started yet, and those whose update / late_update may do work.
    // Each holds the components that were active and enabled at some point since it last ran (it drops
    // the others), sorted by creation; those that join between runs wait in incoming_ until the next.
    std::vector<Entry> passes_[kPasses];
    std::vector<Entry> incoming_[kPasses];
    // Those that joined a list and were kept, waiting beside it until there are enough to merge in.
    std::vector<Entry> side_[kPasses];
    size_t dead_[kPasses] = {};  // cleared entries of each pass list
    std::vector<Entry> pass_out_, pass_ahead_, pass_behind_;  // scratch of run_pass
    uint64_t pass_next_ = UINT64_MAX;  // the creation number of the next joined component of the running pass
    uint64_t next_seq_ = 1;
    uint64_t frame_seq_ = 0;    // components from this one on were made during the frame
    int running_pass_ = -1;     // the pass run_pass is in, if any
    uint64_t pass_cursor_ = 0;  // the creation number of the component it is at
    std::vector<Pending> pending_;        // destroyed, freed at the end of the frame
    std::vector<Pending> flushing_;       // the round being freed (kept for its capacity)
    std::vector<Component*> hook_scratch_;
    std::vector<GameObject*> tree_scratch_;
    // GameObject::refresh_active's lists of what changed, shared by its nested calls as stacks.
    std::vector<GameObject*> active_objects_scratch_;
    std::vector<Component*> active_components_scratch_;
    bool in_frame_ = false;
    // Services outlive the objects: the destructor frees every object first.
    std::vector<std::unique_ptr<Service>> services_;
    // The kind of each service, beside it: the address of its type's kServiceKind. A world has a handful
    // of services, so a walk over them costs less than hashing a type.
    template <typename S>
    static constexpr char kServiceKind = 0;
    std::vector<const char*> service_kinds_;
    // Declared last: routines and delayed calls end before the objects they refer to are freed.
    Scheduler scheduler_{clock_};
    World* previous_current_ = nullptr;
    World* next_current_ = nullptr;
};

}  // namespace engine
