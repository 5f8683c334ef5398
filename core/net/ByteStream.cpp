#include "core/net/ByteStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <ostream>

namespace {

// Token key and starting token; settings, changed through the static setters.
ByteStream::Key g_cryptkey = {0x5a, 0x3c, 0x96, 0x0f, 0xe1, 0x7b, 0x28, 0xd4};
ByteStream::Key g_tokenbuff = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

constexpr uint64_t kHighBits = 0x8080808080808080ull;

uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Length of the all-ASCII prefix of the n bytes at p.
size_t ascii_prefix(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i + 8 <= n && !(load64(p + i) & kHighBits)) i += 8;
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

// True when none of the n bytes at p has its high bit set. Reads only those bytes.
bool ascii_only(const uint8_t* p, size_t n) {
    uint64_t acc = 0;
    if (n >= 8) {
        size_t i = 0;
        for (; i + 8 <= n; i += 8) acc |= load64(p + i);
        if (i < n) acc |= load64(p + n - 8);
    } else if (n >= 4) {
        acc = load32(p) | load32(p + n - 4);
    } else {
        for (size_t i = 0; i < n; ++i) acc |= p[i];
    }
    return !(acc & kHighBits);
}

// Appends the n bytes at p to out, each invalid UTF-8 sequence replaced by U+FFFD. Valid runs are
// appended whole.
void append_utf8(std::string& out, const uint8_t* p, size_t n) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    size_t i = ascii_prefix(p, n);
    if (i == n) {
        out.append(reinterpret_cast<const char*>(p), n);
        return;
    }
    out.reserve(out.size() + n);
    size_t run = 0;  // start of the valid bytes not yet appended
    while (i < n) {
        const uint8_t c = p[i];
        if (c < 0x80) {
            i += 1 + ascii_prefix(p + i + 1, n - i - 1);
            continue;
        }
        size_t len = 0;
        uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        }
        // Length of the valid prefix: a maximal invalid prefix becomes one replacement character.
        size_t ok = len ? 1 : 0;
        if (len && i + 1 < n && p[i + 1] >= lo && p[i + 1] <= hi) {
            ok = 2;
            while (ok < len && i + ok < n && (p[i + ok] & 0xC0) == 0x80) ++ok;
        }
        if (len && ok == len) {
            i += len;
        } else {
            out.append(reinterpret_cast<const char*>(p + run), i - run);
            out.append(kReplacement, 3);
            i += ok ? ok : 1;
            run = i;
        }
    }
    out.append(reinterpret_cast<const char*>(p + run), n - run);
}

}  // namespace

ByteStream::ByteStream(int c) {
    if (c < 0) throw ByteStreamError(kNullArgument);
    owned_ = std::make_unique<uint8_t[]>(static_cast<size_t>(c));  // value-initialised: zeroed
    mBuff = owned_.get();
    mCapacity = c;
}

ByteStream::ByteStream(std::vector<uint8_t>& buff) {
    if (buff.size() > static_cast<size_t>(INT32_MAX)) throw ByteStreamError(kNullArgument);
    mBuff = buff.data();
    mCapacity = static_cast<int>(buff.size());
}

ByteStream::ByteStream(ByteStream&& other) noexcept
    : mSeek(other.mSeek),
      mBuff(other.mBuff),
      mCapacity(other.mCapacity),
      mIsNetByteOrder(other.mIsNetByteOrder),
      owned_(std::move(other.owned_)) {
    other.mSeek = 0;
    other.mBuff = nullptr;
    other.mCapacity = 0;
}

ByteStream& ByteStream::operator=(ByteStream&& other) noexcept {
    if (this != &other) {
        owned_ = std::move(other.owned_);
        mSeek = other.mSeek;
        mBuff = other.mBuff;
        mCapacity = other.mCapacity;
        mIsNetByteOrder = other.mIsNetByteOrder;
        other.mSeek = 0;
        other.mBuff = nullptr;
        other.mCapacity = 0;
    }
    return *this;
}

bool ByteStream::all_ascii(const uint8_t* p, size_t n) { return ascii_only(p, n); }

int ByteStream::encode_varint(uint64_t v, uint8_t* out) { return static_cast<int>(put_varint(v, out) - out); }

// ---- writers ----

void ByteStream::pack_slow(uint64_t v) {
    // The room is tested before any byte is stored.
    need(varint_size(v), kVarintOutOfMemory);
    mSeek += encode_varint(v, mBuff + mSeek);
}

void ByteStream::write_string_slow(std::string_view s) {
    if (s.size() > UINT32_MAX) throw ByteStreamError(kRawOutOfMemory);
    const uint32_t n = static_cast<uint32_t>(s.size());
    const int64_t head = varint_size(n);
    if (head + static_cast<int64_t>(n) > static_cast<int64_t>(mCapacity) - mSeek)
        throw ByteStreamError(head > static_cast<int64_t>(mCapacity) - mSeek ? kVarintOutOfMemory : kRawOutOfMemory);
    pack(n);
    if (n) {
        std::memcpy(mBuff + mSeek, s.data(), n);
        mSeek += static_cast<int>(n);
    }
}

