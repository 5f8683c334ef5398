// Message records declare their fields once, in wire order, in a member template
//     template <typename IO> void io(IO& io) { io(error); if (error != 0) return; io(pid); ... }
// and both reading and writing come from that declaration: a Reader or a Writer visits it.
// Field types pick the encoding:
//     uint32_t  u32 varint        uint64_t  u64 varint        int32_t  zigzag i32
//     float     float bits        std::string  counted UTF-8  uint8_t  one raw byte
//     std::vector<T>  u32 count, then the elements     std::array<T, N>  N elements, no count
//     Lead      the leading u32 that readers drop     FlagArray  u32 word count, then u64 words
//     Token     16 raw bytes                          any type with io()  its fields in order
// Parallel arrays of one count: proto::parallel(io, a, b, ...) inside io().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/net/ByteStream.h"
#include "core/net/NetSession.h"
#include "core/protocol/MsgId.h"

namespace proto {

// The leading value some bodies start with; readers keep what they read, writers write `value`.
struct Lead {
    uint32_t value = 0;
    friend bool operator==(const Lead&, const Lead&) = default;
};

// Flag 64 * j + k is bit k of word j.
struct FlagArray {
    std::vector<uint64_t> words;

    size_t size() const { return words.size() * 64; }
    bool test(size_t flag) const { return flag / 64 < words.size() && (words[flag / 64] >> (flag % 64)) & 1u; }
    void set(size_t flag, bool on = true) {
        if (flag / 64 >= words.size()) words.resize(flag / 64 + 1);
        const uint64_t bit = uint64_t{1} << (flag % 64);
        words[flag / 64] = on ? (words[flag / 64] | bit) : (words[flag / 64] & ~bit);
    }
    friend bool operator==(const FlagArray&, const FlagArray&) = default;
};

using Token = std::array<uint8_t, 16>;

template <typename T, typename IO>
concept HasIo = requires(T& t, IO& io) { t.io(io); };

template <typename T>
struct IsStdArray : std::false_type {};
template <typename T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// Reads a record from a stream bounded to its body; any read past the body throws. It reads through a
// cursor (see ByteCursor): the stream's own cursor catches up when the reader ends, so leave the stream
// alone while a reader is open.
class Reader {
public:
    static constexpr bool reading = true;
    static constexpr bool writing = false;

    explicit Reader(ByteStream& s) : s_(s) {}

    void operator()(uint32_t& v) { s_.read(v); }
    void operator()(uint64_t& v) { s_.read(v); }
    void operator()(int32_t& v) { s_.read(v); }
    void operator()(float& v) { s_.read(v); }
    void operator()(uint8_t& v) { s_.read(v); }
    void operator()(std::string& v) { s_.read(v); }
    void operator()(Lead& v) { s_.read(v.value); }
    void operator()(FlagArray& v) {
        const uint32_t n = count(1);
        v.words.assign(n, 0);
        for (auto& w : v.words) s_.read(w);
    }
    template <typename T>
    void operator()(std::vector<T>& v) {
        const uint32_t n = count(1);
        v.clear();
        v.resize(n);
        for (auto& e : v) (*this)(e);
    }
    template <typename T, size_t N>
    void operator()(std::array<T, N>& a) {
        if constexpr (std::is_same_v<T, uint8_t>)
            s_.read(std::span<uint8_t>(a));  // raw bytes (tokens, keys) in one copy
        else
            for (auto& e : a) (*this)(e);
    }
    template <typename T>
        requires HasIo<T, Reader>
    void operator()(T& record) {
        record.io(*this);
    }

    // Reads a u32 element count and refuses one that the rest of the body cannot hold.
    uint32_t count(size_t min_element_bytes) {
        const uint32_t n = s_.readu32();
        if (min_element_bytes > 0 && static_cast<uint64_t>(n) * min_element_bytes > remaining()) count_too_large();
        return n;
    }
    size_t remaining() const { return s_.remaining() > 0 ? static_cast<size_t>(s_.remaining()) : 0; }

private:
    [[noreturn]] static void count_too_large();

    ByteCursor s_;
};

// Writes a record at the stream's cursor, through a cursor of its own (see ByteCursor): leave the
// stream alone while a writer is open.
class Writer {
public:
    static constexpr bool reading = false;
    static constexpr bool writing = true;

    explicit Writer(ByteStream& s) : s_(s) {}

