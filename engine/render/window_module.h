// The window backend as a module that the client loads when it needs it (libtd_window.so beside the
// program): the program links no SDL, so that a headless run starts without loading SDL and the many
// libraries behind it. The module's calls into the engine resolve against the program, which exports its
// engine for it; the module is never unloaded.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio.h"
#include "engine/render/backend.h"
#include "engine/world.h"

namespace engine::render {

// A window, or a picture drawn off screen, as the client uses it.
class Surface {
public:
    virtual ~Surface() = default;
    // Hands the window's pending events to the world; nothing off screen.
    virtual void pump() = 0;
    // Draws the world (and shows it, in a window).
    virtual void present() = 0;
    // The picture last drawn, as a PNG; false (logged) when it cannot be written.
    virtual bool save_png(const std::filesystem::path& file) = 0;
    // The picture last drawn, as a JPEG of that quality (1 to 100).
    virtual bool save_jpg(const std::filesystem::path& file, int quality) = 0;
};

// The module's table of entry points; see backend.h for what each does.
struct WindowModule {
    // Raised whenever the table changes: a module of another build is refused.
    static constexpr int kVersion = 2;
    static constexpr const char* kFileName = "libtd_window.so";
    // extern "C" const WindowModule* td_window_module();
    static constexpr const char* kEntry = "td_window_module";

    int version = kVersion;
    bool (*display_available)() = nullptr;
    // nullptr, logged, when no window opens.
    std::unique_ptr<Surface> (*open_window)(World& world, const WindowOptions& options) = nullptr;
    std::unique_ptr<Surface> (*open_offscreen)(World& world, int width, int height) = nullptr;
    // nullptr, logged, when no audio device opens.
    std::unique_ptr<AudioBackend> (*open_audio)() = nullptr;

    // The module file beside the running program.
    static std::filesystem::path beside_program();
    // Loads the module file; nullptr (logged) when it is missing, does not load, lacks the entry point or
    // is of another build.
    static const WindowModule* load(const std::filesystem::path& file);
};

}  // namespace engine::render
