/*
 * Pins the shop, payment and task bodies to their exact bytes. shop_cases() is the single list of
 * records and bodies; one test runs it in both directions and another cuts every body short. Two
 * more tests cover what a sound pair cannot show: counts larger than the body, and arrays whose
 * lengths disagree. The last compares the message catalogue with a full list of ids for each
 * direction.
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
#include "core/protocol/ShopMsg.h"

namespace {

using namespace record_case;

// Requests carry the message base and are not aggregates, so with() fills them in a lambda, while
// answers are braced lists in field order. In a stop case only the code is named; the fields left
// out keep their defaults, which is also what a read that ends after the code gives back. A
// default shop_ad_refresh is not empty: it writes 02 61 72, a length and the text "ar".
std::vector<Case> shop_cases() {
    using slot = shoplist_req::res::shopitem;
    // Where a body ends depends on the message. In 135 the time comes before the code, so a
    // refusal is 90 1C 02. 141 holds three values whatever the code, and 210 stops at code 1 but
    // goes on at code 3. 195, 257 and 269 have no code at all. 271 writes one count and then
    // alternates: types 1, 2, 9 with amounts 100, 5, 3 become 03 01 64 02 05 09 03. The payment's
    // signed numbers are zigzag varints: -1 is 01, 3 is 06 and -2 is 03.
    return {
        layout("134", with<shoplist_req>([](auto& r) { r.version = 3; }), {0x03}),
        layout("135",
               shoplist_req::res{.remain_refresh_time = 3600, .error = 0, .version = 4,
                                 .slots = {slot{1, 0, 500, 0, 0}, slot{3, 39, 10, 300, 1}},
                                 .remain_ad_refres_time = 0, .sr_id_sale = 2, .sr_buy_today = 1, .sr_rt_cd = 86399},
               {0x90, 0x1C, 0x00, 0x04, 0x02, 0x01, 0x00, 0xF4, 0x03, 0x00, 0x00, 0x03, 0x27, 0x0A, 0xAC, 0x02,
                0x01, 0x00, 0x02, 0x01, 0xFF, 0xA2, 0x05}),
        layout("135 not updated: the time and the code only",
               shoplist_req::res{.remain_refresh_time = 3600, .error = 2}, {0x90, 0x1C, 0x02}),
        layout("136", with<shop_buy_item>([](auto& r) { r.version = 4; r.slot = 1; }), {0x04, 0x01}),
        layout("137", shop_buy_item::res{0, 6, 0, 50, 1000, 0, 1, 150},
               {0x00, 0x06, 0x00, 0x32, 0xE8, 0x07, 0x00, 0x01, 0x96, 0x01}),
        layout("137 stop", shop_buy_item::res{.error = 2}, {0x02}),
        layout("138/198", with<shop_buy_emojis_req>([](auto& r) { r.sid = 12; }), {0x0C}),
        layout("139", shop_buy_emojis_req::res{0, 900, 12, 5}, {0x00, 0x84, 0x07, 0x0C, 0x05}),
        layout("139 stop", shop_buy_emojis_req::res{.error = 5}, {0x05}),
        layout("140", shop_ad_refresh{}, {0x02, 0x61, 0x72}),
        layout("141", shop_ad_refresh::res{0, 200, 0}, {0x00, 0xC8, 0x01, 0x00}),
        layout("141 refused still holds three values", shop_ad_refresh::res{3, 10, 600}, {0x03, 0x0A, 0xD8, 0x04}),
        layout("192", shop_lg_getkey{}, {}),
        layout("193", shop_lg_getkey::res{0, 20, 2}, {0x00, 0x14, 0x02}),
        layout("193 stop", shop_lg_getkey::res{.error = 1}, {0x01}),
        layout("194", shop_getkey_counts{}, {}),
        layout("195 has no code", shop_getkey_counts::res{.remain_times = 3}, {0x03}),
        layout("205", with<on_shop_diamond>([](auto& r) { r.sid = 2; }), {0x02}),
        layout("206", on_shop_diamond::res{0, 600}, {0x00, 0xD8, 0x04}),
        layout("206 stop", on_shop_diamond::res{.error = 4}, {0x04}),
        layout("207", with<on_shop_coin>([](auto& r) { r.sid = 1; }), {0x01}),
        layout("208", on_shop_coin::res{0, 5000, 80}, {0x00, 0x88, 0x27, 0x50}),
        layout("208 stop", on_shop_coin::res{.error = 1}, {0x01}),
        layout("201", restricted_shops_buy{}, {}),
        layout("202 diamonds", restricted_shops_buy::res{0, 39, 10, 100, 2}, {0x00, 0x27, 0x0A, 0x64, 0x02}),
        layout("202 stop", restricted_shops_buy::res{.error = 1}, {0x01}),
        layout("203", vip_buy{}, {}),
        layout("204 bought", vip_buy::res{0}, {0x00}),
        layout("204 already VIP", vip_buy::res{1}, {0x01}),
        layout("209", on_first_pay{}, {}),
        layout("210", on_first_pay::res{0, 300, 39, 20}, {0x00, 0xAC, 0x02, 0x27, 0x14}),
        layout("210 code 1 stops", on_first_pay::res{.error = 1}, {0x01}),
        layout("210 code 3 carries the rewards", on_first_pay::res{3, 300, 39, 20}, {0x03, 0xAC, 0x02, 0x27, 0x14}),
        layout("211", buy_mc{}, {}),
        layout("212", buy_mc::res{0, 1, 5}, {0x00, 0x01, 0x05}),
        layout("212 stop", buy_mc::res{.error = 1}, {0x01}),
        layout("213", rec_mc{}, {}),
        layout("214", rec_mc::res{0, 100, 3}, {0x00, 0x64, 0x03}),
        layout("214 stop", rec_mc::res{.error = 2}, {0x02}),
        layout("252", with<get_FPrewards>([](auto& r) { r.index = 4; }), {0x04}),
        layout("253", get_FPrewards::res{0, 3, 60}, {0x00, 0x03, 0x3C}),
        layout("253 stop", get_FPrewards::res{.error = 3}, {0x03}),
        layout("257/327 has no code", get_list{650, 0x103}, {0x8A, 0x05, 0x83, 0x02}),
        layout("258/328", with<get_rewards>([](auto& r) { r.index = 7; }), {0x07}),
        layout("259/329", get_rewards::res{0, 7, 100, 2000, 3, 10}, {0x00, 0x07, 0x64, 0xD0, 0x0F, 0x03, 0x0A}),
        layout("259/329 stop", get_rewards::res{.error = 2}, {0x02}),
        layout("324", with<get_top_rewards2>([](auto& r) { r.cur_idx = 2; r.sid = 39; }), {0x02, 0x27}),
        layout("325/331", get_top_rewards2::res{0, 2, 39, 30}, {0x00, 0x02, 0x27, 0x1E}),
        layout("325/331 stop", get_top_rewards2::res{.error = 6}, {0x06}),
        layout("330", with<get_top_rewards3>([](auto& r) { r.cur_idx = 1; r.sid = 40; }), {0x01, 0x28}),
        layout("226/320 row before type", with<pay_active_rewards_req>([](auto& r) { r.row = 2; r.type = 1; r.sid = 17; }),
               {0x02, 0x01, 0x11}),
        layout("227/321", pay_active_rewards_req::res{0, 2, 1, 1, 500, 3, 10, 1500, 39},
               {0x00, 0x02, 0x01, 0x01, 0xF4, 0x03, 0x03, 0x0A, 0xDC, 0x0B, 0x27}),
        layout("227/321 stop", pay_active_rewards_req::res{.error = 6}, {0x06}),
        layout("228/322", with<get_top_rewards>([](auto& r) { r.type = 1; r.sid = 39; }), {0x01, 0x27}),
        layout("229/323", get_top_rewards::res{0, 1, 39, 15, 100, 250, 2}, {0x00, 0x01, 0x27, 0x0F, 0x64, 0xFA, 0x01, 0x02}),
        layout("229/323 stop", get_top_rewards::res{.error = 3}, {0x03}),
        layout("334/332", with<get_zx_rewards>([](auto& r) { r.idx = 3; r.sid = 40; }), {0x03, 0x28}),
        layout("335/333", get_zx_rewards::res{0, 40, 5}, {0x00, 0x28, 0x05}),
        layout("335/333 stop", get_zx_rewards::res{.error = 2}, {0x02}),
        layout("231/273", get_activity_time{0, 1700000000, 1700086400},
               {0x00, 0x80, 0xE2, 0xCF, 0xAA, 0x06, 0x80, 0x85, 0xD5, 0xAA, 0x06}),
        layout("269 has no code", ad_task_datalist{0x1E, 35, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
               {0x1E, 0x23, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A}),
        layout("270", with<ad_task_rec>([](auto& r) { r.id = 2; }), {0x02}),
        layout("271 pairs read alternately",
               ad_task_rec::res{.error = 0, .id = 2, .cur_coin = 1200, .cur_diamond = 30, .rt = {1, 2, 9}, .rc = {100, 5, 3}},
               {0x00, 0x02, 0xB0, 0x09, 0x1E, 0x03, 0x01, 0x64, 0x02, 0x05, 0x09, 0x03}),
        layout("271 stop", ad_task_rec::res{.error = 1}, {0x01}),
        layout("106",
               payment{.orderId = "o1", .itemType = -1, .itemSid = 3, .site = "s", .cpsign = "", .rate = 100,
                       .zonename = "z", .notifyurl = "http://n", .pname = "p"},
               {0x02, 0x6F, 0x31, 0x01, 0x06, 0x01, 0x73, 0x00, 0xC8, 0x01, 0x01, 0x7A,
                0x08, 0x68, 0x74, 0x74, 0x70, 0x3A, 0x2F, 0x2F, 0x6E, 0x01, 0x70}),
        layout("106 master-tournament VIP",
               payment{.orderId = "", .itemType = 13, .itemSid = -2, .site = "", .cpsign = "", .rate = 0,
                       .zonename = "", .notifyurl = "", .pname = ""},
               {0x00, 0x1A, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}),
        layout("217", with<create_order>([](auto& r) { r.channel = 1; r.type = 2; r.sid = 3; }), {0x01, 0x02, 0x03}),
        layout("218", create_order::res{2, 3}, {0x02, 0x03}),
    };
}

TEST(ShopRecords, LayoutsBothWays) {
    // Reading starts from the listed bytes, not from what the writer produced, so a field order
    // that is wrong in both directions cannot cancel itself out.
    check_both_ways(shop_cases());
}

TEST(ShopRecords, TruncatedBodiesThrow) {
    // A body of n bytes is read at every length from 0 to n - 1; the 23 bytes of the filled 135
    // give 23 reads. Bodies without bytes, such as 192, add none. A new case passes only if no
    // shorter part of it is a complete body in itself.
    check_cut_bodies_throw(shop_cases());
}

// A count larger than the rest of the body is refused before anything is allocated.
TEST(ShopRecords, OversizedCountsThrowBeforeAllocating) {
    const Bytes& huge = kHugeCount;
    // A head is needed only where values precede the count, and its code must be 0 or the read
    // would stop before getting there. Order id and hash open their bodies, so their length comes
    // first. The two-pair case is the narrow one: a count of 2 is below the three bytes left, but
    // two pairs need at least four, so the check has to reckon two bytes for each pair.
    check_refused_before_allocating({
        {"135 slots", [&] { decode<shoplist_req::res>(cat({0x00, 0x00, 0x01}, huge)); }},
        {"271 pairs", [&] { decode<ad_task_rec::res>(cat({0x00, 0x02, 0x00, 0x00}, huge)); }},
        {"271 two pairs in three bytes", [&] { decode<ad_task_rec::res>({0x00, 0x02, 0x00, 0x00, 0x02, 0x01, 0x02, 0x03}); }},
        {"106 order id", [&] { decode<payment>(huge); }},
        {"140 hash", [&] { decode<shop_ad_refresh>(huge); }},
    });
}

TEST(ShopRecords, ParallelArraysOfDifferentLengthsAreNotWritten) {
    // One amount too many: the body has a single count for both arrays, so lengths 1 and 2 cannot
    // be expressed in it.
    ad_task_rec::res r{.error = 0, .id = 1, .cur_coin = 0, .cur_diamond = 0, .rt = {1}, .rc = {5, 6}};
    ByteStream s(64);
    // The write reports the mismatch instead of dropping the extra amount or making up a type for
    // it.
    EXPECT_THROW(proto::write(s, r), std::length_error);
}

TEST(ShopRecords, CatalogueListsEveryIdOfTheFamily) {
    using D = proto::Dir;
    // Directions are kept as a set for each id, so an id could appear once each way without
    // counting as a duplicate; only a repeat in the same direction fails.
    std::map<uint32_t, std::set<D>> seen;
    std::map<uint32_t, std::string> names;
    for_each_shop_message([&](auto, uint32_t id, const char* name, D dir) {
        EXPECT_TRUE(seen[id].insert(dir).second) << id << " listed twice in one direction";
        // Holds one name for each id, a later entry replacing an earlier one. The expected lists
        // give every id a single direction, so nothing is lost by that.
        names[id] = name;
    });
    // Ids 336 and 337 are expected here as requests; the answers under the same two ids belong to
    // the reward page catalogue.
    std::map<uint32_t, std::set<D>> expected;
    for (uint32_t id : {134, 136, 138, 198, 140, 192, 194, 201, 203, 205, 207, 209, 211, 213, 226, 320, 228, 322,
                        230, 252, 254, 256, 326, 258, 328, 268, 270, 272, 277, 324, 330, 334, 332, 336, 337})
        expected[id].insert(D::to_server);
    for (uint32_t id : {106, 135, 137, 139, 141, 193, 195, 202, 204, 206, 208, 210, 212, 214, 227, 321, 229, 323,
                        231, 253, 257, 327, 259, 329, 269, 271, 273, 325, 331, 335, 333})
        expected[id].insert(D::to_client);
    // The whole maps are compared, so an id that is missing, added or listed in the wrong
    // direction fails. A new message has to be entered in the matching list above.
    EXPECT_EQ(seen, expected);
    // Economy and page variants share their records.
    EXPECT_EQ(names[138], names[198]);
    EXPECT_EQ(names[325], names[331]);
    // The name is spelled out rather than compared with its partner, so a rename of the shared
    // record shows up here as well.
    EXPECT_EQ(names[231], "get_activity_time");
    EXPECT_EQ(names[273], "get_activity_time");
}

}  // namespace
