// What the end-to-end cases of broken sessions share: counting a log's lines, and a client data folder
// with something stored in it beforehand (a preference and a replay file) that must come through
// whatever the servers do, together with the history and the replay of a battle that reached its
// settlement.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/prefs.h"

namespace e2e {

// How many times `text` occurs in `log`.
inline size_t count(const std::string& log, std::string_view text) {
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++n;
    return n;
}

class Keepsakes {
public:
    static constexpr const char* kPref = "e2e_kept";
    static constexpr int kPrefValue = 7;
    static constexpr const char* kReplay = "kept.brv";
    static constexpr const char* kReplayBytes = "a replay kept from an earlier battle";

    // Stores them in `data_dir`, the client's data folder, before its first start.
    explicit Keepsakes(std::filesystem::path data_dir) : dir_(std::move(data_dir)) {
        std::filesystem::create_directories(dir_ / "b_review");
        engine::Prefs prefs(dir_ / "prefs.json");
        prefs.set_int(kPref, kPrefValue);
        EXPECT_TRUE(prefs.save());
        std::ofstream(dir_ / "b_review" / kReplay, std::ios::binary) << kReplayBytes;
    }

    // After the client left: both are as they were; with `settled`, the battle's history record is stored
    // and names a replay file that exists.
    void expect_kept(bool settled) const {
        const engine::Prefs prefs(dir_ / "prefs.json");
        EXPECT_EQ(prefs.get_int(kPref), kPrefValue);
        std::ifstream replay(dir_ / "b_review" / kReplay, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(replay), {}), kReplayBytes);
        if (!settled) return;
        const std::string pid = prefs.get_string("cur_player_pid");
        ASSERT_FALSE(pid.empty());
        const std::string name = prefs.get_string(pid + "ReviewName0");
        EXPECT_FALSE(name.empty()) << "no history record of the battle";
        if (!name.empty()) {
            EXPECT_TRUE(std::filesystem::exists(dir_ / "b_review" / name)) << name;
        }
    }

private:
    std::filesystem::path dir_;
};

}  // namespace e2e
