// The entry point of the window module (libtd_window.so): the backend's window, off-screen picture and
// sound behind the table of window_module.h.
#include <memory>
#include <utility>

#include "engine/render/backend.h"
#include "engine/render/window_module.h"

namespace engine::render {
namespace {

// Two adapters give a live window and an off-screen picture the same Surface interface, forwarding
// its calls to the object each one owns. Control comes in through the exported function, which
// returns the constant table; its pointers lead to the factories, and these hand the caller sole
// ownership of a new surface.
class WindowSurface final : public Surface {
public:
    explicit WindowSurface(std::unique_ptr<Window> window) : window_(std::move(window)) {}
    void pump() override { window_->pump(); }
    void present() override { window_->present(); }
    bool save_png(const std::filesystem::path& file) override { return window_->save_png(file); }
    bool save_jpg(const std::filesystem::path& file, int quality) override { return window_->save_jpg(file, quality); }

private:
    std::unique_ptr<Window> window_;
};

class OffscreenSurface final : public Surface {
public:
    OffscreenSurface(World& world, int width, int height) : offscreen_(world, width, height) {}
    // An off-screen picture has no window events to take in; its drawing happens in present().
    void pump() override {}
    void present() override { offscreen_.draw(); }
    bool save_png(const std::filesystem::path& file) override { return offscreen_.save_png(file); }
    bool save_jpg(const std::filesystem::path& file, int quality) override { return offscreen_.save_jpg(file, quality); }

private:
    Offscreen offscreen_;
};

std::unique_ptr<Surface> open_window_surface(World& world, const WindowOptions& options) {
    std::unique_ptr<Window> window = Window::open(world, options);
    // A failed open is passed on as null, so a WindowSurface made here holds a window and its
    // methods can use window_ unchecked.
    if (!window) return nullptr;
    return std::make_unique<WindowSurface>(std::move(window));
}

std::unique_ptr<Surface> open_offscreen_surface(World& world, int width, int height) {
    // Unlike the window's factory this one does not return null: a failure to construct could only
    // show as an exception.
    return std::make_unique<OffscreenSurface>(world, width, height);
}

const WindowModule kModule{
    .version = WindowModule::kVersion,
    .display_available = &display_available,
    .open_window = &open_window_surface,
    .open_offscreen = &open_offscreen_surface,
    .open_audio = &open_mixer_audio,
};

}  // namespace
}  // namespace engine::render

// C linkage keeps the name unmangled for lookup by dlsym. The table is static, so callers must not
// free it, and it and the surfaces' code are gone once the library is unloaded: destroy surfaces
// first.
extern "C" const engine::render::WindowModule* td_window_module() { return &engine::render::kModule; }
