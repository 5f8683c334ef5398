// Battle notices without a record class of their own: body layouts both ways, no leading value,
// floats as the varint of their bits, and the counted hits of 71.
#include "core/protocol/BattleNoticeMsg.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/protocol/wire_case.h"

namespace {

using wire::layout;

// No leading value precedes which, so the first byte of the body is already a field. The scale
// goes as the varint of its bits: 1.0f is 3F800000 and takes five bytes.
battle_segment_speed segment_speed(uint32_t which, uint32_t index, float scale) {
    battle_segment_speed r;
    r.which = which;
    r.index = index;
    r.scale = scale;
    return r;
}

battle_segment_block segment_block(uint32_t which, uint32_t index, uint32_t flag) {
    battle_segment_block r;
    r.which = which;
    r.index = index;
    r.flag = flag;
    return r;
}

// The first value is a 7 and not a 0 so that a reader which dropped it as a leading value, or a
// writer that put a fixed 0 there, would fail the case.
battle_monster_summon summon() {
    battle_monster_summon r;
    r.unused = 7;
    r.side = 1;
    r.eid = 60;
    r.sid = 502;
    r.hp = 500;
    r.speed = 2.0f;
    r.dist = 12.5f;
    r.summoner_eid = 9;
    return r;
}

// A scale of 0.0f has all bits clear, so it shrinks to the single byte 00 where 0.5f needs five.
battle_global_movespeed global_speed(float scale, uint32_t duration) {
    battle_global_movespeed r;
    r.scale = scale;
    r.duration = duration;
    return r;
}

battle_multi_hurt multi_hurt(std::vector<battle_multi_hurt::hit> hits) {
    battle_multi_hurt r;
    // The size must be taken before the next line moves the vector away, as a moved-from vector
    // has no guaranteed size.
    r.count = static_cast<uint32_t>(hits.size());
    r.hits = std::move(hits);
    return r;
}

// The side comes last and is written for 0 too; there is no shorter form for the own side.
battle_hero_replace replace(uint32_t side) {
    battle_hero_replace r;
    r.eid = 40;
    r.new_eid = 50;
    r.sid = 1003;
    r.stars = 3;
    r.side = side;
    return r;
}

// This body is like that of battle_hero_replace but ends after the stars, with no side.
battle_hero_morph morph() {
    battle_hero_morph r;
    r.eid = 40;
    r.new_eid = 51;
    r.sid = 1004;
    r.stars = 2;
    return r;
}

battle_monster_setdist setdist(float dist) {
    battle_monster_setdist r;
    r.eid = 5;
    r.dist = dist;
    return r;
}

// The records without a helper above are filled by position in braces, so reordering their members
// would silently change what these lines test.
std::vector<wire::Case> battle_notice_cases() {
    return {
        layout("segment_speed_both_paths", segment_speed(0, 35, 0.5f), "00 | 23 | 80 80 80 F8 03"),
        layout("segment_speed_other_path", segment_speed(2, 0, 1.0f), "02 | 00 | 80 80 80 FC 03"),
        layout("segment_block", segment_block(2, 10, 1), "02 | 0A | 01"),
        layout("segment_unblock", segment_block(1, 10, 0), "01 | 0A | 00"),
        layout("hero_transform", battle_hero_transform{40, 1004}, "28 | EC 07"),
        layout("hero_swap", battle_hero_swap{40, 41}, "28 | 29"),
        layout("monster_summon_first_value_is_a_field", summon(),
               "07 | 01 | 3C | F6 03 | F4 03 | 80 80 80 80 04 | 80 80 A0 8A 04 | 09"),
        layout("global_movespeed", global_speed(0.5f, 3000), "80 80 80 F8 03 | B8 17"),
        layout("global_movespeed_stop", global_speed(0.0f, 0), "00 | 00"),
        layout("multi_hurt_spAdd_always_present", multi_hurt({{5, 0, 30, 2}, {6, 40, 30, 0}}), "02 | 05 00 1E 02 | 06 28 1E 00"),
        layout("multi_hurt_empty", multi_hurt({}), "00"),
        layout("boss_summon", battle_boss_summon{9}, "09"),
        layout("hero_replace_other_side", replace(1), "28 | 32 | EB 07 | 03 | 01"),
        layout("hero_replace_own_side", replace(0), "28 | 32 | EB 07 | 03 | 00"),
        layout("hero_star_chg_leaves", battle_hero_star_chg{40, 0, 41}, "28 | 00 | 29"),
        layout("hero_morph", morph(), "28 | 33 | EC 07 | 02"),
        layout("monster_setdist", setdist(12.5f), "05 | 80 80 A0 8A 04"),
    };
}

class BattleNoticeLayout : public wire::LayoutTest {};
TEST_P(BattleNoticeLayout, WritesAndReadsTheBody) { check(); }
INSTANTIATE_TEST_SUITE_P(BattleNotice, BattleNoticeLayout, testing::ValuesIn(battle_notice_cases()), wire::case_name);

TEST(BattleNoticeRecords, HitCountOnTheWireFollowsTheHits) {
    auto r = multi_hurt({{5, 0, 30, 2}});
    // The count is made wrong on purpose. The writer must take it from the vector, giving 01 for
    // one hit, or a reader would look for three more hits past the end.
    r.count = 4;
    EXPECT_EQ(wire::to_hex(wire::written(r)), wire::to_hex(wire::hex("01 05 00 1E 02")));
}

// The count claims 4294967295 hits, while the bytes that follow hold just one.
TEST(BattleNoticeRecords, OversizedCountsAreRefused) {
    wire::check_oversized({
        wire::oversized<battle_multi_hurt>("hits", "FF FF FF FF 0F | 05 00 1E 02"),
    });
}

TEST(BattleNoticeRecords, Catalogue) {
    wire::check_catalogue([](auto&& f) { for_each_battle_notice_message(f); });
}

}  // namespace
