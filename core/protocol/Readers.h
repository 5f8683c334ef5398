// Every record's reading, one line per id and direction in the catalogue's order: what a peer uses to
// decode and log a message it has no handler of its own for. The lines are made family by family in
// files of their own (core/protocol/readers/), a large family split in parts by record id, so that no
// one file instantiates every record's flattened reading (which is what the compiler spends its time on).
#pragma once

#include <cstdint>
#include <vector>

#include "core/net/ByteStream.h"
#include "core/protocol/Catalogue.h"

namespace proto {

struct ReaderLine {
    uint32_t id = 0;
    const char* name = "";
    Dir dir = Dir::to_server;
    // Reads a body as the record; throws when the body does not read as it.
    void (*read)(ByteStream& body) = nullptr;
};

// Every line, in the catalogue's order (for_each_message), each with its reading.
const std::vector<ReaderLine>& readers();

namespace readers_parts {
// The parts of the families (readers/<family>[_<part>].cpp): each appends a line for every id of its
// family, with the reading only for the records of its part (the others null).
void servers_0(std::vector<ReaderLine>& out);
void login_0(std::vector<ReaderLine>& out);
void login_1(std::vector<ReaderLine>& out);
void login_2(std::vector<ReaderLine>& out);
void battle_entry_0(std::vector<ReaderLine>& out);
void battle_entry_1(std::vector<ReaderLine>& out);
void battle_entry_2(std::vector<ReaderLine>& out);
void battle_entry_3(std::vector<ReaderLine>& out);
void battle_0(std::vector<ReaderLine>& out);
void battle_1(std::vector<ReaderLine>& out);
void battle_2(std::vector<ReaderLine>& out);
void battle_notice_0(std::vector<ReaderLine>& out);
void hero_0(std::vector<ReaderLine>& out);
void progression_0(std::vector<ReaderLine>& out);
void progression_1(std::vector<ReaderLine>& out);
void shop_0(std::vector<ReaderLine>& out);
void shop_1(std::vector<ReaderLine>& out);
void reward_shop_0(std::vector<ReaderLine>& out);
void social_0(std::vector<ReaderLine>& out);
void social_1(std::vector<ReaderLine>& out);
void rank_0(std::vector<ReaderLine>& out);
void rank_1(std::vector<ReaderLine>& out);
void replay_social_0(std::vector<ReaderLine>& out);
}  // namespace readers_parts

}  // namespace proto
