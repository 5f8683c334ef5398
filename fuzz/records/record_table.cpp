/*
 * Builds the whole table by joining the per-part line lists, family after family.
 */
#include "fuzz/records/record_table.h"

#include <initializer_list>

#include "core/protocol/FamilyParts.h"

namespace record_table {
namespace {

// A line with a null sample comes from a part that does not own the record; the test picks out the
// lines that carry functions.
void add_family(std::vector<Line>& out, std::initializer_list<void (*)(std::vector<Line>&)> parts) {
    proto::family_parts::add_family(out, parts, [](const Line& line) { return line.sample != nullptr; });
}

}  // namespace

// The order of the calls is the order of the table. A part missing from its family's list would
// leave its records without functions.
std::vector<Line> all() {
    std::vector<Line> out;
    add_family(out, {add_servers_0});
    add_family(out, {add_login_0, add_login_1, add_login_2, add_login_3, add_login_4});
    add_family(out, {add_battle_entry_0, add_battle_entry_1, add_battle_entry_2, add_battle_entry_3, add_battle_entry_4,
                     add_battle_entry_5, add_battle_entry_6});
    add_family(out, {add_battle_0, add_battle_1, add_battle_2, add_battle_3, add_battle_4});
    add_family(out, {add_battle_notice_0});
    add_family(out, {add_hero_0});
    add_family(out, {add_progression_0, add_progression_1, add_progression_2});
    add_family(out, {add_shop_0, add_shop_1, add_shop_2});
    add_family(out, {add_reward_shop_0});
    add_family(out, {add_social_0, add_social_1, add_social_2});
    add_family(out, {add_rank_0, add_rank_1, add_rank_2});
    add_family(out, {add_replay_social_0});
    return out;
}

}  // namespace record_table
