// Util: the UTC clock, safe destruction, world-position swaps, MD5, the keyed CRC, the device id cache and
// the zip and unzip of replay files, including damaged and hostile archives.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "core/app/Util.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "tests/engine/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using engine_test::TempDir;

// Binary mode keeps the bytes unchanged on every platform. A file that cannot be opened gives an
// empty result, not an error.
Bytes read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held before. The stream closes on return, so the bytes are flushed
// before a test hands the path to Util.
void write_bytes(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

Bytes text_bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Low byte first, as zip stores its numbers. The checked access throws if an archive is too short
// for the field instead of reading past its end.
uint16_t le16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8); }
uint32_t le32(const Bytes& b, size_t at) { return le16(b, at) | static_cast<uint32_t>(le16(b, at + 2)) << 16; }
void put16(Bytes& b, uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
// Writes the low half first, the mirror image of le32.
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// --- UTC clock -----------------------------------------------------------------------------------------

TEST(UtilClock, WholeSecondsOfThePlatformClock) {
    struct Case {
        double now;
        uint64_t expected;
    };
    // Fractions are cut off, not rounded: 59.999 gives 59. The last case is large enough to show
    // that the cut also holds for a present-day clock value.
    const Case cases[] = {{0.0, 0}, {1.9, 1}, {59.999, 59}, {1700000000.75, 1700000000}};
    engine::World world;
    auto& platform = world.service<engine::Platform>();
    for (const Case& c : cases) {
        platform.set_utc_time(c.now);
        EXPECT_EQ(Util::GetUTCTimeStamp(), c.expected) << c.now;
    }
}

// --- objects ------------------------------------------------------------------------------------------

TEST(UtilObjects, SafeDestroyDestroysAndClearsOnlyWhatIsPresent) {
    // SafeDestroy takes the caller's variable by reference and nulls it. The separate handle
    // proves that the object itself is gone at once, before any step, and not merely that the
    // variable was cleared.
    engine::World world;
    engine::GameObject* go = world.create("a");
    engine::Handle<engine::GameObject> watch(go);
    Util::SafeDestroy(go);
    EXPECT_EQ(go, nullptr);
    EXPECT_FALSE(watch);

    engine::GameObject* absent = nullptr;
    Util::SafeDestroy(absent);
    EXPECT_EQ(absent, nullptr);
    Util::LSafeDestroy(static_cast<engine::GameObject*>(nullptr));

    engine::Handle<engine::GameObject> handle(world.create("b"));
    // A second handle to the same object tells destruction apart from a mere reset of the handle
    // that was passed in.
    engine::Handle<engine::GameObject> copy = handle;
    Util::SafeDestroy(handle);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(handle);
    world.step(0.02);
}

// The parents differ in position and scale, so exchanging local positions would give wrong
// results. Here a starts at 10 + 2 * 1 = 12 in x and b at 3; to stand at 3, a needs the local x (3
// - 10) / 2 = -3.5.
TEST(UtilObjects, SwapWPosExchangesWorldPositionsUnderDifferentParents) {
    engine::World world;
    engine::GameObject* pa = world.create("pa");
    pa->set_local_position({10, 0, 0});
    pa->set_local_scale({2, 2, 2});
    engine::GameObject* pb = world.create("pb");
    pb->set_local_position({0, -5, 0});
    engine::GameObject* a = world.create("a", pa);
    a->set_local_position({1, 1, 0});
    engine::GameObject* b = world.create("b", pb);
    b->set_local_position({3, 0, 4});
    const engine::Vec3 wa = a->position(), wb = b->position();
    Util::SwapWPos(a, b);
    // Converting through a scaled parent can round, so the positions are compared with a small
    // tolerance.
    auto near = [](engine::Vec3 p, engine::Vec3 q) {
        return std::abs(p.x - q.x) < 1e-4f && std::abs(p.y - q.y) < 1e-4f && std::abs(p.z - q.z) < 1e-4f;
    };
    EXPECT_TRUE(near(a->position(), wb));
    EXPECT_TRUE(near(b->position(), wa));
    Util::SwapWPos(a, nullptr);  // nothing to swap with
    EXPECT_TRUE(near(a->position(), wb));
}

// --- MD5 ---------------------------------------------------------------------------------------------

TEST(UtilFiles, SDelFileRemovesAFileLeavesAFolderAndTakesAMissingOneQuietly) {
    // The log is captured because a folder or a missing file must be passed over without a
    // message. The failure text reads the first log line only when the check fails, so an empty
    // log is no problem there.
    TempDir dir;
    engine::LogCapture log;
    const fs::path file = dir.path() / "a.brv", folder = dir.path() / "sub";
    write_bytes(file, text_bytes("x"));
    fs::create_directories(folder);
    Util::SDelFile(file);
    Util::SDelFile(folder);
    Util::SDelFile(dir.path() / "never.brv");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

TEST(UtilMd5, KnownDigests) {
    struct Case {
        std::string input;
        const char* digest;
    };
    // The empty input is hashed from padding alone, and the 80-digit input is longer than MD5's
    // 64-byte block, so it takes the path over more than one block.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::calc_md5(c.input), c.digest) << c.input;
        // Both overloads must agree. The temporary byte vector lives until the call has returned,
        // so the span stays valid.
        EXPECT_EQ(Util::calc_md5(std::span<const uint8_t>(text_bytes(c.input))), c.digest) << c.input;
    }
}

// --- keyed CRC ----------------------------------------------------------------------------------------

// Bit by bit CRC-32/MPEG-2: start 0xFFFFFFFF, polynomial 0x04C11DB7, most significant bit first.
uint32_t crc_mpeg2(const Bytes& bytes) {
    // A slow reference that uses no table, so it can check the table-driven code independently.
    // There is no final inversion of the result.
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= static_cast<uint32_t>(b) << 24;
        // Each of the eight shifts pushes out one bit, and the polynomial is mixed in only when
        // that bit was set.
        for (int i = 0; i < 8; ++i) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// The key is a shared static that these tests overwrite. TearDown also runs after a failed check,
// so a changed key cannot leak into another test.
class UtilCrc : public ::testing::Test {
protected:
    void TearDown() override { Util::crcKeys = Util::kDefaultCrcKeys; }
};

// Checks the reference itself first, against the standard check input. Table entry 1 must equal
// the polynomial: a lone 1 in the top byte reaches the highest bit after seven shifts, and the
// eighth mixes the polynomial into an otherwise empty register.
TEST_F(UtilCrc, ReferenceIsCrc32Mpeg2) {
    EXPECT_EQ(crc_mpeg2(text_bytes("123456789")), 0x0376E6E7u);
    EXPECT_EQ(Util::crcTable[1], 0x04C11DB7u);
}

TEST_F(UtilCrc, MixesTheKeyAfterTheMessageBytes) {
    const Bytes msg = text_bytes("0123456789abcdef");
    struct Case {
        uint32_t offset, len;
    };
    const Case cases[] = {{0, 0}, {0, 16}, {3, 5}, {15, 1}, {16, 0}, {7, 9}};
    const Util::CrcKey keys[] = {Util::kDefaultCrcKeys, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}};
    for (const Util::CrcKey& key : keys) {
        Util::crcKeys = key;
        for (const Case& c : cases) {
            // Builds what the CRC should cover: the chosen range, then the key bytes. For offset 3
            // and length 5 that is the text 34567 followed by the key.
            Bytes covered(msg.begin() + c.offset, msg.begin() + c.offset + c.len);
            covered.insert(covered.end(), key.begin(), key.end());
            EXPECT_EQ(Util::GetCRC32Encode(msg, c.offset, c.len), crc_mpeg2(covered)) << c.offset << "+" << c.len;
        }
    }
    // len 0 is the CRC of the key bytes alone, wherever it starts.
    Util::crcKeys = Util::kDefaultCrcKeys;
    EXPECT_EQ(Util::GetCRC32Encode(msg, 4, 0), crc_mpeg2(Bytes(Util::kDefaultCrcKeys.begin(), Util::kDefaultCrcKeys.end())));
}

// The last two cases wrap around in 32 bits: 1 + 0xFFFFFFFF becomes 0 and 0xFFFFFFFF + 2 becomes
// 1, so comparing a 32-bit sum with the size would let them through. Offset 9 is refused even with
// length 0, as it lies beyond the end.
TEST_F(UtilCrc, RangeOutsideTheBufferIsRefused) {
    const Bytes msg(8, 0xAA);
    struct Case {
        uint32_t offset, len;
    };
    const Case cases[] = {{0, 9}, {8, 1}, {9, 0}, {1, 0xFFFFFFFFu}, {0xFFFFFFFFu, 2}};
    for (const Case& c : cases)
        EXPECT_THROW(Util::GetCRC32Encode(msg, c.offset, c.len), std::out_of_range) << c.offset << "+" << c.len;
    // An empty range may start exactly at the end, which also makes offset 0 valid for an empty
    // buffer.
    EXPECT_NO_THROW(Util::GetCRC32Encode(msg, 8, 0));
    EXPECT_NO_THROW(Util::GetCRC32Encode({}, 0, 0));
}

// --- device id ----------------------------------------------------------------------------------------

TEST(UtilDeviceId, StoredOnceAndReadBackFromTheCache) {
    TempDir dir;
    engine::World world;
    ASSERT_TRUE(world.prefs().open(dir / "prefs.json"));
    auto& platform = world.service<engine::Platform>();
    platform.set_device_unique_identifier("device-one");

    EXPECT_EQ(Util::GetDeviceId(), "device-one");
    EXPECT_EQ(world.prefs().get_string(Util::kDeviceIdKey), "device-one");
    EXPECT_FALSE(world.prefs().dirty()) << "the cache is saved at once";
    // A second Prefs object reads the file from disk, so this passes only if the id was written
    // and not just kept in memory.
    engine::Prefs reread(dir / "prefs.json");
    EXPECT_EQ(reread.get_string(Util::kDeviceIdKey), "device-one");

    // Util::_GetDeviceId asks the platform afresh and leaves the cache alone: it reports the new
    // id, while GetDeviceId goes on returning the stored one.
    platform.set_device_unique_identifier("device-two");
    EXPECT_EQ(Util::_GetDeviceId(), "device-two");
    EXPECT_EQ(Util::GetDeviceId(), "device-one") << "the second call returns the stored text";
}

TEST(UtilDeviceId, AStoredIdWinsOverThePlatform) {
    engine::World world;
    world.prefs().set_string(Util::kDeviceIdKey, "kept");
    world.service<engine::Platform>().set_device_unique_identifier("fresh");
    EXPECT_EQ(Util::GetDeviceId(), "kept");
}

// --- zip ----------------------------------------------------------------------------------------------

// The fields of an archive's single entry, read from its local header and its central directory.
struct ZipLayout {
    uint16_t local_flags, local_method, local_time, local_date;
    std::string local_name;
    uint16_t central_flags, central_time, central_date;
    std::string central_name;
    uint16_t entries;
    uint32_t uncompressed;
};

// Reads fields at their fixed zip offsets and checks the three record signatures. It fits only an
// archive with one entry and no trailing comment, since it expects the 22-byte end record to be
// the very last thing in the file.
ZipLayout parse_single_entry(const Bytes& z) {
    ZipLayout l{};
    EXPECT_EQ(le32(z, 0), 0x04034b50u);
    l.local_flags = le16(z, 6);
    l.local_method = le16(z, 8);
    l.local_time = le16(z, 10);
    l.local_date = le16(z, 12);
    // The name follows the 30 fixed bytes of the local header; in the central directory it follows
    // 46.
    l.local_name.assign(z.begin() + 30, z.begin() + 30 + le16(z, 26));
    const size_t eocd = z.size() - 22;
    EXPECT_EQ(le32(z, eocd), 0x06054b50u);
    l.entries = le16(z, eocd + 10);
    // The end record says where the central directory starts, so nothing depends on the length of
    // the compressed data.
    const size_t cd = le32(z, eocd + 16);
    EXPECT_EQ(le32(z, cd), 0x02014b50u);
    l.central_flags = le16(z, cd + 8);
    l.central_time = le16(z, cd + 12);
    l.central_date = le16(z, cd + 14);
    l.uncompressed = le32(z, cd + 24);
    l.central_name.assign(z.begin() + cd + 46, z.begin() + cd + 46 + le16(z, cd + 28));
    return l;
}

// The fixed seed gives the same bytes in every run. Such data hardly compresses, which exercises
// archives about as large as their content.
Bytes random_bytes(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (auto& v : b) v = static_cast<uint8_t>(gen());
    return b;
}

TEST(UtilZip, RoundTripWithTheExactEntry) {
    struct Case {
        const char* name;
        Bytes content;
    };
    // Two bytes is the shortest content that gets zipped. The zeros shrink enormously, so
    // unpacking yields far more than was read, and the odd length of the last case leaves a
    // remainder for any even buffer size.
    const Case cases[] = {
        {"two bytes", {0x01, 0x02}},
        {"text", text_bytes("replay frames replay frames replay frames")},
        {"random 100 KiB", random_bytes(100 * 1024, 7)},
        {"zeros 3 MiB", Bytes(3 * 1024 * 1024, 0)},
        {"random spanning chunks", random_bytes(200 * 1024 + 3, 11)},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const fs::path file = dir / "replay";
        write_bytes(file, c.content);
        // Zipping works in place: on success the archive has replaced the content under the same
        // path and the temporary file is gone. The test stops here on failure because the parser
        // below needs a real archive.
        ASSERT_EQ(Util::ZipFileForVideo(file), 0) << c.name;
        EXPECT_FALSE(fs::exists(dir / "replay.ztmp")) << c.name;

        const Bytes archive = read_bytes(file);
        const ZipLayout l = parse_single_entry(archive);
        EXPECT_EQ(l.entries, 1) << c.name;
        EXPECT_EQ(l.local_name, "n") << c.name;
        EXPECT_EQ(l.central_name, "n") << c.name;
        EXPECT_EQ(l.local_flags, 0x0800) << c.name << ": UTF-8 names, nothing else";
        EXPECT_EQ(l.central_flags, 0x0800) << c.name;
        EXPECT_EQ(l.local_method, 8) << c.name << ": deflated";
        // With time and date fixed at zero, the headers do not depend on when the file was zipped.
        EXPECT_EQ(l.local_time, 0) << c.name;
        EXPECT_EQ(l.local_date, 0) << c.name;
        EXPECT_EQ(l.central_time, 0) << c.name;
        EXPECT_EQ(l.central_date, 0) << c.name;
        EXPECT_EQ(l.uncompressed, c.content.size()) << c.name;

        EXPECT_EQ(Util::UnZipFile(file), c.content) << c.name;
    }
}

// Zero or one byte is not an error: the function returns 1, throws nothing and leaves no temporary
// file behind.
TEST(UtilZip, FilesTooShortToZipStayAsTheyWere) {
    TempDir dir;
    const Bytes cases[] = {{}, {0x42}};
    for (const Bytes& content : cases) {
        const fs::path file = dir / "short";
        write_bytes(file, content);
        EXPECT_EQ(Util::ZipFileForVideo(file), 1) << content.size();
        EXPECT_EQ(read_bytes(file), content);
        EXPECT_FALSE(fs::exists(dir / "short.ztmp"));
    }
}

// The old temporary content must be overwritten as a whole; leftovers in front of or behind the
// new archive would end up in the replay.
TEST(UtilZip, AStaleTemporaryFileIsReplaced) {
    TempDir dir;
    write_bytes(dir / "r.ztmp", text_bytes("left over from an earlier run"));
    write_bytes(dir / "r", text_bytes("fresh"));
    EXPECT_EQ(Util::ZipFileForVideo(dir / "r"), 0);
    EXPECT_FALSE(fs::exists(dir / "r.ztmp"));
    EXPECT_EQ(Util::UnZipFile(dir / "r"), text_bytes("fresh"));
}

TEST(UtilZip, FailuresKeepTheOriginal) {
    TempDir dir;
    // A missing source throws, unlike a source that is too short, which is reported by the return
    // value.
    EXPECT_THROW(Util::ZipFileForVideo(dir / "missing"), Util::ZipError);
    EXPECT_FALSE(fs::exists(dir / "missing.ztmp"));

    // Too large for the reader to take back: zipping it would lose it.
    const fs::path big = dir / "big";
    const Bytes content(Util::kMaxUnzippedSize + 1, 'x');
    write_bytes(big, content);
    EXPECT_THROW(Util::ZipFileForVideo(big), Util::ZipError);
    EXPECT_EQ(fs::file_size(big), content.size());
    EXPECT_FALSE(fs::exists(dir / "big.ztmp"));

    // The temporary archive cannot be created: a folder sits in its place.
    const fs::path blocked = dir / "blocked";
    write_bytes(blocked, text_bytes("keep me"));
    fs::create_directory(dir / "blocked.ztmp");
    // The inner folder keeps the blocking one from being empty, so an ordinary remove cannot clear
    // it away and creating the temporary file has to fail.
    fs::create_directory(dir / "blocked.ztmp" / "inside");
    EXPECT_THROW(Util::ZipFileForVideo(blocked), Util::ZipError);
    EXPECT_EQ(read_bytes(blocked), text_bytes("keep me"));
}

// The cap is inclusive: this size is accepted both ways, while one byte more is refused in the
// test above.
TEST(UtilZip, AnEntryAtTheSizeCapRoundTrips) {
    TempDir dir;
    const Bytes content(Util::kMaxUnzippedSize, 'y');
    write_bytes(dir / "cap", content);
    ASSERT_EQ(Util::ZipFileForVideo(dir / "cap"), 0);
    EXPECT_EQ(Util::UnZipFile(dir / "cap"), content);
}

// --- unzip of damaged and hostile archives --------------------------------------------------------------

// One-entry archive built by hand: every header field is what the caller says, whatever the data is.
struct Entry {
    uint16_t method = 0;  // 0 stored, 8 deflated
    Bytes data;           // as it sits in the archive
    uint32_t crc = 0;
    uint32_t compressed = 0;
    uint32_t uncompressed = 0;
};

// Fills two buffers side by side, local headers with data in one and central records in the other,
// because the central directory has to follow all the entries. Sizes and CRC are copied from the
// entry unchecked, which is how the tests below get headers that contradict the data.
Bytes build_zip(const std::vector<Entry>& entries) {
    Bytes z, cd;
    for (const Entry& e : entries) {
        // Taken before anything is appended, so it is the position of this entry's local header,
        // which its central record must point to.
        const uint32_t offset = static_cast<uint32_t>(z.size());
        put32(z, 0x04034b50u);
        put16(z, 20);
        put16(z, 0x0800);
        put16(z, e.method);
        put16(z, 0);
        put16(z, 0);
        put32(z, e.crc);
        put32(z, e.compressed);
        put32(z, e.uncompressed);
        // The name is one character long and no extra field follows, in both records.
        put16(z, 1);
        put16(z, 0);
        z.push_back('n');
        z.insert(z.end(), e.data.begin(), e.data.end());

        put32(cd, 0x02014b50u);
        put16(cd, 20);
        put16(cd, 20);
        put16(cd, 0x0800);
        put16(cd, e.method);
        put16(cd, 0);
        put16(cd, 0);
        put32(cd, e.crc);
        put32(cd, e.compressed);
        put32(cd, e.uncompressed);
        put16(cd, 1);
        put16(cd, 0);
        put16(cd, 0);
        put16(cd, 0);
        put16(cd, 0);
        put32(cd, 0);
        put32(cd, offset);
        cd.push_back('n');
    }
    const uint32_t cd_offset = static_cast<uint32_t>(z.size());
    z.insert(z.end(), cd.begin(), cd.end());
    put32(z, 0x06054b50u);
    put16(z, 0);
    put16(z, 0);
    // The count is written twice, for this disk and for the whole archive; a single-file archive
    // has the same number in both.
    put16(z, static_cast<uint16_t>(entries.size()));
    put16(z, static_cast<uint16_t>(entries.size()));
    put32(z, static_cast<uint32_t>(cd.size()));
    put32(z, cd_offset);
    // No comment follows, so the end record is exactly 22 bytes long.
    put16(z, 0);
    return z;
}

// This is the ordinary CRC-32 that zip uses, not the MPEG-2 variant checked above. Empty data
// gives 0, even if its data pointer is null.
uint32_t crc_of(const Bytes& b) { return static_cast<uint32_t>(crc32(0L, b.data(), static_cast<uInt>(b.size()))); }

Bytes raw_deflate(const Bytes& in) {
    z_stream s{};
    // Negative window bits make zlib write a bare deflate stream without its own header and
    // checksum, which is the form a zip entry holds.
    EXPECT_EQ(deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The bound is large enough for the worst case, so a single call with Z_FINISH completes the
    // stream; the buffer is then cut to the bytes really written.
    Bytes out(deflateBound(&s, in.size()));
    s.next_in = const_cast<Bytes::value_type*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

Entry stored(const Bytes& data) {
    return {0, data, crc_of(data), static_cast<uint32_t>(data.size()), static_cast<uint32_t>(data.size())};
}

// The CRC is that of the unpacked data, while the compressed size is that of the packed data.
Entry deflated(const Bytes& data) {
    const Bytes packed = raw_deflate(data);
    return {8, packed, crc_of(data), static_cast<uint32_t>(packed.size()), static_cast<uint32_t>(data.size())};
}

TEST(UtilUnzip, HandBuiltArchivesThatAreSound) {
    const Bytes hello = text_bytes("hello, replay");
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        Bytes expected;
    };
    // An entry of length zero is valid and gives an empty result, and with several entries only
    // the first is returned.
    const Case cases[] = {
        {"stored", {stored(hello)}, hello},
        {"deflated", {deflated(hello)}, hello},
        {"empty entry", {stored({})}, {}},
        {"first of two entries", {deflated(hello), stored(text_bytes("second"))}, hello},
    };
    TempDir dir;
    for (const Case& c : cases) {
        write_bytes(dir / "z", build_zip(c.entries));
        EXPECT_EQ(Util::UnZipFile(dir / "z"), c.expected) << c.name;
    }
}

// The damaged entries start from sound ones and are changed in a narrow, chosen way, so that each
// case fails for its own reason and not because of some other defect.
TEST(UtilUnzip, BadArchivesAreErrors) {
    const Bytes hello = text_bytes("hello, replay, hello, replay");
    const Bytes big = random_bytes(4096, 3);

    Entry bad_crc_stored = stored(hello);
    bad_crc_stored.crc ^= 1;
    Entry bad_crc_deflated = deflated(big);
    bad_crc_deflated.crc ^= 0x80000000u;
    Entry flipped = deflated(hello);
    flipped.data[flipped.data.size() / 2] ^= 0x55;
    Entry claims_2gib = deflated(hello);
    // As a signed 32-bit number this size would be negative and the next one would be -1, so both
    // must be compared unsigned to be caught by the cap.
    claims_2gib.uncompressed = 0x80000000u;
    Entry claims_4gib = deflated(hello);
    claims_4gib.uncompressed = 0xFFFFFFFFu;
    Entry just_over_cap = stored(hello);
    just_over_cap.uncompressed = static_cast<uint32_t>(Util::kMaxUnzippedSize + 1);
    Entry longer_than_data = stored(hello);
    // Both sizes grow together, so they still agree. The ten extra bytes reach into the central
    // directory behind the data, and the CRC covers only the original text.
    longer_than_data.uncompressed += 10;
    longer_than_data.compressed += 10;
    Entry deflate_claims_more = deflated(hello);
    // The data and its CRC are intact here and in the next case; only the declared length is off
    // by one, so the unpacked length has to be compared with it in both directions.
    deflate_claims_more.uncompressed += 1;
    Entry deflate_claims_less = deflated(hello);
    deflate_claims_less.uncompressed -= 1;
    Entry unknown_method = stored(hello);
    unknown_method.method = 99;
    Entry data_cut = deflated(big);
    data_cut.data.resize(data_cut.data.size() / 2);
    // The header is adjusted to the shortened data, so the archive's layout is consistent and only
    // the deflate stream ends too early.
    data_cut.compressed = static_cast<uint32_t>(data_cut.data.size());

    const Bytes sound = build_zip({deflated(big)});
    struct Case {
        const char* name;
        Bytes archive;
    };
    std::vector<Case> cases = {
        {"empty file", {}},
        {"not a zip", text_bytes("this is no archive at all, just text that goes on")},
        {"no entries", build_zip({})},
        {"bad CRC, stored", build_zip({bad_crc_stored})},
        {"bad CRC, deflated", build_zip({bad_crc_deflated})},
        {"damaged deflate data", build_zip({flipped})},
        {"claims 2 GiB", build_zip({claims_2gib})},
        {"claims 4 GiB", build_zip({claims_4gib})},
        {"one byte over the cap", build_zip({just_over_cap})},
        {"stored entry longer than the file", build_zip({longer_than_data})},
        {"deflate gives fewer bytes than declared", build_zip({deflate_claims_more})},
        {"deflate gives more bytes than declared", build_zip({deflate_claims_less})},
        {"unknown method", build_zip({unknown_method})},
        {"deflate data cut short", build_zip({data_cut})},
    };
    // Dropping 22 bytes removes exactly the end record, and 25 also cuts into the central
    // directory. Half the size ends inside the deflate data, 30 leaves the fixed part of the local
    // header without its name, and 4 leaves only the signature.
    for (size_t cut : {sound.size() - 25, sound.size() - 22, sound.size() / 2, size_t{30}, size_t{4}})
        cases.push_back({"truncated archive", Bytes(sound.begin(), sound.begin() + static_cast<long>(cut))});

    TempDir dir;
    for (const Case& c : cases) {
        // The same path is rewritten for each case, and a shorter archive leaves no tail of the
        // previous one.
        write_bytes(dir / "z", c.archive);
        EXPECT_THROW(Util::UnZipFile(dir / "z"), Util::ZipError) << c.name << " (" << c.archive.size() << " bytes)";
    }
    // A file that cannot be read is reported with the same exception type as a damaged one, so a
    // caller needs only one handler.
    EXPECT_THROW(Util::UnZipFile(dir / "missing"), Util::ZipError);
}

}  // namespace
