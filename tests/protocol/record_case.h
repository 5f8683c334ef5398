// Record layout cases shared by the family tests: a record and the body bytes it must have.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <functional>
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

}  // namespace record_case
