// Test component that records its hooks as "label.hook" lines and can run an action in any hook.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/world.h"

namespace engine_test {

using Events = std::vector<std::string>;

// Each runs after its hook is recorded, with the component itself.
using Action = std::function<void(class Probe&)>;
struct Actions {
    Action awake = {}, on_enable = {}, on_disable = {}, start = {}, update = {}, late_update = {}, on_destroy = {};
};

class Probe : public engine::Component {
public:
    Probe(Events& events, std::string label, Actions actions = {})
        : actions(std::move(actions)), events_(events), label_(std::move(label)) {}

    const std::string& label() const { return label_; }
    Actions actions;

protected:
    void awake() override { hook("awake", actions.awake); }
    void on_enable() override { hook("on_enable", actions.on_enable); }
    void on_disable() override { hook("on_disable", actions.on_disable); }
    void start() override { hook("start", actions.start); }
    void update() override { hook("update", actions.update); }
    void late_update() override { hook("late_update", actions.late_update); }
    void on_destroy() override { hook("on_destroy", actions.on_destroy); }

private:
    void hook(const char* name, const Action& action) {
        events_.push_back(label_ + "." + name);
        if (action) action(*this);
    }

    Events& events_;
    std::string label_;
};

// A component without hooks, for routines and delayed calls.
class Host : public engine::Component {};

}  // namespace engine_test
