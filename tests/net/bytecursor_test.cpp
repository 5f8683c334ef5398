// ByteCursor against ByteStream: every operation, at every cursor position of buffers just large enough
// (and a little more, and cursors moved outside the buffer), gives the same bytes, values, failures and
// final stream cursor as the stream's own operation; a run of operations that fails midway leaves the
// stream where the same run on the stream leaves it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/net/ByteStream.h"
#include "tests/net/net_util.h"

namespace {

using net_test::Bytes;
using net_test::hex;
using net_test::to_hex;

// What an operation did: its failure text ("" for none) and what it read, as text.
struct Outcome {
    std::string failure;
    std::string value;
};

template <typename F>
Outcome run(F&& f) {
    Outcome out;
    try {
        out.value = f();
    } catch (const ByteStreamError& e) {
        out.failure = e.what();
    }
    return out;
}

// One operation written twice: on the stream, and on a cursor over it.
struct Op {
    const char* name;
    std::function<std::string(ByteStream&)> stream;
    std::function<std::string(ByteCursor&)> cursor;
    const char* bytes;  // what a read finds in the buffer; empty for writes
};

template <typename T>
Op write_op(const char* name, T v) {
    return {name, [v](ByteStream& s) { return s.write(v), std::string(); },
            [v](ByteCursor& c) { return c.write(v), std::string(); }, ""};
}

std::string text_of(uint64_t v) { return std::to_string(v); }

template <typename T>
Op read_op(const char* name, const char* bytes) {
    return {name,
            [](ByteStream& s) {
                T v{};
                s.read(v);
                if constexpr (std::is_same_v<T, std::string>) return v; else return text_of(uint64_t(v));
            },
            [](ByteCursor& c) {
                T v{};
                c.read(v);
                if constexpr (std::is_same_v<T, std::string>) return v; else return text_of(uint64_t(v));
            },
            bytes};
}

const std::vector<Op>& ops() {
    static const std::string s127(127, 'c'), s128(128, 'd'), s16("0123456789abcdef");
    static const std::vector<uint8_t> raw{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    static const std::vector<Op> cases = {
        write_op("w u32 1", uint32_t{127}),
        write_op("w u32 2", uint32_t{300}),
        write_op("w u32 3", uint32_t{20480}),
        write_op("w u32 5", std::numeric_limits<uint32_t>::max()),
        write_op("w u64 1", uint64_t{5}),
        write_op("w u64 6", uint64_t{1} << 35),
        write_op("w u64 9", uint64_t{1} << 60),
        write_op("w u64 10", std::numeric_limits<uint64_t>::max()),
        write_op("w i32 min", std::numeric_limits<int32_t>::min()),
        write_op("w i32 -1", int32_t{-1}),
        write_op("w i16", int16_t{-300}),
        write_op("w u16", uint16_t{65535}),
        write_op("w float", -0.0f),
        write_op("w byte", uint8_t{0xAB}),
        write_op("w empty string", std::string_view()),
        write_op("w string 1", std::string_view("a")),
        write_op("w string 16", std::string_view(s16)),
        write_op("w string 127", std::string_view(s127)),
        write_op("w string 128", std::string_view(s128)),
        write_op("w raw", std::span<const uint8_t>(raw)),
        write_op("w raw empty", std::span<const uint8_t>()),
        read_op<uint32_t>("r u32 1", "7F"),
        read_op<uint32_t>("r u32 2", "AC 02"),
        read_op<uint32_t>("r u32 5", "FF FF FF FF 0F"),
        read_op<uint32_t>("r u32 5 high bits dropped", "FF FF FF FF 7F"),
        read_op<uint32_t>("r u32 too long", "80 80 80 80 80 01"),
        read_op<int32_t>("r i32", "FF FF FF FF 0F"),
        read_op<uint16_t>("r u16", "FF FF 03"),
        read_op<uint64_t>("r u64 1", "01"),
        read_op<uint64_t>("r u64 6", "80 80 80 80 80 01"),
        read_op<uint64_t>("r u64 8", "80 80 80 80 80 80 80 01"),
        read_op<uint64_t>("r u64 10", "FF FF FF FF FF FF FF FF FF 01"),
        read_op<uint64_t>("r u64 too long", "80 80 80 80 80 80 80 80 80 80 01"),
        read_op<uint8_t>("r byte", "C3"),
        read_op<std::string>("r empty string", "00"),
        read_op<std::string>("r string", "03 61 62 63"),
        read_op<std::string>("r string bad utf8", "03 61 FF 63"),
        read_op<std::string>("r string utf8", "03 E2 82 AC"),
        read_op<std::string>("r string long", ""),  // filled below
        {"r raw 5",
         [](ByteStream& s) {
             uint8_t b[5] = {};
             s.read(std::span<uint8_t>(b));
             return to_hex(Bytes(b, b + 5));
         },
         [](ByteCursor& c) {
             uint8_t b[5] = {};
             c.read(std::span<uint8_t>(b));
             return to_hex(Bytes(b, b + 5));
         },
         "01 02 03 04 05"},
    };
    return cases;
}

Bytes bytes_of(const Op& op) {
    if (std::string(op.name) == "r string long") {
        Bytes b{0x82, 0x01};  // 130 bytes
        for (int i = 0; i < 130; ++i) b.push_back(uint8_t('a' + i % 26));
        return b;
    }
    return hex(op.bytes);
}

class CursorOp : public testing::TestWithParam<Op> {};

TEST_P(CursorOp, SameAsTheStreamAtEveryCursor) {
    const Op& op = GetParam();
    const Bytes input = bytes_of(op);
    const bool reading = std::string(op.name).rfind("r ", 0) == 0;
    // The bytes a write takes, from a roomy stream.
    size_t size = input.size();
    if (!reading) {
        ByteStream roomy(512);
        op.stream(roomy);
        size = size_t(roomy.mSeek);
    }
    constexpr uint8_t kFill = 0xEE;
    for (int extra : {0, 3, 12}) {
        const int capacity = int(size) + extra;
        for (int cursor = -1; cursor <= capacity + 1; ++cursor) {
            SCOPED_TRACE("capacity " + std::to_string(capacity) + " cursor " + std::to_string(cursor));
            // The same buffer twice: the input at the cursor for reads, filler around it.
            Bytes a(size_t(capacity) + 16, kFill);
            if (reading && cursor >= 0)
                for (size_t i = 0; i < input.size() && size_t(cursor) + i < a.size(); ++i) a[size_t(cursor) + i] = input[i];
            Bytes b = a;
            ByteStream sa(a.data(), capacity), sb(b.data(), capacity);
            sa.mSeek = sb.mSeek = cursor;
            const Outcome want = run([&] { return op.stream(sa); });
            const Outcome got = run([&] {
                ByteCursor c(sb);
                return op.cursor(c);
            });
            EXPECT_EQ(got.failure, want.failure);
            EXPECT_EQ(got.value, want.value);
            EXPECT_EQ(sb.mSeek, sa.mSeek);
            EXPECT_EQ(to_hex(b), to_hex(a));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ByteCursor, CursorOp, testing::ValuesIn(ops()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// Runs of reads and writes cut short at every capacity: the stream ends where the same run of the
// stream's own operations ends, with the same bytes.
TEST(ByteCursorRuns, AFailureMidwayLeavesTheStreamAsTheStreamsOwnOperationsDo) {
    const std::string name = "Sunflower";
    auto write_run = [&](auto& w) {
        w.write(uint32_t{7});
        w.write(uint64_t{1700000000123ull});
        w.write(std::string_view(name));
        w.write(int32_t{-5});
        w.write(1.5f);
        w.write(uint8_t{9});
    };
    ByteStream full(64);
    write_run(full);
    const int size = full.mSeek;
    for (int capacity = 0; capacity <= size; ++capacity) {
        SCOPED_TRACE(capacity);
        Bytes a(size_t(capacity), 0), b(size_t(capacity), 0);
        ByteStream sa(a.data(), capacity), sb(b.data(), capacity);
        const Outcome want = run([&] { return write_run(sa), std::string(); });
        const Outcome got = run([&] {
            ByteCursor c(sb);
            return write_run(c), std::string();
        });
        EXPECT_EQ(got.failure, want.failure);
        EXPECT_EQ(sb.mSeek, sa.mSeek);
        EXPECT_EQ(to_hex(b), to_hex(a));

        // Reading the full body back, cut at the same capacity.
        Bytes body(full.mBuff, full.mBuff + capacity);
        auto read_run = [](auto& r, std::string& text) {
            uint32_t u = 0;
            uint64_t w = 0;
            int32_t i = 0;
            float f = 0;
            uint8_t byte = 0;
            r.read(u);
            r.read(w);
            r.read(text);
            r.read(i);
            r.read(f);
            r.read(byte);
            return std::to_string(u) + "/" + std::to_string(w) + "/" + text + "/" + std::to_string(i) + "/" +
                   std::to_string(f) + "/" + std::to_string(byte);
        };
        Bytes ca = body, cb = body;
        ByteStream ra(ca.data(), capacity), rb(cb.data(), capacity);
        std::string ta, tb;
        const Outcome read_want = run([&] { return read_run(ra, ta); });
        const Outcome read_got = run([&] {
            ByteCursor c(rb);
            return read_run(c, tb);
        });
        EXPECT_EQ(read_got.failure, read_want.failure);
        EXPECT_EQ(read_got.value, read_want.value);
        EXPECT_EQ(tb, ta);
        EXPECT_EQ(rb.mSeek, ra.mSeek);
    }
}

// Raw bytes and strings of every length around the copy's steps (2, 4, 8 and 16 bytes, the two-byte
// count at 128), at cursors of every alignment: the cursor copies exactly the stream's bytes, and reads
// them back.
TEST(ByteCursorCopies, EveryLengthAsTheStream) {
    constexpr uint8_t kFill = 0xEE;
    for (size_t n = 0; n <= 140; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> raw(n);
        for (size_t i = 0; i < n; ++i) raw[i] = uint8_t(i * 37 + 1);
        const std::string text(raw.begin(), raw.end());
        for (int cursor = 0; cursor < 8; ++cursor) {
            SCOPED_TRACE(cursor);
            const int capacity = cursor + 2 * int(n) + 4;  // the raw bytes, the string and its count
            Bytes a(size_t(capacity) + 16, kFill), b = a;
            ByteStream sa(a.data(), capacity), sb(b.data(), capacity);
            sa.mSeek = sb.mSeek = cursor;
            sa.write(std::span<const uint8_t>(raw));
            sa.write(std::string_view(text));
            {
                ByteCursor c(sb);
                c.write(std::span<const uint8_t>(raw));
                c.write(std::string_view(text));
            }
            EXPECT_EQ(sb.mSeek, sa.mSeek);
            EXPECT_EQ(to_hex(b), to_hex(a));

            std::vector<uint8_t> back(n + 8, kFill);
            sb.mSeek = cursor;
            {
                ByteCursor c(sb);
                c.read(std::span<uint8_t>(back.data(), n));
            }
            EXPECT_EQ(sb.mSeek, cursor + int(n));
            EXPECT_EQ(to_hex(Bytes(back.begin(), back.begin() + std::ptrdiff_t(n))), to_hex(raw));
            EXPECT_EQ(to_hex(Bytes(back.begin() + std::ptrdiff_t(n), back.end())), to_hex(Bytes(8, kFill)));
        }
    }
}

// Many varints of every length (well formed, with high bits in the last byte, too long), read by the
// cursor and by the stream from buffers that end with them or go on after them: the same value, the
// same failure and the same cursor.
TEST(ByteCursorVarints, ManyReadAsTheStream) {
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 4000; ++i) {
        const size_t length = 1 + next() % 11;
        Bytes varint(length);
        for (size_t k = 0; k < length; ++k) varint[k] = uint8_t(next() | 0x80);
        if (next() % 8) varint.back() &= 0x7F;  // mostly ending where it should
        for (size_t spare : {0, 1, 4, 9}) {
            Bytes bytes = varint;
            bytes.insert(bytes.end(), spare, uint8_t(next()));
            SCOPED_TRACE(to_hex(bytes));
            Bytes a = bytes, b = bytes;
            for (bool wide : {false, true}) {
                ByteStream sa(a.data(), int(a.size())), sb(b.data(), int(b.size()));
                const Outcome want = run([&] {
                    uint64_t v = 0;
                    wide ? sa.read(v) : void(v = sa.readu32());
                    return text_of(v);
                });
                const Outcome got = run([&] {
                    ByteCursor c(sb);
                    uint64_t v = 0;
                    wide ? c.read(v) : void(v = c.readu32());
                    return text_of(v);
                });
                EXPECT_EQ(got.failure, want.failure) << (wide ? "u64" : "u32");
                EXPECT_EQ(got.value, want.value) << (wide ? "u64" : "u32");
                EXPECT_EQ(sb.mSeek, sa.mSeek) << (wide ? "u64" : "u32");
            }
        }
    }
}

}  // namespace
