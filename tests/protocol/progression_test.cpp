/*
 * Checks the progression records (tasks, achievements, mail, gifts and rewards) against
 * hand-written bytes. One table of cases pairs a filled record with its body, and it feeds two
 * tests: one that goes both ways and one that cuts the bodies short. Separate tests feed in counts
 * too large for the bytes behind them, take apart the packed achievement word, and try to write
 * arrays of unequal length. The last test compares the message catalogue with a full list of ids
 * and directions, so a new or removed message needs a matching change there.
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
#include "core/protocol/ProgressionMsg.h"

namespace {

using namespace record_case;

// Each case gives a name, a record and the exact body. Records built with bare braces, such as
// refresh_task_req::res{0, 12, 13, 10}, depend on the order in which the fields are declared;
// those with named fields must follow that order too, but may leave some out. Numbers go low seven
// bits first with the high bit marking that more follow: (1 << 40) | 3 becomes 83 80 80 80 80 20,
// where the last byte is 32 shifted up by 35.
std::vector<Case> progression_cases() {
    using task = tasklist_req::res::task;
    // Where an answer stops depends on the record. Answer 149 sends the daily stat before the
    // code, so its short form is 07 02, two bytes. Answer 155 ends after code 1, yet codes 2 and 3
    // still carry the gift fields. Answer 249 has one count for two arrays and alternates them: rt
    // {9, 1} with rc {3, 200} gives 02, then 09 03, then 01 C8 01. An empty list is still written
    // as a count of 00.
    return {
        layout("148", with<tasklist_req>([](auto& r) { r.version = 300; }), {0xAC, 0x02}),
        layout("149 list",
               tasklist_req::res{.daily_reward_stat = 5, .error = 0, .version = 7,
                                 .tasks = {task{1001, 3, 5, 2}, task{2, 0, 1, 1}}},
               {0x05, 0x00, 0x07, 0x02, 0xE9, 0x07, 0x03, 0x05, 0x02, 0x02, 0x00, 0x01, 0x01}),
        layout("149 unchanged: the stat and the code only", tasklist_req::res{.daily_reward_stat = 7, .error = 2},
               {0x07, 0x02}),
        layout("149 empty list", tasklist_req::res{.daily_reward_stat = 0, .error = 0, .version = 1}, {0x00, 0x00, 0x01, 0x00}),
        layout("150", with<refresh_task_req>([](auto& r) { r.sid = 12; }), {0x0C}),
        layout("151", refresh_task_req::res{0, 12, 13, 10}, {0x00, 0x0C, 0x0D, 0x0A}),
        layout("151 stop", refresh_task_req::res{.error = 3}, {0x03}),
        layout("152", with<recv_task_reward_req>([](auto& r) { r.sid = 4; }), {0x04}),
        layout("153", recv_task_reward_req::res{.error = 0, .sid = 4, .rewards = {{1, 200, 0}, {3, 2, 39}}},
               {0x00, 0x04, 0x02, 0x01, 0xC8, 0x01, 0x00, 0x03, 0x02, 0x27}),
        layout("153 stop", recv_task_reward_req::res{.error = 4}, {0x04}),
        layout("154", with<recv_daily_reward_req>([](auto& r) { r.idx = 2; r.is_ad = 1; }), {0x02, 0x01}),
        layout("155", recv_daily_reward_req::res{0, 1, 50, 0}, {0x00, 0x01, 0x32, 0x00}),
        layout("155 code 1 stops", recv_daily_reward_req::res{.error = 1}, {0x01}),
        layout("155 code 2 carries the gift", recv_daily_reward_req::res{2, 0, 100, 0}, {0x02, 0x00, 0x64, 0x00}),
        layout("155 code 3 carries the gift", recv_daily_reward_req::res{3, 2, 10, 39}, {0x03, 0x02, 0x0A, 0x27}),
        layout("160", task_readpoints_nt{.points = 3}, {0x03}),
        layout("187", get_achievement_datas{}, {}),
        layout("188", get_achievement_datas::res{.rewards_datas = {0xE0000005u, 10}},
               {0x02, 0x85, 0x80, 0x80, 0x80, 0x0E, 0x0A}),
        layout("190", with<receve_achievement_rewards>([](auto& r) { r.typeIndex = 2; r.stage = 1; }), {0x02, 0x01}),
        layout("191", receve_achievement_rewards::res{0, 2, 20, 0}, {0x00, 0x02, 0x14, 0x00}),
        layout("191 stop", receve_achievement_rewards::res{.error = 1}, {0x01}),
        layout("158", with<get_daysign_rewards>([](auto& r) { r.progress = 3; }), {0x03}),
        layout("159",
               get_daysign_rewards::res{.error = 0, .progress = 4, .rewards = {{1, 100, 0}},
                                        .daysign_datas = (19723u << 8) | 4u},
               {0x00, 0x04, 0x01, 0x01, 0x64, 0x00, 0x84, 0x96, 0xB4, 0x02}),
        layout("159 stop", get_daysign_rewards::res{.error = 2}, {0x02}),
        layout("247",
               get_data_list{.error = 0, .prosess = (uint64_t{1} << 40) | 3, .hero_lvl_count = 1, .mg_tbox_count = 2,
                             .srh_tbox_count = 3, .hl_tbox_count = 4, .crit = 5, .pve_max_round = 6,
                             .c_send_pve_count = 7, .ra_pvp_count = 8, .task_cmpt_count = 9, .had_hero_count = 10,
                             .best_hero_count = 11, .gp_jf_count = 300, .create_account_t = 1700000000,
                             .use_fl_hero = 1, .use_ym_hero = 0},
               {0x00, 0x83, 0x80, 0x80, 0x80, 0x80, 0x20, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                0x0A, 0x0B, 0xAC, 0x02, 0x80, 0xE2, 0xCF, 0xAA, 0x06, 0x01, 0x00}),
        layout("247 expired", get_data_list{.error = 1}, {0x01}),
        layout("248", with<Rec_rewards>([](auto& r) { r.task_id = 9; }), {0x09}),
        layout("249 pairs read alternately",
               Rec_rewards::res{.error = 0, .task_id = 9, .rt = {9, 1}, .rc = {3, 200}, .coin = 1000, .diamond = 50},
               {0x00, 0x09, 0x02, 0x09, 0x03, 0x01, 0xC8, 0x01, 0xE8, 0x07, 0x32}),
        layout("249 no pairs", Rec_rewards::res{.error = 0, .task_id = 1, .coin = 5, .diamond = 6},
               {0x00, 0x01, 0x00, 0x05, 0x06}),
        layout("249 stop", Rec_rewards::res{.error = 2}, {0x02}),
        layout("241 request", mail_get_list{}, {}),
        layout("241 answer",
               mail_get_list::res{.mails = {pmail{.id = uint64_t{1} << 33, .stat = 0, .title = "ab", .content = "",
                                                  .items = {{1, 500, 0}, {7, 2, 39}}},
                                            pmail{.id = 5, .stat = 2, .title = "", .content = "x", .items = {}}}},
               {0x02,                                      // two mails
                0x80, 0x80, 0x80, 0x80, 0x20, 0x00,        // id 2^33, unread
                0x02, 0x61, 0x62, 0x00,                    // "ab", ""
                0x02, 0x01, 0xF4, 0x03, 0x00, 0x07, 0x02, 0x27,  // two items
                0x05, 0x02, 0x00, 0x01, 0x78,              // id 5, taken, "", "x"
                0x00}),                                    // no items
        layout("241 no mail", mail_get_list::res{}, {0x00}),
        layout("242", mail_clear_all{}, {}),
        layout("243 request", with<mail_rec>([](auto& r) { r.mail_id = 5; }), {0x05}),
        layout("243 answer", mail_rec::res{.error = 0, .mail_id = 5, .get_items = {{2, 30, 0}}},
               {0x00, 0x05, 0x01, 0x02, 0x1E, 0x00}),
        layout("243 stop", mail_rec::res{.error = 1}, {0x01}),
        layout("244", with<mail_read>([](auto& r) { r.mail_id = uint64_t{1} << 33; r.rewards = 1; }), {0x80, 0x80, 0x80, 0x80, 0x20, 0x01}),
        layout("238", with<rec_dhm>([](auto& r) { r.cdkey = "A\xE7\xA0\x81"; }), {0x04, 0x41, 0xE7, 0xA0, 0x81}),
        layout("239", rec_dhm::res{.error = 0, .rewards = {{5, 100, 0}, {9, 3, 12}}},
               {0x00, 0x02, 0x05, 0x64, 0x00, 0x09, 0x03, 0x0C}),
        layout("239 stop", rec_dhm::res{.error = 5}, {0x05}),
        layout("activity time", get_activity_time{0, 1700000000, 1700086400},
               {0x00, 0x80, 0xE2, 0xCF, 0xAA, 0x06, 0x80, 0x85, 0xD5, 0xAA, 0x06}),
        layout("activity closed", get_activity_time{.error = 1}, {0x01}),
        layout("279", with<get_rewards_fp>([](auto& r) { r.type = 1; }), {0x01}),
        layout("280", get_rewards_fp::res{0, 5, 3, 39, 1000, 20, 2, 4},
               {0x00, 0x05, 0x03, 0x27, 0xE8, 0x07, 0x14, 0x02, 0x04}),
        layout("280 stop", get_rewards_fp::res{.error = 3}, {0x03}),
        layout("130", with<pvp_lvl_reward_req>([](auto& r) { r.row = 1; r.is_ad = 1; }), {0x01, 0x01}),
        layout("131", pvp_lvl_reward_req::res{0, 1, 5, 10, 39, 1}, {0x00, 0x01, 0x05, 0x0A, 0x27, 0x01}),
        layout("131 stop", pvp_lvl_reward_req::res{.error = 7}, {0x07}),
    };
}

// Uses the same table as the truncation test, so a case added there is covered by both.
TEST(ProgressionRecords, LayoutsBothWays) {
    check_both_ways(progression_cases());
}

// This works because a shorter piece of a body in the table is not itself a complete body. For
// 151, the bytes 00 0C 0D still lack the last field, and for the short 149 the lone 07 lacks the
// code. A record with an optional field at its end would break that, since the cut body would read
// without an error.
TEST(ProgressionRecords, TruncatedBodiesThrow) {
    check_cut_bodies_throw(progression_cases());
}

// A count larger than the rest of the body is refused before anything is allocated.
TEST(ProgressionRecords, OversizedCountsThrowBeforeAllocating) {
    const Bytes& huge = kHugeCount;
    // The bytes before each count lead the reader up to it, and any result code among them must be
    // 0, or the read would end early. The case of three pairs in five bytes is the subtle one: the
    // count 3 is less than the 5 bytes left, but a pair takes at least two bytes, so six are
    // needed. Comparing the count with the bytes left is therefore not enough. For a mail, 01 05
    // 00 00 00 is one mail with id 5, stat 0 and two empty strings, which puts the count at its
    // items.
    check_refused_before_allocating({
        {"149 tasks", [&] { decode<tasklist_req::res>(cat({0x00, 0x00, 0x01}, huge)); }},
        {"153 rewards", [&] { decode<recv_task_reward_req::res>(cat({0x00, 0x04}, huge)); }},
        {"188 words", [&] { decode<get_achievement_datas::res>(huge); }},
        {"249 pairs", [&] { decode<Rec_rewards::res>(cat({0x00, 0x09}, huge)); }},
        {"249 three pairs in five bytes", [&] { decode<Rec_rewards::res>({0x00, 0x09, 0x03, 0x01, 0x02, 0x03, 0x04, 0x05}); }},
        {"241 mails", [&] { decode<mail_get_list::res>(huge); }},
        {"241 items", [&] { decode<mail_get_list::res>(cat({0x01, 0x05, 0x00, 0x00, 0x00}, huge)); }},
        {"241 title", [&] { decode<mail_get_list::res>(cat({0x01, 0x05, 0x00}, huge)); }},
        {"239 rewards", [&] { decode<rec_dhm::res>(cat({0x00}, huge)); }},
        {"238 code", [&] { decode<rec_dhm>(huge); }},
    });
}

// The word keeps progress in its low bits and a claimed flag for stage n at bit 28 + n, so stages
// 1 to 3 are bits 29 to 31.
TEST(ProgressionRecords, AchievementWordSplitsProgressAndStages) {
    using R = get_achievement_datas::res;
    // After the count 02, the first word is 5 + (0x0E << 28) = 0xE0000005, with the three flags
    // set. The second is 5 + (4 << 28), which leaves bit 30 alone.
    const auto r = decode<R>({0x02, 0x85, 0x80, 0x80, 0x80, 0x0E, 0x85, 0x80, 0x80, 0x80, 0x04});
    // This has to be an ASSERT: with fewer than two words the lines below would index past the end
    // of the vector.
    ASSERT_EQ(r.rewards_datas.size(), 2u);
    EXPECT_EQ(R::progress(r.rewards_datas[0]), 5u);
    for (uint32_t stage = 1; stage <= 3; ++stage) EXPECT_TRUE(R::stage_claimed(r.rewards_datas[0], stage)) << stage;
    // Bit 30 alone: progress 5, only stage 2 claimed.
    EXPECT_EQ(R::progress(r.rewards_datas[1]), 5u);
    // The flags are independent, so a claimed stage 2 does not imply that stage 1 was claimed.
    EXPECT_FALSE(R::stage_claimed(r.rewards_datas[1], 1));
    EXPECT_TRUE(R::stage_claimed(r.rewards_datas[1], 2));
    EXPECT_FALSE(R::stage_claimed(r.rewards_datas[1], 3));
}

// The body has a single count for both arrays, so rt with two entries and rc with one cannot be
// expressed. The writer must throw std::length_error and not drop or invent an entry.
TEST(ProgressionRecords, ParallelArraysOfDifferentLengthsAreNotWritten) {
    Rec_rewards::res r{.error = 0, .task_id = 1, .rt = {1, 2}, .rc = {5}};
    ByteStream s(64);
    EXPECT_THROW(proto::write(s, r), std::length_error);
}

TEST(ProgressionRecords, CatalogueListsEveryIdOfTheFamily) {
    // Directions are kept as a set per id, because 241 and 243 are used both ways with different
    // records.
    std::map<uint32_t, std::set<proto::Dir>> seen;
    std::map<uint32_t, std::string> names;
    for_each_progression_message([&](auto, uint32_t id, const char* name, proto::Dir dir) {
        // insert reports false when that id already has this direction, which catches a duplicate
        // that the comparison of the sets further down could not see.
        EXPECT_TRUE(seen[id].insert(dir).second) << id << " listed twice in one direction";
        names[id] = name;
    });
    // An id used both ways needs both directions in one entry. The map keeps the first of two
    // entries with the same key and silently drops the other.
    const std::map<uint32_t, std::set<proto::Dir>> expected = {
        {130, {proto::Dir::to_server}}, {131, {proto::Dir::to_client}}, {148, {proto::Dir::to_server}},
        {149, {proto::Dir::to_client}}, {150, {proto::Dir::to_server}}, {151, {proto::Dir::to_client}},
        {152, {proto::Dir::to_server}}, {153, {proto::Dir::to_client}}, {154, {proto::Dir::to_server}},
        {155, {proto::Dir::to_client}}, {158, {proto::Dir::to_server}}, {159, {proto::Dir::to_client}},
        {160, {proto::Dir::to_client}}, {187, {proto::Dir::to_server}}, {188, {proto::Dir::to_client}},
        {190, {proto::Dir::to_server}}, {191, {proto::Dir::to_client}}, {238, {proto::Dir::to_server}},
        {239, {proto::Dir::to_client}}, {240, {proto::Dir::to_client}},
        {241, {proto::Dir::to_server, proto::Dir::to_client}}, {242, {proto::Dir::to_server}},
        {243, {proto::Dir::to_server, proto::Dir::to_client}}, {244, {proto::Dir::to_server}},
        {246, {proto::Dir::to_server}}, {247, {proto::Dir::to_client}}, {248, {proto::Dir::to_server}},
        {249, {proto::Dir::to_client}}, {279, {proto::Dir::to_server}}, {280, {proto::Dir::to_client}},
        {281, {proto::Dir::to_server}}, {282, {proto::Dir::to_client}}, {283, {proto::Dir::to_client}},
        {284, {proto::Dir::to_server}},
    };
    // Whole maps are compared, so an id missing from the catalogue fails, and so does one that is
    // not in this list.
    EXPECT_EQ(seen, expected);
    // Ids 282 and 283 share one record, so the name is checked for both. If an id were absent, the
    // lookup would add an empty name and the comparison would fail.
    EXPECT_EQ(names[282], "get_activity_time");
    EXPECT_EQ(names[283], "get_activity_time");
}

}  // namespace
