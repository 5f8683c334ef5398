// Pictures drawn off screen compared with their stored references under tests/render/reference/.
//
// TD_UPDATE_REFERENCES=1 writes the references instead of comparing (look at them before committing).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "td_build_paths.h"
#include "engine/render/backend.h"

namespace render_test {

// The largest mean difference per channel (0..255), and the share of pixels off by more than kThreshold,
// that still count as the same picture: fonts and scaling may round differently from one build to another.
constexpr double kMeanTolerance = 2.0;
constexpr int kThreshold = 48;
constexpr double kShareTolerance = 0.01;

inline std::filesystem::path reference_dir() { return std::filesystem::path(TD_SOURCE_DIR) / "tests/render/reference"; }

// The screen's picture against reference_dir()/<name>.png; a picture that differs stays in the temporary
// folder, named in the failure.
inline void expect_matches_reference(engine::render::Offscreen& screen, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path reference = reference_dir() / (name + ".png");
    const fs::path drawn = fs::temp_directory_path() / ("td-render-" + name + "-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(screen.save_png(drawn));
    if (const char* update = std::getenv("TD_UPDATE_REFERENCES"); update && std::string(update) == "1") {
        fs::create_directories(reference_dir());
        fs::copy_file(drawn, reference, fs::copy_options::overwrite_existing);
        fs::remove(drawn);
        GTEST_SKIP() << "wrote " << reference;
    }
    engine::render::PictureDifference d;
    ASSERT_TRUE(engine::render::compare_png(drawn, reference, kThreshold, d)) << "cannot compare with " << reference;
    EXPECT_LE(d.mean, kMeanTolerance) << "drawn: " << drawn;
    EXPECT_LE(d.share_over, kShareTolerance) << "drawn: " << drawn;
    if (!testing::Test::HasFailure()) fs::remove(drawn);
}

}  // namespace render_test
