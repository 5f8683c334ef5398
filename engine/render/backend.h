// The window backend: a desktop window (or an off-screen picture) that shows a world, feeds it the mouse,
// the keyboard and the window's focus, and plays its sound. SDL2 sits behind these classes; nothing here
// needs its headers.
//
// A window maps its events onto the world's services:
//   left mouse button   pointer 0 down / up at the mouse; mouse motion moves it (Input::pointer)
//   mouse wheel         scrolls the scroll view under the mouse (scroll_at)
//   keys                Escape (the back key), Return, Backspace, Tab, Space and the arrows (Input keys)
//   typed text          Input::type_text (Backspace types '\b', Return '\n')
//   focus lost / gained Platform::set_paused(true / false)
//   closing the window  Platform::quit()
//   resizing            ui::Screen::set_size (the canvases scale by their reference resolution)
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/math.h"
#include "engine/render/scene_renderer.h"
#include "engine/world.h"

namespace engine::render {

class FontSet;

struct WindowOptions {
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::string title = "td-client";
    // SDL's software renderer instead of the accelerated one.
    bool software = false;
    // Log the window's own memory ("memory: ...": pictures, texts, glyphs, kept pieces, decoded sounds)
    // whenever it has changed, at most once a second, and at each scene's first picture.
    bool report_memory = false;
};

// Whether a window can be opened here: a display is set ($DISPLAY or $WAYLAND_DISPLAY) and SDL's video
// starts on it.
bool display_available();

class Window {
public:
    // nullptr, logged, when no window can be opened.
    static std::unique_ptr<Window> open(World& world, const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands the window's pending events to the world (see above).
    void pump();
    // Draws the world and shows it; a frame that would draw the same as the one shown is not drawn (the
    // window keeps showing it), so an idle page costs little more than walking its objects.
    void present();
    // Draws the world and shows it whether or not it would draw the frame shown (to time the drawing).
    void redraw();
    // Whether the window draws through an accelerated renderer (under Xvfb: the software GL driver).
    bool accelerated() const;
    // The picture last presented, as a PNG; false (logged) when it cannot be written.
    bool save_png(const std::filesystem::path& file);
    // The same as a JPEG of that quality (1 to 100).
    bool save_jpg(const std::filesystem::path& file, int quality);
    int width() const;
    int height() const;
    const SceneRenderer& renderer() const;

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    bool save_picture(const std::filesystem::path& file, int jpeg_quality);
    std::unique_ptr<Impl> impl_;
};

// What a backend made since it opened: texts made into pictures (their cache misses) and glyphs rendered.
struct PainterStats {
    size_t text_layouts = 0;
    size_t glyphs_rendered = 0;
};

// Draws a world into a picture in memory with the software renderer: no display needed.
class Offscreen {
public:
    // The world's screen is set to the picture's size.
    Offscreen(World& world, int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool ok() const;
    void draw();
    bool save_png(const std::filesystem::path& file);
    bool save_jpg(const std::filesystem::path& file, int quality);
    int width() const;
    int height() const;
    // Red, green, blue and alpha bytes of every pixel, row by row from the top.
    std::vector<uint8_t> rgba() const;
    const SceneRenderer& renderer() const;
    PainterStats painter_stats() const;
    // The faces its text is drawn with (nullptr when none could be opened).
    const FontSet* fonts() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The faces text is drawn with: a CJK face first, and a Latin face for the glyphs it lacks.
class FontSet {
public:
    // Tried in order: $TD_FONT_CJK, then the Debian fonts (WenQuanYi Micro Hei, Noto Sans CJK).
    static std::vector<std::filesystem::path> cjk_candidates();
    // $TD_FONT_LATIN, then DejaVu Sans.
    static std::vector<std::filesystem::path> latin_candidates();

    // nullptr (logged) when neither face opens.
    static std::unique_ptr<FontSet> open();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    const std::filesystem::path& cjk_file() const;
    const std::filesystem::path& latin_file() const;
    // Whether a face has a glyph for the code point.
    bool has_glyph(char32_t code_point) const;
    // The code points of the text that no face has, each once, in order (controls and spaces never count).
    std::vector<char32_t> missing_glyphs(std::string_view utf8) const;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    explicit FontSet(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Scrolls the scroll view under a screen point (the front-most UI hit, or the first object above it with
// one) by wheel notches: one notch moves the content by kWheelStep canvas units. False when there is none.
inline constexpr float kWheelStep = 120;
bool scroll_at(World& world, Vec2 screen_point, Vec2 notches);

// Plays the world's sound through the sound card. nullptr (logged) when no audio device opens.
std::unique_ptr<AudioBackend> open_mixer_audio();

// A PNG's pixels: red, green, blue and alpha bytes row by row from the top; nothing when it does not read.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
std::optional<Picture> read_png(const std::filesystem::path& file);

// Compares two pictures of one size: the mean absolute difference per channel (0..255) and the share of
// pixels whose largest channel difference passes threshold. False when the sizes differ or a file does not
// read.
struct PictureDifference {
    double mean = 0;
    double share_over = 0;
};
bool compare_png(const std::filesystem::path& a, const std::filesystem::path& b, int threshold, PictureDifference& out);

}  // namespace engine::render
