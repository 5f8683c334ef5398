#include "engine/assets_dir.h"

#include <cstdlib>
#include <system_error>

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool is_folder(const fs::path& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir, ec);
}

const char* system_getenv(const char* name) { return std::getenv(name); }

// The folder choose() took; empty before it ran.
fs::path& chosen() {
    static fs::path dir;
    return dir;
}

}  // namespace

AssetsDir::Choice AssetsDir::resolve(const std::optional<fs::path>& option, const Getenv& getenv,
                                     const fs::path& program, const fs::path& compiled) {
    if (option) return {*option, From::option};
    if (const char* v = getenv ? getenv(kVariable) : nullptr; v && is_folder(v)) return {fs::path(v), From::variable};
    if (!program.empty()) {
        const fs::path installed = program.parent_path().parent_path() / kInstalled;
        if (is_folder(installed)) return {installed, From::installed};
    }
    return {compiled, From::compiled};
}

std::string_view AssetsDir::describe(From from) {
    switch (from) {
        case From::option: return kOption;
        case From::variable: return kVariable;
        case From::installed: return "installed beside the program";
        case From::compiled: break;
    }
    return "the source tree";
}

fs::path AssetsDir::program() {
    std::error_code ec;
    fs::path file = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : file;
}

bool AssetsDir::choose(const std::optional<fs::path>& option) {
    if (option && !is_folder(*option)) {
        Log::error("assets: ", kOption, " ", option->string(), " is no folder");
        return false;
    }
    if (const char* v = system_getenv(kVariable); !option && v && !is_folder(v))
        Log::error("assets: ", kVariable, "=", v, " is no folder; ignored");
    const Choice choice = resolve(option, system_getenv, program(), Resources::compiled_root());
    chosen() = fs::absolute(choice.dir);
    Log::info("assets: ", chosen().string(), " (", describe(choice.from), ")");
    return true;
}

fs::path AssetsDir::current() {
    if (!chosen().empty()) return chosen();
    return resolve(std::nullopt, system_getenv, program(), Resources::compiled_root()).dir;
}

}  // namespace engine
