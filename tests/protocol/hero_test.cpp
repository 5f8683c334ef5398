// Hero, team and chest records: body layouts both ways and their result codes.
#include "core/protocol/HeroMsg.h"

#include <gtest/gtest.h>

#include "tests/protocol/wire_case.h"

namespace {

using namespace Protocal;
using wire::layout;

// V is deduced both from the member pointer and from the value, and the two must agree exactly.
// That is why callers pass 10u for an unsigned field: a plain 10 would deduce int and fail to
// compile.
template <typename T, typename V>
T one(V T::*field, V value) {
    T r;
    r.*field = value;
    return r;
}

set_enter_fight_hero_req team_change() {
    set_enter_fight_hero_req r;
    r.team = 1;
    r.from_sid = 10;
    r.to_sid = 11;
    return r;
}

// Fills the three fields for a refusal as well, because this answer has no early stop: code 3 is
// written as 03 01 0A 0B, as long as the success body.
set_enter_fight_hero_req::res team_change_res(uint32_t error) {
    set_enter_fight_hero_req::res r;
    r.error = error;
    r.team = 1;
    r.add_sid = 10;
    r.rmv_sid = 11;
    return r;
}

game_hero_lvlup_req::response lvlup_res(uint32_t error) {
    game_hero_lvlup_req::response r;
    r.error = error;
    // A refusal is the code alone on the wire, so values set here for code 2 could not come back
    // from the one-byte body 02.
    if (error == 0) {
        r.h_sid = 10;
        r.lvl = 3;
        r.cards = 5;
        r.coins = 300;
    }
    return r;
}

tbox_unlock_res unlock_res(uint32_t error) {
    tbox_unlock_res r;
    r.error = error;
    if (error == 0) {
        r.boxidx = 1;
        // 2^32 does not fit in 32 bits. It takes five bytes, 80 80 80 80 10: four groups of seven
        // zero bits, then 16, which is 2^32 shifted down by 28.
        r.opent = 4294967296ull;
    }
    return r;
}

tbox_open_new_req open_req() {
    tbox_open_new_req r;
    r.from = 3;
    r.boxidx = 1;
    return r;
}

// Without heroes the list is still written, as a count of 00, and the coins follow it directly.
// The heroes {1, 5} and {2, 10} give 02 01 05 02 0A.
tbox_open_new_req::res open_res(uint32_t error, std::vector<tbox_reward::hero> heros = {}) {
    tbox_open_new_req::res r;
    r.error = error;
    if (error == 0) {
        r.rewards.heros = std::move(heros);
        r.rewards.coins = 100;
        r.rewards.curCoins = 300;
        r.rewards.diamond = 0;
        r.rewards.curDiamond = 10;
        r.from = 3;
        r.boxidx = 1;
        r.consumeType = 2;
        r.consumeCount = 10;
        r.curCount = 20;
    }
    return r;
}

ad_dec_opentime_req::res speed_up_res(uint32_t error) {
    ad_dec_opentime_req::res r;
    r.error = error;
    if (error == 0) {
        r.unlock_t = 4294967296ull;
        r.diamond = 10;
    }
    return r;
}

tbox_h_result card_chest(std::vector<tbox_h_result::h_datas> heros) {
    tbox_h_result r;
    r.boxid = 101;
    r.heros = std::move(heros);
    return r;
}

// The tbox_unlock and tbox_open answers have a zero byte before the code, so refusal 5 is 00 05.
// The level-up, team and ad answers start with the code itself. Numbers go low seven bits first:
// 300 is 2 * 128 + 44, hence AC 02.
std::vector<wire::Case> hero_cases() {
    return {
        layout("set_enter_fight_hero_req", team_change(), "01 | 0A | 0B"),
        layout("set_enter_fight_hero_res_ok", team_change_res(0), "00 | 01 | 0A | 0B"),
        layout("set_enter_fight_hero_res_error_keeps_fields", team_change_res(3), "03 | 01 | 0A | 0B"),
        layout("game_hero_lvlup_req", one(&game_hero_lvlup_req::h_sid, 10u), "0A"),
        layout("game_hero_lvlup_res_ok_no_leading_value", lvlup_res(0), "00 | 0A | 03 | 05 | AC 02"),
        layout("game_hero_lvlup_res_no_cards_stops", lvlup_res(2), "02"),
        layout("tbox_unlock_req", one(&tbox_unlock_req::boxidx, 1u), "01"),
        layout("tbox_unlock_res_ok", unlock_res(0), "00 | 00 | 01 | 80 80 80 80 10"),
        layout("tbox_unlock_res_no_timer_stops", unlock_res(5), "00 | 05"),
        layout("tbox_open_new_req", open_req(), "03 | 01"),
        layout("tbox_open_new_res_ok", open_res(0, {{1, 5}, {2, 10}}),
               "00 | 00 | 02 01 05 02 0A | 64 | AC 02 | 00 | 0A | 03 | 01 | 02 | 0A | 14"),
        layout("tbox_open_new_res_no_heroes_goes_on_to_coins", open_res(0),
               "00 | 00 | 00 | 64 | AC 02 | 00 | 0A | 03 | 01 | 02 | 0A | 14"),
        layout("tbox_open_new_res_no_diamonds_stops", open_res(6), "00 | 06"),
        layout("ad_dec_opentime_req", one(&ad_dec_opentime_req::boxidx, 2u), "02"),
        layout("ad_dec_opentime_res_ok", speed_up_res(0), "00 | 80 80 80 80 10 | 0A"),
        layout("ad_dec_opentime_res_no_chest_stops", speed_up_res(1), "01"),
        layout("tbox_h_open", one(&tbox_h_open::boxid, 101u), "65"),
        layout("tbox_h_result", card_chest({{1, 3}, {2, 4}}), "65 | 02 | 01 03 | 02 04"),
        layout("tbox_h_result_empty", card_chest({}), "65 | 00"),
    };
}

class HeroLayout : public wire::LayoutTest {};
TEST_P(HeroLayout, WritesAndReadsTheBody) { check(); }
INSTANTIATE_TEST_SUITE_P(Hero, HeroLayout, testing::ValuesIn(hero_cases()), wire::case_name);

TEST(HeroRecords, CardChestReadsWithTread) {
    auto body = wire::hex("65 | 01 | 07 09");
    ByteStream s = wire::over(body);
    tbox_h_result r;
    r.tread(s);
    EXPECT_TRUE(r == card_chest({{7, 9}}));
}

// The count FF FF FF FF 0F is 2^32 - 1, with two bytes left behind it. The chest answer needs 00
// 00 in front, because a non-zero code would end the read before the hero count.
TEST(HeroRecords, OversizedCountsAreRefused) {
    wire::check_oversized({
        wire::oversized<tbox_open_new_req::res>("reward heroes", "00 00 | FF FF FF FF 0F | 01 02"),
        wire::oversized<tbox_h_result>("card chest heroes", "65 | FF FF FF FF 0F | 01 02"),
    });
}

TEST(HeroRecords, Catalogue) {
    // 196 is the diamond-priced id of the chest timer request.
    wire::check_catalogue([](auto&& f) { for_each_hero_message(f); });
}

}  // namespace
