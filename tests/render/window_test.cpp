// td-client in a window on a virtual display (Xvfb): it opens its window, logs in against the stand-in
// servers, and writes the screenshot of the frame at the asked game time. Skipped, saying so, only where
// Xvfb is not installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "td_build_paths.h"
#include "engine/log.h"
#include "engine/render/backend.h"
#include "server/StandIn.h"
#include "tests/render/virtual_display.h"
#include "tests/server/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ChildProcess;

using render_test::VirtualDisplay;

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!VirtualDisplay::installed()) GTEST_SKIP() << VirtualDisplay::kMissing;
        display = std::make_unique<VirtualDisplay>();
        ASSERT_FALSE(display->display().empty()) << "Xvfb did not start";
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        char tmpl[] = "/tmp/td-window-test-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        display.reset();
        if (!dir.empty() && !HasFailure()) fs::remove_all(dir);
    }

    std::unique_ptr<VirtualDisplay> display;
    fs::path dir;
};

TEST_F(WindowTest, OpensAWindowLogsInAndWritesTheScreenshot) {
    engine::LogCapture log;
    server::StandInOptions options;
    options.port = 0;
    options.battle_servers = 1;
    server::StandIn stand_in(options);
    ASSERT_TRUE(stand_in.start());
    const fs::path shot = dir / "shot.png";
    ChildProcess client(TD_CLIENT_BIN, {"--port", std::to_string(stand_in.logic().port()), "--uid", "4242", "--lang", "1",
                                        "--data-dir", (dir / "data").string(), "--software", "--size", "540x960",
                                        "--screenshot", shot.string(), "--after", "1.5", "--seconds", "60"});
    EXPECT_EQ(client.wait_exit([&] {
        stand_in.poll();
        stand_in.logic().wait(1);
    }),
              0)
        << client.stderr_text();
    const std::string& err = client.stderr_text();
    EXPECT_NE(err.find("window: 540x960"), std::string::npos) << err;
    EXPECT_NE(err.find("td-client: session allright (logic"), std::string::npos) << err;
    EXPECT_NE(err.find("td-client: screenshot written to"), std::string::npos) << err;
    ASSERT_TRUE(fs::exists(shot));
    // The same picture compared with itself is the same; a picture of another size does not compare.
    engine::render::PictureDifference d;
    ASSERT_TRUE(engine::render::compare_png(shot, shot, 0, d));
    EXPECT_EQ(d.mean, 0);
    EXPECT_FALSE(engine::render::compare_png(shot, fs::path(TD_SOURCE_DIR) / "assets/ui/star/1.png", 0, d));
}

TEST_F(WindowTest, NoDisplayRunsHeadless) {
    ::unsetenv("DISPLAY");
    ChildProcess client(TD_CLIENT_BIN, {"--port", "1", "--data-dir", (dir / "data").string(), "--seconds", "0.3"});
    client.wait_exit();
    EXPECT_NE(client.stderr_text().find("td-client: no display: running headless"), std::string::npos) << client.stderr_text();
}

}  // namespace
