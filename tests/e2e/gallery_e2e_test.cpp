// End to end: the gallery (td-client --gallery) against a real td-server draws the first pages of its road,
// from the naming of a new account to the hero tab, each into its PNG: a whole picture of the window's
// size with no magenta pixel (the colour a missing picture used to be drawn in).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/backend.h"
#include "tests/e2e/end_to_end.h"

namespace {

using namespace std::chrono_literals;

class GalleryEndToEnd : public e2e::EndToEnd {};

TEST_F(GalleryEndToEnd, TheFirstPagesAreWholeAndHoldNoMagenta) {
    // As tools/gallery.sh starts it: the guild list shows the guild peers' guild.
    ASSERT_TRUE(start_server({"--guild-peers"}));
    const std::filesystem::path out = dir_.path() / "gallery";
    auto c = client("7001", {"--gallery", out.string()});
    const std::vector<std::string> pages = {"change_name", "login", "login_notice", "lobby", "tab_shop", "tab_heroes"};
    std::vector<std::string> steps;
    for (const auto& p : pages) steps.push_back("gallery: " + p + " written");
    ASSERT_EQ(follow(*c, steps, e2e::kQuiet), "") << logs(*c);
    leave(*c);

    for (const auto& p : pages) {
        SCOPED_TRACE(p);
        const auto picture = engine::render::read_png(out / (p + ".png"));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 540);
        EXPECT_EQ(picture->height, 960);
        size_t magenta = 0;
        for (size_t i = 0; i + 3 < picture->rgba.size(); i += 4)
            if (picture->rgba[i] >= 250 && picture->rgba[i + 1] <= 5 && picture->rgba[i + 2] >= 250) ++magenta;
        EXPECT_EQ(magenta, 0u);
    }
}

}  // namespace
