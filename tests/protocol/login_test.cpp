// Login and account records: body layouts both ways, the result codes, the flag arrays.
#include "core/protocol/LoginMsg.h"

#include <gtest/gtest.h>

#include "tests/protocol/wire_case.h"

namespace {

using wire::layout;

// Strings are written as a byte length and then the bytes, so the empty ad_vid becomes 00. The
// leading 24 and the string 02 47 50 in the expected body are not set here; they come from the
// record or its writer.
Protocal::login login_req() {
    Protocal::login r;
    r.an = "u1";
    r.token = "tk";
    r.channelId = 2;
    r.channelName = "ch";
    r.ad_vid = "";
    r.ip = "1.2";
    r.deviceid = "d";
    r.site = "s";
    return r;
}

// The values have to match kFullLoginRes byte for byte, so a change to either needs the same
// change in the other. Several sit where the encoded length grows: 127 is the one byte 7F, 128 is
// 80 01, and 16384 is 80 80 01.
Protocal::login::res full_login_res() {
    Protocal::login::res r;
    r.error = 0;
    r.pid = 4294967296ull;
    r.exp = 300;
    r.coin = 127;
    r.diamond = 128;
    r.nick = "Al";
    r.heros = {{1, 2, 3}, {4, 5, 6}};
    // Three teams of five go out without a count, as fifteen numbers in a row, unlike heros just
    // before, which starts with its count 02.
    r.teams = {{{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}}};
    r.pve_points = 10;
    r.fight_times = 11;
    r.fight_win_times = 12;
    r.fight_keep_win = 13;
    r.exp_max = 14;
    r.pvp_rounds_max = 15;
    r.tboxs = {{7, 16384}};
    r.recv_records.words = {0x1, 0x40};
    r.emojis = {3, 200};
    r.daysign_datas = 258;
    r.pve_day_times = 4;
    // The token is sixteen bytes in place, 00 to 0F, with no length in front.
    for (uint8_t i = 0; i < 16; ++i) r.token[i] = i;
    r.typeAtl = 1;
    // The longest number a 64-bit field can give: nine bytes of FF carry 63 bits and a tenth byte,
    // 01, carries the last one. The 01 in front of them is the word count.
    r.recv_records2.words = {~0ull};
    r.is_vip = 1;
    r.firstPay = 0;
    r.mc_buy = 31;
    r.mc_rewards_today = 1;
    r.maxcount = 5;
    r.serverid = 9;
    r.logindays = 7;
    r.pay_active_index = 65537;
    r.season_end_time = 34359738368ull;
    r.shop_xg_count = 3;
    r.pay_active_first_time = 20000;
    r.pay_active_second_time = 1;
    r.enable_gonggao = 1;
    r.title = "T";
    r.content = "a|b";
    r.giftcode_open = 1;
    r.pay_active_index2 = 2;
    r.pay_active_first_time2 = 3;
    r.pay_active_second_time2 = 4;
    r.novice_guild = 1;
    r.plantTeam_id = 2;
    r.dashicoin = 50;
    return r;
}

// The pieces join into one string, so their order is the order of the fields on the wire. The bars
// only mark the fields for the reader.
constexpr const char* kFullLoginRes =
    "00 | 00 | 80 80 80 80 10 | AC 02 | 7F | 80 01 | 02 41 6C"  // lead, error, pid, exp, coin, diamond, nick
    "| 02 01 02 03 04 05 06"                                     // heros
    "| 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"             // teams, team by team
    "| 0A 0B 0C 0D 0E 0F"                                        // pve_points .. pvp_rounds_max
    "| 01 07 80 80 01"                                           // tboxs
    "| 02 01 40"                                                 // recv_records
    "| 02 03 C8 01"                                              // emojis
    "| 82 02 | 04"                                               // daysign_datas, pve_day_times
    "| 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"          // token
    "| 01"                                                       // typeAtl
    "| 01 FF FF FF FF FF FF FF FF FF 01"                         // recv_records2
    "| 01 00 1F 01 05 09 07"           // is_vip, firstPay, mc_buy, mc_rewards_today, maxcount, serverid, logindays
    "| 81 80 04 | 80 80 80 80 80 01"   // pay_active_index, season_end_time
    "| 03 | A0 9C 01 | 01"             // shop_xg_count, pay_active_first_time, pay_active_second_time
    "| 01 | 01 54 | 03 61 7C 62 | 01"  // enable_gonggao, title, content, giftcode_open
    "| 02 03 04 | 01 02 | 32";         // page two of the paid activity, novice_guild, plantTeam_id, dashicoin

// Leaves the other fields at their defaults, since a non-zero code ends the body after two bytes,
// as in 00 05.
Protocal::login::res login_res_error(uint32_t error) {
    Protocal::login::res r;
    r.error = error;
    return r;
}

// The text is not always on the wire. Code 1 with "x" ends in 01 78, while code 1001 with an empty
// text ends after content, without even a zero length.
Protocal::login::refused refused(uint32_t code, std::string text) {
    Protocal::login::refused r;
    r.code = code;
    r.title = "t";
    r.content = "c";
    r.text = std::move(text);
    return r;
}

// Four fields are set but the body has six parts: 02 47 50 and one of the two 00 bytes come from
// the record or its writer.
create_account create_account_req() {
    create_account r;
    r.account = "u";
    r.nick = "n";
    r.ip = "";
    r.deviceid = "d";
    return r;
}

template <typename T, typename V>
T one(V T::*field, V value) {
    T r;
    r.*field = value;
    return r;
}

// Nothing is cleared on a refusal here, so the caller must pass an empty nick and 0 diamonds with
// a non-zero code: the body for code 4 is the single byte 04.
account_rn::res rename_res(uint32_t error, std::string nick, uint32_t diamonds) {
    account_rn::res r;
    r.error = error;
    r.nick = std::move(nick);
    r.cur_daimonds = diamonds;
    return r;
}

// Lengths count UTF-8 bytes, not characters: the four characters of ad_rewards give 0C and the two
// of ad_result give 06.
ad_report ad_report_req() {
    ad_report r;
    r.ad_type = "a";
    r.ad_rewards = "缩短时间";
    r.ad_result = "成功";
    return r;
}

std::vector<wire::Case> login_cases() {
    return {
        layout("login", login_req(), "24 | 02 75 31 | 02 74 6B | 02 | 02 63 68 | 00 | 02 47 50 | 03 31 2E 32 | 01 64 | 01 73"),
        layout("login_res_full", full_login_res(), kFullLoginRes),
        layout("login_res_version_too_old_stops", login_res_error(1), "00 01"),
        layout("login_res_refused_stops_before_tail", login_res_error(3), "00 03"),
        layout("login_res_elsewhere_stops", login_res_error(5), "00 05"),
        layout("login_refused_tail_with_text", refused(1, "x"), "01 | 01 74 | 01 63 | 01 78"),
        layout("login_refused_tail_fixed_code", refused(1001, ""), "E9 07 | 01 74 | 01 63"),
        layout("create_account", create_account_req(), "01 75 | 01 6E | 00 | 02 47 50 | 00 | 01 64"),
        layout("create_account_res_taken", one(&create_account::res::error, 2u), "02"),
        layout("account_rn", one(&account_rn::nick, std::string("Bo")), "02 42 6F"),
        layout("account_rn_res_ok", rename_res(0, "Bo", 128), "00 | 02 42 6F | 80 01"),
        layout("account_rn_res_no_diamonds_stops", rename_res(4, "", 0), "04"),
        layout("team_id", one(&team_id::id, 2u), "02"),
        layout("xsyd_look_report", one(&xsyd_look_report::result, std::string("yes")), "03 79 65 73"),
        layout("ad_start_report", one(&ad_start_report::ad_type, std::string("宝箱加速")),
               "0C E5 AE 9D E7 AE B1 E5 8A A0 E9 80 9F"),
        layout("ad_report", ad_report_req(), "01 61 | 0C E7 BC A9 E7 9F AD E6 97 B6 E9 97 B4 | 06 E6 88 90 E5 8A 9F"),
        layout("fight_break_id", one(&fight_break_id::type, 0u), "00"),
        layout("res_err", one(&Protocal::res_err::error, 0u), "00"),
        layout("game_event", Protocal::game_event("e"), "01 65"),
    };
}

// The fixture adds nothing, but the suite needs a type of its own, because gtest ties the list of
// cases to the fixture name.
class LoginLayout : public wire::LayoutTest {};
TEST_P(LoginLayout, WritesAndReadsTheBody) { check(); }
INSTANTIATE_TEST_SUITE_P(Login, LoginLayout, testing::ValuesIn(login_cases()), wire::case_name);

// Two records are read from one stream in order. The login answer stops after 00 03 and leaves the
// position at the tail, so pid keeps its default and the second read starts at E9 07, which is 7 *
// 128 + 105 = 1001.
TEST(LoginRecords, RefusedAnswerCarriesItsTailAfterTheCode) {
    auto body = wire::hex("00 03 | E9 07 | 01 74 | 01 63");
    ByteStream s = wire::over(body);
    const auto res = proto::read<Protocal::login::res>(s);
    EXPECT_EQ(res.error, 3u);
    EXPECT_EQ(res.pid, 0u);
    const auto tail = proto::read<Protocal::login::refused>(s);
    EXPECT_EQ(tail.code, 1001u);
    EXPECT_EQ(tail.title, "t");
    EXPECT_EQ(tail.content, "c");
    // The position must end at 8, the full length, which shows that the two reads left nothing
    // over.
    EXPECT_EQ(s.mSeek, static_cast<int>(body.size()));
}

TEST(LoginRecords, FlagArrayWordsHoldSixtyFourFlagsEach) {
    auto body = wire::hex("02 | 01 | 40");
    ByteStream s = wire::over(body);
    proto::FlagArray flags;
    Protocal::login::res::readArray(s, flags);
    EXPECT_EQ(flags.size(), 128u);
    EXPECT_TRUE(flags.test(0));
    // Flag n is bit n % 64 of word n / 64, so 0x40 in the second word is flag 64 + 6 = 70, and
    // flag 6 in the first word stays clear.
    EXPECT_TRUE(flags.test(70));  // bit 6 of the second word
    EXPECT_FALSE(flags.test(6));
    EXPECT_FALSE(flags.test(64));
    EXPECT_FALSE(flags.test(128));  // past the words
}

TEST(LoginRecords, CountedArraysOfHeroesAndChests) {
    auto heros = wire::hex("02 | 01 02 03 | 04 05 06");
    ByteStream hs = wire::over(heros);
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between the macro's arguments.
    EXPECT_EQ(Protocal::hero_pd::reads(hs), (std::vector<Protocal::hero_pd>{{1, 2, 3}, {4, 5, 6}}));

    // A chest of two zeros is an ordinary entry and does not end the list; the count 03 alone says
    // how many follow.
    auto boxes = wire::hex("03 | 00 00 | 07 80 80 01 | 02 00");
    ByteStream bs = wire::over(boxes);
    EXPECT_EQ(Protocal::tbox::reads(bs), (std::vector<Protocal::tbox>{{0, 0}, {7, 16384}, {2, 0}}));
}

// The seven bytes before the hero count are the lead, a zero code, pid 1, three zero numbers and
// an empty nick. The code has to be zero, or the read would stop before it reaches the count.
TEST(LoginRecords, OversizedCountsAreRefused) {
    wire::check_oversized({
        wire::oversized<Protocal::login::res>("heros", "00 00 01 00 00 00 00 | FF FF FF FF 0F | 01 02 03"),
        wire::oversized<std::vector<Protocal::tbox>>("tboxs", "FF FF FF FF 0F | 07 00"),
        wire::oversized<proto::FlagArray>("recv_records", "FF FF FF FF 0F | 01"),
    });
}

TEST(LoginRecords, Catalogue) { wire::check_catalogue([](auto&& f) { for_each_login_message(f); }); }

}  // namespace