    void operator()(const uint32_t& v) { s_.write(v); }
    void operator()(const uint64_t& v) { s_.write(v); }
    void operator()(const int32_t& v) { s_.write(v); }
    void operator()(const float& v) { s_.write(v); }
    void operator()(const uint8_t& v) { s_.write(v); }
    void operator()(const std::string& v) { s_.write(v); }
    void operator()(const Lead& v) { s_.write(v.value); }
    void operator()(const FlagArray& v) {
        s_.write(static_cast<uint32_t>(v.words.size()));
        for (auto w : v.words) s_.write(w);
    }
    template <typename T>
    void operator()(const std::vector<T>& v) {
        s_.write(static_cast<uint32_t>(v.size()));
        for (const auto& e : v) (*this)(e);
    }
    template <typename T, size_t N>
    void operator()(const std::array<T, N>& a) {
        if constexpr (std::is_same_v<T, uint8_t>)
            s_.write(std::span<const uint8_t>(a));  // raw bytes in one copy
        else
            for (const auto& e : a) (*this)(e);
    }
    template <typename T>
        requires HasIo<T, Writer>
    void operator()(const T& record) {
        const_cast<T&>(record).io(*this);  // io() only reads the fields when writing
    }

private:
    ByteCursor s_;
};

// A counted array whose count is a field of the record (e.g. `hurtc` before its hits).
// Reading fills both and refuses a count the rest of the body cannot hold; writing takes the
// count from the elements, so the two always agree on the wire.
template <typename IO, typename T>
void counted(IO& io, uint32_t& count, std::vector<T>& elements, size_t min_element_bytes = 1) {
    if constexpr (IO::reading) {
        count = io.count(min_element_bytes);
        elements.clear();
        elements.resize(count);
    } else {
        io(static_cast<uint32_t>(elements.size()));
    }
    for (auto& e : elements) io(e);
}

// Flattened: the record's fields are read in this one function, so that the reader's cursor lives in
// registers throughout. The sanitizer build keeps the calls (TD_NO_FLATTEN): instrumented and flattened,
// one large record costs the compiler about six times as long, and a test file of many records minutes.
#ifdef TD_NO_FLATTEN
#define TD_RECORD_FLATTEN
#else
#define TD_RECORD_FLATTEN [[gnu::flatten]]
#endif
template <typename T>
TD_RECORD_FLATTEN void read(ByteStream& s, T& record) {
    Reader r(s);
    r(record);
}

template <typename T>
T read(ByteStream& s) {
    T record{};
    read(s, record);
    return record;
}

// Flattened, as read().
template <typename T>
TD_RECORD_FLATTEN void write(ByteStream& s, const T& record) {
    Writer w(s);
    w(record);
}

// Parallel arrays of one count: the count, then element 0 of every array, then element 1, ...
// Writing arrays of different lengths throws before anything is written.
template <typename IO, typename First, typename... Rest>
void parallel(IO& io, std::vector<First>& first, std::vector<Rest>&... rest) {
    if constexpr (IO::reading) {
        const uint32_t n = io.count(1 + sizeof...(Rest));
        first.assign(n, First{});
        (rest.assign(n, Rest{}), ...);
    } else {
        if (((rest.size() != first.size()) || ...)) throw std::length_error("parallel arrays of different lengths");
        io(static_cast<uint32_t>(first.size()));
    }
    for (size_t i = 0; i < first.size(); ++i) {
        io(first[i]);
        (io(rest[i]), ...);
    }
}

// Parallel arrays whose count is a field of the record (e.g. `len`): reading fills the count
// too; writing takes it from the arrays, as counted() does.
template <typename IO, typename First, typename... Rest>
void parallel_counted(IO& io, uint32_t& count, std::vector<First>& first, std::vector<Rest>&... rest) {
    parallel(io, first, rest...);
    if constexpr (IO::reading) count = static_cast<uint32_t>(first.size());
}

// Exactly `count` elements after a count field already visited (e.g. `herocount`), with no
// count of their own. Reading refuses a count the rest of the body cannot hold before
// allocating; writing pads with default elements or drops the surplus, so the wire always
// carries `count` of them.
template <typename IO, typename T>
void exactly(IO& io, uint32_t count, std::vector<T>& elements, size_t min_element_bytes = 1) {
    if constexpr (IO::reading) {
        if (min_element_bytes != 0 && count > io.remaining() / min_element_bytes)
            throw ByteStreamError(ByteStream::kCountTooLarge);
        elements.clear();
        elements.resize(count);
        for (auto& e : elements) io(e);
    } else {
        for (uint32_t i = 0; i < count; ++i) io(i < elements.size() ? elements[i] : T{});
    }
}

// A request record: a NetSession::Message whose write and read come from its io().
template <typename Derived>
struct Request : NetSession::Message {
    void write(ByteStream& sw) override { proto::write(sw, static_cast<Derived&>(*this)); }
    void read(ByteStream& sr) override { proto::read(sr, static_cast<Derived&>(*this)); }
    uint32_t msgid() override {
        if constexpr (HasId<Derived>) return send_id_of<Derived>;
        else return 0;
    }

    // Lets records default their == over their own fields.
    friend bool operator==(const Request&, const Request&) { return true; }
};

}  // namespace proto
