// The replays the stand-in logic server keeps for downloads, saved with the accounts in the state file:
// the newest ones, at most kMaxReplays of them and kMaxBytes together (the oldest go first), each
// stored as base64 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace server {

class KeptReplays {
public:
    static constexpr size_t kMaxReplays = 16;
    static constexpr size_t kMaxBytes = 2 * 1024 * 1024;

    struct Replay {
        uint64_t pid = 0;
        uint32_t fight_times = 0;
        std::vector<uint8_t> bytes;
        friend bool operator==(const Replay&, const Replay&) = default;
    };

    // Keeps a replay (replacing one of the same battle), then drops the oldest ones past the bounds. An
    // empty replay or one longer than kMaxBytes is not kept (false).
    bool keep(uint64_t pid, uint32_t fight_times, std::vector<uint8_t> bytes);
    const std::vector<uint8_t>* find(uint64_t pid, uint32_t fight_times) const;
    size_t size() const { return replays_.size(); }
    size_t bytes() const { return bytes_; }
    const std::deque<Replay>& all() const { return replays_; }
    void clear();

    nlohmann::json to_json() const;
    // Replaces what is kept by the list read; throws json exceptions (or std::invalid_argument) on an
    // entry of the wrong shape. What passes the bounds is dropped, oldest first.
    void from_json(const nlohmann::json& list);

    static std::string base64(const std::vector<uint8_t>& bytes);
    // Nothing for text that is not base64.
    static std::optional<std::vector<uint8_t>> unbase64(std::string_view text);

private:
    void trim();

    std::deque<Replay> replays_;  // oldest first
    size_t bytes_ = 0;
};

}  // namespace server
