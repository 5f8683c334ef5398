// ByteStream encodings, bounds and cursor rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/net/ByteStream.h"
#include "tests/net/net_util.h"

namespace {

using net_test::Bytes;
using net_test::hex;
using net_test::to_hex;

Bytes written(const std::function<void(ByteStream&)>& write) {
    ByteStream s(64);
    write(s);
    return Bytes(s.mBuff, s.mBuff + s.mSeek);
}

// The error text of f, "" when it does not throw ByteStreamError.
std::string failure(const std::function<void()>& f) {
    try {
        f();
    } catch (const ByteStreamError& e) {
        return e.what();
    }
    return "";
}

// One value: how it is written, the bytes it must take, and a read that checks the value back.
struct Encoding {
    const char* name;
    std::function<void(ByteStream&)> write;
    const char* bytes;
    std::function<void(ByteStream&)> read;  // EXPECTs the value
};

template <typename T>
Encoding value(const char* name, T v, const char* bytes) {
    return {name, [v](ByteStream& s) { s.write(v); }, bytes, [v](ByteStream& s) {
                T back{};
                s.read(back);
                if constexpr (std::is_floating_point_v<T>) {
                    EXPECT_EQ(std::signbit(back), std::signbit(v));
                }
                EXPECT_EQ(back, v);
            }};
}

const std::vector<Encoding>& encodings() {
    static const std::vector<Encoding> cases = {
        value("u32_0", uint32_t{0}, "00"),
        value("u32_127", uint32_t{127}, "7F"),
        value("u32_128", uint32_t{128}, "80 01"),
        value("u32_300", uint32_t{300}, "AC 02"),
        value("u32_20480", uint32_t{20480}, "80 A0 01"),
        value("u32_max", uint32_t{4294967295u}, "FF FF FF FF 0F"),
        value("u64_max", std::numeric_limits<uint64_t>::max(), "FF FF FF FF FF FF FF FF FF 01"),
        value("u64_2p35", uint64_t{1} << 35, "80 80 80 80 80 01"),
        value("u16_65535", uint16_t{65535}, "FF FF 03"),
        value("i32_0", int32_t{0}, "00"),
        value("i32_m1", int32_t{-1}, "01"),
        value("i32_1", int32_t{1}, "02"),
        value("i32_m2", int32_t{-2}, "03"),
        value("i32_30004", int32_t{30004}, "E8 D4 03"),
        value("i32_min", std::numeric_limits<int32_t>::min(), "FF FF FF FF 0F"),
        value("i32_max", std::numeric_limits<int32_t>::max(), "FE FF FF FF 0F"),
        value("i16_m1", int16_t{-1}, "01"),
        value("i16_min", std::numeric_limits<int16_t>::min(), "FF FF 03"),
        value("float_1", 1.0f, "80 80 80 FC 03"),
        value("float_0", 0.0f, "00"),
        value("float_m0", -0.0f, "80 80 80 80 08"),
        value("string_abc", std::string("abc"), "03 61 62 63"),
        value("string_utf8", std::string("\xE2\x82\xAC"), "03 E2 82 AC"),
        value("byte", uint8_t{0xAB}, "AB"),
        {"string_empty", [](ByteStream& s) { s.write(std::string()); }, "00",
         [](ByteStream& s) {
             std::string back;
             s.read(back);
             EXPECT_EQ(back, "");
         }},
        {"raw16", [](ByteStream& s) { s.write_up(uint16_t{0x1234}); }, "34 12",
         [](ByteStream& s) {
             uint16_t v = 0;
             s.read_up(v);
             EXPECT_EQ(v, 0x1234);
         }},
        {"raw32", [](ByteStream& s) { s.write_up(uint32_t{0x12345678}); }, "78 56 34 12",
         [](ByteStream& s) {
             uint32_t v = 0;
             s.read_up(v);
             EXPECT_EQ(v, 0x12345678u);
         }},
        {"readu32_read_i32", [](ByteStream& s) { s.write(300u), s.write(-2); }, "AC 02 03",
         [](ByteStream& s) {
             EXPECT_EQ(s.readu32(), 300u);
             EXPECT_EQ(s.read_i32(), -2);
         }},
        {"readbyte", [](ByteStream& s) { s.write(uint8_t{7}); }, "07",
         [](ByteStream& s) { EXPECT_EQ(s.readbyte(), 7); }},
        {"bytes_raw", [](ByteStream& s) { s.write(Bytes{1, 2, 3}); }, "01 02 03",
         [](ByteStream& s) {
             Bytes b(3);
             s.read(std::span<uint8_t>(b));
             EXPECT_EQ(b, (Bytes{1, 2, 3}));
         }},
        {"bytes_offset", [](ByteStream& s) { const Bytes b{9, 1, 2, 9}; s.write(b.data(), 1, 2); }, "01 02",
         [](ByteStream& s) {
             Bytes b(4, 0);
             EXPECT_EQ(s.Read(b.data(), 1, 2), 2);
             EXPECT_EQ(b, (Bytes{0, 1, 2, 0}));
         }},
        {"write_ex", [](ByteStream& s) { s.write_ex(Bytes{5, 6}); }, "02 05 06",
         [](ByteStream& s) {
             Bytes b(4, 0);
             EXPECT_EQ(s.read_ex(b), 2u);
             EXPECT_EQ(b, (Bytes{5, 6, 0, 0}));
         }},
        {"u32_array_no_count", [](ByteStream& s) { const std::vector<uint32_t> v{1, 300}; s.write(std::span(v)); },
         "01 AC 02",
         [](ByteStream& s) {
             std::vector<uint32_t> v(2);
             s.read(std::span<uint32_t>(v));
             EXPECT_EQ(v, (std::vector<uint32_t>{1, 300}));
         }},
        {"write_a", [](ByteStream& s) { const std::vector<uint32_t> v{1, 300}; s.write_a(v); }, "02 01 AC 02",
         [](ByteStream& s) { EXPECT_EQ(s.read_a(), (std::vector<uint32_t>{1, 300})); }},
        {"u32_array_replaced", [](ByteStream& s) { const std::vector<uint32_t> v{7}; s.write_a(v); }, "01 07",
         [](ByteStream& s) {
             std::vector<uint32_t> v{1, 2, 3};
             s.read(v);
             EXPECT_EQ(v, (std::vector<uint32_t>{7}));
         }},
        {"u16_array", [](ByteStream& s) { s.write(uint16_t{1}), s.write(uint16_t{65535}); }, "01 FF FF 03",
         [](ByteStream& s) {
             std::vector<uint16_t> v(2);
             s.read(std::span<uint16_t>(v));
             EXPECT_EQ(v, (std::vector<uint16_t>{1, 65535}));
         }},
    };
    return cases;
}

class EncodingTest : public testing::TestWithParam<Encoding> {};

// Written bytes, the value read back from exactly those bytes, and every shorter body refused.
TEST_P(EncodingTest, WritesReadsAndRefusesEveryCut) {
    const Encoding& c = GetParam();
    const Bytes expected = hex(c.bytes);
    EXPECT_EQ(to_hex(written(c.write)), to_hex(expected));

    Bytes body = expected;
    ByteStream in(body);
    c.read(in);
    EXPECT_EQ(in.mSeek, int(body.size()));

    for (size_t n = 0; n < body.size(); ++n) {
        Bytes cut(body.begin(), body.begin() + std::ptrdiff_t(n));
        ByteStream s(cut);
        EXPECT_NE(failure([&] { c.read(s); }), "") << "cut to " << n << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(ByteStream, EncodingTest, testing::ValuesIn(encodings()),
                         [](const auto& info) { return std::string(info.param.name); });

// Bytes that only a reader sees.
struct Decoding {
    const char* name;
    const char* bytes;
    std::function<void(ByteStream&)> read;  // EXPECTs the value
    int consumed;
};

TEST(ByteStreamRead, DecodesOddButValidBytes) {
    const Decoding cases[] = {
        {"u16 cut from 65536", "80 80 04",
         [](ByteStream& s) {
             uint16_t v = 1;
             s.read(v);
             EXPECT_EQ(v, 0);
         },
         3},
        {"i16 cut from 65536 zigzagged", "80 80 08",
         [](ByteStream& s) {
             int16_t v = 1;
             s.read(v);
             EXPECT_EQ(v, 0);
         },
         3},
        {"non-minimal zero", "80 00", [](ByteStream& s) { EXPECT_EQ(s.unpack(), 0u); }, 2},
        {"u32 fifth byte bits above 32 dropped", "FF FF FF FF 7F",
         [](ByteStream& s) { EXPECT_EQ(s.unpack(), 0xFFFFFFFFu); }, 5},
        {"u64 tenth byte", "80 80 80 80 80 80 80 80 80 01",
         [](ByteStream& s) {
             uint64_t v = 0;
             s.unpack(v);
             EXPECT_EQ(v, uint64_t{1} << 63);
         },
         10},
        {"string stops at its count", "01 41 42",
         [](ByteStream& s) {
             std::string v;
             s.read(v);
             EXPECT_EQ(v, "A");
         },
         2},
        {"invalid utf8 replaced", "04 C3 28 80 41",
         [](ByteStream& s) {
             std::string v;
             s.read(v);
             EXPECT_EQ(v, "\xEF\xBF\xBD(\xEF\xBF\xBD"
                          "A");
         },
         5},
        {"truncated utf8 sequence replaced", "02 41 E2",
         [](ByteStream& s) {
             std::string v;
             s.read(v);
             EXPECT_EQ(v, "A\xEF\xBF\xBD");
         },
         3},
        {"surrogate replaced", "03 ED A0 80",
         [](ByteStream& s) {
             std::string v;
             s.read(v);
             EXPECT_EQ(v, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
         },
         4},
        {"count 0 keeps the target", "00",
         [](ByteStream& s) {
             std::string v = "kept";
             s.read(v);
             EXPECT_EQ(v, "kept");
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes body = hex(c.bytes);
        ByteStream s(body);
        c.read(s);
        EXPECT_EQ(s.mSeek, c.consumed);
    }
}

// A reader that fails: its text and where the cursor is afterwards.
struct Refusal {
    const char* name;
    const char* bytes;
    std::function<void(ByteStream&)> read;
    const char* text;
    int cursor_after;
};

TEST(ByteStreamRead, RefusesWithoutLeavingTheStream) {
    auto u32 = [](ByteStream& s) { s.unpack(); };
    auto u64 = [](ByteStream& s) {
        uint64_t v;
        s.unpack(v);
    };
    auto str = [](ByteStream& s) {
        std::string v;
        s.read(v);
    };
    const Refusal cases[] = {
        {"u32 of six bytes", "80 80 80 80 80 01", u32, ByteStream::kVarintTooLong, 0},
        {"u32 fifth byte continues", "FF FF FF FF FF 00", u32, ByteStream::kVarintTooLong, 0},
        {"u64 of eleven bytes", "80 80 80 80 80 80 80 80 80 80 01", u64, ByteStream::kVarintTooLong, 0},
        {"u32 off the end", "80 80", u32, ByteStream::kReadPastEnd, 0},
        {"u32 of nothing", "", u32, ByteStream::kReadPastEnd, 0},
        {"float off the end", "80", [](ByteStream& s) { float f; s.read(f); }, ByteStream::kReadPastEnd, 0},
        {"string longer than the rest", "05 61 62", str, ByteStream::kStringReadFailed, 1},
        {"string count near 2^32", "FF FF FF FF 0F 61", str, ByteStream::kStringReadFailed, 5},
        {"byte of nothing", "", [](ByteStream& s) { s.readbyte(); }, ByteStream::kRawOutOfMemory, 0},
        {"raw16 of one byte", "01", [](ByteStream& s) { uint16_t v; s.read_up(v); }, ByteStream::kRawOutOfMemory, 0},
        {"raw32 of three bytes", "01 02 03", [](ByteStream& s) { uint32_t v; s.read_up(v); },
         ByteStream::kRawOutOfMemory, 0},
        {"Read past the end", "01 02",
         [](ByteStream& s) {
             uint8_t b[3] = {7, 7, 7};
             try {
                 s.Read(b, 0, 3);
             } catch (...) {
                 EXPECT_EQ(b[0], 7);  // nothing copied
                 throw;
             }
         },
         ByteStream::kRawOutOfMemory, 0},
        {"read_a count larger than the rest", "FF FF FF FF 0F 01", [](ByteStream& s) { s.read_a(); },
         ByteStream::kCountTooLarge, 0},
        {"read_a element cut", "02 01 80", [](ByteStream& s) { s.read_a(); }, ByteStream::kReadPastEnd, 0},
        {"read_ex into a smaller array", "03 01 02 03",
         [](ByteStream& s) {
             uint8_t b[2];
             s.read_ex(b);
         },
         ByteStream::kArrayTooSmall, 0},
        {"read_ex count past the end", "03 01 02",
         [](ByteStream& s) {
             uint8_t b[8];
             s.read_ex(b);
         },
         ByteStream::kRawOutOfMemory, 0},
        {"fixed u32 array cut", "01 02",
         [](ByteStream& s) {
             uint32_t v[3];
             s.read(std::span<uint32_t>(v));
         },
         ByteStream::kReadPastEnd, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes body = hex(c.bytes);
        ByteStream s(body);
        EXPECT_EQ(failure([&] { c.read(s); }), c.text);
        EXPECT_EQ(s.mSeek, c.cursor_after);
    }
}

// A stream over the first `capacity` bytes of a larger block whose tail must never change.
struct Fenced {
    static constexpr uint8_t kFence = 0xEE;
    Bytes block;
    ByteStream s;
    explicit Fenced(int capacity) : block(size_t(capacity) + 16, kFence), s(block.data(), capacity) {}
    bool fence_intact(int from) const {
        for (size_t i = size_t(from); i < block.size(); ++i)
            if (block[i] != kFence) return false;
        return true;
    }
};

TEST(ByteStreamWrite, FillsExactlyToTheCapacity) {
    Fenced f(4);
    f.s.write(300u);
    f.s.write(128u);
    EXPECT_EQ(f.s.mSeek, 4);
    EXPECT_TRUE(f.s.eof());
    EXPECT_EQ(failure([&] { f.s.write(1u); }), ByteStream::kVarintOutOfMemory);
    EXPECT_EQ(f.s.mSeek, 4);
    EXPECT_TRUE(f.fence_intact(4));
    EXPECT_EQ(to_hex(Bytes(f.block.begin(), f.block.begin() + 4)), "AC 02 80 01");
}

// A write that does not fit writes nothing at all and leaves the cursor where it was.
TEST(ByteStreamWrite, AFailedWriteWritesNothing) {
    struct Case {
        const char* name;
        int cursor;  // of a capacity-6 stream
        std::function<void(ByteStream&)> write;
        const char* text;
    };
    const Bytes three{1, 2, 3};
    const std::vector<uint32_t> values{1, 300, 70000};
    const Case cases[] = {
        {"varint straddling the end", 5, [](ByteStream& s) { s.write(300u); }, ByteStream::kVarintOutOfMemory},
        {"u64 max", 0, [](ByteStream& s) { s.write(~uint64_t{0}); }, ByteStream::kVarintOutOfMemory},
        {"string count fits, bytes do not", 2, [](ByteStream& s) { s.write("abcd"); }, ByteStream::kRawOutOfMemory},
        {"string count does not fit", 6, [](ByteStream& s) { s.write("a"); }, ByteStream::kVarintOutOfMemory},
        {"raw bytes", 4, [&](ByteStream& s) { s.WriteBytes(three.data(), 0, 3); }, ByteStream::kRawOutOfMemory},
        {"raw byte array", 4, [&](ByteStream& s) { s.write(three); }, ByteStream::kRawOutOfMemory},
        {"one byte", 6, [](ByteStream& s) { s.write(uint8_t{1}); }, ByteStream::kRawOutOfMemory},
        {"raw16", 5, [](ByteStream& s) { s.write_up(uint16_t{1}); }, ByteStream::kRawOutOfMemory},
        {"raw32", 3, [](ByteStream& s) { s.write_up(uint32_t{1}); }, ByteStream::kRawOutOfMemory},
        {"write_ex", 3, [&](ByteStream& s) { s.write_ex(three); }, ByteStream::kRawOutOfMemory},
        {"u32 array", 1, [&](ByteStream& s) { s.write(std::span(values)); }, ByteStream::kVarintOutOfMemory},
        {"write_a", 0, [&](ByteStream& s) { s.write_a(values); }, ByteStream::kVarintOutOfMemory},
        {"write_wt", 0, [](ByteStream& s) { s.write_wt(""); }, ByteStream::kRawOutOfMemory},
        {"null string", 0, [](ByteStream& s) { s.write(static_cast<const char*>(nullptr)); },
         ByteStream::kNullArgument},
        {"negative length", 0, [&](ByteStream& s) { s.WriteBytes(three.data(), 0, -1); },
         ByteStream::kRawOutOfMemory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fenced f(6);
        f.s.mSeek = c.cursor;
        EXPECT_EQ(failure([&] { c.write(f.s); }), c.text);
        EXPECT_EQ(f.s.mSeek, c.cursor);
        EXPECT_TRUE(f.fence_intact(c.cursor));
    }
}

TEST(ByteStreamWrite, NullOrEmptyRawWritesAreNoOps) {
    ByteStream s(4);
    s.WriteBytes(nullptr, 0, 3);
    const uint8_t b[1] = {1};
    s.WriteBytes(b, 0, 0);
    EXPECT_EQ(s.mSeek, 0);
}

TEST(ByteStreamCursor, CursorMovedOutsideTheStorageFailsEveryOperation) {
    for (int bad : {-1, -100, 5, 1 << 30}) {
        SCOPED_TRACE(bad);
        Fenced f(4);
        f.s.mSeek = bad;
        EXPECT_NE(failure([&] { f.s.write(1u); }), "");
        EXPECT_NE(failure([&] { f.s.write("a"); }), "");
        EXPECT_NE(failure([&] { f.s.write_up(uint16_t{1}); }), "");
        EXPECT_NE(failure([&] { f.s.unpack(); }), "");
        EXPECT_NE(failure([&] { f.s.readbyte(); }), "");
        EXPECT_TRUE(f.fence_intact(4));
        f.s.Pop(2);  // clamps; never moves bytes from outside
        EXPECT_TRUE(f.fence_intact(4));
    }
}

TEST(ByteStreamCursor, Pop) {
    struct Case {
        int len;
        int returned;
        const char* left;
    };
    const Case cases[] = {{0, 0, "01 02 03 04 05"}, {2, 2, "03 04 05"}, {5, 5, ""}, {10, 5, ""}, {-1, 0, "01 02 03 04 05"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.len);
        ByteStream s(8);
        s.write(Bytes{1, 2, 3, 4, 5});
        EXPECT_EQ(s.Pop(c.len), c.returned);
        EXPECT_EQ(to_hex(Bytes(s.mBuff, s.mBuff + s.mSeek)), c.left);
    }
}

TEST(ByteStreamCursor, ClearDataAndEof) {
    ByteStream s(2);
    EXPECT_FALSE(s.eof());
    s.write_up(uint16_t{7});
    EXPECT_TRUE(s.eof());
    s.clearData();
    EXPECT_EQ(s.mSeek, 0);
    EXPECT_EQ(s.mBuff[0], 7);  // the storage keeps its bytes
    ByteStream empty(0);
    EXPECT_TRUE(empty.eof());
}

TEST(ByteStreamStorage, WrapsForeignStorageWithoutOwningIt) {
    Bytes storage(4, 0);
    {
        ByteStream s(storage);
        EXPECT_FALSE(s.owns_storage());
        EXPECT_EQ(s.mCapacity, 4);
        s.write(300u);
        ByteStream moved(std::move(s));
        moved.write(uint8_t{9});
        EXPECT_EQ(moved.mSeek, 3);
        EXPECT_EQ(s.mCapacity, 0);  // NOLINT: the moved-from stream is empty
    }
    EXPECT_EQ(to_hex(storage), "AC 02 09 00");

    Bytes prefix{1, 2, 3, 4};
    ByteStream bounded(prefix.data(), 2);
    bounded.mSeek = 2;
    EXPECT_NE(failure([&] { bounded.readbyte(); }), "");
}

// The token: the string, then 8 bytes: string byte i XOR key byte i over the first min(8, length) bytes,
// the previous token's bytes after them.
TEST(ByteStreamToken, TokenFromTheConfiguredKey) {
    const ByteStream::Key saved_key = ByteStream::cryptkey();
    const ByteStream::Key saved_token = ByteStream::tokenbuff();
    ByteStream::set_cryptkey({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
    ByteStream::set_tokenbuff({0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7});

    EXPECT_EQ(to_hex(written([](ByteStream& s) { s.write_wt("ab"); })), "02 61 62 60 60 A2 A3 A4 A5 A6 A7");
    // The token keeps its bytes between calls.
    EXPECT_EQ(to_hex(written([](ByteStream& s) { s.write_wt("c"); })), "01 63 62 60 A2 A3 A4 A5 A6 A7");
    EXPECT_EQ(to_hex(written([](ByteStream& s) { s.write_wt("abcdefghij"); })),
              "0A 61 62 63 64 65 66 67 68 69 6A 60 60 60 60 60 60 60 60");

    ByteStream::set_cryptkey(saved_key);
    ByteStream::set_tokenbuff(saved_token);
}

TEST(ByteStreamFile, WritesVarintsToAFile) {
    std::ostringstream file;
    ByteStream::write(300u, file);
    ByteStream::write(1.0f, file);
    ByteStream::write(4294967295u, file);
    const std::string out = file.str();
    EXPECT_EQ(to_hex(Bytes(out.begin(), out.end())), "AC 02 80 80 80 FC 03 FF FF FF FF 0F");

    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_EQ(failure([&] { ByteStream::write(1u, broken); }), ByteStream::kFileWriteFailed);
}

}  // namespace
