// The developer's recorder: the encoder's argument vector, its error lines in order, a non-zero exit
// that makes no video, a refused output name, the image numbering that restarts after a stop, and (with
// the encoder installed) ten drawn frames made into a video while the frame loop ticks.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/log.h"
#include "engine/render/backend.h"
#include "engine/world.h"
#include "match/MovieRecord.h"
#include "tests/engine/temp_dir.h"
#include "ui/common/Widgets.h"

namespace {

// Runs a MovieRecord component in a small world: between StartRecord and StopRecord each step
// captures one numbered image, and CreateMovie runs an encoder over the images while the world
// keeps stepping. The recorder works in a temporary folder, and a shell script can take the
// encoder's place so that a test chooses its output and exit status. The finished callback and the
// encoder's program name are static, which is why TearDown resets them.
class MovieRecordTest : public testing::Test {
protected:
    void SetUp() override {
        recorder = world.create("MovieRecord")->add_component<MovieRecord>();
        recorder->root = dir.path();
        MovieRecord::OnMovieCreateOver = [this](const std::string& out) { made.push_back(out); };
    }
    void TearDown() override {
        MovieRecord::OnMovieCreateOver = nullptr;
        MovieRecord::EncoderProgram = "ffmpeg";
    }
    // A stand-in encoder: a shell script of these lines.
    std::string script(const std::string& body) {
        const auto file = dir.path() / "encoder.sh";
        // The unnamed stream closes at the end of its statement, so the script is complete before
        // anything runs it. Each call writes the same file anew.
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return file.string();
    }
    // Steps the frame loop until the encoding ended; the frames it took.
    int run_encoding() {
        int frames = 0;
        // Stops after 2700 frames at the latest, so a caller that needs the encoding to be over
        // must still ask encoding().
        for (; recorder->encoding() && frames < 45 * 60; ++frames) {
            world.step(1.0 / 45);
            ::usleep(2000);
        }
        return frames;
    }

    engine::LogCapture log;
    // Members are destroyed in reverse order, so the world and its recorder go before this folder
    // and the log capture.
    engine_test::TempDir dir;
    engine::World world;
    MovieRecord* recorder = nullptr;
    std::vector<std::string> made;
};

TEST_F(MovieRecordTest, TheEncoderGetsOneArgumentPerWordWhateverTheNamesHold) {
    // Root, folder and prefix join into one argument that ends in a number pattern: image 3 is
    // read from "a b3.jpg". The spaces and semicolons must neither split an argument nor start a
    // command.
    const auto args = MovieRecord::EncoderArgs("/w d", "my shots; rm -rf x", "a b", "movie/out file;.mp4");
    EXPECT_EQ(args, (std::vector<std::string>{"ffmpeg", "-i", "/w d/my shots; rm -rf x/a b%d.jpg", "-r", "25", "-vcodec",
                                              "mpeg4", "movie/out file;.mp4"}));
    // An output name with a leading dash would be taken by ffmpeg as an option, not as a file.
    EXPECT_FALSE(recorder->CreateMovie("tImg", "img", "-y"));
    EXPECT_FALSE(recorder->CreateMovie("tImg", "img", ""));
    EXPECT_TRUE(log.contains("refused"));
}

TEST_F(MovieRecordTest, OnlyAnEncoderThatEndsWellMakesAVideo) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> lines;
        bool made;
    };
    const Case cases[] = {
        {"status 0", "echo 'frame 1' >&2; echo >&2; echo 'frame 2' >&2; echo 'to stdout'; exit 0", {"frame 1", "frame 2"}, true},
        {"status 3", "echo 'bad input' >&2; echo 'giving up' >&2; exit 3", {"bad input", "giving up"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        made.clear();
        log.clear();
        MovieRecord::EncoderProgram = script(c.body);
        ASSERT_TRUE(recorder->CreateMovie("tImg", "img", "movie/out.mp4"));
        run_encoding();
        ASSERT_FALSE(recorder->encoding());
        // The position runs on across the expected lines: a match at 4 makes the next search start
        // at 5, which is what checks the order. Other lines in between are passed over.
        size_t at = 0;
        for (const std::string& line : c.lines) {
            bool found = false;
            for (; at < log.lines().size() && !found; ++at) found = log.lines()[at].text == "MovieRecord: " + line;
            EXPECT_TRUE(found) << line << " (in order)";
        }
        EXPECT_FALSE(log.contains("to stdout")) << "only the error output is read";
        EXPECT_EQ(made, c.made ? std::vector<std::string>{"movie/out.mp4"} : std::vector<std::string>{});
        EXPECT_EQ(log.contains(engine::LogLevel::Error, "no video made"), !c.made);
    }
    // The list is still empty from the status 3 case, so the last check shows that a program that
    // cannot be started reports no video.
    MovieRecord::EncoderProgram = (dir.path() / "no-such-encoder").string();
    EXPECT_FALSE(recorder->CreateMovie("tImg", "img", "movie/out.mp4"));
    EXPECT_TRUE(made.empty());
}

TEST_F(MovieRecordTest, StoppingRestartsTheImageNumbering) {
    int shots = 0;
    recorder->capture = [&shots](const std::filesystem::path& file) {
        std::ofstream(file) << "frame " << shots++;
        return true;
    };
    world.step(1.0 / 45);
    EXPECT_EQ(shots, 0) << "idle: nothing is captured";
    recorder->StartRecord();
    for (int i = 0; i < 3; ++i) world.step(1.0 / 45);
    // The index is the number the next image gets: 3 after img0, img1 and img2.
    EXPECT_EQ(recorder->index, 3);
    recorder->StopRecord();
    EXPECT_EQ(recorder->index, 0);
    world.step(1.0 / 45);
    recorder->StartRecord();
    for (int i = 0; i < 2; ++i) world.step(1.0 / 45);
    recorder->StopRecord();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "tImg" / "img0.jpg"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "tImg" / "img1.jpg"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "tImg" / "img2.jpg")) << "a new recording empties the folder";
}

