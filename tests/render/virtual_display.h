// An X server of our own (Xvfb) on a free display number, for the life of the object, with $DISPLAY set
// to it meanwhile. The window tests skip, saying so, only where Xvfb is not installed.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/server/test_support.h"

namespace render_test {

class VirtualDisplay {
public:
    static constexpr const char* kXvfb = "/usr/bin/Xvfb";
    static constexpr const char* kMissing = "Xvfb is not installed (./dev setup installs xvfb)";

    static bool installed() { return ::access(kXvfb, X_OK) == 0; }

    // screen: WxHxDEPTH. display() stays empty when the server did not start.
    explicit VirtualDisplay(const std::string& screen = "1080x1920x24") {
        if (!installed()) return;
        // -displayfd: the server picks a free display and writes its number on our pipe.
        server_ = std::make_unique<testsupport::ChildProcess>(
            kXvfb, std::vector<std::string>{"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
        if (auto line = server_->first_line(); line && !line->empty()) {
            display_ = ":" + *line;
            ::setenv("DISPLAY", display_.c_str(), 1);
        }
    }
    ~VirtualDisplay() {
        ::unsetenv("DISPLAY");
        if (!server_) return;
        server_->signal(SIGTERM);  // lets it remove its lock file
        server_->wait_exit();
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& display() const { return display_; }

private:
    std::unique_ptr<testsupport::ChildProcess> server_;
    std::string display_;
};

}  // namespace render_test
