// Battle request and notice records: body layouts both ways, leading values, result codes, the
// conditional fields of attacks, buff ticks, boss skills and trap hits, and the boss attack's
// six values per target.
#include "core/protocol/BattleMsg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/protocol/wire_case.h"

namespace {

using namespace Protocal;
using wire::layout;

// Both arguments must give the same V, so a text field needs std::string("gg"): a bare literal
// would be deduced as const char* and not compile.
template <typename T, typename V>
T one(V T::*field, V value) {
    T r;
    r.*field = value;
    return r;
}

// An error leaves the other fields at their defaults because the body ends after the code. The
// lead is a varint like the rest: 128 takes two bytes, 80 01, before the error 02.
battle_rand_hero_req::res summoned(uint32_t error, uint32_t lead = 0) {
    battle_rand_hero_req::res r;
    r.lead.value = lead;
    r.error = error;
    if (error != 0) return r;
    r.pid = 300;
    r.sid = 1001;
    r.eid = 7;
    r.row = 4;
    r.col = 2;
    r.sp = 150;
    r.rand_hero_spneed = 20;
    return r;
}

battle_hero_lvlup_req lvlup_req() {
    battle_hero_lvlup_req r;
    r.hero_sid = 1001;
    return r;
}

battle_hero_lvlup_req::res leveled(uint32_t error) {
    battle_hero_lvlup_req::res r;
    // A lead other than 0 shows that it is kept apart from the error code behind it: the body
    // starts 05 00, and the 00 is what lets the fields follow.
    r.lead.value = 5;
    r.error = error;
    if (error != 0) return r;
    r.hero_sid = 1001;
    r.lvl = 5;
    r.sp = 90;
    r.who = 1;
    return r;
}

// 200 does not fit in seven bits, so to becomes C8 01 while from stays the single byte 0C.
battle_hero_merge_req merge_req() {
    battle_hero_merge_req r;
    r.from = 12;
    r.to = 200;
    return r;
}

battle_hero_merge_req::res merged(uint32_t error) {
    battle_hero_merge_req::res r;
    r.error = error;
    if (error != 0) return r;
    // The suffix is needed because shifting a 32-bit 1 by 40 places is undefined. The value 2^40
    // takes six varint bytes, 80 80 80 80 80 20, and would be lost in 32 bits.
    r.pid = 1ull << 40;
    r.sid = 1002;
    r.eid = 30;
    r.row = 1;
    r.col = 0;
    r.stars = 2;
    r.from = 12;
    r.to = 13;
    r.mcount = 3;
    r.mcount_hero_sid = 1005;
    return r;
}

// There is no lead here, so the error code is the very first byte and a refusal is one byte long.
battle_emoji_req::res emoji_res(uint32_t error) {
    battle_emoji_req::res r;
    r.error = error;
    if (error == 0) r.emoji_sid = 3;
    return r;
}

// The length on the wire counts UTF-8 bytes, not characters: the two Chinese characters of the
// test give 06 and six bytes.
battle_conv_req conv_req(std::string content) {
    battle_conv_req r;
    r.content = std::move(content);
    return r;
}

battle_conv_req::res conv_res(uint32_t error) {
    battle_conv_req::res r;
    r.error = error;
    if (error == 0) r.content = "hi";
    return r;
}

// An eid of 0 is still written as 00, so the body keeps its shape when only eid_o is in use.
battle_monster_enter other_path_only() {
    battle_monster_enter r;
    r.eid = 0;
    r.eid_o = 12;
    r.sid = 501;
    r.hp = 1000;
    r.mspeed = 1.5f;
    // boss_cd is one raw byte, unlike its neighbours. 0x80 is the smallest value that tells the
    // two apart: raw it is 80, as a varint it would be 80 01.
    r.boss_cd = 0x80;
    return r;
}

// The count 02 comes first, then an eid and an idist per monster; 1999 is CF 0F.
battle_monster_sync_pos sync_pos() {
    battle_monster_sync_pos r;
    r.monsters = {{5, 1999}, {6, 250}};
    return r;
}

using hurt = battle_atk::hurt;

// An attack of hero 40; hurtc and hassp as a read leaves them.
battle_atk attack(uint32_t hurtType, std::vector<hurt> hits, uint32_t sp = 0) {
    // Within a hit, the fifth number is on the wire only for type 11, and the sixth only when the
    // second is 0 or the type is 14. So {6, 0, 35, 3, 0, 2} becomes 06 00 23 03 02, without the
    // fifth.
    battle_atk r;
    r.atker = 40;
    r.hurtType = hurtType;
    r.hurtc = static_cast<uint32_t>(hits.size());
    r.hits = std::move(hits);
    // hassp has no byte of its own. A hit that carries the sixth number makes the sp follow the
    // hits, so a caller with such a hit must pass a nonzero sp, and a caller without one must
    // leave it 0.
    r.hassp = sp != 0;
    r.sp = sp;
    return r;
}

// The hp decides the length: above 0 the body ends after hurts, and at 0 sp and spAdd follow.
battle_buff_hp buff_tick(uint32_t hp) {
    battle_buff_hp r;
    r.eid = 5;
    r.type = 1;
    r.hp = hp;
    r.hurts = 12;
    if (hp == 0) {
        r.sp = 70;
        r.spAdd = 2;
    }
    return r;
}

// Serves three records with the same body but different names for the middle field.
template <typename T>
T buff_names(uint32_t second) {
    T r;
    r.caster_eid = 40;
    // The branch not taken is never instantiated, so T needs to have just one of atype and
    // skill_sid. A plain if would not compile.
    if constexpr (requires(T t) { t.atype; }) {
        r.atype = second;
    } else {
        r.skill_sid = second;
    }
    r.target_eid = 5;
    return r;
}

// A speed of 0.0f is the single byte 00, so a frozen monster's body is shorter though it has the
// same fields.
battle_monster_movespeed_chg_nt speed_chg(float speed) {
    battle_monster_movespeed_chg_nt r;
    r.eid = 5;
    r.speed = speed;
    return r;
}

battle_sp_add_nt sp_add() {
    battle_sp_add_nt r;
    r.from_eid = 40;
    r.number = 3;
    r.sp = 73;
    return r;
}

// Only type 1 has a fifth field. Types 0 and 2 are both tested so that the condition is fixed to 1
// itself, not to any nonzero type.
battle_boss_doskill boss_skill(uint32_t type) {
    battle_boss_doskill r;
    r.monster_eid = 9;
    r.skillid = 3001;
    r.target_eid = 40;
    r.type = type;
    if (type == 1) r.sufu_time_m = 1500;
    return r;
}

battle_start_round_nt round_start() {
    battle_start_round_nt r;
    r.rounds = 3;
    r.pvepoints = 150;
    return r;
}

battle_trap_placement trap_placed() {
    battle_trap_placement r;
    r.eid = 300;
    r.hero_eid = 1;
    r.skillid = 2001;
    r.segmentIdx = 35;
    return r;
}

// Each target has two numbers, and a third only when its second is 0. The sp is written either
// way, in contrast to battle_atk, so hassp changes no byte; the caller must set it to agree with
// the targets, as a read works it out from them.
battle_trap_atk trap_hit(std::vector<battle_trap_atk::behit> behits, bool hassp) {
    battle_trap_atk r;
    r.eid = 300;
    r.hurts = 50;
    r.bnum = static_cast<uint32_t>(behits.size());
    r.behits = std::move(behits);
    r.sp = 88;
    r.hurtType = 2;
    r.hassp = hassp;
    return r;
}

// A star value of 0 is written like any other, so each entry is a plain pair.
battle_boss_chg_star stars_lowered() {
    battle_boss_chg_star r;
    r.boss_eid = 9;
    r.heros = {{40, 1}, {41, 0}};
    return r;
}

// The one entry has six numbers, all different, so any two exchanged would show. 1003 is the only
// one to need two bytes, EB 07.
battle_boss_chg_hero_and_pos heroes_swapped() {
    battle_boss_chg_hero_and_pos r;
    r.boss_eid = 9;
    r.heros = {{40, 50, 2, 1003, 4, 2}};
    return r;
}

// The record keeps one number per target though the wire has six; the writer fills the five before
// it with zeros.
battle_boss_atk boss_attack(std::vector<uint32_t> targets) {
    battle_boss_atk r;
    r.boss_eid = 9;
    r.targets = std::move(targets);
    return r;
}

battle_boss_warning_nt boss_warning() {
    battle_boss_warning_nt r;
    r.boss_sid = 601;
    r.cd = 10;
    return r;
}

// For answers the table holds a success and an error form, and for conditional fields a body with
// and one without them.
std::vector<wire::Case> battle_cases() {
    return {
        // Requests.
        layout("rand_hero_req_empty", battle_rand_hero_req{}, ""),
        layout("hero_lvlup_req_leading_zero", lvlup_req(), "00 | E9 07"),
        layout("hero_merge_req_leading_zero", merge_req(), "00 | 0C | C8 01"),
        layout("emoji_req", one(&battle_emoji_req::emoji_sid, 3u), "03"),
        layout("conv_req_utf8", conv_req("你好"), "06 E4 BD A0 E5 A5 BD"),
        // Answers: the code 0 keeps the fields, any other code stops after it.
        layout("rand_hero_res", summoned(0), "00 | 00 | AC 02 | E9 07 | 07 | 04 | 02 | 96 01 | 14"),
        layout("rand_hero_res_error_stops", summoned(2), "00 | 02"),
        layout("rand_hero_res_long_leading_value", summoned(2, 128), "80 01 | 02"),
        layout("hero_lvlup_res", leveled(0), "05 | 00 | E9 07 | 05 | 5A | 01"),
        layout("hero_lvlup_res_error_stops", leveled(1), "05 | 01"),
        layout("hero_merge_res", merged(0), "00 | 00 | 80 80 80 80 80 20 | EA 07 | 1E | 01 | 00 | 02 | 0C | 0D | 03 | ED 07"),
        layout("hero_merge_res_error_stops", merged(3), "00 | 03"),
        layout("emoji_res_no_leading_value", emoji_res(0), "00 | 03"),
        layout("emoji_res_error_stops", emoji_res(1), "01"),
        layout("conv_res", conv_res(0), "00 | 02 68 69"),
        layout("conv_res_error_stops", conv_res(4), "04"),
        // Notices with a leading value.
        layout("monster_enter_other_path_only_raw_boss_cd", other_path_only(), "00 | 00 | 0C | F5 03 | E8 07 | 80 80 80 FE 03 | 80"),
        layout("monster_sync_pos", sync_pos(), "00 | 02 | 05 CF 0F | 06 FA 01"),
        layout("monster_toend", one(&battle_monster_toend::eid, 9u), "00 | 09 | 00"),
        layout("atk_only_second_hit_kills", attack(1, {{5, 80, 20, 3, 0, 0}, {6, 0, 35, 3, 0, 2}, {7, 10, 5, 1, 0, 0}}, 120),
               "00 | 28 | 01 | 03 | 05 50 14 03 | 06 00 23 03 02 | 07 0A 05 01 | 78"),
        layout("atk_no_kill_no_sp", attack(0, {{5, 80, 20, 2, 0, 0}}), "00 | 28 | 00 | 01 | 05 50 14 02"),
        layout("atk_knockback_kill_et_arg1_then_spAdd", attack(0, {{5, 0, 99, 11, 250, 3}}, 60),
               "00 | 28 | 00 | 01 | 05 00 63 0B FA 01 03 | 3C"),
        layout("atk_knockback_alive", attack(0, {{5, 7, 3, 11, 250, 0}}), "00 | 28 | 00 | 01 | 05 07 03 0B FA 01"),
        layout("atk_type_14_alive_gives_sp", attack(0, {{5, 7, 3, 14, 0, 4}}, 44), "00 | 28 | 00 | 01 | 05 07 03 0E 04 | 2C"),
        layout("atk_no_hits", attack(2, {}), "00 | 28 | 02 | 00"),
        layout("buff_add", buff_names<battle_buff_add>(2001), "00 | 28 | D1 0F | 05"),
        layout("atype_rmv", buff_names<battle_atype_rmv>(3), "00 | 28 | 03 | 05"),
        layout("buff_rmv_same_body_as_atype_rmv", buff_names<battle_buff_rmv>(3), "00 | 28 | 03 | 05"),
        layout("buff_hp_alive_ends_after_hurts", buff_tick(5), "00 | 05 | 01 | 05 | 0C"),
        layout("buff_hp_dead_has_sp_and_spAdd", buff_tick(0), "00 | 05 | 01 | 00 | 0C | 46 | 02"),
        layout("movespeed_chg_frozen", speed_chg(0.0f), "00 | 05 | 00"),
        layout("movespeed_chg", speed_chg(0.5f), "00 | 05 | 80 80 80 F8 03"),
        layout("sp_add", sp_add(), "00 | 28 | 03 | 49"),
        // Notices without a leading value.
        layout("boss_doskill_fireball_four_fields", boss_skill(0), "09 | B9 17 | 28 | 00"),
        layout("boss_doskill_silence_five_fields", boss_skill(1), "09 | B9 17 | 28 | 01 | DC 0B"),
        layout("boss_doskill_other_type_four_fields", boss_skill(2), "09 | B9 17 | 28 | 02"),
        layout("start_round", round_start(), "03 | 96 01"),
        layout("trap_placement", trap_placed(), "AC 02 | 01 | D1 0F | 23"),
        layout("trap_atk_no_death_still_has_sp", trap_hit({{5, 20, 0}, {6, 1, 0}}, false), "AC 02 | 32 | 02 | 05 14 | 06 01 | 58 | 02"),
        layout("trap_atk_death_has_spAdd", trap_hit({{5, 0, 3}, {6, 1, 0}}, true), "AC 02 | 32 | 02 | 05 00 03 | 06 01 | 58 | 02"),
        layout("trap_rmv", one(&battle_trap_rmv::eid, 300u), "AC 02"),
        layout("boss_chg_star", stars_lowered(), "09 | 02 | 28 01 | 29 00"),
        layout("boss_chg_hero_and_pos", heroes_swapped(), "09 | 01 | 28 32 02 EB 07 04 02"),
        layout("boss_atk_writes_zeros_before_each_target", boss_attack({40, 41}), "09 | 02 | 00 00 00 00 00 28 | 00 00 00 00 00 29"),
        layout("boss_atk_no_targets", boss_attack({}), "09 | 00"),
        layout("emoji_nt", one(&battle_emoji_req::nt::emoji_sid, 3u), "03"),
        layout("boss_warning", boss_warning(), "D9 04 | 0A"),
        layout("great_pvp_rtime", one(&battle_great_pvp_rtime::cd, 90u), "5A"),
        layout("great_pvp_records_self", one(&battle_great_pvp_records_self::score, 1234u), "D2 09"),
        layout("great_pvp_records_other", one(&battle_great_pvp_records_other::score, 0u), "00"),
        layout("conv_nt", one(&battle_conv_req::nt::content, std::string("gg")), "02 67 67"),
    };
}

class BattleLayout : public wire::LayoutTest {};
TEST_P(BattleLayout, WritesAndReadsTheBody) { check(); }
INSTANTIATE_TEST_SUITE_P(Battle, BattleLayout, testing::ValuesIn(battle_cases()), wire::case_name);

// The lead is the largest 32-bit varint, five bytes long, so a reader that skipped a single byte
// would take the wrong values for eid and lifec.
TEST(BattleRecords, AnyLeadingValueIsReadAndDropped) {
    // The reader keeps whatever the server put there; the fields after it are unaffected.
    auto body = wire::hex("FF FF FF FF 0F | 09 | 02");
    size_t used = 0;
    const auto r = wire::read_body<battle_monster_toend>(body, &used);
    // Checking the consumed length as well as the fields catches a reader that stops early or
    // leaves bytes behind.
    EXPECT_EQ(used, body.size());
    EXPECT_EQ(r.eid, 9u);
    EXPECT_EQ(r.lifec, 2u);
}

// The records are held as the Message base, so this covers the virtual write and not only the
// typed writers used by the layout cases.
TEST(BattleRecords, RequestsWriteThroughTheMessageInterface) {
    struct {
        const char* name;
        std::unique_ptr<NetSession::Message> msg;
        const char* body;
    } const cases[] = {
        {"summon", std::make_unique<battle_rand_hero_req>(), ""},
        {"lvlup", std::make_unique<battle_hero_lvlup_req>(lvlup_req()), "00 E9 07"},
        {"merge", std::make_unique<battle_hero_merge_req>(merge_req()), "00 0C C8 01"},
        {"conv", std::make_unique<battle_conv_req>(conv_req("ab")), "02 61 62"},
    };
    // The reference is required, since the unique_ptr in each case cannot be copied.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteStream out(64);
        c.msg->write(out);
        // mSeek is the number of bytes written; the rest of the 64-byte buffer is not part of the
        // body.
        EXPECT_EQ(wire::to_hex(std::vector<uint8_t>(out.mBuff, out.mBuff + out.mSeek)), wire::to_hex(wire::hex(c.body)));
    }
}

