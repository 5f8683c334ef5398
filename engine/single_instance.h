// Components that exist once: the live instance in a static `inst`, and showing and hiding a page as an
// object.
#pragma once

#include "engine/object.h"

namespace engine {

// Base of a component class T that exists once: `class T : public engine::SingleInstance<T>`.
// Its awake makes the component the live instance T::inst; its destruction clears T::inst only while
// T::inst is still this component (a newer instance stays). A class that overrides awake() calls
// SingleInstance<T>::awake() first; one that lets go of the instance before its destruction (in its
// on_destroy) calls clear_inst().
template <typename T>
class SingleInstance : public Component {
public:
    static inline T* inst = nullptr;

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    ~SingleInstance() override { clear_inst(); }

protected:
    SingleInstance() = default;

    void awake() override {
        live_ = this;
        inst = static_cast<T*>(this);
    }

    // Clears T::inst if it is still this component.
    void clear_inst() {
        if (live_ != this) return;
        live_ = nullptr;
        inst = nullptr;
    }

private:
    // The base of T::inst, compared instead of T::inst itself: the destructor runs after T's part is gone.
    static inline const SingleInstance* live_ = nullptr;
};

}  // namespace engine

namespace page {

// Whether the page's object is shown (false for an absent page).
inline bool shown(const engine::Component* c) {
    return c != nullptr && c->alive() && c->game_object() != nullptr && c->game_object()->active_in_hierarchy();
}

// Shows or hides the page's object; nothing for an absent page.
inline void set_shown(engine::Component* c, bool show) {
    if (c != nullptr && c->alive() && c->game_object() != nullptr) c->game_object()->set_active(show);
}

inline void show(engine::Component* c) { set_shown(c, true); }
inline void hide(engine::Component* c) { set_shown(c, false); }

}  // namespace page
