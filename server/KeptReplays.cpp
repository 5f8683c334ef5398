/*
 * Holds recent replays in a queue and turns them into JSON and back. keep replaces or appends,
 * adds to the running byte total and lets trim drop entries from the front; from_json feeds its
 * entries through keep, so loaded data meets the same bounds. bytes_ must equal the summed sizes
 * of the stored replays, so whatever changes replays_ has to change it too.
 */
#include "server/KeptReplays.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace server {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    const size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : int(at);
}

}  // namespace

bool KeptReplays::keep(uint64_t pid, uint32_t fight_times, std::vector<uint8_t> bytes) {
    // Refusing oversized input here means trim cannot be forced to drop the replay just added.
    if (bytes.empty() || bytes.size() > kMaxBytes) return false;
    const auto same = std::find_if(replays_.begin(), replays_.end(),
                                   [&](const Replay& r) { return r.pid == pid && r.fight_times == fight_times; });
    if (same != replays_.end()) {
        bytes_ -= same->bytes.size();
        replays_.erase(same);
    }
    // Counted before the move below, which empties the vector.
    bytes_ += bytes.size();
    replays_.push_back({pid, fight_times, std::move(bytes)});
    trim();
    return true;
}

void KeptReplays::trim() {
    while (!replays_.empty() && (replays_.size() > kMaxReplays || bytes_ > kMaxBytes)) {
        bytes_ -= replays_.front().bytes.size();
        replays_.pop_front();
    }
}

// The pointer leads into the queue, so it must not be kept across keep, clear or from_json.
const std::vector<uint8_t>* KeptReplays::find(uint64_t pid, uint32_t fight_times) const {
    for (const Replay& r : replays_)
        if (r.pid == pid && r.fight_times == fight_times) return &r.bytes;
    return nullptr;
}

void KeptReplays::clear() {
    replays_.clear();
    bytes_ = 0;
}

nlohmann::json KeptReplays::to_json() const {
    // An explicit array, so that no replays gives [] and not null, which from_json would refuse.
    nlohmann::json list = nlohmann::json::array();
    for (const Replay& r : replays_)
        list.push_back({{"pid", r.pid}, {"fight_times", r.fight_times}, {"data", base64(r.bytes)}});
    return list;
}

void KeptReplays::from_json(const nlohmann::json& list) {
    // Cleared first, so after a throw the entries read before the bad one remain.
    clear();
    if (!list.is_array()) throw std::invalid_argument("replays are not a list");
    for (const auto& entry : list) {
        auto bytes = unbase64(entry.at("data").get<std::string>());
        if (!bytes) throw std::invalid_argument("a replay that is not base64");
        keep(entry.at("pid").get<uint64_t>(), entry.at("fight_times").get<uint32_t>(), std::move(*bytes));
    }
}

// Three bytes make four characters of six bits, and a short last group is padded. The single byte
// 0x4D gives the sextets 19 and 16, so TQ==.
std::string KeptReplays::base64(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (n > 1) v |= uint32_t(bytes[i + 1]) << 8;
        if (n > 2) v |= bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> KeptReplays::unbase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::array<int, 4> s{};
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only in the last two places of the last group; elsewhere = reaches
            // sextet, which gives -1, and the text is refused.
            if (c == '=' && last && k >= 2) {
                ++pad;
                s[k] = 0;
                continue;
            }
            if (pad > 0) return std::nullopt;  // a sextet after the padding
            s[k] = sextet(c);
            if (s[k] < 0) return std::nullopt;
        }
        const uint32_t v = uint32_t(s[0]) << 18 | uint32_t(s[1]) << 12 | uint32_t(s[2]) << 6 | uint32_t(s[3]);
        out.push_back(uint8_t(v >> 16));
        // TQ== has two pads and yields one byte; one pad yields two.
        if (pad < 2) out.push_back(uint8_t(v >> 8));
        if (pad < 1) out.push_back(uint8_t(v));
    }
    return out;
}

}  // namespace server
