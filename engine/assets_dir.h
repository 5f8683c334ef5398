// The assets folder: the data tables, texts, sounds and object templates that the programs read.
//
// Chosen from, in this order: the folder named on the command line (--assets DIR); the folder in
// $TD_ASSETS; the folder installed beside the program (<prefix>/share/td-client/assets for a program in
// <prefix>/bin/); the source tree's assets/ that the build compiled in (Resources::compiled_root). A
// folder named on the command line must exist; the variable and the installed folder are passed over
// when they name no folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

class AssetsDir {
public:
    static constexpr std::string_view kOption = "--assets";
    static constexpr const char* kVariable = "TD_ASSETS";
    // Below the prefix that holds bin/.
    static constexpr std::string_view kInstalled = "share/td-client/assets";

    enum class From { option, variable, installed, compiled };
    struct Choice {
        std::filesystem::path dir;
        From from = From::compiled;
    };
    // Looks a variable up; nullptr when unset.
    using Getenv = std::function<const char*(const char*)>;

    // The folder that these choose; program is the running program's file (empty when unknown). Nothing
    // is logged; an option that names no folder is taken as it is (choose() refuses it).
    static Choice resolve(const std::optional<std::filesystem::path>& option, const Getenv& getenv,
                          const std::filesystem::path& program, const std::filesystem::path& compiled);
    // What a choice came from, for the log: "--assets", "TD_ASSETS", "installed beside the program",
    // "the source tree".
    static std::string_view describe(From from);

    // The running program's file (/proc/self/exe); empty when unknown.
    static std::filesystem::path program();
    // Chooses this run's folder from option, the environment and the program's place, logs it
    // ("assets: DIR (FROM)") and makes it what current() answers. False, logged, when option names no
    // folder.
    static bool choose(const std::optional<std::filesystem::path>& option);
    // The folder chosen for this run; before choose(), the one that the environment and the program's
    // place choose.
    static std::filesystem::path current();
};

}  // namespace engine
