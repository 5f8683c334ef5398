// Chat, guild and marquee records: body layouts both ways, result codes, the hero pairs of a
// chat line and the guild lists.
#include "core/protocol/SocialMsg.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "tests/protocol/wire_case.h"

namespace {

using wire::layout;

// Five pairs that write as 01 to 0A, so a lost or swapped number is visible in the bytes.
std::vector<chatmsg::hero> five_heroes() { return {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}; }

// herocount and heros stay at their defaults, so the count is written as 00 with no pairs behind
// it. The empty string between the name and the text still takes its length byte, 00.
chatmsg text_line() {
    chatmsg m;
    m.channel = chatmsg::channel_world;
    m.pid = 4294967296ull;
    m.type = chatmsg::line_text;
    m.name = "Al";
    m.talk_text = "hi";
    m.exp = 300;
    return m;
}

chatmsg team_share() {
    chatmsg m;
    m.channel = chatmsg::channel_guild;
    m.pid = 7;
    m.type = chatmsg::line_team_share;
    m.name = "Al";
    m.crittext = "12%";
    // 127 is the largest value that fits one varint byte, 7F; the invitation uses 128, the first
    // that needs two, 80 01.
    m.exp = 127;
    m.herocount = 5;
    m.heros = five_heroes();
    return m;
}

// Builds a line in its received form. The count and the pairs are separate arguments and must
// agree here, because the read takes exactly herocount pairs: three pairs after a count of 3, none
// after 0.
chatmsg::rec invitation(uint32_t herocount, std::vector<chatmsg::hero> heros) {
    chatmsg::rec m;
    m.channel = 0;
    m.pid = 1;
    m.type = chatmsg::line_coop_invite;
    m.name = "B";
    m.wintext = "5%";
    m.talk_text = "go";
    m.exp = 128;
    m.herocount = herocount;
    m.heros = std::move(heros);
    // 65537 needs three bytes, 81 80 04. Standing right behind the pairs, it would come out wrong
    // if the read took one pair too many or too few.
    m.roomNum = 65537;
    m.setlvl = 3;
    return m;
}

// Only codes 2 and 3 are followed by a time: 3600 after code 2 gives 02 90 1C. For other codes the
// time must be passed as 0, since it is not written and could not be read back.
senderror refusal(uint32_t error, uint64_t time) {
    senderror r;
    r.error = error;
    r.time = time;
    return r;
}

create_guild_req::res created(uint32_t error) {
    create_guild_req::res r;
    r.error = error;
    // Any other code ends the body, so code 3 is the single byte 03.
    if (error == 0) {
        r.nick = "G";
        r.iconid = 3;
        r.isOnline = 1;
        r.diamonds = 500;
    }
    return r;
}

// Four parallel arrays, written one applicant at a time: name, crit, exp, id. The first one
// becomes 01 41 0A AC 02 05. len is set by hand and has to match the size of all four.
get_applylist_res applications(uint32_t error) {
    get_applylist_res r;
    r.error = error;
    if (error == 0) {
        r.len = 2;
        r.p_nick = {"A", "B"};
        r.p_crit = {10, 0};
        r.p_exp = {300, 0};
        r.p_pids = {5, 4294967296ull};
    }
    return r;
}

// Type 3 is written without an id, so that case passes 0, the value a read of the lone 03 leaves
// in the record.
apply_result answer_application(uint32_t type, uint64_t pid) {
    apply_result r;
    r.type = type;
    r.pid = pid;
    return r;
}

guild_normal_data::res guild_page(uint32_t error) {
    guild_normal_data::res r;
    r.error = error;
    if (error == 0) {
        r.g_id = 77;
        r.guild_index = 2;
        r.haveguild = 1;
        r.nick = "G";
        r.desc = "d";
        r.iconid = 3;
        r.president = 0;
        r.need_exp = 100;
        // After need_exp, 64, the body holds 01 twice before the member's own values. The
        // oversized case further down puts its huge count in the second of these places.
        r.pcount = 1;
        r.p_nick = {"M"};
        r.p_crit = {12};
        r.p_exp = {300};
        r.isonline = {1};
        r.pids = {8};
    }
    return r;
}

login_guild::res own_guild(uint32_t error) {
    login_guild::res r;
    r.error = error;
    if (error == 0) {
        r.nick = "G";
        r.iconid = 3;
        r.isonline = 1;
    }
    return r;
}

// The text is written whatever the code is: an error with no text is 01 00, not 01 alone.
modify_guild_notice::res notice(uint32_t error, std::string cont) {
    modify_guild_notice::res r;
    r.error = error;
    r.cont = std::move(cont);
    return r;
}

// Two further values are not set here and close the body as 00 00.
mgr_req settings() {
    mgr_req r;
    r.icon_id = 4;
    r.desc = "d";
    return r;
}

mgr_req::res settings_res(uint32_t error) {
    mgr_req::res r;
    r.error = error;
    if (error == 0) {
        r.c_iconid = 4;
        r.desc = "d";
    }
    return r;
}

// There is no result code, the body starts with len. Each guild then follows as a group of id,
// icon, name and member count, so the first is 01 02 01 58 03. The second has an id past 32 bits
// and an empty name, which still takes its length byte.
rand_get_guilds random_guilds() {
    rand_get_guilds r;
    r.len = 2;
    r.gids = {1, 4294967296ull};
    r.iconids = {2, 5};
    r.nick = {"X", ""};
    r.pcount = {3, 50};
    return r;
}

// The type reaches the wire only with code 0; for a refusal it must be 0, or the record read back
// would differ.
apply_guild::res applied(uint32_t error, uint32_t type) {
    apply_guild::res r;
    r.error = error;
    r.type = type;
    return r;
}

// The list is filled for every code, because this answer does not stop at an error: code 1 is
// followed by the same guild as code 0.
seek_guild::get_guilds found(uint32_t error) {
    seek_guild::get_guilds r;
    r.error = error;
    r.len = 1;
    r.gids = {1};
    r.iconids = {2};
    r.nick = {"X"};
    r.pcount = {3};
    return r;
}

// Both arguments must give the same type V, so the calls spell it out: uint64_t{5} for an id and
// std::string("hi") for a text, where a bare literal would not compile.
template <typename T, typename V>
T one(V T::*field, V value) {
    T r;
    r.*field = value;
    return r;
}

rec_horseracelamp marquee() {
    rec_horseracelamp r;
    r.type = 5;
    r.sid = 12;
    r.pname = "P";
    r.boxid = 2;
    return r;
}

std::vector<wire::Case> social_cases() {
    return {
        // A text line has no hero pairs: roomNum follows herocount directly.
        layout("chatmsg_text_line", text_line(),
               "00 | 80 80 80 80 10 | 01 | 02 41 6C | 00 | 02 68 69 | AC 02 | 00 | 00 | 00"),
        // A team share carries ten values between herocount and roomNum.
        layout("chatmsg_team_share", team_share(),
               "0B | 07 | 02 | 02 41 6C | 03 31 32 25 | 00 | 7F | 05 | 01 02 03 04 05 06 07 08 09 0A | 00 | 00"),
        layout("chatmsg_rec_invitation", invitation(5, five_heroes()),
               "00 | 01 | 04 | 01 42 | 02 35 25 | 02 67 6F | 80 01 | 05 | 01 02 03 04 05 06 07 08 09 0A"
               "| 81 80 04 | 03"),
        layout("chatmsg_rec_reads_herocount_pairs", invitation(3, {{1, 2}, {3, 4}, {5, 6}}),
               "00 | 01 | 04 | 01 42 | 02 35 25 | 02 67 6F | 80 01 | 03 | 01 02 03 04 05 06 | 81 80 04 | 03"),
        layout("chatmsg_rec_text_line", invitation(0, {}),
               "00 | 01 | 04 | 01 42 | 02 35 25 | 02 67 6F | 80 01 | 00 | 81 80 04 | 03"),
        layout("senderror_too_fast_has_no_time", refusal(1, 0), "01"),
        layout("senderror_muted_has_time", refusal(2, 3600), "02 | 90 1C"),
        layout("senderror_trophies_has_time", refusal(3, 1), "03 | 01"),
        layout("senderror_other_code_has_no_time", refusal(4, 0), "04"),
        layout("create_guild_req",
               [] {
                   // The value between icon and type is left unset and appears as 00 in the body.
                   create_guild_req r;
                   r.nick = "G";
                   r.iconid = 3;
                   r.type = 1;
                   r.least_exp = 200;
                   return r;
               }(),
               "01 47 | 03 | 00 | 01 | C8 01"),
        layout("create_guild_res_ok", created(0), "00 | 01 47 | 03 | 01 | F4 03"),
        layout("create_guild_res_name_taken_stops", created(3), "03"),
        layout("get_applylist_res", applications(0),
               "00 | 02 | 01 41 0A AC 02 05 | 01 42 00 00 80 80 80 80 10"),
        layout("get_applylist_res_no_right_stops", applications(1), "01"),
        layout("apply_result_accept", answer_application(1, 9), "01 | 09"),
        layout("apply_result_clear_all_is_one_value", answer_application(3, 0), "03"),
        layout("apply_result_res", one(&apply_result::res::error, 9u), "09"),
        layout("guild_normal_data", [] {
            guild_normal_data r;
            r.guild_index = 2;
            r.gid = 4294967296ull;
            return r;
        }(), "02 | 80 80 80 80 10"),
        layout("guild_normal_data_res", guild_page(0),
               "00 | 4D | 02 | 01 | 01 47 | 01 64 | 03 | 00 | 64 | 01 | 01 | 01 4D 0C AC 02 01 08"),
        layout("guild_normal_data_res_removed_stops", guild_page(3), "03"),
        layout("login_guild_res", own_guild(0), "00 | 01 47 | 03 | 01"),
        layout("login_guild_res_no_guild_stops", own_guild(1), "01"),
        layout("modify_guild_notice", one(&modify_guild_notice::content, std::string("hi")), "02 68 69"),
        layout("modify_guild_notice_res_ok", notice(0, "n"), "00 | 01 6E"),
        layout("modify_guild_notice_res_error_keeps_cont", notice(1, ""), "01 | 00"),
        layout("mgr_req", settings(), "04 | 01 64 | 00 | 00"),
        layout("mgr_req_res_ok", settings_res(0), "00 | 04 | 01 64"),
        layout("mgr_req_res_no_right_stops", settings_res(2), "02"),
        layout("rand_get_guilds", random_guilds(), "02 | 01 02 01 58 03 | 80 80 80 80 10 05 00 32"),
        layout("rand_get_guilds_empty", rand_get_guilds{}, "00"),
        layout("apply_guild", one(&apply_guild::gid, uint64_t{5}), "05"),
        layout("apply_guild_res_sent", applied(0, 1), "00 | 01"),
        layout("apply_guild_res_full_stops", applied(2, 0), "02"),
        layout("seek_guild", one(&seek_guild::content, std::string("X")), "01 58"),
        layout("seek_guild_get_guilds", found(0), "00 | 01 | 01 02 01 58 03"),
        layout("seek_guild_get_guilds_error_keeps_list", found(1), "01 | 01 | 01 02 01 58 03"),
        layout("kick_out", one(&kick_out::pid, uint64_t{4294967296ull}), "80 80 80 80 10"),
        layout("kick_out_res", one(&kick_out::res::error, 4u), "04"),
        layout("rec_horseracelamp", marquee(), "05 | 0C | 01 50 | 02"),
    };
}

class SocialLayout : public wire::LayoutTest {};
TEST_P(SocialLayout, WritesAndReadsTheBody) { check(); }
INSTANTIATE_TEST_SUITE_P(Social, SocialLayout, testing::ValuesIn(social_cases()), wire::case_name);

// The line goes out with exactly `herocount` pairs whatever the array holds.
TEST(ChatLine, WritesExactlyHerocountPairs) {
    struct Case {
        const char* name;
        uint32_t herocount;
        std::vector<chatmsg::hero> heros;
        const char* pairs;
    };
    // herocount decides, not the size of the array. With a count of 5 and two heroes, three zero
    // pairs are added; with a count of 2 and five heroes, the last three are left out.
    const Case cases[] = {
        {"short array padded with zero pairs", 5, {{1, 2}, {3, 4}}, "01 02 03 04 00 00 00 00 00 00"},
        {"long array cut", 2, five_heroes(), "01 02 03 04"},
        {"no heroes announced", 0, five_heroes(), ""},
        {"empty array padded", 1, {}, "00 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chatmsg m;
        m.pid = 1;
        m.type = chatmsg::line_team_share;
        m.herocount = c.herocount;
        m.heros = c.heros;
        // A marker directly behind the pairs: one pair more or less would move the 09.
        m.roomNum = 9;
        // The count is spelled as a 0 and one decimal digit, which is valid hex for 0 to 9 only; a
        // case with ten or more heroes would need another way to build this text.
        const auto expected = wire::hex(std::string("00 | 01 | 02 | 00 | 00 | 00 | 00 | 0") +
                                        std::to_string(c.herocount) + " | " + c.pairs + " | 09 | 00");
        const auto body = wire::written(m);
        EXPECT_EQ(wire::to_hex(body), wire::to_hex(expected));

        // The line reads back with exactly `herocount` pairs and the room number after them.
        size_t used = 0;
        // Written as chatmsg but read as chatmsg::rec: the two share one layout, so the line must
        // be consumed to its last byte.
        const auto back = wire::read_body<chatmsg::rec>(body, &used);
        EXPECT_EQ(used, body.size());
        EXPECT_EQ(back.heros.size(), c.herocount);
        EXPECT_EQ(back.roomNum, 9u);
    }
}

TEST(SocialRecords, OversizedCountsAreRefused) {
    // The relayed line uses a moderate count: 80 80 04 is 65536 pairs with only two bytes left.
    // The check therefore has to compare with the rest of the body, not with some very large fixed
    // limit.
    wire::check_oversized({
        wire::oversized<chatmsg>("chat hero pairs", "00 | 01 | 02 | 00 | 00 | 00 | 00 | FF FF FF FF 0F | 01 02"),
        wire::oversized<chatmsg::rec>("relayed hero pairs", "00 | 01 | 02 | 00 | 00 | 00 | 00 | 80 80 04 | 01 02"),
        wire::oversized<get_applylist_res>("applications", "00 | FF FF FF FF 0F | 01 41"),
        wire::oversized<guild_normal_data::res>("members",
                                                "00 | 4D | 02 | 01 | 00 | 00 | 03 | 00 | 64 | 01 | FF FF FF FF 0F | 00"),
        wire::oversized<rand_get_guilds>("random guilds", "FF FF FF FF 0F | 01 02"),
        wire::oversized<seek_guild::get_guilds>("found guilds", "00 | FF FF FF FF 0F | 01 02"),
    });
}

TEST(SocialRecords, KickOutAnswerLogsItsCode) {
    // The capture has to exist before the body is read, because the read itself writes the log
    // line; nothing else is called on the record.
    engine::LogCapture log;
    const auto r = wire::read_body<kick_out::res>(wire::hex("05"));
    EXPECT_EQ(r.error, 5u);
    EXPECT_TRUE(log.contains("kick_out.res error=5"));
}

TEST(SocialRecords, Catalogue) { wire::check_catalogue([](auto&& f) { for_each_social_message(f); }); }

}  // namespace
