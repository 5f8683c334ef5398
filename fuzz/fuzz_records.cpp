// Every message record of the catalogue over arbitrary bodies. Input: a message id (u16, little-endian)
// and a direction byte (even: to the server, odd: to the client) that pick the record of the catalogue,
// then the body. An id and direction the catalogue lacks picks its entry number id modulo their count.
// The body is read as that record; when it reads, the record is written, and what was written must read
// again to its end and write the same bytes.
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "core/protocol/AllMessages.h"
#include "fuzz/fuzz_util.h"

namespace {

using fuzz::check;

// Reads a body as one catalogue record and writes the record into `out`; false when the body does not
// read as that record.
using ReadWrite = std::function<bool(ByteStream& body, std::vector<uint8_t>& out)>;

struct Entry {
    uint32_t id;
    proto::Dir dir;
    ReadWrite read_write;
};

std::vector<Entry> entries() {
    std::vector<Entry> out;
    proto::for_each_message([&out](auto tag, uint32_t id, const char*, proto::Dir dir) {
        using T = typename decltype(tag)::type;
        out.push_back({id, dir, [](ByteStream& body, std::vector<uint8_t>& written) {
            T record{};
            try {
                proto::read(body, record);
            } catch (const std::exception&) {
                return false;  // refused: the dispatcher logs it and drops the frame
            }
            // Whatever read must write: into a frame-sized stream, since it came from one.
            ByteStream s(NetSession::kBodyLimit);
            proto::write(s, record);
            written.assign(s.mBuff, s.mBuff + s.mSeek);
            return true;
        }});
    });
    return out;
}

const ReadWrite& pick(const std::vector<Entry>& all, uint32_t id, proto::Dir dir) {
    for (const Entry& e : all)
        if (e.id == id && e.dir == dir) return e.read_write;
    return all[id % all.size()].read_write;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;  // a few records log what they read
    static const std::vector<Entry> all = entries();
    if (size < 3) return 0;
    const ReadWrite& entry = pick(all, uint32_t(data[0]) | uint32_t(data[1]) << 8,
                                  data[2] % 2 ? proto::Dir::to_client : proto::Dir::to_server);

    // The body gets a heap block of exactly its size, so any overread is caught.
    const size_t body_size = size - 3;
    auto body = std::make_unique<uint8_t[]>(body_size ? body_size : 1);
    if (body_size) std::memcpy(body.get(), data + 3, body_size);
    ByteStream in(body.get(), int(body_size));
    std::vector<uint8_t> first;
    if (!entry(in, first)) return 0;
    check(in.mSeek >= 0 && in.mSeek <= in.mCapacity);

    ByteStream again(first);
    std::vector<uint8_t> second;
    check(entry(again, second));
    check(again.mSeek == again.mCapacity);  // what was written reads to its end
    check(second == first);
    return 0;
}
