// The app's data folder: which folder the arguments and environment choose, and creating it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/data_dir.h"
#include "engine/log.h"
#include "temp_dir.h"

namespace engine_test {
namespace {

using engine::DataDir;

// Checks which folder DataDir picks from arguments and environment, and how it creates that
// folder. The resolve() tests pass in their own lookup function, so the variables of the real
// environment don't matter, and each table row states one set of inputs with the folder they lead
// to. The ensure() and open() tests work on real folders below a TempDir.
struct DirCase {
    const char* name;
    std::vector<std::string_view> args;
    std::map<std::string, std::string> env;
    std::string expected;
    bool logs_error = false;
};

// Lets a failing case print its name in place of its raw bytes.
void PrintTo(const DirCase& c, std::ostream* os) { *os << c.name; }

class DataDirResolve : public ::testing::TestWithParam<DirCase> {};

TEST_P(DataDirResolve, Chooses) {
    const DirCase& c = GetParam();
    engine::LogCapture log;
    // Null means unset, which is kept apart from a variable set to "". The returned text belongs
    // to the case and outlives the call.
    const auto got = DataDir::resolve(c.args, [&](const char* name) -> const char* {
        auto it = c.env.find(name);
        return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(got, std::filesystem::path(c.expected));
    // Compared in both directions, so a row with good options also fails if the error is logged.
    EXPECT_EQ(log.contains(engine::LogLevel::Error, "--data-dir needs a folder"), c.logs_error);
}

// The option wins, then an absolute XDG_DATA_HOME, then HOME. A relative path is taken from the
// option but not from XDG_DATA_HOME. An option without a value logs an error and falls back to the
// environment.
const DirCase kDirCases[] = {
    {"Home", {}, {{"HOME", "/home/ann"}}, "/home/ann/.local/share/td-client"},
    {"Xdg", {}, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ann"}}, "/xdg/td-client"},
    {"EmptyXdgFallsBack", {}, {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/td-client"},
    {"RelativeXdgIgnored", {}, {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}}, "/h/.local/share/td-client"},
    {"OptionWins", {"--data-dir", "/d"}, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}}, "/d"},
    {"OptionWithEquals", {"--data-dir=/d/e"}, {{"HOME", "/h"}}, "/d/e"},
    {"OptionAmongOthers", {"--fps", "45", "--data-dir", "rel/dir", "--x"}, {{"HOME", "/h"}}, "rel/dir"},
    {"OptionWithoutValue", {"--data-dir"}, {{"HOME", "/h"}}, "/h/.local/share/td-client", true},
    {"OptionWithEmptyValue", {"--data-dir="}, {{"HOME", "/h"}}, "/h/.local/share/td-client", true},
    {"LookalikeOptionIgnored", {"--data-directory=/x"}, {{"HOME", "/h"}}, "/h/.local/share/td-client"},
};

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Engine, DataDirResolve, ::testing::ValuesIn(kDirCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataDir, WithoutHomeUsesTheAccountsHomeFolder) {
    const auto got = DataDir::resolve({}, [](const char*) -> const char* { return nullptr; });
    // The folder depends on the account that runs the test, so only its shape is checked.
    EXPECT_TRUE(got.is_absolute() || got.string().rfind("./", 0) == 0) << got;
    EXPECT_EQ(got.filename(), "td-client");
    EXPECT_EQ(got.parent_path().filename(), "share");
}

TEST(DataDir, CreatesMissingFolders) {
    TempDir tmp;
    const auto dir = tmp / "a" / "b" / "td-client";
    EXPECT_TRUE(DataDir::ensure(dir));
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_TRUE(DataDir::ensure(dir));  // already there
}

TEST(DataDir, FileInTheWayIsAnError) {
    engine::LogCapture log;
    TempDir tmp;
    // The temporary stream closes at the end of the statement, so the file exists before ensure()
    // runs.
    std::ofstream(tmp / "taken") << "x";
    EXPECT_FALSE(DataDir::ensure(tmp / "taken"));
    // Here the file stands where a parent folder is needed.
    EXPECT_FALSE(DataDir::ensure(tmp / "taken" / "below"));
    // One message for each failed call.
    EXPECT_EQ(log.count("Cannot create the data folder"), 2u);
}

TEST(DataDir, OpenTakesTheCommandLine) {
    TempDir tmp;
    const std::string dir = (tmp / "from-args").string();
    // argv[0] is the program, never an option.
    const std::string decoy = "--data-dir=" + (tmp / "decoy").string();
    // Holds pointers into decoy and dir, which must stay alive and unchanged until open() returns.
    const char* argv[] = {decoy.c_str(), "--data-dir", dir.c_str()};
    EXPECT_EQ(DataDir::open(3, argv), std::filesystem::path(dir));
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_FALSE(std::filesystem::exists(tmp / "decoy"));
}

TEST(DataDir, OpenGivesNothingWhenTheFolderCannotBeMade) {
    engine::LogCapture log;
    TempDir tmp;
    std::ofstream(tmp / "taken") << "x";
    const std::string dir = (tmp / "taken" / "below").string();
    const char* argv[] = {"td-client", "--data-dir", dir.c_str()};
    // An empty path is how open() reports failure.
    EXPECT_EQ(DataDir::open(3, argv), std::filesystem::path());
}

}  // namespace
}  // namespace engine_test