// The division by 100 is done on integers before the conversion to float, so the remainder is
// lost: 1999 gives 19, not 19.99. The largest idist gives 42949672, which a float holds exactly.
TEST(BattleRecords, SyncDistanceIsWholeUnits) {
    struct {
        uint32_t idist;
        float dist;
    } const cases[] = {{0, 0.0f}, {99, 0.0f}, {100, 1.0f}, {1999, 19.0f}, {250, 2.0f}, {4294967295u, 42949672.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idist);
        // The inner parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ((battle_monster_sync_pos::monster{1, c.idist}.dist()), c.dist);
    }
}

// The five numbers before each target are nonzero here, so the test shows that they are skipped
// whatever they hold, not just when they are the writer's zeros.
TEST(BattleRecords, BossAttackKeepsOnlyTheSixthValueOfEachTarget) {
    auto body = wire::hex("09 | 02 | 01 02 03 04 05 28 | 06 07 08 09 0A 29");
    size_t used = 0;
    const auto r = wire::read_body<battle_boss_atk>(body, &used);
    EXPECT_EQ(used, body.size());
    EXPECT_EQ(r.boss_eid, 9u);
    EXPECT_EQ(r.targets, (std::vector<uint32_t>{40, 41}));
}

TEST(BattleRecords, HitCountOnTheWireFollowsTheHits) {
    // A count field left stale must not desynchronise the body.
    auto a = attack(0, {{5, 80, 20, 2, 0, 0}});
    a.hurtc = 5;
    EXPECT_EQ(wire::to_hex(wire::written(a)), wire::to_hex(wire::hex("00 28 00 01 05 50 14 02")));
    // With no targets the stale 3 must come out as 00, and the sp and hurtType still follow.
    auto t = trap_hit({}, false);
    t.bnum = 3;
    EXPECT_EQ(wire::to_hex(wire::written(t)), wire::to_hex(wire::hex("AC 02 32 00 58 02")));
}

