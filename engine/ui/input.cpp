/*
 * Answers key and pointer queries by comparing stored frame stamps with the world's current frame
 * number, so no state has to be reset between frames. The feeding methods stamp key and pointer
 * input with the next frame, and accepted pointer input is also queued as events. The two take
 * methods drain that queue and the typed text, which carries no frame.
 */
#include "engine/ui/input.h"

#include <algorithm>
#include <utility>

namespace engine::ui {

Input::Input(World& world) : world_(world) {}

uint64_t Input::now() const { return world_.clock().frame_count(); }

bool Input::key_down(Key key) const { return down_in(keys_[static_cast<size_t>(key)], now()); }
bool Input::key(Key key) const { return held_in(keys_[static_cast<size_t>(key)], now()); }
bool Input::key_up(Key key) const { return up_in(keys_[static_cast<size_t>(key)], now()); }

void Input::press_key(Key key) {
    Stamps& s = keys_[static_cast<size_t>(key)];
    // Tested against the next frame: a key whose release is due then can be pressed again, while
    // one still held then ignores the press.
    if (held_in(s, next_frame())) return;  // already down
    s.down = next_frame();
    s.up = UINT64_MAX;
}

void Input::release_key(Key key, uint64_t frames_later) {
    Stamps& s = keys_[static_cast<size_t>(key)];
    if (s.up != UINT64_MAX) return;  // not down
    // Pressed and released during frame 10, a key has down 11 and up 11: key_down and key_up are
    // both true in frame 11, but key is false. With frames_later 1, up is 12 and the key is held
    // in frame 11.
    s.up = std::max(next_frame() + frames_later, s.down);
}

const Input::Pointer* Input::find(int pointer_id) const {
    for (const Pointer& p : pointers_)
        if (p.id == pointer_id) return &p;
    return nullptr;
}

bool Input::pointer_went_down(int pointer_id) const {
    const Pointer* p = find(pointer_id);
    return p && down_in(p->stamps, now());
}

bool Input::pointer_held(int pointer_id) const {
    const Pointer* p = find(pointer_id);
    return p && held_in(p->stamps, now());
}

bool Input::pointer_went_up(int pointer_id) const {
    const Pointer* p = find(pointer_id);
    return p && up_in(p->stamps, now());
}

Vec2 Input::pointer_position(int pointer_id) const {
    const Pointer* p = find(pointer_id);
    return p ? p->position : Vec2{};
}

bool Input::pointer_known(int pointer_id) const { return find(pointer_id) != nullptr; }

int Input::touch_count() const {
    int count = 0;
    for (const Pointer& p : pointers_)
        if (held_in(p.stamps, now())) ++count;
    return count;
}

void Input::pointer(PointerAction action, Vec2 position, int pointer_id) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == pointer_id; });
    if (it == pointers_.end()) {
        pointers_.push_back({pointer_id, {}, position});
        it = pointers_.end() - 1;
    }
    const uint64_t frame = next_frame();
    Stamps& s = it->stamps;
    switch (action) {
        case PointerAction::Down:
            // A dropped press or release also leaves the position unchanged and queues no event.
            if (s.up == UINT64_MAX) return;  // already down: a second press is dropped
            s.down = frame;
            s.up = UINT64_MAX;
            break;
        case PointerAction::Up:
            if (s.up != UINT64_MAX) return;  // not down
            s.up = frame;
            break;
        case PointerAction::Move: break;
    }
    it->position = position;
    events_.push_back({action, pointer_id, position, frame});
}

void Input::type_text(std::string_view text) { typed_.append(text); }

std::vector<PointerInput> Input::take_pointer_events() {
    std::vector<PointerInput> due;
    const uint64_t frame = now();
    // Input fed during frame 10 carries frame 11 and stays queued until then. The partition must
    // be stable to keep a press ahead of its release.
    auto split = std::stable_partition(events_.begin(), events_.end(), [frame](const PointerInput& e) { return e.frame <= frame; });
    due.assign(events_.begin(), split);
    events_.erase(events_.begin(), split);
    return due;
}

std::string Input::take_typed_text() { return std::exchange(typed_, {}); }

}  // namespace engine::ui
