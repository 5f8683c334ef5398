#include "engine/object.h"

#include <algorithm>
#include <exception>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {

float safe_div(float a, float b) { return b != 0 ? a / b : 0.0f; }
Vec3 safe_div(Vec3 a, Vec3 b) { return {safe_div(a.x, b.x), safe_div(a.y, b.y), safe_div(a.z, b.z)}; }

}  // namespace

Object::~Object() { life_->alive = false; }

// Component

// A frame pass reads the base's flags, and a component's own per-frame fields follow them: 64 bytes.
static_assert(sizeof(Component) <= 64, "the component base grew past 64 bytes");

Component::~Component() = default;

World& Component::world() const { return owner_->world(); }

void Component::update() { no_update_ = true; }

void Component::late_update() { no_late_update_ = true; }

void Component::resume_update() {
    if (!no_update_) return;
    no_update_ = false;
    if (active_and_enabled_ && owner_) owner_->world_->list_component(this);
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refresh_active_flag();
    sync_enabled();
}

void Component::refresh_active_flag() {
    const bool now = enabled_ && alive() && owner_ && owner_->active_in_hierarchy_;
    if (now == active_and_enabled_) return;
    active_and_enabled_ = now;
    if (now) owner_->world_->list_component(this);
}

void Component::sync_enabled() {
    if (!alive() || !owner_) return;  // a destroyed component gets its on_disable at the end of the frame
    const bool want = enabled_ && owner_->active_in_hierarchy_;
    if (want == on_enable_ran_) return;
    on_enable_ran_ = want;
    run_hook(want ? &Component::on_enable : &Component::on_disable, want ? "on_enable" : "on_disable");
}

void Component::run_hook(void (Component::*hook)(), std::string_view name) {
    try {
        (this->*hook)();
    } catch (...) {
        hook_threw(name);
    }
}

void Component::hook_threw(std::string_view name) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::exception(name, " of a component on '", owner_ ? owner_->name() : std::string(), "' threw: ", e.what());
    } catch (...) {
        Log::exception(name, " of a component on '", owner_ ? owner_->name() : std::string(),
                       "' threw an unknown exception");
    }
}

void Component::invoke(std::string name, double delay, std::function<void()> fn) {
    if (!owner_) {
        Log::error("invoke '", name, "': the component is not on an object yet");
        return;
    }
    if (alive()) world().scheduler().invoke(*this, std::move(name), delay, 0, false, std::move(fn));
}

void Component::invoke_repeating(std::string name, double delay, double rate, std::function<void()> fn) {
    if (!owner_) {
        Log::error("invoke_repeating '", name, "': the component is not on an object yet");
        return;
    }
    if (alive()) world().scheduler().invoke(*this, std::move(name), delay, rate, true, std::move(fn));
}

void Component::cancel_invoke(std::string_view name) {
    if (owner_) world().scheduler().cancel_invoke(*this, name);
}

void Component::cancel_invoke() {
    if (owner_) world().scheduler().cancel_invokes(*this);
}

bool Component::is_invoking(std::string_view name) const {
    return owner_ && world().scheduler().is_invoking(*this, name);
}

bool Component::is_invoking() const { return owner_ && world().scheduler().is_invoking(*this); }

RoutineHandle Component::start_routine(Routine routine) {
    if (!owner_ || !alive()) {
        Log::error("start_routine: the component is destroyed; the routine does not run");
        return {};
    }
    if (!owner_->active_in_hierarchy_) {
        Log::error("start_routine: '", owner_->name(), "' is inactive; the routine does not run");
        return {};
    }
    return world().scheduler().start(*this, std::move(routine));
}

void Component::stop_routine(RoutineHandle handle) {
    if (owner_) world().scheduler().stop(*this, handle);
}

void Component::stop_all_routines() {
    if (owner_) world().scheduler().stop_all(*this);
}

bool Component::is_running(RoutineHandle handle) const {
    return owner_ && world().scheduler().running(*this, handle);
}

// GameObject

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    if (!alive()) {
        // Part of a destroyed tree: freed with it, never run.
        raw->mark_dead();
        return;
    }
    world_->register_component(raw);
    raw->refresh_active_flag();
    raw->awoken_ = true;
    raw->run_hook(&Component::awake, "awake");
    raw->sync_enabled();
}

std::unique_ptr<Component> GameObject::detach(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it == components_.end()) return nullptr;
    auto owned = std::move(*it);
    components_.erase(it);
    return owned;
}

void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    refresh_active();
}

void GameObject::update_active_flags(bool parent_active, std::vector<GameObject*>& changed) {
    const bool now = parent_active && active_self_;
    if (active_in_hierarchy_ == now) return;  // nothing below changes either
    active_in_hierarchy_ = now;
    changed.push_back(this);
    for (const auto& child : children_) child->update_active_flags(now, changed);
}

