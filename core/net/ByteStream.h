// A fixed-capacity byte buffer with one cursor for writing and reading message bodies.
//
// Encodings: unsigned values as little-endian base-128 varints (u32 at most 5 bytes, u64 at most 10),
// signed values zigzag-encoded first, floats as the varint of their 32-bit pattern, strings as a varint
// byte count followed by the UTF-8 bytes, and raw little-endian 16/32-bit values for frame headers.
//
// Every operation is bounded by mCapacity and fails with ByteStreamError; nothing is read or written
// outside [0, mCapacity). Writers are all-or-nothing: a failed write writes no byte and leaves the cursor
// where it was. A failed read leaves the cursor where it was, except the string reader, which leaves it
// just after the count it read.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class ByteStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteStream {
public:
    // Texts of the failures.
    static constexpr const char* kVarintOutOfMemory = "bytestream out of memory";
    static constexpr const char* kRawOutOfMemory = "ByteStream:out of memory";
    static constexpr const char* kStringReadFailed = " ns read string failed";
    static constexpr const char* kReadPastEnd = "bytestream read past the end";
    static constexpr const char* kVarintTooLong = "bytestream varint too long";
    static constexpr const char* kCountTooLarge = "bytestream count larger than the rest";
    static constexpr const char* kArrayTooSmall = "bytestream array too small";
    static constexpr const char* kNullArgument = "bytestream null argument";
    static constexpr const char* kFileWriteFailed = "bytestream file write failed";

    static constexpr int kMaxVarint32 = 5;
    static constexpr int kMaxVarint64 = 10;

    // Owns new storage of c bytes (zeroed); capacity c.
    explicit ByteStream(int c);
    // Wraps storage owned by the caller, which must outlive the stream; capacity dlen.
    ByteStream(uint8_t* buff, int dlen) : mBuff(buff), mCapacity(dlen) {
        if (dlen < 0 || (!buff && dlen > 0)) throw ByteStreamError(kNullArgument);
    }
    // Wraps a vector's storage (not copied); capacity = its size.
    explicit ByteStream(std::vector<uint8_t>& buff);

    ByteStream(ByteStream&& other) noexcept;
    ByteStream& operator=(ByteStream&& other) noexcept;
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;
    ~ByteStream() = default;

    // The cursor: next byte to read or write. In a send buffer the number of bytes queued.
    int mSeek = 0;
    uint8_t* mBuff = nullptr;
    int mCapacity = 0;
    bool mIsNetByteOrder = false;  // kept for the record; nothing consults it

    bool owns_storage() const { return owned_ != nullptr; }
    // Bytes between the cursor and the capacity.
    int remaining() const { return mCapacity - mSeek; }

    // ---- writers ----
    // The varint writer.
    void pack(uint64_t v) {
        const int seek = mSeek;
        if (has_room(seek, kMaxVarint64)) {
            uint8_t* const p = mBuff + seek;
            mSeek = seek + static_cast<int>(put_varint(v, p) - p);
            return;
        }
        pack_slow(v);
    }
    void write(uint32_t v) { pack32(v); }
    void write(uint64_t v) { pack(v); }
    void write(uint16_t v) { pack32(v); }
    void write(int32_t v) { pack32(zigzag(v)); }
    void write(int16_t v) { pack32(zigzag(int32_t{v})); }
    void write(float f) { pack32(std::bit_cast<uint32_t>(f)); }
    void write(std::string_view s) {
        // A count of one byte and room for all of it: stored in one go.
        const size_t n = s.size();
        const int seek = mSeek;
        if (n < 0x80 && has_room(seek, 1 + static_cast<int>(n))) {
            uint8_t* const p = mBuff + seek;
            p[0] = static_cast<uint8_t>(n);
            copy_small(p + 1, s.data(), n);
            mSeek = seek + 1 + static_cast<int>(n);
            return;
        }
        write_string_slow(s);
    }
    void write(const char* s);  // null fails with kNullArgument
    void write(uint8_t b);
    void write(std::span<const uint8_t> bytes);  // raw, no count
    void write(const uint8_t* buf, int offset, int length) { WriteBytes(buf, offset, length); }
    // Raw bytes; nothing at all when buf is null or len is 0.
    void WriteBytes(const uint8_t* buf, int offset, int len);
    // u32 count, then the bytes raw.
    void write_ex(std::span<const uint8_t> bytes);
    // Each element as a u32 varint, no count.
    void write(std::span<const uint32_t> values);
    // u32 count, then each element.
    void write_a(std::span<const uint32_t> values);
    void write_up(uint16_t v);  // raw16
    void write_up(uint32_t v);  // raw32
    // The string, then the 8-byte token derived from it with the token key.
    void write_wt(std::string_view s);

    // ---- readers ----
    // The 32-bit varint reader.
    uint32_t unpack() {
        const int seek = mSeek;
        if (has_room(seek, 1)) {
            const uint8_t b = mBuff[seek];
            if (b < 0x80) {
                mSeek = seek + 1;
                return b;
            }
        }
        return read_varint32();
    }
    void unpack(uint64_t& v) {
        const int seek = mSeek;
        if (has_room(seek, 1)) {
            const uint8_t b = mBuff[seek];
            if (b < 0x80) {
                mSeek = seek + 1;
                v = b;
                return;
            }
        }
        v = read_varint64();
    }
    void read(uint32_t& v) { v = unpack(); }
    uint32_t readu32() { return unpack(); }
    void read(uint64_t& v) { unpack(v); }
    void read(uint16_t& v) { v = static_cast<uint16_t>(unpack()); }
    void read(int32_t& v) { v = unzigzag(unpack()); }
    int32_t read_i32() { return unzigzag(unpack()); }
    void read(int16_t& v) { v = static_cast<int16_t>(unzigzag(unpack())); }
    void read(float& f) { f = std::bit_cast<float>(unpack()); }
    // The count, then the bytes as UTF-8 (invalid sequences become U+FFFD). A count of 0 leaves the
    // target as it was.
    void read(std::string& s);
    void read(uint8_t& b) { b = readbyte(); }
    uint8_t readbyte();
    // Fills the whole span with raw bytes.
    void read(std::span<uint8_t> bytes);
    void read(uint8_t* buff, int buffOffset, int dataLen) { Read(buff, buffOffset, dataLen); }
    // `bytes` raw bytes into buff from offset; returns bytes.
    int Read(uint8_t* buff, int offset, int bytes);
    // A u32 count, then that many raw bytes into the span from index 0; returns the count.
    uint32_t read_ex(std::span<uint8_t> bytes);
    // Fills the whole span with u32 varints (no count on the wire).
    void read(std::span<uint32_t> values);
    // A u32 count, then that many u32 varints replacing the target.
    void read(std::vector<uint32_t>& values) { values = read_a(); }
    std::vector<uint32_t> read_a();
    // Fills the whole span with u32 varints cut to 16 bits.
    void read(std::span<uint16_t> values);
    void read_up(uint16_t& v);  // raw16
    void read_up(uint32_t& v);  // raw32

    // ---- cursor ----
    // Removes the first min(len, cursor) bytes, moving the rest to the front; returns how many.
    int Pop(int len);
    void clearData() { mSeek = 0; }
    bool eof() const { return mSeek >= mCapacity; }

    // ---- straight to a file ----
    static void write(uint32_t v, std::ostream& file);
    static void write(float f, std::ostream& file);

    // ---- token key (settings) ----
    using Key = std::array<uint8_t, 8>;
    static void set_cryptkey(const Key& key);
    static Key cryptkey();
    // The token's starting bytes; bytes beyond a string's length keep what they held.
    static void set_tokenbuff(const Key& token);
    static Key tokenbuff();

    // ---- encodings ----
    static constexpr uint32_t zigzag(int32_t n) {
        return (static_cast<uint32_t>(n) << 1) ^ static_cast<uint32_t>(n >> 31);
    }
    static constexpr int32_t unzigzag(uint32_t u) {
        return static_cast<int32_t>((u >> 1) ^ (0u - (u & 1u)));
    }
    // Bytes the varint of v takes.
    static constexpr int varint_size(uint64_t v) {
        int n = 1;
        while (v >= 0x80) {
            v >>= 7;
            ++n;
        }
        return n;
    }
    // Encodes v into out (at least kMaxVarint64 bytes); returns the byte count.
    static int encode_varint(uint64_t v, uint8_t* out);

