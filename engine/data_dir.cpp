#include "engine/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

std::string_view value_of(const DataDir::Getenv& getenv, const char* name) {
    const char* v = getenv ? getenv(name) : nullptr;
    return v ? std::string_view(v) : std::string_view();
}

std::filesystem::path account_home() {
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path DataDir::resolve(std::span<const std::string_view> args, const Getenv& getenv) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == kOption) {
            if (i + 1 < args.size() && !args[i + 1].empty()) return std::filesystem::path(args[i + 1]);
            Log::error(kOption, " needs a folder; ignored");
        } else if (arg.size() > kOption.size() && arg.substr(0, kOption.size()) == kOption &&
                   arg[kOption.size()] == '=') {
            const std::string_view value = arg.substr(kOption.size() + 1);
            if (!value.empty()) return std::filesystem::path(value);
            Log::error(kOption, " needs a folder; ignored");
        }
    }
    // Relative values are invalid for this variable and ignored.
    const std::string_view xdg = value_of(getenv, "XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return std::filesystem::path(xdg) / kAppName;

    std::filesystem::path home(value_of(getenv, "HOME"));
    if (home.empty()) home = account_home();
    if (home.empty()) {
        Log::error("No home folder; keeping data under the current folder");
        home = ".";
    }
    return home / ".local" / "share" / kAppName;
}

bool DataDir::ensure(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        Log::error("Cannot create the data folder ", dir.string(), ": ", ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

std::filesystem::path DataDir::open(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::filesystem::path dir = resolve(args, [](const char* name) -> const char* { return std::getenv(name); });
    if (!ensure(dir)) return {};
    return dir;
}

}  // namespace engine
