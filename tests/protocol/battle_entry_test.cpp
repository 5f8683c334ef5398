// Battle entry, restore and result records: body layouts both ways, the two leading values of
// 49 and 50, the entry answer's room number, the restore answer's "2 or more" rule.
#include "core/protocol/BattleEntryMsg.h"

#include <gtest/gtest.h>

#include "tests/protocol/wire_case.h"

namespace {

using namespace Protocal;
using wire::layout;

// A token goes on the wire as its 16 bytes with no count in front: in the battle_restore_req case
// they follow straight after the pid. This text must match what token_of() fills in.
constexpr const char* kTokenAA = "AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA";
constexpr const char* kTokenBB = "BB BB BB BB BB BB BB BB BB BB BB BB BB BB BB BB";
// The bytes count up so that a token copied in the wrong order shows, which sixteen equal bytes
// could not reveal.
constexpr const char* kToken0F = "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F";

proto::Token token_of(uint8_t b) {
    proto::Token t;
    t.fill(b);
    return t;
}

proto::Token counting_token() {
    proto::Token t;
    for (uint8_t i = 0; i < 16; ++i) t[i] = i;
    return t;
}

// The fixed scalars all differ, so two swapped fields change the expected bytes. enter_datas_hex()
// spells out the same values by hand, so the two must change together.
fight_enter_datas enter_datas(uint32_t type, uint32_t is_ad = 1) {
    fight_enter_datas d;
    d.type = type;
    d.is_ad = is_ad;
    d.fight_times = 2;
    d.fight_win_times = 3;
    d.fight_keep_win = 4;
    d.exp = 300;
    d.coin = 5;
    d.diamond = 6;
    d.global_crit = 0.5f;
    d.pve_points = 7;
    for (uint32_t i = 0; i < 5; ++i) d.heros[i] = {i + 1, i + 1};
    d.nick = "n";
    d.fight_all_times = 8;
    // Of types 0 to 3, only type 2 carries ra_wt on the wire. Set for another type, it would have
    // no byte to be read back from.
    if (type == 2) d.ra_wt = 9;
    d.token = token_of(0xAA);
    return d;
}

// The body of enter_datas(): `type` and `is_ad` as hex, `ra_wt` empty when absent.
std::string enter_datas_hex(const char* type, const char* is_ad, const char* ra_wt) {
    // A varint holds seven bits per byte, lowest first: 300 is 2 * 128 + 44, so it becomes AC 02.
    // The 0.5f goes as the varint of its bits 3F000000, and the nick as a length and its bytes. An
    // empty ra_wt leaves two bars side by side, which add no byte.
    return std::string("00 |") + type + "|" + is_ad +
           "| 02 03 04 | AC 02 | 05 | 06 | 80 80 80 F8 03 | 07 | 01 01 02 02 03 03 04 04 05 05 | 01 6E | 08 |" + ra_wt +
           "|" + kTokenAA;
}

// The scalars run from 1 to 15 in wire order, so a misplaced field shows as a number out of
// sequence. The opponent's heroes start at 6 and the player's own at 1, which tells the two lists
// apart.
fight_result_save_datas result_datas(uint32_t type) {
    fight_result_save_datas d;
    d.type = type;
    d.fight_times = 1;
    d.fight_win_times = 2;
    d.fight_keep_win = 3;
    d.cur_exp = 4;
    d.cur_coin = 5;
    d.cur_diamond = 6;
    d.pve_points = 7;
    d.rounds = 8;
    d.pid = 9;
    d.nick = "m";
    for (uint32_t i = 0; i < 5; ++i) d.heros[i] = {i + 1, 1};
    d.o_pid = 10;
    d.o_exp = 11;
    d.o_nick = "o";
    for (uint32_t i = 0; i < 5; ++i) d.o_heros[i] = {i + 6, 1};
    d.pve_points_add = 12;
    d.used_rank = 13;
    d.battle_duration_time = 14;
    d.fight_times_all = 15;
    if (type == 2) d.ra_bwin = 1;
    d.token = token_of(0xBB);
    return d;
}

// ra_bwin sits between the last scalar and the token, so a reader that expects it for the wrong
// type would take the first token byte for it.
std::string result_datas_hex(const char* type, const char* ra_bwin) {
    return std::string("00 |") + type +
           "| 01 02 03 | 04 05 06 | 07 | 08 | 09 | 01 6D | 01 01 02 01 03 01 04 01 05 01"
           "| 0A | 0B | 01 6F | 06 01 07 01 08 01 09 01 0A 01 | 0C 0D 0E 0F |" +
           ra_bwin + "|" + kTokenBB;
}

// The three values differ so that the case fixes their order: after the leading 00 come is_ad 0,
// type 3 and team 2.
fight_enter_data_req enter_data_req() {
    fight_enter_data_req r;
    r.is_ad = 0;
    r.type = 3;
    r.team = 2;
    return r;
}

// Data is filled for error 0 alone, because any other code ends the body right after itself. Type
// 2 is used for the data since it is the variant with the extra ra_wt.
fight_enter_data_req::res enter_data_res(uint32_t error) {
    fight_enter_data_req::res r;
    r.error = error;
    if (error == 0) r.data = enter_datas(2);
    return r;
}

// The request's type and the type inside its datas are separate arguments: the join case sends 2
// outside and 1 inside. Only the outer type decides whether room_num is written.
battle_enter_req enter_req(uint32_t type, uint32_t data_type) {
    battle_enter_req r;
    r.pid = 5;
    r.type = type;
    if (type == 2) r.room_num = 65537;
    // Going through set_datas() instead of assigning datas applies the ad flag rule. The flag goes
    // in as 1, and for inner types 0 and 1 it comes out as 00 on the wire.
    r.set_datas(enter_datas(data_type));
    r.cur_locallanguage = 1;
    return r;
}

// The result code selects the rest of the body: 0 brings the battle's fields, 5 only the room
// number, and codes such as 3 and 8 nothing. Just the fields of the chosen form are set here.
battle_enter_req::res enter_res(uint32_t result) {
    battle_enter_req::res r;
    r.result = result;
    if (result == 5) r.room_num = 65537;
    if (result == 0) {
        r.sp = 10;
        r.pvpexp = 300;
        r.o_pvpexp = 128;
        r.o_puid = 99;
        r.o_nick = "op";
        for (uint32_t i = 0; i < 5; ++i) r.o_heros[i] = {i + 1, i + 2};
        r.rand_hero_spneed = 10;
        // This is 2^32, one more than 32 bits can hold, so a pid cut to 32 bits would come back as
        // 0. Its varint is 80 80 80 80 10.
        r.pid = 4294967296ull;
    }
    return r;
}

// 128 is the smallest value that needs two varint bytes, 80 01. The 01 in front of it in the
// expected body is the request's leading value, not part of the pid.
battle_restore_req restore_req() {
    battle_restore_req r;
    r.pid = 128;
    r.token = counting_token();
    return r;
}

// Everything but pid and lifec stays at its default, which gives a player with three empty lists
// and an empty nick.
battle_restore_req::res::player empty_player(uint64_t pid) {
    battle_restore_req::res::player p;
    p.pid = pid;
    p.lifec = 3;
    return p;
}

// After pid and lifec come seven zeros: sp, exp, the counts of heros, hero_entities and monsters,
// rand_hero_need_sp, and the length of the nick. Only empty_player(2) matches this text.
constexpr const char* kEmptyPlayer2 = "02 | 03 | 00 | 00 | 00 | 00 | 00 | 00 | 00";

battle_restore_req::res restore_res(uint32_t result) {
    battle_restore_req::res r;
    r.result = result;
    return r;
}

// Each of the three lists gets one element, so every count is 01 and is followed by a full
// element. The two mcount arrays have a fixed five entries and go without a count.
battle_restore_req::res running_restore_res() {
    battle_restore_req::res r;
    r.result = 2;
    r.type = 0;
    auto& p = r.player1;
    p.pid = 1;
    p.lifec = 3;
    p.sp = 10;
    p.exp = 5;
    p.heros = {{1, 2, 3}};
    p.hero_entities = {{11, 1, 2, 4, 2}};
    p.monsters = {{21, 22, 2.0f, 100, 1.0f}};
    p.rand_hero_need_sp = 12;
    p.nick = "a";
    r.player2 = empty_player(2);
    r.warning_boss_sid = 7;
    r.boss_cd = 30;
    r.player1_hero_mcount = {1, 2, 3, 4, 5};
    r.player2_hero_mcount = {6, 7, 8, 9, 10};
    return r;
}

// Result 3 shows that the condition is not a test for exactly 2. Both players have pid 2 so that
// kEmptyPlayer2 serves for each, and the fields left unset must still appear as zeros.
battle_restore_req::res other_running_restore_res() {
    battle_restore_req::res r;
    r.result = 3;
    r.type = 1;
    r.player1 = empty_player(2);
    r.player2 = empty_player(2);
    return r;
}

// The first three stand for a fail value of 0, 1 and 2. With coop there is no fail value in the
// body at all.
enum class Outcome { won, lost, neither, coop };

// The caller has to pair type and outcome: coop belongs to type 1, whose body goes straight from
// the datas to the last two values. A loss carries fail_exp in place of the eight rewards.
battle_result_nt result_nt(uint32_t type, Outcome outcome) {
    battle_result_nt r;
    r.sd = result_datas(type);
    if (outcome == Outcome::lost) {
        r.fail = 1;
        r.fail_exp = 30;
    } else if (outcome != Outcome::coop) {
        // A fail of 2 is followed by the rewards just as 0 is, so only 1 switches to the short
        // form.
        r.fail = outcome == Outcome::won ? 0 : 2;
        r.reward_exp_base = 0x11;
        r.reward_exp_keep = 0x12;
        r.reward_exp_ad = 0x13;
        r.reward_coin_base = 0x14;
        r.reward_coin_keep = 0x15;
        r.reward_coin_ad = 0x16;
        r.reward_diamond = 0x17;
        r.reward_d_ad = 0x18;
    }
    // These two close the body whatever the outcome, which is why every battle_result case ends in
    // 19 1A.
    r.o_fight_times = 0x19;
    r.o_win_times = 0x1A;
    return r;
}

// result_nt() sets the rewards as hex numbers below 0x80, so each is one varint byte that reads
// the same here.
constexpr const char* kRewards = "11 12 13 14 15 16 17 18";

// The leading 00 in the expected body belongs to the datas themselves; this record adds nothing
// around them.
fight_result_save result_save(uint32_t type) {
    fight_result_save r;
    r.datas = result_datas(type);
    return r;
}

fight_result_save::res chest_won() {
    fight_result_save::res r;
    r.slot_index = 2;
    r.sid = 101;
    return r;
}

fight_result_save::res_pve_day_times_chg pve_times() {
    fight_result_save::res_pve_day_times_chg r;
    r.times = 3;
    r.maxtimes = 5;
    return r;
}

// V is deduced from both the field and the value, so they must agree exactly: a uint32_t field
// needs 1u, as a plain 1 would not compile.
template <typename T, typename V>
T one(V T::*field, V value) {
    T r;
    r.*field = value;
    return r;
}

// Unlike the answers that stop at an error code, this one carries the time for status 2 as well:
// 3600 follows as 90 1C.
dashi_time::ret dashi_ret(uint32_t status, uint32_t time) {
    dashi_time::ret r;
    r.status = status;
    r.time_total = time;
    return r;
}

// The fields of records_req belong to the answer, not the request: the same class is sent with an
// empty body and then read from what the server returns.
records_req record_answer() {
    records_req r;
    r.score = 100;
    r.time = 5;
    r.has_enter = 1;
    r.remain_enter = 3;
    r.vipstatus = 1;
    r.viptime = 128;
    return r;
}

Over_ad over_ad() {
    Over_ad r;
    r.cur_coin = 300;
    r.cur_exp = 5;
    return r;
}

// Each line pairs a record with the exact body expected for it. A conditional field needs a line
// with it and one without, since a single line cannot show the condition.
std::vector<wire::Case> battle_entry_cases() {
    const std::string fed0 = enter_datas_hex("00", "01", "");
    const std::string fed0_no_ad = enter_datas_hex("00", "00", "");
    const std::string fed2 = enter_datas_hex("02", "01", "09");
    const std::string fed3 = enter_datas_hex("03", "01", "");
    const std::string sd0 = result_datas_hex("00", "");
    const std::string sd1 = result_datas_hex("01", "");
    const std::string sd2 = result_datas_hex("02", "01");
    const std::string sd3 = result_datas_hex("03", "");
    return {
        layout("fight_enter_datas_versus", enter_datas(0), fed0),
        layout("fight_enter_datas_random_arena_has_ra_wt", enter_datas(2), fed2),
        layout("fight_result_save_datas_versus", result_datas(0), sd0),
        layout("fight_result_save_datas_random_arena_has_ra_bwin", result_datas(2), sd2),
        layout("fight_enter_data_req_is_ad_before_type", enter_data_req(), "00 | 00 | 03 | 02"),
        layout("fight_enter_data_res_two_leading_values", enter_data_res(0), "00 | 00 |" + fed2),
        layout("fight_enter_data_res_too_few_heroes_stops", enter_data_res(1), "00 | 01"),
        layout("fight_enter_data_res_no_master_tries_stops", enter_data_res(6), "00 | 06"),
        layout("battle_enter_req_quick_match", enter_req(0, 0), "05 | 00 |" + fed0_no_ad + "| 01"),
        layout("battle_enter_req_join_has_room_num", enter_req(2, 1),
               "05 | 02 | 81 80 04 |" + enter_datas_hex("01", "00", "") + "| 01"),
        layout("battle_enter_req_master_keeps_ad_flag", enter_req(3, 3), "05 | 03 |" + fed3 + "| 01"),
        layout("battle_enter_res_starts", enter_res(0),
               "00 | 00 | 0A | AC 02 | 80 01 | 63 | 02 6F 70 | 01 02 02 03 03 04 04 05 05 06 | 0A | 80 80 80 80 10"),
        layout("battle_enter_res_room_created_has_room_num", enter_res(5), "00 | 05 | 81 80 04"),
        layout("battle_enter_res_running_battle_stops", enter_res(3), "00 | 03"),
        layout("battle_enter_res_server_full_stops", enter_res(8), "00 | 08"),
        layout("battle_restore_req_leading_one_and_token", restore_req(), std::string("01 | 80 01 |") + kToken0F),
        layout("battle_restore_res_result_0_stops", restore_res(0), "00 | 00"),
        layout("battle_restore_res_result_1_stops", restore_res(1), "00 | 01"),
        layout("battle_restore_res_running", running_restore_res(),
               "00 | 02 | 00"
               "| 01 | 03 | 0A | 05 | 01 01 02 03 | 01 0B 01 02 04 02"
               "| 01 15 16 80 80 80 80 04 64 80 80 80 FC 03 | 0C | 01 61"  // player1
               "|" + std::string(kEmptyPlayer2) +
                   "| 07 | 1E | 01 02 03 04 05 | 06 07 08 09 0A"),
        layout("battle_restore_res_result_3_continues", other_running_restore_res(),
               "00 | 03 | 01 |" + std::string(kEmptyPlayer2) + "|" + kEmptyPlayer2 + "| 00 | 00 | 00 00 00 00 00 | 00 00 00 00 00"),
        layout("battle_result_won", result_nt(0, Outcome::won), "00 |" + sd0 + "| 00 |" + kRewards + "| 19 1A"),
        layout("battle_result_lost", result_nt(0, Outcome::lost), "00 |" + sd0 + "| 01 | 1E | 19 1A"),
        layout("battle_result_neither_has_rewards", result_nt(0, Outcome::neither),
               "00 |" + sd0 + "| 02 |" + kRewards + "| 19 1A"),
        layout("battle_result_coop_two_values", result_nt(1, Outcome::coop), "00 |" + sd1 + "| 19 1A"),
        layout("battle_result_random_arena_won", result_nt(2, Outcome::won), "00 |" + sd2 + "| 00 |" + kRewards + "| 19 1A"),
        layout("battle_result_master_lost", result_nt(3, Outcome::lost), "00 |" + sd3 + "| 01 | 1E | 19 1A"),
        layout("fight_result_save_nothing_before_datas", result_save(3), sd3),
        layout("fight_result_save_res", chest_won(), "00 | 02 | 65"),
        layout("res_pve_day_times_chg_no_leading_value", pve_times(), "03 | 05"),
        layout("battle_exit_req_empty", battle_exit_req{}, ""),
        layout("battle_exit_response", one(&battle_exit_req::response::error, 1u), "01"),
        layout("battle_enter_cancel_response", one(&battle_enter_cancel_response::stat, 2u), "02"),
        layout("over_ad", over_ad(), "AC 02 | 05"),
        layout("dashi_time_empty", dashi_time{}, ""),
        layout("dashi_time_ret_no_tournament_still_has_time", dashi_ret(2, 3600), "02 | 90 1C"),
        layout("dashi_time_ret_open", dashi_ret(0, 60), "00 | 3C"),
        layout("records_req_answer", record_answer(), "64 | 05 | 01 | 03 | 01 | 80 01"),
    };
}

class BattleEntryLayout : public wire::LayoutTest {};
TEST_P(BattleEntryLayout, WritesAndReadsTheBody) { check(); }
// gtest builds the test names from wire::case_name, and such names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BattleEntry, BattleEntryLayout, testing::ValuesIn(battle_entry_cases()), wire::case_name);

TEST(BattleEntryRecords, EntryDropsTheAdFlagOnlyForVersusAndCoop) {
    struct {
        uint32_t type;
        uint32_t is_ad;
    } const cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        battle_enter_req r;
        // The flag always goes in as 1, so a 0 afterwards can only come from set_datas().
        r.set_datas(enter_datas(c.type, 1));
        EXPECT_EQ(r.datas.is_ad, c.is_ad);
        auto expected = enter_datas(c.type, c.is_ad);
        // Comparing the whole record shows that nothing besides the flag was changed, ra_wt of
        // type 2 included.
        EXPECT_TRUE(r.datas == expected);
    }
}

