// ByteStream near its capacity and with room to spare: both give the same bytes, and a write writes
// exactly its own bytes or none.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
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

std::string failure(const std::function<void()>& f) {
    try {
        f();
    } catch (const ByteStreamError& e) {
        return e.what();
    }
    return "";
}

struct Write {
    const char* name;
    std::function<void(ByteStream&)> write;
    int count_bytes;  // bytes of a leading count (strings), 0 for a plain varint
};

const std::vector<Write>& writes() {
    static const std::vector<Write> cases = {
        {"u32 one byte", [](ByteStream& s) { s.write(uint32_t{127}); }, 0},
        {"u32 two bytes", [](ByteStream& s) { s.write(uint32_t{300}); }, 0},
        {"u32 three bytes", [](ByteStream& s) { s.write(uint32_t{20480}); }, 0},
        {"u32 five bytes", [](ByteStream& s) { s.write(std::numeric_limits<uint32_t>::max()); }, 0},
        {"u64 six bytes", [](ByteStream& s) { s.write(uint64_t{1} << 35); }, 0},
        {"u64 ten bytes", [](ByteStream& s) { s.write(std::numeric_limits<uint64_t>::max()); }, 0},
        {"i32 min", [](ByteStream& s) { s.write(std::numeric_limits<int32_t>::min()); }, 0},
        {"i16 -1", [](ByteStream& s) { s.write(int16_t{-1}); }, 0},
        {"u16 max", [](ByteStream& s) { s.write(uint16_t{65535}); }, 0},
        {"float -0", [](ByteStream& s) { s.write(-0.0f); }, 0},
        {"pack", [](ByteStream& s) { s.pack(uint64_t{1} << 63); }, 0},
        {"empty string", [](ByteStream& s) { s.write(std::string_view()); }, 1},
        {"string of 1", [](ByteStream& s) { s.write(std::string(1, 'a')); }, 1},
        {"string of 3", [](ByteStream& s) { s.write(std::string(3, 'b')); }, 1},
        {"string of 7", [](ByteStream& s) { s.write(std::string("0123456")); }, 1},
        {"string of 8", [](ByteStream& s) { s.write(std::string("01234567")); }, 1},
        {"string of 13", [](ByteStream& s) { s.write(std::string("0123456789abc")); }, 1},
        {"string of 16", [](ByteStream& s) { s.write(std::string("0123456789abcdef")); }, 1},
        {"string of 127", [](ByteStream& s) { s.write(std::string(127, 'c')); }, 1},
        {"string of 128", [](ByteStream& s) { s.write(std::string(128, 'd')); }, 2},
        {"u32 array", [](ByteStream& s) { const std::vector<uint32_t> v{1, 300, 70000}; s.write(std::span(v)); }, 0},
    };
    return cases;
}

// The bytes a write produces at the start of a roomy stream.
Bytes reference(const Write& w) {
    ByteStream s(512);
    w.write(s);
    return Bytes(s.mBuff, s.mBuff + s.mSeek);
}

class WriteAtEveryCursor : public testing::TestWithParam<Write> {};

