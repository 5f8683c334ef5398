#include "engine/world.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {
namespace {

World*& current_world() {
    static World* world = nullptr;
    return world;
}

// Rounds of destruction at shut-down before what hooks keep creating is freed without hooks.
constexpr int kShutdownRounds = 8;

}  // namespace

World::World() {
    World*& current = current_world();
    previous_current_ = current;
    if (current) current->next_current_ = this;
    current = this;
}

World::~World() {
    in_frame_ = true;  // no step() from the hooks below
    for (int round = 0; round < kShutdownRounds && (!roots_.empty() || !pending_.empty()); ++round) {
        std::vector<GameObject*> roots;
        roots.reserve(roots_.size());
        for (const auto& r : roots_) roots.push_back(r.get());
        for (GameObject* r : roots) destroy(r);
        flush_destroyed();
    }
    scheduler_.shutdown();
    components_.clear();
    pending_.clear();
    roots_.clear();

    if (next_current_)
        next_current_->previous_current_ = previous_current_;
    else
        current_world() = previous_current_;
    if (previous_current_) previous_current_->next_current_ = next_current_;
}

World* World::current() { return current_world(); }

GameObject* World::create(std::string name, GameObject* parent) {
    if (parent && (!parent->alive() || parent->world_ != this)) {
        Log::error("create '", name, "': parent '", parent->name(),
                   "' is destroyed or of another world; created at the root");
        parent = nullptr;
    }
    GameObject* object = insert(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))), parent);
    object->active_in_hierarchy_ = parent ? parent->active_in_hierarchy_ : true;
    return object;
}

GameObject* World::insert(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject* raw = object.get();
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(object));
    return raw;
}

std::unique_ptr<GameObject> World::take(GameObject* object) {
    auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [object](const auto& o) { return o.get() == object; });
    if (it == siblings.end()) return nullptr;
    auto owned = std::move(*it);
    siblings.erase(it);
    return owned;
}

void World::destroy(GameObject* object) {
    if (!object || !object->alive() || object->world_ != this) return;
    object->mark_destroyed();
    // Leaves its siblings now; keeps its parent pointer until it is freed.
    pending_.push_back({take(object), nullptr});
}

void World::destroy(Component* component) {
    if (!component || !component->alive() || !component->owner_ || component->owner_->world_ != this) return;
    kill(component);
    pending_.push_back({nullptr, component->owner_->detach(component)});
}

void World::kill(Component* component) {
    if (!component->alive()) return;
    component->mark_dead();
    scheduler_.stop_all(*component);
    scheduler_.cancel_invokes(*component);
    has_dead_components_ = true;
}

void World::register_component(Component* component) { components_.push_back(component); }

void World::keep_across_loads(GameObject* object) {
    if (!object || !object->alive() || object->world_ != this) return;
    if (object->parent_) object->set_parent(nullptr, true);
    object->keep_across_loads_ = true;
}

void World::destroy_scene_objects() {
    std::vector<GameObject*> doomed;
    for (const auto& r : roots_)
        if (!r->keep_across_loads_) doomed.push_back(r.get());
    for (GameObject* r : doomed) destroy(r);
}

GameObject* World::find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    if (name.empty()) return nullptr;
    for (const auto& r : roots_)
        if (r->alive() && r->name() == name)
            return slash == std::string_view::npos ? r.get() : r->find(path.substr(slash + 1));
    return nullptr;
}

void World::step(double real_delta) {
    if (in_frame_) {
        Log::error("World::step called during a frame; ignored");
        return;
    }
    struct FrameScope {
        bool& flag;
        explicit FrameScope(bool& f) : flag(f) { flag = true; }
        ~FrameScope() { flag = false; }
    } scope(in_frame_);

    clock_.advance(real_delta);

    // Components added during this frame (at index >= count) wait for the next one.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c->started_ && c->is_active_and_enabled()) {
            c->started_ = true;
            c->run_hook(&Component::start, "start");
        }
    }
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->is_active_and_enabled()) c->run_hook(&Component::update, "update");
    }
    scheduler_.run_invokes();
    scheduler_.run_routines();
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->frame();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->is_active_and_enabled()) c->run_hook(&Component::late_update, "late_update");
    }
    flush_destroyed();
}

void World::run_destroy_hooks(Component* component) {
    if (!component->awoken_) return;
    if (component->on_enable_ran_) {
        component->on_enable_ran_ = false;
        component->run_hook(&Component::on_disable, "on_disable");
    }
    component->run_hook(&Component::on_destroy, "on_destroy");
}

void World::flush_destroyed() {
    // Hooks may destroy more: those go in the next round, until nothing is left.
    while (!pending_.empty()) {
        flushing_.swap(pending_);
        for (auto& p : flushing_) {
            hook_scratch_.clear();
            if (p.component) {
                hook_scratch_.push_back(p.component.get());
            } else if (p.object) {
                tree_scratch_.clear();
                p.object->collect_subtree(tree_scratch_);
                for (GameObject* o : tree_scratch_)
                    for (const auto& c : o->components_) hook_scratch_.push_back(c.get());
            }
            for (Component* c : hook_scratch_) run_destroy_hooks(c);
        }
        if (has_dead_components_) {
            has_dead_components_ = false;
            std::erase_if(components_, [](const Component* c) { return !c->alive(); });
        }
        flushing_.clear();  // frees them
    }
}

}  // namespace engine