void ByteStream::write(const char* s) {
    if (!s) throw ByteStreamError(kNullArgument);
    write(std::string_view(s));
}

void ByteStream::write(uint8_t b) {
    need(1, kRawOutOfMemory);
    mBuff[mSeek++] = b;
}

void ByteStream::write(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    need(static_cast<int64_t>(bytes.size()), kRawOutOfMemory);
    std::memcpy(mBuff + mSeek, bytes.data(), bytes.size());
    mSeek += static_cast<int>(bytes.size());
}

void ByteStream::WriteBytes(const uint8_t* buf, int offset, int len) {
    if (!buf || len == 0) return;
    if (offset < 0 || len < 0) throw ByteStreamError(kRawOutOfMemory);
    need(len, kRawOutOfMemory);
    std::memmove(mBuff + mSeek, buf + offset, static_cast<size_t>(len));
    mSeek += len;
}

void ByteStream::write_ex(std::span<const uint8_t> bytes) {
    if (bytes.size() > UINT32_MAX) throw ByteStreamError(kRawOutOfMemory);
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    const int64_t head = varint_size(n);
    if (head + static_cast<int64_t>(n) > static_cast<int64_t>(mCapacity) - mSeek)
        throw ByteStreamError(head > static_cast<int64_t>(mCapacity) - mSeek ? kVarintOutOfMemory : kRawOutOfMemory);
    pack(n);
    write(bytes);
}

void ByteStream::write(std::span<const uint32_t> values) {
    int64_t total = 0;
    for (uint32_t v : values) total += varint_size(v);
    need(total, kVarintOutOfMemory);
    uint8_t* const start = mBuff + mSeek;
    uint8_t* p = start;
    for (uint32_t v : values) p = put_varint(v, p);
    mSeek += static_cast<int>(p - start);
}

void ByteStream::write_a(std::span<const uint32_t> values) {
    if (values.size() > UINT32_MAX) throw ByteStreamError(kVarintOutOfMemory);
    int64_t total = varint_size(values.size());
    for (uint32_t v : values) total += varint_size(v);
    need(total, kVarintOutOfMemory);
    pack(values.size());
    write(values);
}

void ByteStream::write_up(uint16_t v) {
    need(2, kRawOutOfMemory);
    mBuff[mSeek] = static_cast<uint8_t>(v);
    mBuff[mSeek + 1] = static_cast<uint8_t>(v >> 8);
    mSeek += 2;
}

void ByteStream::write_up(uint32_t v) {
    need(4, kRawOutOfMemory);
    for (int i = 0; i < 4; ++i) mBuff[mSeek + i] = static_cast<uint8_t>(v >> (8 * i));
    mSeek += 4;
}

void ByteStream::write_wt(std::string_view s) {
    if (s.size() > UINT32_MAX) throw ByteStreamError(kRawOutOfMemory);
    const int64_t total = varint_size(s.size()) + static_cast<int64_t>(s.size()) + 8;
    need(total, kRawOutOfMemory);
    write(s);
    const size_t n = std::min<size_t>(8, s.size());
    for (size_t i = 0; i < n; ++i) g_tokenbuff[i] = static_cast<uint8_t>(static_cast<uint8_t>(s[i]) ^ g_cryptkey[i]);
    write(std::span<const uint8_t>(g_tokenbuff));
}

// ---- readers ----

// A varint of at most Max bytes at the cursor.
template <int Max>
uint64_t ByteStream::read_varint() {
    const int pos = mSeek;
    if (has_room(pos, Max)) {
        // Room for the longest: no bound to test per byte.
        const uint8_t* const p = mBuff + pos;
        uint64_t v = 0;
#pragma GCC unroll 10
        for (int i = 0; i < Max; ++i) {
            const uint8_t b = p[i];
            v |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) {
                mSeek = pos + i + 1;
                return v;
            }
        }
        throw ByteStreamError(kVarintTooLong);
    }
    if (pos < 0) throw ByteStreamError(kReadPastEnd);
    uint64_t v = 0;
    for (int i = 0; i < Max; ++i) {
        if (pos + i >= mCapacity) throw ByteStreamError(kReadPastEnd);
        const uint8_t b = mBuff[pos + i];
        v |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) {
            mSeek = pos + i + 1;
            return v;
        }
    }
    throw ByteStreamError(kVarintTooLong);
}

uint32_t ByteStream::read_varint32() { return static_cast<uint32_t>(read_varint<kMaxVarint32>()); }

