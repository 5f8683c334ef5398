#include "engine/world.h"

#include <algorithm>
#include <iterator>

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
    for (auto& list : passes_) list.clear();
    for (auto& list : incoming_) list.clear();
    for (auto& list : side_) list.clear();
    for (size_t& d : dead_) d = 0;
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
    auto& siblings = parent ? parent->children_ : roots_;
    raw->sibling_slot_ = siblings.size();
    siblings.push_back(std::move(object));
    return raw;
}

std::unique_ptr<GameObject> World::take(GameObject* object) {
    auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
    const size_t slot = GameObject::slot_of(siblings, object);
    if (slot == SIZE_MAX) return nullptr;
    auto owned = std::move(siblings[slot]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(slot));  // later slots are now one high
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
    component->active_and_enabled_ = false;
    scheduler_.stop_all(*component);
    scheduler_.cancel_invokes(*component);
}

void World::register_component(Component* component) { component->seq_ = next_seq_++; }

void World::list_component(Component* component) {
    const bool skip[kPasses] = {component->started_, component->no_update_, component->no_late_update_};
    for (size_t p = 0; p < kPasses; ++p) {
        if (skip[p] || component->listed_[p]) continue;
        component->listed_[p] = true;
        const Entry e{component->seq_, component};
        if (running_pass_ != static_cast<int>(p)) {
            incoming_[p].push_back(e);
        } else if (e.seq > pass_cursor_) {  // still ahead of the running pass: visited in turn
            pass_next_ = std::min(pass_next_, e.seq);
            auto at = std::upper_bound(pass_ahead_.begin(), pass_ahead_.end(), e.seq,
                                       [](uint64_t seq, const Entry& x) { return seq < x.seq; });
            pass_ahead_.insert(at, e);
        } else {
            pass_behind_.push_back(e);
        }
    }
}

void World::unlist(Component* component) {
    for (size_t p = 0; p < kPasses; ++p) {
        if (!std::exchange(component->listed_[p], false)) continue;
        auto& list = passes_[p];
        auto at = std::lower_bound(list.begin(), list.end(), component->seq_,
                                   [](const Entry& x, uint64_t seq) { return x.seq < seq; });
        if (at != list.end() && at->component == component) {
            at->component = nullptr;
            ++dead_[p];
            continue;
        }
        const auto is_it = [component](const Entry& x) { return x.component == component; };
        std::erase_if(incoming_[p], is_it);
        std::erase_if(side_[p], is_it);
    }
}

namespace {
constexpr size_t kPrefetchAhead = 8;
// The base of a component and the first fields after it, where components keep what a frame reads.
constexpr size_t kPrefetchBytes = 256;
// A list is compacted once more than this share of it (1 / kDeadShare) is dropped entries.
constexpr size_t kDeadShare = 8;
// The joined components are merged into a list once they are more than this share of it (1 / kSideShare).
constexpr size_t kSideShare = 8;
constexpr uint64_t kNoSeq = UINT64_MAX;
}  // namespace