TEST(BattleEntryRecords, RecordsRequestGoesOutWithoutABodyAndReadsTheAnswer) {
    records_req r = record_answer();
    NetSession::Message& msg = r;
    ByteStream out(64);
    msg.write(out);
    // All fields are set, yet the write position has not moved, so no byte was written.
    EXPECT_EQ(out.mSeek, 0);

    auto body = wire::hex("64 | 05 | 01 | 03 | 01 | 80 01");
    ByteStream in = wire::over(body);
    records_req answer;
    static_cast<NetSession::Message&>(answer).read(in);
    EXPECT_TRUE(answer == record_answer());
}

// FF FF FF FF 0F is the count 4294967295, with bytes for at most one element behind it. The start
// of each body has to be valid, with a result of 2, or the reader would stop before it reached the
// count.
TEST(BattleEntryRecords, OversizedCountsAreRefused) {
    wire::check_oversized({
        wire::oversized<battle_restore_req::res>("deck heroes", "00 02 00 | 01 03 0A 05 | FF FF FF FF 0F | 01 02 03"),
        wire::oversized<battle_restore_req::res>("hero entities", "00 02 00 | 01 03 0A 05 | 00 | FF FF FF FF 0F | 01 02"),
        wire::oversized<battle_restore_req::res>("monsters", "00 02 00 | 01 03 0A 05 | 00 | 00 | FF FF FF FF 0F | 01"),
    });
}

TEST(BattleEntryRecords, Catalogue) { wire::check_catalogue([](auto&& f) { for_each_battle_entry_message(f); }); }

}  // namespace
