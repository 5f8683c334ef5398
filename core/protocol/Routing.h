// Ids, answers and sessions of the catalogue's shared rules.
#pragma once

#include <cstdint>
#include <vector>

namespace proto {

// Ids 22 to 119, except 48 and 51, go to the current battle session; all others to the logic session.
constexpr bool routes_to_battle(uint32_t msgid) { return msgid >= 22 && msgid <= 119 && msgid != 48 && msgid != 51; }

// Ids whose request goes out under another id in the diamond-priced economy (data_version 2).
constexpr uint32_t economy_id(uint32_t msgid, int data_version) {
    if (data_version != 2) return msgid;
    switch (msgid) {
        case 166: return 196;
        case 138: return 198;
        case 183: return 199;
        case 185: return 200;
        default: return msgid;
    }
}

// The ids that answer a request; empty for requests without an answer.
std::vector<uint32_t> answer_ids(uint32_t request_id);

}  // namespace proto
