// Every file the client or the stand-in writes survives a kill at any moment of its write: a child
// process writes it over and over, alternating two versions, and is killed (SIGKILL) after a different
// delay each time; afterwards the file reads back whole through its own reader, as one version or the
// other. The writers: a plain file, the stored preferences (which hold the battle history), a replay as
// the recorder saves it (zipped in place, then renamed to its name), and the stand-in's state file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "core/app/Util.h"
#include "core/data/dbconfig.h"
#include "engine/atomic_file.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "server/Accounts.h"
#include "tests/engine/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Version v's bytes: big enough that a write takes a while, and each version's bytes its own.
std::string bytes_of(int v, size_t size) { return std::string(size, static_cast<char>('a' + v % 26)); }

// The version that `text` holds whole, if any.
std::optional<int> version_of(const std::string& text, size_t size) {
    if (text.size() != size || text.empty()) return std::nullopt;
    if (text.find_first_not_of(text[0]) != std::string::npos) return std::nullopt;
    return text[0] - 'a';
}

std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Writer {
    const char* name;
    // Writes version v into the folder.
    std::function<void(const fs::path& dir, int v)> write;
    // The version the folder holds whole; nothing when the file is not whole (or missing).
    std::function<std::optional<int>(const fs::path& dir)> read;
};

constexpr size_t kFileSize = 512 * 1024;
constexpr size_t kPrefSize = 64 * 1024;
constexpr size_t kReplaySize = 256 * 1024;

server::Accounts::Options state_options(const fs::path& dir) {
    server::Accounts::Options o;
    o.state_file = dir / "state.json";
    o.data_dir = dbconfig::DefaultDir();
    return o;
}

const Writer kWriters[] = {
    {"a file",
     [](const fs::path& dir, int v) {
         std::string error;
         engine::write_file_atomically(dir / "file", bytes_of(v, kFileSize), error);
     },
     [](const fs::path& dir) { return version_of(read_all(dir / "file"), kFileSize); }},
    {"preferences",
     [](const fs::path& dir, int v) {
         engine::Prefs prefs(dir / "prefs.json");
         prefs.set_int("version", v);
         prefs.set_string("history", bytes_of(v, kPrefSize));
         prefs.save();
     },
     [](const fs::path& dir) -> std::optional<int> {
         const engine::Prefs prefs(dir / "prefs.json");
         const int v = prefs.get_int("version", -1);
         if (v < 0 || prefs.get_string("history") != bytes_of(v, kPrefSize)) return std::nullopt;
         return v;
     }},
    {"a replay",
     [](const fs::path& dir, int v) {
         std::string error;
         if (!engine::write_file_atomically(dir / "record", bytes_of(v, kReplaySize), error)) return;
         if (Util::ZipFileForVideo(dir / "record") != 0) return;
         fs::rename(dir / "record", dir / "10001_1.brv");
     },
     [](const fs::path& dir) -> std::optional<int> {
         try {
             const auto data = Util::UnZipFile(dir / "10001_1.brv");
             return version_of(std::string(data.begin(), data.end()), kReplaySize);
         } catch (const std::exception&) {
             return std::nullopt;
         }
     }},
    {"the stand-in's state file",
     [](const fs::path& dir, int v) {
         server::Accounts accounts(state_options(dir));
         if (!accounts.load()) return;
         accounts.create("u" + std::to_string(v), "player" + std::to_string(v));
     },
     [](const fs::path& dir) -> std::optional<int> {
         server::Accounts accounts(state_options(dir));
         if (!accounts.load() || !accounts.find("u0")) return std::nullopt;
         return 0;
     }},
};

TEST(KillWhileWriting, TheOldOrTheNewFileIsThereWhole) {
    engine::LogCapture quiet;
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        engine_test::TempDir dir;
        w.write(dir.path(), 0);
        ASSERT_EQ(w.read(dir.path()), 0) << "the first version did not read back";
        for (int round = 0; round < 40; ++round) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int v = 1;; ++v) w.write(dir.path(), v);
            }
            // From the very start of the first write to well into later ones.
            ::usleep(static_cast<useconds_t>(round * round * 37));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
            EXPECT_TRUE(w.read(dir.path()).has_value()) << "round " << round << ": the file is not whole";
        }
    }
}

}  // namespace