private:
    // Fails with `text` unless n more bytes fit between the cursor and the capacity.
    // A cursor moved outside [0, mCapacity] from outside fails every operation.
    void need(int64_t n, const char* text) const {
        if (n < 0 || mSeek < 0 || n > static_cast<int64_t>(mCapacity) - mSeek) throw ByteStreamError(text);
    }
    // True when n more bytes fit after a cursor at `seek`; a cursor outside [0, mCapacity] never has room.
    bool has_room(int seek, int n) const {
        return static_cast<int64_t>(static_cast<uint32_t>(seek)) + n <= static_cast<int64_t>(mCapacity);
    }
    // varint_size without a loop: 7 bits a byte.
    static int varint_size_fast(uint64_t v) { return (std::bit_width(v | 1) * 9 + 64) / 64; }
    // Stores the varint of v at p, which has room for it; returns the byte after it.
    template <typename T>
    static uint8_t* put_varint(T v, uint8_t* p) {
        // The first two lengths unrolled: each gets a branch of its own.
        if (v < 0x80) {
            p[0] = static_cast<uint8_t>(v);
            return p + 1;
        }
        p[0] = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
        if (v < 0x80) {
            p[1] = static_cast<uint8_t>(v);
            return p + 2;
        }
        p[1] = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
        p += 2;
        while (v >= 0x80) {
            *p++ = static_cast<uint8_t>(v | 0x80);
            v >>= 7;
        }
        *p++ = static_cast<uint8_t>(v);
        return p;
    }
    // Copies n < 128 bytes, exactly those: short ones with two overlapping loads and stores.
    static void copy_small(uint8_t* to, const char* from, size_t n) {
        if (n >= 8 && n <= 16) {
            uint64_t head, tail;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + n - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + n - 8, &tail, 8);
        } else if (n >= 4 && n < 8) {
            uint32_t head, tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + n - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + n - 4, &tail, 4);
        } else if (n >= 2 && n < 4) {
            uint16_t head, tail;
            std::memcpy(&head, from, 2);
            std::memcpy(&tail, from + n - 2, 2);
            std::memcpy(to, &head, 2);
            std::memcpy(to + n - 2, &tail, 2);
        } else if (n == 1) {
            to[0] = static_cast<uint8_t>(from[0]);
        } else if (n) {
            std::memcpy(to, from, n);
        }
    }
    void pack32(uint32_t v) {
        const int seek = mSeek;
        if (has_room(seek, kMaxVarint32)) {
            uint8_t* const p = mBuff + seek;
            mSeek = seek + static_cast<int>(put_varint(v, p) - p);
            return;
        }
        pack_slow(v);
    }
    // The writers near the capacity, or with a cursor moved outside it.
    void pack_slow(uint64_t v);
    void write_string_slow(std::string_view s);
    // The varint readers past the one-byte case, bounds checked.
    uint32_t read_varint32();
    uint64_t read_varint64();
    template <int Max>
    uint64_t read_varint();

    std::unique_ptr<uint8_t[]> owned_;
};
