/*
 * Pins the reward page answers to their exact bytes. page_cases() pairs each record with its body,
 * and two tests share that list: one writes and reads every pair, the other cuts each body short
 * and expects a throw. A last test walks the message catalogue and fixes its ids and direction.
 */
#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/net/ByteStream.h"
#include "tests/protocol/record_case.h"
#include "core/protocol/RewardShopMsg.h"

namespace {

using namespace record_case;

// Numbers are varints, low seven bits first: 650 is 5 * 128 + 10, so 8A 05.
std::vector<Case> page_cases() {
    return {
        layout("251 paid", first_pay_nt{1, 650}, {0x01, 0x8A, 0x05}),
        layout("251 not reported", first_pay_nt{0, 0}, {0x00, 0x00}),
        layout("255", FPget_data_list{650, 0x7E, 1700000000, 0}, {0x8A, 0x05, 0x7E, 0x80, 0xE2, 0xCF, 0xAA, 0x06, 0x00}),
        layout("255 totals past 32 bits", FPget_data_list{uint64_t{1} << 33, 0, 0, uint64_t{1} << 33},
               {0x80, 0x80, 0x80, 0x80, 0x20, 0x00, 0x00, 0x80, 0x80, 0x80, 0x80, 0x20}),
        layout("278 no refreshes left", restricted_refresh_res{1}, {0x01}),
        layout("278 refreshed", restricted_refresh_res{0}, {0x00}),
        layout("285", flower_ad_counts{2, 7}, {0x02, 0x07}),
        layout("336/337", pay_active_box_counts{3, 1}, {0x03, 0x01}),
    };
}

TEST(RewardShopBodies, LayoutsBothWays) {
    check_both_ways(page_cases());
}

TEST(RewardShopBodies, TruncatedBodiesThrow) {
    check_cut_bodies_throw(page_cases());
}

TEST(RewardShopBodies, CatalogueListsEveryPageBody) {
    std::map<uint32_t, std::string> seen;
    for_each_reward_shop_message([&](auto, uint32_t id, const char* name, proto::Dir dir) {
        EXPECT_EQ(dir, proto::Dir::to_client) << id;
        EXPECT_TRUE(seen.emplace(id, name).second) << id << " listed twice";
    });
    std::set<uint32_t> ids;
    for (const auto& [id, name] : seen) ids.insert(id);
    EXPECT_EQ(ids, (std::set<uint32_t>{251, 255, 278, 285, 336, 337}));
    // Indexing adds an empty name for an absent id, so this comparison relies on the id check
    // above it.
    EXPECT_EQ(seen[336], seen[337]);
}

}  // namespace