template <typename Hook, typename Due, typename Keep>
void World::run_pass(Pass pass, std::string_view name, Hook hook, Due due, Keep keep) {
    const auto by_seq = [](const Entry& a, const Entry& b) { return a.seq < b.seq; };
    auto& list = passes_[pass];
    pass_ahead_.clear();
    pass_ahead_.swap(incoming_[pass]);
    if (!std::is_sorted(pass_ahead_.begin(), pass_ahead_.end(), by_seq))
        std::sort(pass_ahead_.begin(), pass_ahead_.end(), by_seq);
    auto& side = side_[pass];
    if (!side.empty()) {  // those that joined before and were kept beside the list: visited the same way
        pass_behind_.clear();
        std::merge(side.begin(), side.end(), pass_ahead_.begin(), pass_ahead_.end(), std::back_inserter(pass_behind_),
                   by_seq);
        pass_ahead_.swap(pass_behind_);
        side.clear();
    }
    pass_out_.clear();
    pass_behind_.clear();
    running_pass_ = static_cast<int>(pass);
    // Visits one component made before this frame; false when it leaves the pass.
    const auto visit = [&](const Entry& e) {
        Component* c = e.component;
        pass_cursor_ = e.seq;
        if (due(c)) {
            try {
                hook(c);
            } catch (...) {
                c->hook_threw(name);
            }
        }
        if (keep(c)) return true;
        c->listed_[pass] = false;
        return false;
    };
    // Walks the list in place, in creation order, with what joined since merged in: hooks may add to
    // pass_ahead_ (which lowers pass_next_) and pass_behind_ only, and clear entries of the list in place
    // (so its storage and length hold for the whole pass). A component that leaves is cleared in place
    // too; the cleared entries are dropped once they are a good share of the list. The list holds only
    // components made before this frame (what joins during a frame reaches it at the end of a pass);
    // those made during this frame that joined wait for the next one.
    Entry* const items = list.data();
    const size_t count = list.size();
    // Below `hinted` every entry has one kPrefetchAhead further on to ask for.
    const size_t hinted = count > kPrefetchAhead ? count - kPrefetchAhead : 0;
    size_t& dead = dead_[pass];
    const auto visit_at = [&](size_t at) {
        if (items[at].component && !visit(items[at])) {
            items[at].component = nullptr;
            ++dead;
        }
    };
    size_t i = 0, j = 0;
    while (true) {
        pass_next_ = j < pass_ahead_.size() ? pass_ahead_[j].seq : kNoSeq;
        for (; i < hinted && items[i].seq < pass_next_; ++i) {
            // The components are scattered over the heap: ask for those a few steps ahead now, so that
            // their first lines arrive while the hooks before them run. (Their objects are not asked
            // for: the hooks that read them every frame are fewer than the pass's entries, and the
            // hints for every entry cost more than the misses they save.)
            // A small component ends before kPrefetchBytes; a cleared entry's null is asked for harmlessly.
            prefetch_bytes(items[i + kPrefetchAhead].component, kPrefetchBytes);
            visit_at(i);
        }
        if (i >= hinted)
            for (; i < count && items[i].seq < pass_next_; ++i) visit_at(i);
        if (j == pass_ahead_.size()) break;
        const Entry e = pass_ahead_[j++];
        if (e.component && (e.seq >= frame_seq_ || visit(e))) pass_out_.push_back(e);
    }
    running_pass_ = -1;
    pass_next_ = kNoSeq;
    if (!pass_behind_.empty()) {
        std::sort(pass_behind_.begin(), pass_behind_.end(), by_seq);
        const size_t joined = pass_out_.size();
        pass_out_.insert(pass_out_.end(), pass_behind_.begin(), pass_behind_.end());
        std::inplace_merge(pass_out_.begin(), pass_out_.begin() + static_cast<std::ptrdiff_t>(joined),
                           pass_out_.end(), by_seq);
    }
    if (pass_out_.size() * kSideShare > list.size()) {
        // Merges the joined ones in from the back. A cleared entry of the same creation number (one that
        // left and joined again) goes after the joined one, so that unlist finds the live entry first.
        size_t kept = list.size(), joined = pass_out_.size();
        list.resize(kept + joined);
        Entry* const out = list.data();
        for (size_t at = kept + joined; joined > 0;) {
            if (kept > 0 && out[kept - 1].seq >= pass_out_[joined - 1].seq)
                out[--at] = out[--kept];
            else
                out[--at] = pass_out_[--joined];
        }
    } else {
        // Too few to be worth moving the list: they wait beside it (and are merged in as they are visited).
        side.swap(pass_out_);
    }
    if (dead > 0 && dead * kDeadShare > list.size()) {
        std::erase_if(list, [](const Entry& e) { return e.component == nullptr; });
        dead = 0;
    }
}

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

    frame_seq_ = next_seq_;  // components added from here on wait for the next frame
    run_pass(
        kStart, "start", [](Component* c) { c->start(); },
        [](Component* c) {
            if (!c->active_and_enabled_) return false;
            c->started_ = true;
            return true;
        },
        [](const Component* c) { return !c->started_ && c->active_and_enabled_; });
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->frame_start();
    run_pass(
        kUpdate, "update", [](Component* c) { c->update(); },
        [](const Component* c) { return c->started_ && c->active_and_enabled_; },
        [](const Component* c) { return !c->no_update_ && c->active_and_enabled_; });
    scheduler_.run_invokes();
    scheduler_.run_routines();
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->frame();
    run_pass(
        kLateUpdate, "late_update", [](Component* c) { c->late_update(); },
        [](const Component* c) { return c->started_ && c->active_and_enabled_; },
        [](const Component* c) { return !c->no_late_update_ && c->active_and_enabled_; });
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
            for (Component* c : hook_scratch_) {
                run_destroy_hooks(c);
                unlist(c);
            }
        }
        flushing_.clear();  // frees them
    }
}

}  // namespace engine
