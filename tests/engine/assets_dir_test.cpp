// The assets folder: the order in which the command line, the environment, the folder installed beside
// the program and the compiled-in source tree are asked, and a folder that is not there.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/assets_dir.h"
#include "engine/log.h"
#include "temp_dir.h"

namespace engine_test {
namespace {

namespace fs = std::filesystem;
using engine::AssetsDir;
using From = AssetsDir::From;

TEST(AssetsDir, AsksTheOptionThenTheVariableThenTheInstalledFolderThenTheSourceTree) {
    // <tmp>/opt, <tmp>/env, <tmp>/prefix/bin/td-client with <tmp>/prefix/share/td-client/assets, and a
    // program <tmp>/bare/bin/td-client with nothing installed beside it.
    TempDir dir;
    // Only folders are made. Neither program file exists, so resolve has to work from the
    // program's path alone.
    for (const char* d : {"opt", "env", "prefix/bin", "prefix/share/td-client/assets", "bare/bin"})
        fs::create_directories(dir / d);
    const std::string opt = (dir / "opt").string(), env = (dir / "env").string();
    const fs::path installed_program = dir / "prefix/bin/td-client", bare_program = dir / "bare/bin/td-client";
    // The compiled-in folder is not created either; as the last choice it is expected back without
    // having to exist.
    const fs::path installed = dir / "prefix/share/td-client/assets", compiled = "/compiled/assets";

    struct Case {
        const char* name;
        // No value means that the option was not given, which differs from an option whose folder
        // is missing: that one is still returned.
        std::optional<std::string> option;
        std::optional<std::string> variable;
        fs::path program;
        fs::path expected;
        From from;
    };
    // The option wins even when its folder is missing, so a mistyped path is not silently replaced
    // by another folder. The variable has to name a real folder, or the next place is asked.
    const Case cases[] = {
        {"the option before everything", opt, env, installed_program, opt, From::option},
        {"an option that is no folder is still the option", opt + "/missing", env, installed_program,
         opt + "/missing", From::option},
        {"the variable before the installed folder", {}, env, installed_program, env, From::variable},
        {"a variable that is no folder is passed over", {}, env + "/missing", installed_program, installed,
         From::installed},
        {"an empty variable is passed over", {}, "", installed_program, installed, From::installed},
        {"the installed folder beside the program", {}, {}, installed_program, installed, From::installed},
        {"nothing installed: the source tree", {}, {}, bare_program, compiled, From::compiled},
        {"no program file: the source tree", {}, {}, {}, compiled, From::compiled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, std::string> vars =
            c.variable ? std::map<std::string, std::string>{{AssetsDir::kVariable, *c.variable}}
                       : std::map<std::string, std::string>{};
        // Stands in for the real environment, so the result does not depend on the machine. An
        // unset variable gives null, and the returned text stays valid because vars outlives the
        // call to resolve.
        const auto getenv = [&](const char* name) -> const char* {
            const auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
        const std::optional<fs::path> option = c.option ? std::optional<fs::path>(*c.option) : std::nullopt;
        const AssetsDir::Choice got = AssetsDir::resolve(option, getenv, c.program, compiled);
        EXPECT_EQ(got.dir, c.expected);
        // The source is checked as well as the path, so that a right folder found for the wrong
        // reason still fails.
        EXPECT_EQ(got.from, c.from);
    }
}

TEST(AssetsDir, AnOptionThatIsNoFolderIsRefused) {
    TempDir dir;
    engine::LogCapture log;
    // resolve above returns a missing option as it stands; choose is the step that turns it down,
    // with an empty result and an error in the log.
    EXPECT_FALSE(AssetsDir::choose(dir / "missing"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "is no folder"));
}

}  // namespace
}  // namespace engine_test
