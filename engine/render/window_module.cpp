/*
 * Opens a shared library, asks its one exported function for a table of function pointers, and
 * hands that table out only after checking its version and each pointer.
 */
#include "engine/render/window_module.h"

#include <dlfcn.h>

#include "engine/assets_dir.h"
#include "engine/log.h"

namespace engine::render {

std::filesystem::path WindowModule::beside_program() { return AssetsDir::program().parent_path() / kFileName; }

const WindowModule* WindowModule::load(const std::filesystem::path& file) {
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        Log::error("window backend: cannot load '", file.string(), "': ", why ? why : "unknown error");
        return nullptr;
    }
    using Entry = const WindowModule* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kEntry));
    const WindowModule* module = entry ? entry() : nullptr;
    // The order of the tests matters: a null table is never read, and the pointers are looked at
    // only once the version matches, since another version may lay them out differently.
    if (!module || module->version != kVersion || !module->display_available || !module->open_window ||
        !module->open_offscreen || !module->open_audio) {
        Log::error("window backend: '", file.string(), "' is not a window module of this build");
        ::dlclose(handle);
        return nullptr;
    }
    return module;  // the handle stays open: the module's code runs until the program ends
}

}  // namespace engine::render
