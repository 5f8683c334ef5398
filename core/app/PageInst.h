// Pages and managers that exist once: the live instance in a static `inst`, and showing and hiding a
// page as an object.
#pragma once

#include "engine/object.h"

// Adding the component makes it the live instance; its destruction clears it. A page that overrides
// awake() calls PageInst<T>::awake() first.
template <typename T>
class PageInst : public engine::Component {
public:
    static inline T* inst = nullptr;

    ~PageInst() override {
        if (live_ == this) {
            live_ = nullptr;
            inst = nullptr;
        }
    }

protected:
    void awake() override {
        live_ = this;
        inst = static_cast<T*>(this);
    }

private:
    static inline const PageInst* live_ = nullptr;
};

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
