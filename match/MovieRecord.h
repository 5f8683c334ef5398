// A developer's screen recorder: while recording, every drawn frame is written as a JPEG image
// "tImg/img<index>.jpg" (0, 1, 2, ...), and a folder of such images becomes a video through an external
// encoder program. Nothing in the game starts it: a developer does (td-client --record-movie).
//
// The encoder runs as a process of its own, started without a shell from an argument vector, on a worker
// thread: the frame loop keeps ticking while it works. Its error lines and its end reach the main thread
// through the recorder's update: each line goes to Output, and only an exit with status 0 reports a video
// made (OnMovieCreateOver); any other end is logged as a failure.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/single_instance.h"

class MovieRecord : public engine::SingleInstance<MovieRecord> {
public:
    static constexpr int kJpegQuality = 90;
    // The encoder program: a name looked up on PATH, or a path.
    static inline std::string EncoderProgram = "ffmpeg";
    // Called with the output file name after a video was made.
    static inline std::function<void(const std::string&)> OnMovieCreateOver;
    static MovieRecord* Inst() { return inst; }

    int state = -1;  // -1 idle, 1 recording
    int index = 0;   // number of the next image
    // The folder that holds "tImg" and "movie" (the working directory unless set).
    std::filesystem::path root = std::filesystem::current_path();
    // Writes the picture last drawn as a JPEG to the file; set by whoever draws the frames.
    std::function<bool(const std::filesystem::path&)> capture;

    void StartRecord();
    void StopRecord();
    void SetRate() {}
    // Runs the encoder over root/path/comName%d.jpg into outFileName (relative to root); false when it
    // does not start (an output name beginning with "-" is refused, a program that is missing).
    bool CreateMovie(const std::string& path, const std::string& comName, const std::string& outFileName);
    // Logs a non-empty line of the encoder's error output.
    static void Output(const std::string& line);
    // The encoder's arguments, the program's name first.
    [[nodiscard]] static std::vector<std::string> EncoderArgs(const std::filesystem::path& dir, const std::string& path,
                                                              const std::string& comName, const std::string& outFileName);
    [[nodiscard]] bool encoding() const;

    ~MovieRecord() override;

protected:
    void awake() override;
    void late_update() override;
    void update() override;
    void on_destroy() override;

private:
    // What the worker hands to the main thread.
    struct Encoding {
        std::mutex mutex;
        std::vector<std::string> lines;
        std::optional<int> status;  // the exit status once it ended (-1: it did not start or was killed)
        std::string out;
        std::thread worker;
    };
    void Drain();
    std::unique_ptr<Encoding> encoding_;
};
