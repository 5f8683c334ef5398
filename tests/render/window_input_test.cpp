// The window's events as the world sees them, on a virtual display (Xvfb): the mouse as the touch pointer
// (a click on a button, a drag), Escape as the back key, typed text into the focused field, the focus as
// pause and resume, a resize as the screen's size. The events are put in SDL's queue as the desktop
// would send them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/render/backend.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "tests/render/virtual_display.h"

namespace {

using render_test::VirtualDisplay;

class WindowInput : public testing::Test {
protected:
    void SetUp() override {
        if (!VirtualDisplay::installed()) GTEST_SKIP() << VirtualDisplay::kMissing;
        display = std::make_unique<VirtualDisplay>("800x1000x24");
        ASSERT_FALSE(display->display().empty()) << "Xvfb did not start";
        ASSERT_TRUE(engine::render::display_available());
        window = engine::render::Window::open(world, {200, 100, "test", true});
        ASSERT_NE(window, nullptr);
        // What the desktop sends when a window opens (its focus, the pointer) comes first.
        for (int i = 0; i < 10; ++i) {
            SDL_Delay(20);
            window->pump();
            world.step(1.0 / 45);
        }
        world.service<engine::Platform>().set_paused(false);
    }
    void TearDown() override {
        window.reset();
        display.reset();
    }

    // Puts one event in the queue, hands the queue to the world, and runs a frame.
    void send(SDL_Event e) {
        SDL_PushEvent(&e);
        window->pump();
        world.step(1.0 / 45);
    }
    SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        return e;
    }
    SDL_Event key(Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    SDL_Event window_event(Uint8 what, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = a, e.window.data2 = b;
        return e;
    }

    engine::LogCapture log;
    engine::World world;
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<engine::render::Window> window;
};

TEST_F(WindowInput, MouseKeysTextAndFocusReachTheWorld) {
    ASSERT_EQ(world.service<engine::ui::Screen>().width(), 200);
    auto* canvas = world.create("canvas")->add_component<engine::ui::Canvas>();
    // A button on the left half of the window; pixels count from the top, the screen from the bottom.
    engine::GameObject* b = world.create("button", canvas->game_object());
    auto* rect = b->add_component<engine::ui::RectTransform>();
    rect->set_size_delta({100, 100});
    rect->set_anchored_position({-50, 0});
    b->add_component<engine::ui::Image>();
    int clicks = 0;
    b->add_component<engine::ui::Button>()->on_click().add_listener([&] { ++clicks; });
    world.step(1.0 / 45);

    send(mouse(SDL_MOUSEBUTTONDOWN, 40, 30));
    auto& input = world.service<engine::ui::Input>();
    EXPECT_TRUE(input.pointer_held());
    EXPECT_EQ(input.pointer_position(), (engine::Vec2{40, 70}));
    send(mouse(SDL_MOUSEBUTTONUP, 42, 30));
    EXPECT_EQ(clicks, 1);
    // A press that leaves the button is a drag, not a click.
    send(mouse(SDL_MOUSEBUTTONDOWN, 40, 30));
    send(mouse(SDL_MOUSEMOTION, 150, 60));
    EXPECT_EQ(input.pointer_position(), (engine::Vec2{150, 40}));
    send(mouse(SDL_MOUSEBUTTONUP, 150, 60));
    EXPECT_EQ(clicks, 1);

    // Escape is the back key.
    send(key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(input.back_pressed());
    send(key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_FALSE(input.key(engine::ui::Key::Escape));

    // Typed text goes to the focused field; Backspace deletes.
    engine::GameObject* f = world.create("field", canvas->game_object());
    f->add_component<engine::ui::RectTransform>()->set_size_delta({80, 30});
    f->add_component<engine::ui::Image>();
    auto* field = f->add_component<engine::ui::InputField>();
    world.step(1.0 / 45);
    field->select();
    world.step(1.0 / 45);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "名字ab");
    send(typed);
    send(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    EXPECT_EQ(field->text(), "名字a");

    // Focus lost and gained: the app pauses and resumes.
    auto& platform = world.service<engine::Platform>();
    send(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(platform.paused());
    send(window_event(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(platform.paused());

    // Closing the window asks the app to quit.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);
    EXPECT_TRUE(platform.quit_requested());
}

}  // namespace