// Tries the colon-separated folders of PATH in turn. For /usr/bin:/bin the first pass tries
// /usr/bin and leaves /bin; the second finds no colon, so it takes all the rest and the loop ends.
// An unset PATH gives false.
bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::filesystem::path dir(std::string(rest.substr(0, colon)));
        if (::access((dir / program).c_str(), X_OK) == 0) return true;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

TEST_F(MovieRecordTest, TenDrawnFramesBecomeAVideoWhileTheFrameLoopTicks) {
    if (!on_path("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    engine::render::Offscreen screen(world, 320, 240);
    ASSERT_TRUE(screen.ok());
    engine::GameObject* page = world.create("page");
    widgets::ensure_canvas(page, 1);
    engine::ui::Image* square = widgets::image(page, "square", {300, 300});
    recorder->capture = [&screen](const std::filesystem::path& file) { return screen.save_jpg(file, MovieRecord::kJpegQuality); };
    recorder->StartRecord();
    for (int i = 0; i < 10; ++i) {
        square->set_color({float(i) / 10, 0.5f, 1 - float(i) / 10, 1});
        // Drawn before the step, so that the step's capture has this frame's colour to save.
        screen.draw();
        world.step(1.0 / 45);
    }
    // Must come before run_encoding, whose steps would otherwise go on capturing images into the
    // folder the encoder reads.
    recorder->StopRecord();
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(std::filesystem::exists(dir.path() / "tImg" / ("img" + std::to_string(i) + ".jpg"))) << i;
    ASSERT_TRUE(recorder->CreateMovie("tImg", "img", "movie/ten.mp4"));
    const int frames = run_encoding();
    EXPECT_GT(frames, 0) << "the frame loop kept going while the encoder worked";
    EXPECT_EQ(made, (std::vector<std::string>{"movie/ten.mp4"})) << [&] {
        std::string all;
        for (const auto& l : log.lines()) all += l.text + "\n";
        return all;
    }();
    // The output name is resolved against the recorder's root, while the callback gets it as it
    // was passed.
    EXPECT_GT(std::filesystem::file_size(dir.path() / "movie" / "ten.mp4"), 0u);
}

}  // namespace
