// The window module that td-client loads for a window or a picture: a headless client runs without it
// (and without SDL), a headless picture comes through it, and files that are no module of this build are
// refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "td_build_paths.h"
#include "engine/log.h"
#include "engine/render/window_module.h"
#include "tests/server/test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::render::WindowModule;
using testsupport::ChildProcess;

// Gives each test a directory of its own, which stays on disk for inspection when the test has
// failed.
class WindowModuleTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/td-window-module-test-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // The path is still empty if the directory could not be made, and then there is nothing to
        // remove.
        if (!dir.empty() && !HasFailure()) fs::remove_all(dir);
    }

    // Linux lists every file mapped into a process here, so a loaded shared library shows by its
    // name. The result is empty if the list cannot be read.
    static std::string maps_of(pid_t pid) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
};

TEST_F(WindowModuleTest, FilesThatAreNoModuleOfThisBuildAreRefused) {
    engine::LogCapture log;
    EXPECT_EQ(WindowModule::load(dir / WindowModule::kFileName), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "window backend: cannot load"));
    const fs::path text = dir / "text.so";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(text) << "not a shared object";
    EXPECT_EQ(WindowModule::load(text), nullptr);
    // A shared object without the entry point.
    EXPECT_EQ(WindowModule::load("libz.so.1"), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "is not a window module of this build"));
}

TEST_F(WindowModuleTest, HeadlessClientRunsWithoutTheModule) {
    ChildProcess client(TD_CLIENT_BIN, {"--headless", "--port", "1", "--data-dir", (dir / "data").string(), "--seconds", "30"});
    // Waits until the client is running and has logged this, so that the maps are read from a
    // process past its start.
    ASSERT_TRUE(testsupport::logged(client, "connect servers")) << client.stderr_text();
    const std::string maps = maps_of(client.pid());
    // Proves that the list was really read; an empty one would pass both checks below.
    ASSERT_NE(maps.find("td-client"), std::string::npos);
    EXPECT_EQ(maps.find(WindowModule::kFileName), std::string::npos);
    EXPECT_EQ(maps.find("libSDL2"), std::string::npos);
}

TEST_F(WindowModuleTest, HeadlessPictureIsDrawnThroughTheModule) {
    const fs::path shot = dir / "shot.png";
    ChildProcess client(TD_CLIENT_BIN, {"--headless", "--port", "1", "--data-dir", (dir / "data").string(), "--screenshot",
                                        shot.string(), "--after", "0.2", "--seconds", "30"});
    // The picture is looked for only after the client has exited.
    EXPECT_EQ(client.wait_exit(), 0) << client.stderr_text();
    EXPECT_NE(client.stderr_text().find("td-client: screenshot written to"), std::string::npos) << client.stderr_text();
    EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
