// The catalogue as a table: one line per id and direction, with a filled sample of its record and the
// record's reading and writing. The catalogue test and the records fuzz target share it. Each family's
// lines are made in files of their own, a large family split in parts by record id, so that no one file
// instantiates many records (each record's reading and writing is flattened into one function, which is
// what the compiler spends its time on).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/net/ByteStream.h"
#include "core/protocol/Catalogue.h"

namespace record_table {

struct Line {
    uint32_t id;
    std::string name;
    proto::Dir dir;
    // The record with every field set (see Filler in record_lines.h), written.
    std::vector<uint8_t> (*sample)();
    // Reads a body as the record and writes the record into `out`; false when the body does not read as it.
    bool (*read_write)(ByteStream& body, std::vector<uint8_t>& out);
};

// Every line, in the catalogue's order (proto::for_each_message).
std::vector<Line> all();

// The parts of the families, each in a file of its own (lines_<family>[_<part>].cpp): each appends a line
// for every id of its family, with the functions only for the records of its part (the others null).
void add_servers_0(std::vector<Line>& out);
void add_login_0(std::vector<Line>& out);
void add_login_1(std::vector<Line>& out);
void add_login_2(std::vector<Line>& out);
void add_login_3(std::vector<Line>& out);
void add_login_4(std::vector<Line>& out);
void add_battle_entry_0(std::vector<Line>& out);
void add_battle_entry_1(std::vector<Line>& out);
void add_battle_entry_2(std::vector<Line>& out);
void add_battle_entry_3(std::vector<Line>& out);
void add_battle_entry_4(std::vector<Line>& out);
void add_battle_entry_5(std::vector<Line>& out);
void add_battle_entry_6(std::vector<Line>& out);
void add_battle_0(std::vector<Line>& out);
void add_battle_1(std::vector<Line>& out);
void add_battle_2(std::vector<Line>& out);
void add_battle_3(std::vector<Line>& out);
void add_battle_4(std::vector<Line>& out);
void add_battle_notice_0(std::vector<Line>& out);
void add_hero_0(std::vector<Line>& out);
void add_progression_0(std::vector<Line>& out);
void add_progression_1(std::vector<Line>& out);
void add_progression_2(std::vector<Line>& out);
void add_shop_0(std::vector<Line>& out);
void add_shop_1(std::vector<Line>& out);
void add_shop_2(std::vector<Line>& out);
void add_reward_shop_0(std::vector<Line>& out);
void add_social_0(std::vector<Line>& out);
void add_social_1(std::vector<Line>& out);
void add_social_2(std::vector<Line>& out);
void add_rank_0(std::vector<Line>& out);
void add_rank_1(std::vector<Line>& out);
void add_rank_2(std::vector<Line>& out);
void add_replay_social_0(std::vector<Line>& out);

}  // namespace record_table