// Reading a second body into the same object must clear what the first one set. A fresh record
// would hide a flag that is only ever raised.
TEST(BattleRecords, ReadResetsHasSpOnAReusedRecord) {
    battle_atk a;
    // The hit's second number is 0, so its sixth number 02 and then the sp 3C are present.
    auto kill = wire::hex("00 28 00 01 05 00 63 03 02 3C");
    ByteStream s1 = wire::over(kill);
    proto::read(s1, a);
    EXPECT_TRUE(a.hassp);
    auto miss = wire::hex("00 28 00 01 05 50 14 02");
    ByteStream s2 = wire::over(miss);
    proto::read(s2, a);
    EXPECT_FALSE(a.hassp);

    battle_trap_atk t;
    // The target's second number is 0, so its third, 03, is present and the read raises hassp.
    auto trap_kill = wire::hex("AC 02 32 01 05 00 03 58 02");
    ByteStream s3 = wire::over(trap_kill);
    proto::read(s3, t);
    EXPECT_TRUE(t.hassp);
    auto trap_miss = wire::hex("AC 02 32 01 05 14 58 02");
    ByteStream s4 = wire::over(trap_miss);
    proto::read(s4, t);
    EXPECT_FALSE(t.hassp);
}

// Every record here with a counted list gets a count of 4294967295 and the bytes of one element.
// What precedes the count must match the record's own fields, or a different value would be read
// as the count.
TEST(BattleRecords, OversizedCountsAreRefused) {
    wire::check_oversized({
        wire::oversized<battle_monster_sync_pos>("sync monsters", "00 | FF FF FF FF 0F | 05 CF 0F"),
        wire::oversized<battle_atk>("attack hits", "00 28 00 | FF FF FF FF 0F | 05 50 14 02"),
        wire::oversized<battle_trap_atk>("trap hits", "AC 02 32 | FF FF FF FF 0F | 05 14 58 02"),
        wire::oversized<battle_boss_chg_star>("star changes", "09 | FF FF FF FF 0F | 28 01"),
        wire::oversized<battle_boss_chg_hero_and_pos>("hero swaps", "09 | FF FF FF FF 0F | 28 32 02 EB 07 04 02"),
        wire::oversized<battle_boss_atk>("boss targets", "09 | FF FF FF FF 0F | 01 02 03 04 05 28"),
    });
}

TEST(BattleRecords, Catalogue) { wire::check_catalogue([](auto&& f) { for_each_battle_message(f); }); }

}  // namespace
