/*
 * Keeps a toggle's value, its mark and its group in step. A toggle adds itself to its group when
 * enabled and removes itself when disabled or destroyed. A change goes through Toggle::set, which
 * calls the group's notify_toggle_on, which in turn calls set(false) on the other members.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine::ui {

Toggle::~Toggle() {
    // The group holds raw pointers, so a toggle must leave it before it goes away.
    if (ToggleGroup* g = group_.get()) g->remove(this);
}

void Toggle::on_enable() {
    if (ToggleGroup* g = group_.get()) g->add(this);
    show_state();
}

void Toggle::on_disable() {
    Selectable::on_disable();
    if (ToggleGroup* g = group_.get()) g->remove(this);
}

void Toggle::set_group(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->remove(this);
    group_ = group;
    // An inactive toggle only remembers the group; on_enable() adds it later.
    if (!group || !is_active_and_enabled()) return;
    group->add(this);
    if (is_on_ && group->is_active_and_enabled()) group->notify_toggle_on(this, true);
}

void Toggle::set_graphic(Graphic* graphic) {
    graphic_ = graphic;
    show_state();
}

void Toggle::set(bool on, bool notify) {
    if (is_on_ == on) return;
    const bool was = is_on_;
    is_on_ = on;
    ToggleGroup* g = group_.get();
    if (g && g->is_active_and_enabled() && is_active_and_enabled()) {
        // is_on_ is already updated here, so any_toggles_on() sees the new value. Turning off the
        // only toggle that is on finds none left and puts it back on; was then equals is_on_ and
        // no change is raised. When the others are turned off in turn, they find this one on and
        // stay off.
        if (is_on_ || (!g->any_toggles_on() && !g->allow_switch_off())) {
            is_on_ = true;
            g->notify_toggle_on(this, notify);
        }
    }
    show_state();
    if (notify && is_on_ != was) on_value_changed_.invoke(is_on_);
}

void Toggle::show_state() {
    if (Graphic* mark = graphic_.get()) mark->set_enabled(is_on_);
}

void Toggle::on_pointer_click(PointerEventData&) {
    if (is_interactable()) set_is_on(!is_on_);
}

void ToggleGroup::add(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::remove(Toggle* toggle) { std::erase(toggles_, toggle); }

bool ToggleGroup::any_toggles_on() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->is_on(); });
}

std::vector<Toggle*> ToggleGroup::active_toggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles_)
        if (t->is_on()) on.push_back(t);
    return on;
}

Toggle* ToggleGroup::first_active_toggle() const {
    for (Toggle* t : toggles_)
        if (t->is_on()) return t;
    return nullptr;
}

void ToggleGroup::notify_toggle_on(Toggle* toggle, bool notify) {
    // Listeners may change the group: work on a copy and skip what left it.
    const std::vector<Toggle*> members = toggles_;
    for (Toggle* t : members) {
        // Membership is checked by comparing pointers before t is used, so a toggle destroyed by a
        // listener is skipped.
        if (t == toggle || std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) continue;
        t->set(false, notify);
    }
}

void ToggleGroup::set_all_toggles_off(bool notify) {
    const bool allowed = allow_switch_off_;
    // Without this, set() would turn the last toggle straight back on.
    allow_switch_off_ = true;
    const std::vector<Toggle*> members = toggles_;
    for (Toggle* t : members)
        if (std::find(toggles_.begin(), toggles_.end(), t) != toggles_.end()) t->set(false, notify);
    allow_switch_off_ = allowed;
}

void ToggleGroup::ensure_valid_state() {
    if (!allow_switch_off_ && !any_toggles_on() && !toggles_.empty()) toggles_.front()->set_is_on(true);
    const std::vector<Toggle*> on = active_toggles();
    // Starts at 1 to keep the first; as that one stays on, the group lets the others go off.
    for (size_t i = 1; i < on.size(); ++i) on[i]->set_is_on(false);
}

}  // namespace engine::ui
