// A fresh folder under the system's temporary folder, removed with everything in it.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace engine_test {

class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        // The process id keeps parallel test runs apart, and the atomic counter keeps instances
        // within one run apart.
        path_ = std::filesystem::temp_directory_path() /
                ("td-engine-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears leftovers from an earlier process that had the same id.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing, so cleanup cannot throw out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder its twin still uses.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace engine_test
