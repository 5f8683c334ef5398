// What a family's file of the readers table instantiates for each of its records.
#pragma once

#include <vector>

#include "core/protocol/FamilyParts.h"
#include "core/protocol/Readers.h"
#include "core/protocol/Record.h"

namespace proto::readers_parts {

using family_parts::part_of;

template <typename T>
void read_body(ByteStream& body) {
    (void)proto::read<T>(body);
}

// Handed to a family's for_each_*_message: appends a line per call, with the reading of the records in
// part Part of Parts.
template <int Part, int Parts>
struct Adder {
    std::vector<ReaderLine>& out;
    template <typename Tag>
    void operator()(Tag, uint32_t id, const char* name, Dir dir) {
        using T = typename Tag::type;
        if constexpr (part_of<T>(Parts) == Part) out.push_back({id, name, dir, &read_body<T>});
        else out.push_back({id, name, dir, nullptr});
    }
};

}  // namespace proto::readers_parts

// Defines proto::readers_parts::<family>_<part>: the family's lines with the readings of part `part` of
// `parts`.
#define TD_READER_LINES(family, part, parts)                                             \
    void proto::readers_parts::family##_##part(std::vector<ReaderLine>& out) {           \
        ::for_each_##family##_message(proto::readers_parts::Adder<part, parts>{out});    \
    }
