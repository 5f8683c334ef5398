/*
 * Builds the table of message readers on the first call to readers() and returns the same vector
 * from then on. Families are added in the order written, each with its full list of part
 * functions.
 */
#include "core/protocol/Readers.h"

#include <initializer_list>

#include "core/protocol/FamilyParts.h"

namespace proto {
namespace {

void add_family(std::vector<ReaderLine>& out, std::initializer_list<void (*)(std::vector<ReaderLine>&)> parts) {
    // A part lists every record of its family but leaves `read` null for those of other parts, so
    // a non-null `read` marks the part's own lines.
    family_parts::add_family(out, parts, [](const ReaderLine& line) { return line.read != nullptr; });
}

}  // namespace

const std::vector<ReaderLine>& readers() {
    using namespace readers_parts;
    static const std::vector<ReaderLine> lines = [] {
        std::vector<ReaderLine> out;
        add_family(out, {servers_0});
        add_family(out, {login_0, login_1, login_2});
        add_family(out, {battle_entry_0, battle_entry_1, battle_entry_2, battle_entry_3});
        add_family(out, {battle_0, battle_1, battle_2});
        add_family(out, {battle_notice_0});
        add_family(out, {hero_0});
        add_family(out, {progression_0, progression_1});
        add_family(out, {shop_0, shop_1});
        add_family(out, {reward_shop_0});
        add_family(out, {social_0, social_1});
        add_family(out, {rank_0, rank_1});
        add_family(out, {replay_social_0});
        return out;
    }();
    return lines;
}

}  // namespace proto