// From every cursor of a stream just large enough (and a little more): the bytes of the reference where
// they fit, every other byte untouched (also those between the value and the capacity); where they do
// not fit, the failure and nothing touched.
TEST_P(WriteAtEveryCursor, SameBytesOrNothing) {
    const Write& w = GetParam();
    const Bytes ref = reference(w);
    const int size = int(ref.size());
    constexpr uint8_t kUntouched = 0xEE;
    for (int capacity : {size, size + 3, size + 12}) {
        for (int cursor = 0; cursor <= capacity; ++cursor) {
            SCOPED_TRACE("capacity " + std::to_string(capacity) + " cursor " + std::to_string(cursor));
            Bytes block(size_t(capacity) + 16, kUntouched);
            ByteStream s(block.data(), capacity);
            s.mSeek = cursor;
            const std::string text = failure([&] { w.write(s); });
            Bytes expected(block.size(), kUntouched);
            if (cursor + size <= capacity) {
                EXPECT_EQ(text, "");
                EXPECT_EQ(s.mSeek, cursor + size);
                std::copy(ref.begin(), ref.end(), expected.begin() + cursor);
            } else {
                const bool count_fits = cursor + w.count_bytes <= capacity;
                EXPECT_EQ(text, w.count_bytes && count_fits ? ByteStream::kRawOutOfMemory
                                                            : ByteStream::kVarintOutOfMemory);
                EXPECT_EQ(s.mSeek, cursor);
            }
            EXPECT_EQ(to_hex(block), to_hex(expected));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ByteStream, WriteAtEveryCursor, testing::ValuesIn(writes()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// Values read back from streams with bytes to spare after them, and from streams that end with them.
TEST(ByteStreamPaths, ReadsTheSameWithAndWithoutRoomAfter) {
    struct Case {
        const char* name;
        const char* bytes;
        std::function<uint64_t(ByteStream&)> read;
        uint64_t value;
    };
    auto u32 = [](ByteStream& s) { return uint64_t{s.unpack()}; };
    auto u64 = [](ByteStream& s) {
        uint64_t v = 0;
        s.unpack(v);
        return v;
    };
    const Case cases[] = {
        {"u32 one byte", "7F", u32, 127},
        {"u32 two bytes", "AC 02", u32, 300},
        {"u32 five bytes", "FF FF FF FF 0F", u32, 0xFFFFFFFFu},
        {"u32 fifth byte bits above 32 dropped", "FF FF FF FF 7F", u32, 0xFFFFFFFFu},
        {"u32 non-minimal zero", "80 80 80 80 00", u32, 0},
        {"u64 one byte", "01", u64, 1},
        {"u64 six bytes", "80 80 80 80 80 01", u64, uint64_t{1} << 35},
        {"u64 ten bytes", "FF FF FF FF FF FF FF FF FF 01", u64, std::numeric_limits<uint64_t>::max()},
        {"u64 tenth byte bits above 64 dropped", "80 80 80 80 80 80 80 80 80 7F", u64, uint64_t{1} << 63},
        {"i32", "FF FF FF FF 0F", [](ByteStream& s) { return uint64_t(uint32_t(s.read_i32())); }, 0x80000000u},
        {"float", "80 80 80 FC 03",
         [](ByteStream& s) {
             float f = 0;
             s.read(f);
             return uint64_t{std::bit_cast<uint32_t>(f)};
         },
         0x3F800000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes body = hex(c.bytes);
        for (size_t spare : {0, 1, 4, 9, 16}) {
            SCOPED_TRACE(spare);
            Bytes bytes = body;
            bytes.insert(bytes.end(), spare, 0xFF);
            ByteStream s(bytes);
            EXPECT_EQ(c.read(s), c.value);
            EXPECT_EQ(s.mSeek, int(body.size()));
        }
    }
}

TEST(ByteStreamPaths, OverlongVarintsRefusedWithRoomToSpare) {
    struct Case {
        const char* name;
        const char* bytes;
        bool wide;
    };
    const Case cases[] = {
        {"u32 of six bytes", "80 80 80 80 80 01 00 00 00 00 00 00", false},
        {"u64 of eleven bytes", "80 80 80 80 80 80 80 80 80 80 01 00 00 00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = hex(c.bytes);
        ByteStream s(bytes);
        uint64_t v = 0;
        EXPECT_EQ(failure([&] { c.wide ? s.unpack(v) : void(s.unpack()); }), ByteStream::kVarintTooLong);
        EXPECT_EQ(s.mSeek, 0);
    }
}

// The string reader over every length around its word-sized steps, with a bad byte at every place.
TEST(ByteStreamPaths, StringsOfEveryLengthAndABadByteAnywhere) {
    for (size_t n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        std::string text;
        for (size_t i = 0; i < n; ++i) text.push_back(char('a' + i % 26));
        Bytes bytes(n + 1, uint8_t(n));
        std::copy(text.begin(), text.end(), bytes.begin() + 1);
        {
            ByteStream s(bytes);
            std::string back;
            s.read(back);
            EXPECT_EQ(back, text);
            EXPECT_EQ(s.mSeek, int(n) + 1);
        }
        for (size_t bad = 0; bad < n; ++bad) {
            SCOPED_TRACE(bad);
            Bytes broken = bytes;
            broken[1 + bad] = 0xFF;
            ByteStream s(broken);
            std::string back = "old";
            s.read(back);
            std::string expected = text;
            expected.replace(bad, 1, "\xEF\xBF\xBD");
            EXPECT_EQ(back, expected);
        }
    }
}

TEST(ByteStreamPaths, LongMixedUtf8KeepsValidRunsAndReplacesTheRest) {
    const std::string ascii20(20, 'x');
    const std::string euro = "\xE2\x82\xAC";
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"valid multi-byte between long ascii runs", ascii20 + euro + ascii20 + "\xC3\xA9" + ascii20,
         ascii20 + euro + ascii20 + "\xC3\xA9" + ascii20},
        {"bad bytes between long ascii runs", ascii20 + "\xC3\x28" + ascii20 + "\x80" + ascii20,
         ascii20 + fffd + "(" + ascii20 + fffd + ascii20},
        {"truncated sequence at the end", ascii20 + "\xE2\x82", ascii20 + fffd},
        {"only multi-byte", euro + euro + euro + euro + euro, euro + euro + euro + euro + euro},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteStream w(256);
        w.write(c.in);
        ByteStream s(w.mBuff, w.mSeek);
        std::string back;
        s.read(back);
        EXPECT_EQ(back, c.out);
        EXPECT_EQ(s.mSeek, w.mSeek);
    }
}

}  // namespace
