// Table-driven checks of message layouts: a record and the body bytes it must have.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <new>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/net/ByteStream.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/Record.h"

namespace wire {

// "00 0a | ff" -> {0x00, 0x0a, 0xff}; blanks and '|' only separate.
inline std::vector<uint8_t> hex(std::string_view text) {
    std::vector<uint8_t> out;
    int hi = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else {
            if (c != ' ' && c != '|' && c != '\n') ADD_FAILURE() << "bad hex character '" << c << "'";
            if (hi >= 0) ADD_FAILURE() << "odd hex digit count";
            hi = -1;
            continue;
        }
        if (hi < 0) {
            hi = v;
        } else {
            out.push_back(static_cast<uint8_t>(hi * 16 + v));
            hi = -1;
        }
    }
    if (hi >= 0) ADD_FAILURE() << "odd hex digit count";
    return out;
}

inline std::string to_hex(const std::vector<uint8_t>& bytes) {
    std::string s;
    char b[4];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02X ", v);
        s += b;
    }
    return s;
}

// A stream over exactly the bytes of `body`: a read past them throws.
inline ByteStream over(std::vector<uint8_t>& body) {
    return ByteStream(body.data(), static_cast<int>(body.size()));
}

template <typename T>
std::vector<uint8_t> written(const T& record) {
    ByteStream s(20480);
    proto::write(s, record);
    return std::vector<uint8_t>(s.mBuff, s.mBuff + s.mSeek);
}

// Reads one T from a stream bounded to `body`; `consumed` gets the bytes the read took.
template <typename T>
T read_body(std::vector<uint8_t> body, size_t* consumed = nullptr) {
    ByteStream s = over(body);
    T record{};
    proto::read(s, record);
    if (consumed) *consumed = static_cast<size_t>(s.mSeek);
    return record;
}

// "" when `f` throws an ordinary error; what went wrong otherwise.
inline std::string fails_cleanly(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::bad_alloc&) {
        return "tried to allocate before refusing";
    } catch (const std::exception&) {
        return "";
    }
    return "no error";
}

// One record with the body it must have.
struct Case {
    std::string name;
    std::vector<uint8_t> body;
    std::function<std::vector<uint8_t>()> write;             // the expected record, written
    std::function<bool(std::vector<uint8_t>, size_t&)> read;  // reads a body; true when it equals the expected
    std::function<void(std::vector<uint8_t>)> read_only;     // reads a body, nothing more
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

template <typename T>
Case layout(std::string name, T expected, std::string_view body) {
    Case c;
    c.name = std::move(name);
    c.body = hex(body);
    c.write = [expected] { return written(expected); };
    c.read = [expected](std::vector<uint8_t> b, size_t& used) { return read_body<T>(std::move(b), &used) == expected; };
    c.read_only = [](std::vector<uint8_t> b) { read_body<T>(std::move(b)); };
    return c;
}

// Writing gives the body; reading the body gives the record and takes all of it; every
// shorter body fails to read.
class LayoutTest : public testing::TestWithParam<Case> {
protected:
    void check() {
        const Case& c = GetParam();
        EXPECT_EQ(to_hex(c.write()), to_hex(c.body)) << "written";
        size_t used = 0;
        EXPECT_TRUE(c.read(c.body, used)) << "read fields differ";
        EXPECT_EQ(used, c.body.size()) << "read did not take the whole body";
        for (size_t n = 0; n < c.body.size(); ++n) {
            std::vector<uint8_t> cut(c.body.begin(), c.body.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_EQ(fails_cleanly([&] { c.read_only(cut); }), "") << "body cut to " << n << " bytes";
        }
    }
};

inline std::string case_name(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// A body whose count is larger than what follows it: the read must refuse it before allocating.
struct Oversized {
    std::string name;
    std::vector<uint8_t> body;
    std::function<void(std::vector<uint8_t>)> read;
};

template <typename T>
Oversized oversized(std::string name, std::string_view body) {
    return {std::move(name), hex(body), [](std::vector<uint8_t> b) { read_body<T>(std::move(b)); }};
}

inline void check_oversized(const std::vector<Oversized>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fails_cleanly([&] { c.read(c.body); }), "");
    }
}

// Every entry of a family's list: one line per (id, direction), the id is one the record carries (every
// record but the bodiless stand-in carries its ids), and a default record reads back as written.
template <typename ForEach>
void check_catalogue(ForEach for_each) {
    std::set<std::pair<uint32_t, proto::Dir>> seen;
    size_t entries = 0;
    for_each([&](auto tag, uint32_t id, const char* name, proto::Dir dir) {
        using T = typename decltype(tag)::type;
        SCOPED_TRACE(name);
        ++entries;
        EXPECT_TRUE(seen.insert({id, dir}).second) << "id " << id << " listed twice for one direction";
        EXPECT_LT(id, 5000u);
        if constexpr (proto::HasId<T>) {
            EXPECT_TRUE(proto::carries_id<T>(id)) << "id " << id << " is not one of the record's ids";
        } else {
            EXPECT_TRUE((std::is_same_v<T, proto::Empty>)) << "a record without its id";
        }
        T record{};
        const auto bytes = written(record);
        size_t used = 0;
        T back = read_body<T>(bytes, &used);
        EXPECT_EQ(used, bytes.size());
        if constexpr (std::equality_comparable<T>) {
            EXPECT_TRUE(back == record);
        }
    });
    EXPECT_GT(entries, 0u);
}

}  // namespace wire
