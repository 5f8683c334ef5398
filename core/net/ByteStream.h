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

    // True when none of the n bytes at p has its high bit set. Reads only those bytes.
    static bool all_ascii(const uint8_t* p, size_t n);

private:
    friend class ByteCursor;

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

// A cursor over a stream for a run of reads or writes, such as one message body: the same operations,
// encodings and failures as the stream's own, with the position kept in the cursor, so a run of them
// costs no store and reload of the stream's cursor per value. The stream's mSeek is brought up to date
// when the cursor ends and around every operation the cursor hands to the stream (those near the
// capacity, long or non-ASCII strings, failures), so it ends exactly where the same operations on the
// stream itself would have left it, also when one of them throws. While a cursor is open, reach the
// stream only through it.
//
//     ByteCursor c(body);
//     const uint32_t id = c.readu32();
//     c.read(name);
//     // body.mSeek is up to date once c ends
class ByteCursor {
public:
    explicit ByteCursor(ByteStream& s) : s_(s) { load(); }
    // Inlined everywhere, unwinding included, so that the cursor can live in registers.
    [[gnu::always_inline]] ~ByteCursor() { store(); }
    ByteCursor(const ByteCursor&) = delete;
    ByteCursor& operator=(const ByteCursor&) = delete;

    // Bytes between the cursor and the capacity, as ByteStream::remaining().
    [[gnu::always_inline]] int remaining() const { return base_ ? static_cast<int>(end_ - p_) : s_.remaining(); }

    // ---- writers ----
    [[gnu::always_inline]] void write(uint32_t v) {
        if (end_ - p_ < ByteStream::kMaxVarint32) [[unlikely]] {
            hand_over([v](ByteStream& s) { s.write(v); });
            return;
        }
        if (v >= 0x80) [[unlikely]] {
            p_ = ByteStream::put_varint(v, p_);
            return;
        }
        *p_++ = static_cast<uint8_t>(v);
    }
    [[gnu::always_inline]] void write(uint64_t v) {
        if (end_ - p_ < ByteStream::kMaxVarint64) [[unlikely]] {
            hand_over([v](ByteStream& s) { s.write(v); });
            return;
        }
        if (v >= 0x80) [[unlikely]] {
            p_ = ByteStream::put_varint(v, p_);
            return;
        }
        *p_++ = static_cast<uint8_t>(v);
    }
    [[gnu::always_inline]] void write(uint16_t v) { write(uint32_t{v}); }
    [[gnu::always_inline]] void write(int32_t v) { write(ByteStream::zigzag(v)); }
    [[gnu::always_inline]] void write(int16_t v) { write(ByteStream::zigzag(int32_t{v})); }
    [[gnu::always_inline]] void write(float f) { write(std::bit_cast<uint32_t>(f)); }
    [[gnu::always_inline]] void write(uint8_t b) {
        if (p_ < end_) [[likely]] {
            *p_++ = b;
            return;
        }
        hand_over([b](ByteStream& s) { s.write(b); });
    }
    [[gnu::always_inline]] void write(std::string_view str) {
        const size_t n = str.size();
        if (n < 0x80 && end_ - p_ > static_cast<std::ptrdiff_t>(n)) [[likely]] {
            p_[0] = static_cast<uint8_t>(n);
            ByteStream::copy_small(p_ + 1, str.data(), n);
            p_ += 1 + n;
            return;
        }
        hand_over([str](ByteStream& s) { s.write(str); });
    }
    [[gnu::always_inline]] void write(const std::string& str) { write(std::string_view(str)); }
    [[gnu::always_inline]] void write(const char* str) { hand_over([str](ByteStream& s) { s.write(str); }); }
    // Raw, no count.
    [[gnu::always_inline]] void write(std::span<const uint8_t> bytes) {
        if (static_cast<size_t>(end_ - p_) >= bytes.size()) {
            if (!bytes.empty()) std::memcpy(p_, bytes.data(), bytes.size());
            p_ += bytes.size();
            return;
        }
        hand_over([bytes](ByteStream& s) { s.write(bytes); });
    }

