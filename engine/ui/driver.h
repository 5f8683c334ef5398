// Drives the UI of a world as a player would: taps, presses, drags and keys, in screen pixels.
//
//   engine::ui::Driver ui(world);
//   ui.tap(ok_button->game_object());  // queued
//   world.step(1.0 / 60);               // the press and the release are processed in this frame
//
// Everything is queued for the next frame, in the order given (see Input). tap() and drag() put a whole
// gesture into one frame; press(), move() and release() let a test spread one over several frames.
#pragma once

#include <optional>
#include <string_view>

#include "engine/ui/event_system.h"
#include "engine/ui/input.h"

namespace engine::ui {

class Driver {
public:
    explicit Driver(World& world);

    void press(Vec2 screen_point, int pointer_id = 0);
    void move(Vec2 screen_point, int pointer_id = 0);
    void release(Vec2 screen_point, int pointer_id = 0);
    // Releases where the pointer was last put.
    void release(int pointer_id = 0);

    void tap(Vec2 screen_point, int pointer_id = 0);
    // Taps the centre of the object's rectangle on the screen; false (logged, nothing queued) when the
    // object has no rectangle.
    bool tap(const GameObject* object, int pointer_id = 0);
    // Press at from, `steps` moves evenly to `to` (the last one at to), release at to.
    void drag(Vec2 from, Vec2 to, int steps = 5, int pointer_id = 0);
    // The same, one move per frame: steps the world by dt after the press and after every move, and
    // leaves the release queued for the next frame.
    void drag_across_frames(Vec2 from, Vec2 to, int steps, double dt);

    // Down in the next frame, up in the one after (the back key is Key::Escape).
    void tap_key(Key key);
    void back() { tap_key(Key::Escape); }
    void press_key(Key key);
    void release_key(Key key);
    // Text for the focused input field ('\b' deletes, '\n' submits).
    void type(std::string_view text);

    // The screen centre of an object's rectangle.
    static std::optional<Vec2> center_of(const GameObject* object);

    Input& input() { return input_; }
    EventSystem& events() { return events_; }

private:
    World& world_;
    Input& input_;
    EventSystem& events_;
};

}  // namespace engine::ui
