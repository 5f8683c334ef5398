/*
 * Writes and reads replay records and builds and checks replay file names. Append and Reader::Next
 * mirror each other field by field, so a change to one needs the same change in the other.
 */
#include "core/app/ReplayFormat.h"

#include <charconv>
#include <string>

namespace replay {

namespace {

void put_varint(std::vector<uint8_t>& out, uint32_t v) {
    // Low seven bits go first, with the top bit set while more follow: 300 becomes AC 02.
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

template <typename T>
bool decimal(std::string_view text, T& value) {
    // Twenty digits are enough for the largest uint64_t; a value too large for T is caught by
    // from_chars below.
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

size_t VarintSize(uint64_t v) {
    size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

void Append(std::vector<uint8_t>& out, uint32_t delay, uint32_t msgid, std::span<const uint8_t> body) {
    put_varint(out, delay);
    put_varint(out, msgid);
    put_varint(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

bool Reader::varint(uint32_t& v) {
    v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (at_ >= bytes_.size()) return false;
        const uint8_t b = bytes_[at_++];
        // The fifth byte has room for bits 28 to 31 only, so a larger value or a sixth byte is
        // refused here.
        if (shift == 28 && (b & 0xF0) != 0) return false;  // more than 32 bits
        v |= uint32_t(b & 0x7F) << shift;
        if ((b & 0x80) == 0) return true;
    }
    return false;
}

Reader::Status Reader::Next(Record& out) {
    if (damaged_) return Status::damaged;
    if (at_ >= bytes_.size()) return Status::end;
    Record r;
    uint32_t size = 0;
    // The fields are read in stored order. The subtraction cannot wrap, because varint() leaves
    // at_ at or below the size.
    if (!varint(r.delay) || !varint(r.id) || !varint(size) || size > kMaxBody || size > bytes_.size() - at_) {
        damaged_ = true;
        return Status::damaged;
    }
    r.body = bytes_.subspan(at_, size);
    at_ += size;
    out = r;
    return Status::record;
}

std::string ToName(uint64_t pid, uint32_t fight_times) {
    return std::to_string(pid) + "_" + std::to_string(fight_times) + ".brv";
}

bool ValidName(std::string_view name) {
    constexpr std::string_view kSuffix = ".brv";
    if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix) return false;
    name.remove_suffix(kSuffix.size());
    // The first underscore splits the name; a second one lands in the battle number and fails the
    // digit check.
    const size_t cut = name.find('_');
    if (cut == std::string_view::npos) return false;
    uint64_t pid = 0;
    uint32_t fight_times = 0;
    return decimal(name.substr(0, cut), pid) && decimal(name.substr(cut + 1), fight_times);
}

}  // namespace replay