    // ---- readers ----
    [[gnu::always_inline]] uint32_t readu32() {
        if (p_ >= end_ || *p_ >= 0x80) [[unlikely]]
            return readu32_more();
        return *p_++;
    }
    [[gnu::always_inline]] void read(uint32_t& v) { v = readu32(); }
    [[gnu::always_inline]] void read(uint16_t& v) { v = static_cast<uint16_t>(readu32()); }
    [[gnu::always_inline]] void read(int32_t& v) { v = ByteStream::unzigzag(readu32()); }
    [[gnu::always_inline]] int32_t read_i32() { return ByteStream::unzigzag(readu32()); }
    [[gnu::always_inline]] void read(int16_t& v) { v = static_cast<int16_t>(ByteStream::unzigzag(readu32())); }
    [[gnu::always_inline]] void read(float& f) { f = std::bit_cast<float>(readu32()); }
    [[gnu::always_inline]] void read(uint64_t& v) {
        if (p_ >= end_ || *p_ >= 0x80) [[unlikely]] {
            read_more(v);
            return;
        }
        v = *p_++;
    }
    [[gnu::always_inline]] void read(uint8_t& b) {
        if (p_ < end_) {
            b = *p_++;
            return;
        }
        hand_over([&b](ByteStream& s) { s.read(b); });
    }
    // As ByteStream::read(std::string&).
    [[gnu::always_inline]] void read(std::string& str) {
        // A one-byte count and ASCII text that is all there: assigned in one go.
        if (p_ < end_) {
            const uint8_t n = *p_;
            if (n == 0) {
                ++p_;
                return;
            }
            if (n < 0x80 && end_ - p_ > n && ascii(p_ + 1, n)) {
                str.assign(reinterpret_cast<const char*>(p_ + 1), n);
                p_ += 1 + n;
                return;
            }
        }
        hand_over([&str](ByteStream& s) { s.read(str); });
    }
    // Fills the whole span with raw bytes.
    [[gnu::always_inline]] void read(std::span<uint8_t> bytes) {
        if (static_cast<size_t>(end_ - p_) >= bytes.size()) {
            if (!bytes.empty()) std::memcpy(bytes.data(), p_, bytes.size());
            p_ += bytes.size();
            return;
        }
        hand_over([bytes](ByteStream& s) { s.read(bytes); });
    }

private:
    // ByteStream::all_ascii, inline for names and other short texts (reads only the n bytes).
    [[gnu::always_inline]] static bool ascii(const uint8_t* p, size_t n) {
        if (n > 16) return ByteStream::all_ascii(p, n);
        uint64_t acc = 0;
        if (n >= 8) {
            uint64_t head, tail;
            std::memcpy(&head, p, 8);
            std::memcpy(&tail, p + n - 8, 8);
            acc = head | tail;
        } else if (n >= 4) {
            uint32_t head, tail;
            std::memcpy(&head, p, 4);
            std::memcpy(&tail, p + n - 4, 4);
            acc = head | tail;
        } else {
            for (size_t i = 0; i < n; ++i) acc |= p[i];
        }
        return !(acc & 0x8080808080808080ull);
    }

    // The varint readers past the one-byte case. With room for the longest varint ahead, byte by byte
    // without a bound to test: each length is its own branch, so where a field's length repeats (the
    // fields of a record, element after element) the next value need not wait for this one's bytes.
    // The rest (near the end, or too long) by the stream.
    [[gnu::always_inline]] uint32_t readu32_more() {
        if (end_ - p_ >= ByteStream::kMaxVarint32) {
            uint32_t v;
            if (const int n = take_varint(p_, v)) {
                p_ += n;
                return v;
            }
        }
        uint32_t v = 0;
        hand_over([&v](ByteStream& s) { v = s.readu32(); });
        return v;
    }
    [[gnu::always_inline]] void read_more(uint64_t& v) {
        if (end_ - p_ >= ByteStream::kMaxVarint64) {
            if (const int n = take_varint(p_, v)) {
                p_ += n;
                return;
            }
        }
        hand_over([&v](ByteStream& s) { s.read(v); });
    }

    // The stream's state into the cursor; a cursor outside [0, mCapacity] (or no storage) leaves every
    // operation to the stream, which fails it as it always does.
    [[gnu::always_inline]] void load() {
        const int seek = s_.mSeek;
        if (s_.mBuff && seek >= 0 && seek <= s_.mCapacity) {
            base_ = s_.mBuff;
            p_ = base_ + seek;
            end_ = base_ + s_.mCapacity;
        } else {
            base_ = p_ = end_ = nullptr;
        }
    }
    [[gnu::always_inline]] void store() {
        if (base_) s_.mSeek = static_cast<int>(p_ - base_);
    }
    // Runs op on the stream at the cursor's position and goes on from where it leaves the stream, also
    // when it throws (the cursor stays usable after a failure).
    template <typename Op>
    [[gnu::always_inline]] void hand_over(Op op) {
        store();
        try {
            op(s_);
        } catch (...) {
            load();
            throw;
        }
        load();
    }

    // A varint of at most sizeof(T) * 8 / 7 + 1 bytes (5 for a u32, 10 for a u64) from as many readable
    // bytes at p: its byte count, or 0 when it is longer (the stream then refuses it). Bits past the
    // width of T are dropped.
    template <typename T>
    [[gnu::always_inline]] static int take_varint(const uint8_t* p, T& out) {
        constexpr int kMax = sizeof(T) == 4 ? ByteStream::kMaxVarint32 : ByteStream::kMaxVarint64;
        T v = 0;
#pragma GCC unroll 10
        for (int i = 0; i < kMax; ++i) {
            const T b = p[i];
            v |= (b & 0x7Fu) << (7 * i);
            if (b < 0x80) {
                out = v;
                return i + 1;
            }
        }
        return 0;
    }

    ByteStream& s_;
    uint8_t* base_ = nullptr;
    uint8_t* p_ = nullptr;
    uint8_t* end_ = nullptr;
};
