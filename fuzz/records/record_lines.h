// What a family's file of the record table instantiates for each of its records.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "core/net/NetSession.h"
#include "core/protocol/FamilyParts.h"
#include "core/protocol/Record.h"
#include "fuzz/records/record_table.h"

namespace record_table {

// Fills a record through its io(): numbers 0 (so that every result code lets the fields follow),
// two elements per counted array, short strings, and recognisable bytes elsewhere.
class Filler {
public:
    static constexpr bool reading = true;
    static constexpr bool writing = false;

    void operator()(uint32_t& v) { v = 0; }
    void operator()(uint64_t& v) { v = 0; }
    void operator()(int32_t& v) { v = 0; }
    void operator()(float& v) { v = 1.5f; }
    void operator()(uint8_t& v) { v = 7; }
    void operator()(std::string& v) { v = "ab"; }
    void operator()(proto::Lead& v) { v.value = 0; }
    void operator()(proto::FlagArray& v) { v.words = {0x8000000000000001ull, 5}; }
    template <typename T>
    void operator()(std::vector<T>& v) {
        v.resize(count(1));
        for (auto& e : v) (*this)(e);
    }
    template <typename T, size_t N>
    void operator()(std::array<T, N>& a) {
        for (auto& e : a) (*this)(e);
    }
    template <typename T, size_t N>
        requires std::same_as<T, uint8_t>
    void operator()(std::array<T, N>& a) {
        for (size_t i = 0; i < N; ++i) a[i] = static_cast<uint8_t>(i + 1);
    }
    template <typename T>
        requires proto::HasIo<T, Filler>
    void operator()(T& record) {
        record.io(*this);
    }
    uint32_t count(size_t) { return 2; }
    size_t remaining() const { return std::numeric_limits<size_t>::max() / 8; }
};

// Written into a frame-sized stream, as a session sends it.
template <typename T>
std::vector<uint8_t> written(const T& record) {
    ByteStream s(NetSession::kBodyLimit);
    proto::write(s, record);
    return std::vector<uint8_t>(s.mBuff, s.mBuff + s.mSeek);
}

template <typename T>
std::vector<uint8_t> sample() {
    T record{};
    Filler filler;
    filler(record);
    return written(record);
}

template <typename T>
bool read_write(ByteStream& body, std::vector<uint8_t>& out) {
    T record{};
    try {
        proto::read(body, record);
    } catch (const std::exception&) {
        return false;  // refused: the dispatcher logs it and drops the frame
    }
    out = written(record);
    return true;
}

using proto::family_parts::part_of;

// Handed to a family's for_each_*_message: appends a line per call, with the functions of the records in
// part Part of Parts.
template <int Part, int Parts>
struct Adder {
    std::vector<Line>& out;
    template <typename Tag>
    void operator()(Tag, uint32_t id, const char* name, proto::Dir dir) {
        using T = typename Tag::type;
        if constexpr (part_of<T>(Parts) == Part)
            out.push_back({id, name, dir, &sample<T>, &read_write<T>});
        else
            out.push_back({id, name, dir, nullptr, nullptr});
    }
};

}  // namespace record_table

// Defines record_table::add_<family>_<part>: the family's lines (for_each_<family>_message) with the
// functions of part `part` of `parts`.
#define TD_RECORD_LINES(family, part, parts)                                     \
    void record_table::add_##family##_##part(std::vector<Line>& out) {          \
        ::for_each_##family##_message(record_table::Adder<part, parts>{out});   \
    }
