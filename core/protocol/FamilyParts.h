// Tables of the catalogue made family by family, a large family in parts: each part's file instantiates
// only the records of its part, so that no one file compiles every record's flattened reading and writing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/protocol/MsgId.h"

namespace proto::family_parts {

// The part of the family a record is in: its id modulo the parts (a body without an id: part 0).
template <typename T>
constexpr int part_of(int parts) {
    if constexpr (HasId<T>) return int(id_of<T> % uint32_t(parts));
    else return 0;
}

// A family's lines from its parts. Each part appends a line for every id of the family, filled (`filled`)
// only for the records of its own part; the family takes each line from the part that filled it.
template <typename Line, typename Filled>
void add_family(std::vector<Line>& out, std::initializer_list<void (*)(std::vector<Line>&)> parts, Filled filled) {
    std::vector<Line> family, part;
    for (auto add : parts) {
        part.clear();
        add(part);
        if (family.empty()) {
            family = part;
            continue;
        }
        for (size_t i = 0; i < family.size() && i < part.size(); ++i)
            if (!filled(family[i])) family[i] = part[i];
    }
    out.insert(out.end(), family.begin(), family.end());
}

}  // namespace proto::family_parts
