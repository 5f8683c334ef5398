// Every message record of the catalogue over arbitrary bodies. Input: a message id (u16, little-endian)
// and a direction byte (even: to the server, odd: to the client) that pick the record of the catalogue,
// then the body. An id and direction the catalogue lacks picks its entry number id modulo their count.
// The body is read as that record; when it reads, the record is written, and what was written must read
// again to its end and write the same bytes.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/fuzz_util.h"
#include "fuzz/records/record_table.h"

namespace {

using fuzz::check;
using record_table::Line;

const Line& pick(const std::vector<Line>& all, uint32_t id, proto::Dir dir) {
    for (const Line& e : all)
        if (e.id == id && e.dir == dir) return e;
    return all[id % all.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;  // a few records log what they read
    static const std::vector<Line> all = record_table::all();
    if (size < 3) return 0;
    const Line& line = pick(all, uint32_t(data[0]) | uint32_t(data[1]) << 8,
                                  data[2] % 2 ? proto::Dir::to_client : proto::Dir::to_server);

    // The body gets a heap block of exactly its size, so any overread is caught.
    const size_t body_size = size - 3;
    auto body = std::make_unique<uint8_t[]>(body_size ? body_size : 1);
    if (body_size) std::memcpy(body.get(), data + 3, body_size);
    ByteStream in(body.get(), int(body_size));
    std::vector<uint8_t> first;
    if (!line.read_write(in, first)) return 0;
    check(in.mSeek >= 0 && in.mSeek <= in.mCapacity);

    ByteStream again(first);
    std::vector<uint8_t> second;
    check(line.read_write(again, second));
    check(again.mSeek == again.mCapacity);  // what was written reads to its end
    check(second == first);
    return 0;
}