uint64_t ByteStream::read_varint64() { return read_varint<kMaxVarint64>(); }

void ByteStream::read(std::string& s) {
    const uint32_t n = unpack();
    if (n == 0) return;
    if (static_cast<int64_t>(n) > static_cast<int64_t>(mCapacity) - mSeek) throw ByteStreamError(kStringReadFailed);
    const uint8_t* const p = mBuff + mSeek;
    if (all_ascii(p, n)) {
        s.assign(reinterpret_cast<const char*>(p), n);
    } else {
        s.clear();
        append_utf8(s, p, n);
    }
    mSeek += static_cast<int>(n);
}

uint8_t ByteStream::readbyte() {
    need(1, kRawOutOfMemory);
    return mBuff[mSeek++];
}

void ByteStream::read(std::span<uint8_t> bytes) {
    if (bytes.empty()) return;
    need(static_cast<int64_t>(bytes.size()), kRawOutOfMemory);
    std::memcpy(bytes.data(), mBuff + mSeek, bytes.size());
    mSeek += static_cast<int>(bytes.size());
}

int ByteStream::Read(uint8_t* buff, int offset, int bytes) {
    if (bytes == 0) return 0;
    if (!buff) throw ByteStreamError(kNullArgument);
    if (offset < 0 || bytes < 0) throw ByteStreamError(kRawOutOfMemory);
    need(bytes, kRawOutOfMemory);
    std::memmove(buff + offset, mBuff + mSeek, static_cast<size_t>(bytes));
    mSeek += bytes;
    return bytes;
}

uint32_t ByteStream::read_ex(std::span<uint8_t> bytes) {
    const int start = mSeek;
    const uint32_t n = unpack();
    if (n > bytes.size()) {
        mSeek = start;
        throw ByteStreamError(kArrayTooSmall);
    }
    if (static_cast<int64_t>(n) > static_cast<int64_t>(mCapacity) - mSeek) {
        mSeek = start;
        throw ByteStreamError(kRawOutOfMemory);
    }
    read(bytes.first(n));
    return n;
}

void ByteStream::read(std::span<uint32_t> values) {
    const int start = mSeek;
    try {
        for (auto& v : values) v = unpack();
    } catch (...) {
        mSeek = start;
        throw;
    }
}

std::vector<uint32_t> ByteStream::read_a() {
    const int start = mSeek;
    const uint32_t n = unpack();
    // Every element takes at least one byte: refuse a count the rest cannot hold before allocating.
    if (static_cast<int64_t>(n) > static_cast<int64_t>(mCapacity) - mSeek) {
        mSeek = start;
        throw ByteStreamError(kCountTooLarge);
    }
    std::vector<uint32_t> out(n);
    try {
        for (auto& v : out) v = unpack();
    } catch (...) {
        mSeek = start;
        throw;
    }
    return out;
}

void ByteStream::read(std::span<uint16_t> values) {
    const int start = mSeek;
    try {
        for (auto& v : values) v = static_cast<uint16_t>(unpack());
    } catch (...) {
        mSeek = start;
        throw;
    }
}

void ByteStream::read_up(uint16_t& v) {
    need(2, kRawOutOfMemory);
    v = static_cast<uint16_t>(mBuff[mSeek] | (mBuff[mSeek + 1] << 8));
    mSeek += 2;
}

void ByteStream::read_up(uint32_t& v) {
    need(4, kRawOutOfMemory);
    uint32_t r = 0;
    for (int i = 0; i < 4; ++i) r |= static_cast<uint32_t>(mBuff[mSeek + i]) << (8 * i);
    v = r;
    mSeek += 4;
}

// ---- cursor ----

int ByteStream::Pop(int len) {
    const int seek = std::min(mSeek, mCapacity);
    if (seek <= 0 || len <= 0) return 0;
    const int n = std::min(len, seek);
    const int rest = seek - n;
    if (rest > 0) std::memmove(mBuff, mBuff + n, static_cast<size_t>(rest));
    mSeek = rest;
    return n;
}

// ---- files ----

void ByteStream::write(uint32_t v, std::ostream& file) {
    uint8_t tbuff[kMaxVarint64];
    const int n = encode_varint(v, tbuff);
    file.write(reinterpret_cast<const char*>(tbuff), n);
    if (!file) throw ByteStreamError(kFileWriteFailed);
}

void ByteStream::write(float f, std::ostream& file) { write(std::bit_cast<uint32_t>(f), file); }

// ---- token key ----

void ByteStream::set_cryptkey(const Key& key) { g_cryptkey = key; }
ByteStream::Key ByteStream::cryptkey() { return g_cryptkey; }
void ByteStream::set_tokenbuff(const Key& token) { g_tokenbuff = token; }
ByteStream::Key ByteStream::tokenbuff() { return g_tokenbuff; }