void GameObject::refresh_active() {
    const bool parent_active = parent_ ? parent_->active_in_hierarchy_ : true;
    if ((parent_active && active_self_) == active_in_hierarchy_) return;

    // The world's scratch lists, used as stacks: hooks below may change more objects, which push
    // above this call's part and cut back to it before returning. Read by index, as they may grow.
    std::vector<GameObject*>& changed = world_->active_objects_scratch_;
    std::vector<Component*>& affected = world_->active_components_scratch_;
    const size_t objects_from = changed.size(), components_from = affected.size();
    struct Cut {
        std::vector<GameObject*>& objects;
        std::vector<Component*>& components;
        size_t objects_from, components_from;
        ~Cut() {
            objects.resize(objects_from);
            components.resize(components_from);
        }
    } cut{changed, affected, objects_from, components_from};
    update_active_flags(parent_active, changed);
    // Every flag is right before the first hook runs.
    for (size_t i = objects_from; i < changed.size(); ++i)
        for (const auto& c : changed[i]->components_) c->refresh_active_flag();
    if (!alive()) return;  // a destroyed tree runs no hooks

    // Hooks may change the tree; work on a snapshot (nothing is freed before the end of the frame).
    for (size_t i = objects_from; i < changed.size(); ++i)
        for (const auto& c : changed[i]->components_) affected.push_back(c.get());
    const size_t components_to = affected.size();
    if (!active_in_hierarchy_)
        for (size_t i = components_from; i < components_to; ++i)
            if (affected[i]->alive()) world_->scheduler().stop_all(*affected[i]);
    for (size_t i = components_from; i < components_to; ++i) affected[i]->sync_enabled();
}

void GameObject::collect_subtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (const auto& child : children_) child->collect_subtree(out);
}

void GameObject::mark_destroyed() {
    mark_dead();
    for (const auto& c : components_) world_->kill(c.get());
    for (const auto& child : children_) child->mark_destroyed();
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
    if (parent == parent_) return;
    if (!alive() || (parent && !parent->alive())) {
        Log::error("set_parent: '", name_, "' or its new parent is destroyed; not moved");
        return;
    }
    if (parent && parent->world_ != world_) {
        Log::error("set_parent: '", parent->name_, "' belongs to another world; '", name_, "' not moved");
        return;
    }
    if (parent && parent->is_child_of(this)) {
        Log::error("set_parent: '", parent->name_, "' is below '", name_, "'; not moved");
        return;
    }
    const Vec3 world_position = position();
    const Quat world_rotation = rotation();
    const Vec3 world_scale = lossy_scale();

    world_->insert(world_->take(this), parent);

    if (keep_world) {
        set_position(world_position);
        set_rotation(world_rotation);
        local_scale_ = parent ? safe_div(world_scale, parent->lossy_scale()) : world_scale;
    }
    refresh_active();
}

size_t GameObject::slot_of(const Siblings& siblings, const GameObject* object) {
    // Objects join at the end and reorders renumber what they move, so a cached slot can only be too
    // high: by the number of earlier siblings removed since it was last right.
    for (size_t i = std::min(object->sibling_slot_ + 1, siblings.size()); i-- > 0;)
        if (siblings[i].get() == object) {
            object->sibling_slot_ = i;
            return i;
        }
    return SIZE_MAX;  // destroyed: among none
}

void GameObject::renumber(Siblings& siblings, size_t from, size_t to) {
    for (size_t i = from; i < to && i < siblings.size(); ++i) siblings[i]->sibling_slot_ = i;
}

size_t GameObject::sibling_index() const {
    const size_t slot = slot_of(parent_ ? parent_->children_ : world_->roots_, this);
    return slot == SIZE_MAX ? 0 : slot;  // destroyed: no longer among its siblings
}

void GameObject::set_sibling_index(size_t index) {
    auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    const size_t from = slot_of(siblings, this);
    if (from == SIZE_MAX) return;
    const size_t to = std::min(index, siblings.size() - 1);
    if (from < to)
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + to + 1);
    else if (to < from)
        std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
    renumber(siblings, std::min(from, to), std::max(from, to) + 1);
}

void GameObject::set_as_last_sibling() { set_sibling_index(SIZE_MAX); }

void GameObject::set_as_first_sibling() { set_sibling_index(0); }

GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (true) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (name.empty()) return nullptr;
        const GameObject* next = nullptr;
        for (const auto& child : at->children_)
            if (child->alive() && child->name_ == name) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        if (slash == std::string_view::npos) return const_cast<GameObject*>(next);
        at = next;
        path.remove_prefix(slash + 1);
    }
}

bool GameObject::is_child_of(const GameObject* ancestor) const {
    if (!ancestor) return false;
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

Quat GameObject::chained_rotation() const {
    Quat q = local_rotation_;
    for (const GameObject* o = parent_; o; o = o->parent_) q = o->local_rotation_ * q;
    return q;
}

void GameObject::set_forward(Vec3 dir) {
    const Vec3 d = dir.normalized();
    if (d == Vec3{}) return;
    set_rotation(Quat::look_rotation(d));
}

Vec3 GameObject::lossy_scale() const {
    Vec3 s = local_scale_;
    for (const GameObject* o = parent_; o; o = o->parent_) s = Vec3::scale(o->local_scale_, s);
    return s;
}

Vec3 GameObject::transform_point(Vec3 local) const {
    Vec3 p = local;
    for (const GameObject* o = this; o; o = o->parent_)
        p = o->local_position_ + o->local_rotation_ * Vec3::scale(o->local_scale_, p);
    return p;
}

Vec3 GameObject::inverse_transform_point(Vec3 world_point) const {
    const Vec3 p = parent_ ? parent_->inverse_transform_point(world_point) : world_point;
    return safe_div(local_rotation_.inverse() * (p - local_position_), local_scale_);
}

}  // namespace engine
