// The records of a replay: the frames of one battle as they arrived, each one
//     delay (varint u32, whole milliseconds since the previous frame), id (varint u32),
//     size (varint u32), then the size bytes of the frame's body,
// one after another with nothing between them. A replay file is a zip archive holding these records as
// its single entry "n" (Util::ZipFileForVideo, Util::UnZipFile).
//
// Replay files come from the disk and from other players' downloads, so the reader trusts nothing: a
// record that does not fit in what is left, or whose body is longer than one frame can carry, ends the
// reading as damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

// Ids of the frames a record keeps: the battle range, less the fight-data request 48 (only ever sent).
inline constexpr uint32_t kFirstId = 23;
inline constexpr uint32_t kLastId = 110;
inline constexpr uint32_t kFightDataRequest = 48;
// The longest body one frame carries (the session's buffer less the frame header).
inline constexpr uint32_t kMaxBody = 20476;

inline bool Recorded(uint32_t msgid) { return msgid >= kFirstId && msgid <= kLastId && msgid != kFightDataRequest; }

// Appends one record.
void Append(std::vector<uint8_t>& out, uint32_t delay, uint32_t msgid, std::span<const uint8_t> body);
// Bytes of the varint of v.
size_t VarintSize(uint64_t v);

struct Record {
    uint32_t delay = 0;
    uint32_t id = 0;
    std::span<const uint8_t> body;
};

class Reader {
public:
    enum class Status { record, end, damaged };

    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // The next record; `end` once every byte was read; `damaged` (and from then on) when the bytes left
    // do not hold a whole record.
    Status Next(Record& out);
    // Offset of the next record.
    size_t position() const { return at_; }
    bool damaged() const { return damaged_; }

private:
    bool varint(uint32_t& v);

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool damaged_ = false;
};

// A replay's file name: the player id, "_", the battle number, ".brv" (1001_37.brv).
std::string ToName(uint64_t pid, uint32_t fight_times);
// True for names of that form only (digits "_" digits ".brv", each number fitting its type), so that a
// name read from the stored preferences or a peer never leaves the replay folder.
bool ValidName(std::string_view name);

}  // namespace replay
