// On/off switches, and groups in which at most one is on.
//
// Setting is_on from code raises on_value_changed (unless set without notify) when the value changes, and
// never when it stays. In an active group a toggle turned on turns the others off first: each raises its
// own change (off) before the new one raises its change (on). Without allow_switch_off the toggle that is
// on cannot be turned off by itself (clicking it, or setting it off, leaves it on and raises nothing).
// A toggle belongs to its group while it is active and enabled.
#pragma once

#include <vector>

#include "engine/ui/selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    ~Toggle() override;

    bool is_on() const { return is_on_; }
    void set_is_on(bool on) { set(on, true); }
    void set_is_on_without_notify(bool on) { set(on, false); }
    Listeners<bool>& on_value_changed() { return on_value_changed_; }

    ToggleGroup* group() const { return group_.get(); }
    // Leaves the old group; in the new one, a toggle that is on turns the others off.
    void set_group(ToggleGroup* group);

    // The mark that shows while it is on (enabled exactly while on).
    Graphic* graphic() const { return graphic_.get(); }
    void set_graphic(Graphic* graphic);

    void on_pointer_click(PointerEventData& data) override;

protected:
    void on_enable() override;
    void on_disable() override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void show_state();

    bool is_on_ = false;
    Handle<ToggleGroup> group_;
    Handle<Graphic> graphic_;
    Listeners<bool> on_value_changed_;
};

class ToggleGroup : public Component {
public:
    bool allow_switch_off() const { return allow_switch_off_; }
    void set_allow_switch_off(bool allow) { allow_switch_off_ = allow; }

    // Its active members, in the order they joined.
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    bool any_toggles_on() const;
    std::vector<Toggle*> active_toggles() const;
    Toggle* first_active_toggle() const;
    // Turns every member off, even without allow_switch_off.
    void set_all_toggles_off(bool notify = true);
    // Without allow_switch_off, turns the first member on when none is; keeps only the first that is on.
    void ensure_valid_state();

protected:
    void start() override { ensure_valid_state(); }

private:
    friend class Toggle;
    void add(Toggle* toggle);
    void remove(Toggle* toggle);
    // Turns every member but toggle off.
    void notify_toggle_on(Toggle* toggle, bool notify);

    bool allow_switch_off_ = false;
    std::vector<Toggle*> toggles_;
};

}  // namespace engine::ui
