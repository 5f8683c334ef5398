// Every ByteStream reader over arbitrary bytes. Input: a count k, k op bytes, then the stream's bytes.
// Each op selects a reader (low 5 bits) and a length for the array readers (high 3 bits). Readers must
// fail cleanly, the cursor must stay inside the stream, and every value read must write and read back.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/net/ByteStream.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// Writes a value, reads it back through a stream bounded to what was written.
template <typename T>
void round_trip(const T& v) {
    std::vector<uint8_t> out(sizeof(T) + 16);
    if constexpr (std::is_same_v<T, std::string>) out.resize(v.size() + 8);
    ByteStream w(out.data(), int(out.size()));
    w.write(v);
    ByteStream r(out.data(), w.mSeek);
    T back{};
    r.read(back);
    check(r.mSeek == w.mSeek);
    if constexpr (std::is_same_v<T, float>) {
        check(std::bit_cast<uint32_t>(back) == std::bit_cast<uint32_t>(v));
    } else if constexpr (std::is_same_v<T, std::string>) {
        check(back == v);
    } else {
        check(back == v);
    }
}

void run_op(ByteStream& s, uint8_t op) {
    const size_t n = op >> 5;  // 0..7 elements for the array readers
    switch (op & 31) {
        case 0: round_trip(s.unpack()); break;
        case 1: {
            uint64_t v;
            s.unpack(v);
            round_trip(v);
            break;
        }
        case 2: round_trip(s.readu32()); break;
        case 3: {
            uint16_t v;
            s.read(v);
            round_trip(v);
            break;
        }
        case 4: {
            int32_t v;
            s.read(v);
            round_trip(v);
            break;
        }
        case 5: round_trip(s.read_i32()); break;
        case 6: {
            int16_t v;
            s.read(v);
            round_trip(v);
            break;
        }
        case 7: {
            float f;
            s.read(f);
            round_trip(f);
            break;
        }
        case 8: {
            std::string v;
            s.read(v);
            round_trip(v);
            break;
        }
        case 9: {
            uint8_t b;
            s.read(b);
            round_trip(b);
            break;
        }
        case 10: s.readbyte(); break;
        case 11: {
            std::vector<uint8_t> b(n);
            s.read(std::span<uint8_t>(b));
            break;
        }
        case 12: {
            std::vector<uint8_t> b(n + 2);
            s.read(b.data(), 1, int(n));
            break;
        }
        case 13: {
            std::vector<uint8_t> b(n + 1);
            check(s.Read(b.data(), 1, int(n)) == int(n));
            break;
        }
        case 14: {
            std::vector<uint8_t> b(n);
            check(s.read_ex(b) <= n);
            break;
        }
        case 15: {
            std::vector<uint32_t> v(n);
            s.read(std::span<uint32_t>(v));
            break;
        }
        case 16: {
            std::vector<uint32_t> v{1, 2};
            s.read(v);
            std::vector<uint8_t> out(v.size() * 5 + 5);
            ByteStream w(out.data(), int(out.size()));
            w.write_a(v);
            ByteStream r(out.data(), w.mSeek);
            check(r.read_a() == v);
            break;
        }
        case 17: s.read_a(); break;
        case 18: {
            std::vector<uint16_t> v(n);
            s.read(std::span<uint16_t>(v));
            break;
        }
        case 19: {
            uint16_t v;
            s.read_up(v);
            break;
        }
        case 20: {
            uint32_t v;
            s.read_up(v);
            break;
        }
        case 21: {
            const int before = s.mSeek;
            const int popped = s.Pop(int(n));
            check(popped >= 0 && popped <= before && s.mSeek == before - popped);
            break;
        }
        case 22: s.eof(); break;
        case 23: s.mSeek = 0; break;  // rewind and read again
        default: {
            uint64_t v;
            s.read(v);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t ops = std::min<size_t>(data[0], size - 1);
    // The stream gets its own heap block of exactly its size, so any overread is caught.
    const size_t body_size = size - 1 - ops;
    auto body = std::make_unique<uint8_t[]>(body_size ? body_size : 1);
    if (body_size) std::memcpy(body.get(), data + 1 + ops, body_size);
    ByteStream s(body.get(), int(body_size));
    for (size_t i = 0; i < ops; ++i) {
        const int before = s.mSeek;
        try {
            run_op(s, data[1 + i]);
        } catch (const ByteStreamError&) {
            check(s.mSeek >= before || (data[1 + i] & 31) == 21 || (data[1 + i] & 31) == 23);
        }
        check(s.mSeek >= 0 && s.mSeek <= s.mCapacity);
    }
    return 0;
}
