// The app's data folder: where the stored preferences, replays and caches live.
//
// Chosen from, in this order: the value of --data-dir on the command line ("--data-dir DIR" or
// "--data-dir=DIR"); $XDG_DATA_HOME/td-client when that variable holds an absolute path;
// $HOME/.local/share/td-client (the home folder of the user's account when HOME is unset or empty).
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

namespace engine {

class DataDir {
public:
    static constexpr std::string_view kAppName = "td-client";
    static constexpr std::string_view kOption = "--data-dir";

    // Looks a variable up; nullptr when unset.
    using Getenv = std::function<const char*(const char*)>;

    // The folder these arguments and this environment choose (nothing is created).
    static std::filesystem::path resolve(std::span<const std::string_view> args, const Getenv& getenv);
    // Creates the folder and its parents when missing; false (logged) when it cannot.
    static bool ensure(const std::filesystem::path& dir);
    // resolve() with the program's arguments (argv[0] is skipped) and environment, then ensure().
    // Empty when the folder could not be created.
    static std::filesystem::path open(int argc, const char* const* argv);
};

}  // namespace engine
