/*
 * Collects numbered frame images while recording, and separately runs an encoder process over such
 * a folder. CreateMovie starts the process with its error output on a pipe, and a worker thread
 * reads that pipe, then waits for the exit. The two threads share one Encoding object: the worker
 * adds lines and finally the status under its mutex, and Drain, called from each update, takes
 * them out on the main thread. The object lives until Drain has seen the status and joined the
 * worker, and while it exists no second encoding can start.
 */
#include "match/MovieRecord.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/log.h"
#include "engine/world.h"

extern char** environ;

using engine::Log;

void MovieRecord::awake() {
    engine::SingleInstance<MovieRecord>::awake();
    std::error_code ec;
    // The error_code form keeps a failure from throwing; the result is not looked at.
    std::filesystem::create_directories(root / "tImg", ec);
    std::filesystem::create_directories(root / "movie", ec);
}

// Destroying a joinable std::thread ends the program, so the worker is joined first. This blocks
// until the encoder has ended.
MovieRecord::~MovieRecord() {
    if (encoding_ && encoding_->worker.joinable()) encoding_->worker.join();
}

void MovieRecord::on_destroy() { clear_inst(); }

void MovieRecord::StartRecord() {
    std::error_code ec;
    // Clears the earlier images; leftovers of a longer recording would otherwise follow the new
    // ones in the sequence.
    std::filesystem::remove_all(root / "tImg", ec);
    std::filesystem::create_directories(root / "tImg", ec);
    state = 1;
    Log::info("MovieRecord: recording into ", (root / "tImg").string());
}

void MovieRecord::StopRecord() {
    state = -1;
    index = 0;
    Log::info("MovieRecord: stopped");
}

// After the frame's drawing: the picture of this frame.
void MovieRecord::late_update() {
    if (state != 1 || !capture) return;
    const std::filesystem::path file = root / "tImg" / ("img" + std::to_string(index) + ".jpg");
    // The number moves on only after a successful write, so a failed frame leaves no gap in the
    // sequence: if image 7 fails, the next frame tries 7 again.
    if (capture(file)) ++index;
    else Log::error("MovieRecord: frame ", index, " not written");
}

std::vector<std::string> MovieRecord::EncoderArgs(const std::filesystem::path& dir, const std::string& path,
                                                  const std::string& comName, const std::string& outFileName) {
    // With path "tImg" and comName "img" the input pattern is dir/tImg/img%d.jpg, which matches
    // the names late_update writes.
    return {EncoderProgram, "-i", (dir / path / (comName + "%d.jpg")).string(), "-r", "25", "-vcodec", "mpeg4",
            outFileName};
}

bool MovieRecord::encoding() const { return encoding_ != nullptr; }

bool MovieRecord::CreateMovie(const std::string& path, const std::string& comName, const std::string& outFileName) {
    // The name is passed as a bare argument, and one with a leading dash would be read as an
    // option.
    if (outFileName.empty() || outFileName.front() == '-') {
        Log::error("MovieRecord: output name '", outFileName, "' refused");
        return false;
    }
    if (encoding_) {
        Log::error("MovieRecord: an encoding runs already");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(root / "movie", ec);
    const std::vector<std::string> args = EncoderArgs(root, path, comName, outFileName);
    int err[2];
    // O_CLOEXEC closes both pipe ends in the encoder at exec; the copy made onto descriptor 2
    // below does not carry the flag and stays open.
    if (::pipe2(err, O_CLOEXEC) != 0) {
        Log::error("MovieRecord: no pipe: ", std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The encoder runs inside root, which is what makes a relative outFileName land there.
    posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args must stay unchanged until the spawn has
    // returned.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Returns the error number itself and does not go through errno, hence strerror(spawned)
    // below.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // After this the parent closes its own write end too; while that stayed open, the worker's
    // read would never reach end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(err[1]);
    if (spawned != 0) {
        ::close(err[0]);
        Log::error("MovieRecord: the encoder '", EncoderProgram, "' did not start: ", std::strerror(spawned));
        return false;
    }
    Log::info("MovieRecord: encoding ", (root / path / (comName + "%d.jpg")).string(), " into ", outFileName);
    encoding_ = std::make_unique<Encoding>();
    encoding_->out = outFileName;
    Encoding* e = encoding_.get();
    // The raw pointer e stays valid because encoding_ is released only after this thread was
    // joined.
    e->worker = std::thread([e, fd = err[0], pid] {
        std::string pending;
        char buf[4096];
        auto put = [e](std::string line) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::lock_guard lock(e->mutex);
            e->lines.push_back(std::move(line));
        };
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            pending.append(buf, size_t(n));
            // A read can end in the middle of a line: "ab\ncd" hands over "ab" and keeps "cd"
            // until more arrives or the pipe ends.
            for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) put(pending.substr(0, nl));
        }
        if (!pending.empty()) put(pending);
        ::close(fd);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // The status is set after the last line was stored, so a Drain that sees it has also taken
        // every line.
        std::lock_guard lock(e->mutex);
        e->status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    });
    return true;
}

void MovieRecord::Output(const std::string& line) {
    if (!line.empty()) Log::info("MovieRecord: ", line);
}

void MovieRecord::update() { Drain(); }

void MovieRecord::Drain() {
    if (!encoding_) return;
    std::vector<std::string> lines;
    std::optional<int> status;
    {
        // The lock covers just the swap and the copy, so the worker is not held up while the lines
        // are logged.
        std::lock_guard lock(encoding_->mutex);
        lines.swap(encoding_->lines);
        status = encoding_->status;
    }
    for (const std::string& line : lines) Output(line);
    if (!status) return;
    encoding_->worker.join();
    // The name is copied and the encoding released before the callback, so the callback may itself
    // call CreateMovie.
    const std::string out = encoding_->out;
    encoding_.reset();
    if (*status != 0) {
        Log::error("MovieRecord: the encoder ended with status ", *status, "; no video made");
        return;
    }
    Log::info("MovieRecord: video ", out, " made");
    if (OnMovieCreateOver) OnMovieCreateOver(out);
}
