// Raw input of one world: keys, pointers and typed text, fed by a window backend or the test driver.
//
// Input given between frames (or during one) takes effect in the next frame: a key pressed now is down
// in that whole frame (key_down is true in it alone) and a pointer press is processed by the event system
// in it. Pointer positions are screen pixels from the lower-left corner. The device's back key is Escape.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/world.h"

namespace engine::ui {

enum class Key : uint8_t { Escape, Return, Backspace, Tab, Space, Up, Down, Left, Right };
inline constexpr size_t kKeyCount = 9;

enum class PointerAction : uint8_t { Down, Move, Up };

struct PointerInput {
    PointerAction action = PointerAction::Down;
    int pointer_id = 0;
    Vec2 position;
    uint64_t frame = 0;  // the frame it belongs to
};

class Input : public Service {
public:
    explicit Input(World& world);

    // True in the frame the key went down, is held, went up.
    bool key_down(Key key) const;
    bool key(Key key) const;
    bool key_up(Key key) const;
    // The device's back key went down this frame.
    bool back_pressed() const { return key_down(Key::Escape); }

    // Pointer 0 is the primary one (the mouse button or the first finger).
    bool pointer_went_down(int pointer_id = 0) const;
    bool pointer_held(int pointer_id = 0) const;
    bool pointer_went_up(int pointer_id = 0) const;
    // The last position given for the pointer (0,0 for one never seen).
    Vec2 pointer_position(int pointer_id = 0) const;
    bool pointer_known(int pointer_id = 0) const;
    // Pointers held this frame.
    int touch_count() const;

    // Feeding input; each takes effect in the next frame.
    void press_key(Key key);
    // Up in the next frame, or that many frames later (a tap: press, then release one frame later).
    void release_key(Key key, uint64_t frames_later = 0);
    void pointer(PointerAction action, Vec2 position, int pointer_id = 0);
    // UTF-8 text typed on a keyboard; '\b' deletes the character before the caret and '\n' submits.
    void type_text(std::string_view text);

    // For the event system: the pointer input due by this frame, in the order given, and the text typed.
    std::vector<PointerInput> take_pointer_events();
    std::string take_typed_text();

private:
    struct Stamps {
        uint64_t down = UINT64_MAX;  // frame it went down
        uint64_t up = 0;             // frame it went up (UINT64_MAX while held)
    };
    struct Pointer {
        int id = 0;
        Stamps stamps;
        Vec2 position;
    };

    uint64_t now() const;
    uint64_t next_frame() const { return now() + 1; }
    static bool down_in(const Stamps& s, uint64_t frame) { return s.down == frame; }
    static bool held_in(const Stamps& s, uint64_t frame) { return s.down <= frame && frame < s.up; }
    static bool up_in(const Stamps& s, uint64_t frame) { return s.up == frame; }
    const Pointer* find(int pointer_id) const;

    World& world_;
    Stamps keys_[kKeyCount];
    std::vector<Pointer> pointers_;
    std::vector<PointerInput> events_;
    std::string typed_;
};

}  // namespace engine::ui
