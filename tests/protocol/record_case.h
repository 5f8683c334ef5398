// Record layout cases shared by the family tests: a record and the body bytes it must have.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/net/ByteStream.h"
#include "core/protocol/Record.h"

namespace record_case {

using Bytes = std::vector<uint8_t>;

template <typename T>
Bytes encode(const T& rec) {
    ByteStream s(4096);
    proto::write(s, rec);
    return Bytes(s.mBuff, s.mBuff + s.mSeek);
}

// Reads `bytes` as one body: the stream ends where the body ends.
template <typename T>
T decode(Bytes bytes, size_t* consumed = nullptr) {
    ByteStream s(bytes.data(), static_cast<int>(bytes.size()));
    T rec{};
    proto::read(s, rec);
    if (consumed) *consumed = static_cast<size_t>(s.mSeek);
    return rec;
}

template <typename T>
bool same(const T& a, const T& b) {
    if constexpr (std::equality_comparable<T>)
        return a == b;
    else
        return encode(a) == encode(b);
}

// Requests are not aggregates (they carry the message base), so they are built by hand.
template <typename T, typename F>
T with(F fill) {
    T r{};
    fill(r);
    return r;
}

// One body: a record and its bytes, checked both ways.
struct Case {
    std::string name;
    Bytes bytes;
    std::function<Bytes()> write;
    std::function<void(const Bytes&)> read;  // reads and compares with the record
};

template <typename T>
Case layout(std::string name, T rec, Bytes bytes) {
    Case c;
    c.name = std::move(name);
    c.bytes = std::move(bytes);
    c.write = [rec] { return encode(rec); };
    c.read = [rec](const Bytes& b) {
        size_t used = 0;
        const T got = decode<T>(b, &used);
        EXPECT_TRUE(same(got, rec));
        EXPECT_EQ(used, b.size()) << "the body is read to its end, no further";
    };
    return c;
}

// Every case writes its bytes and reads them back to its record.
inline void check_both_ways(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.write(), c.bytes);
        c.read(c.bytes);
    }
}

// Every body cut short throws instead of reading past its end.
inline void check_cut_bodies_throw(const std::vector<Case>& cases) {
    for (const auto& c : cases)
        for (size_t len = 0; len < c.bytes.size(); ++len) {
            SCOPED_TRACE(c.name + " cut to " + std::to_string(len));
            EXPECT_ANY_THROW(c.read(Bytes(c.bytes.begin(), c.bytes.begin() + len)));
        }
}

// A count of 2^31 - 1, to follow a body's head.
inline const Bytes kHugeCount = {0xFF, 0xFF, 0xFF, 0xFF, 0x07};

inline Bytes cat(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Each read throws a plain error: none reads on or allocates for a count larger than the body.
inline void check_refused_before_allocating(const std::vector<std::pair<std::string, std::function<void()>>>& reads) {
    for (const auto& [name, run] : reads) {
        SCOPED_TRACE(name);
        try {
            run();
            ADD_FAILURE() << "no exception";
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "allocated for the count";
        } catch (const std::exception&) {
        }
    }
}

}  // namespace record_case
