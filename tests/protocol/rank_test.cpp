// Ranking, replay TV, master tournament, random arena and co-op page records: body layouts both
// ways, the result codes, and the tournament ranking's held versions.
#include "core/protocol/RankMsg.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/protocol/wire_case.h"

namespace {

using wire::layout;
using Protocal::dashi_range;

// Ten different one-byte values, 01 to 0A on the wire, so a dropped hero or two swapped numbers in
// a pair changes the bytes.
std::array<rank_hero, 5> heroes_1_to_10() { return {{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}}; }

// Sets a single field through a member pointer and leaves the rest at their defaults. V is deduced
// from both arguments, so the value must have exactly the field's type: 300u fits a uint32_t
// field, while a plain 300 would not compile.
template <typename T, typename V>
T one(V T::*field, V value) {
    T r;
    r.*field = value;
    return r;
}

// The fields after stat are filled only for codes that carry them. With stat 1 the body is the one
// byte 01, and a read of it must give back a record whose other fields are still at their
// defaults.
pvp_rank_req::res versus_ranking(uint32_t stat) {
    pvp_rank_req::res r;
    r.stat = stat;
    if (stat != pvp_rank_req::res::unchanged) {
        r.version = 7;
        r.pn = 2;
        // The second player is left empty, yet still takes twelve bytes: one for the id, one for
        // the empty name's length and ten for five zero pairs. pn is a field of its own and has to
        // be set to the number of players by hand.
        r.players = {{300, "A", heroes_1_to_10()}, {}};
    }
    return r;
}

pve_rank_req::res coop_ranking(uint32_t stat) {
    pve_rank_req::res r;
    r.stat = stat;
    if (stat != pve_rank_req::res::unchanged) {
        r.version = 3;
        pve_rank_req::team t;
        // 4294967296 is 2^32, the first value that does not fit 32 bits. As a varint it is 80 80
        // 80 80 10, so an id cut to 32 bits anywhere on the way would come back as 0.
        t.p1 = {4294967296ull, 5, "A", {{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}}};
        t.p2 = {2, 6, "B", {}};
        t.rounds = 30;
        t.pve_points_add = 200;
        t.video_pid = 2;
        t.video_fight_times = 17;
        // No count is set here, unlike pn in the versus ranking: the 01 before the team in the
        // expected body follows from the size of the vector.
        r.teams = {t};
    }
    return r;
}

// An error does not end this body. With error 1 and no battle it is still 01 03 00 00: code, page
// index, version and an empty list, so pageidx is set in both cases.
on_plant_tv_req::res tv_page(uint32_t error, bool with_battle) {
    on_plant_tv_req::res r;
    r.error = error;
    r.pageidx = 3;
    if (with_battle) {
        r.mpage.version = 9;
        on_plant_tv_req::team t;
        t.p1 = {300, "A", heroes_1_to_10()};
        t.p2 = {1, "B", {}};
        t.video_pid = 4294967296ull;
        t.video_fight_times = 2;
        t.fight_time = 1700000000;
        r.mpage.teams = {t};
    }
    return r;
}

// The values match kEntry byte for byte: 100 is 64, 3725 is 8D 1D, 12 is 0C, the name is 01 4E and
// the id takes five bytes. A change here needs the same change there.
dashi_range::rank_info entry() {
    dashi_range::rank_info e;
    e.records = 100;
    e.time_total = 3725;
    e.pvplv = 12;
    // The float travels as its bit pattern in a varint, not as four raw bytes: 1.0f is 0x3F800000,
    // which becomes 80 80 80 FC 03.
    e.crit = 1.0f;
    e.nick = "N";
    e.pid = 4294967296ull;
    return e;
}
// Sixteen bytes in all. The version test counts on this length: version, count and one entry make
// the 18 bytes it expects to be consumed.
constexpr const char* kEntry = "64 8D 1D 0C 80 80 80 FC 03 01 4E 80 80 80 80 10";

// Serves both the current and the previous ranking, whose records share these two field names; the
// caller names the type because it cannot be deduced from the arguments.
template <typename T>
T ranking(uint32_t version, std::vector<dashi_range::rank_info> ranks) {
    T r;
    r.g_rank_version = version;
    r.ranks = std::move(ranks);
    return r;
}

dashigethero::res bought(uint32_t error) {
    dashigethero::res r;
    r.error = error;
    // A non-zero code is the whole body, so the other fields stay at their defaults and the record
    // read back from 01 compares equal.
    if (error == 0) {
        r.heroid = 12;
        r.addCount = 5;
        r.coin = 300;
    }
    return r;
}

// This answer has no result code: its body begins with wt. The five heroes and the three offered
// ones are written without a count, so the number of elements is part of the layout.
get_rand_arena_datas_req::res arena_state() {
    get_rand_arena_datas_req::res r;
    r.wt = 3;
    r.heros = {1, 2, 0, 0, 0};
    r.heros_for_rand = {7, 8, 9};
    r.ad_times = 1;
    r.reset_cd_h = 600;
    // Nine bits set, 511, one more than fits seven bits twice over into a single byte: the varint
    // is FF 03.
    r.ra_rewards = 0x1FF;
    r.fail = 1;
    return r;
}

// Only code 0 is followed by the new offer, the ad count and the picked heroes; code 2 stands
// alone as 02.
rand_arena_select_hero_req::res picked(uint32_t err) {
    rand_arena_select_hero_req::res r;
    r.err = err;
    if (err == 0) {
        r.heros_for_rand = {4, 5, 6};
        r.ad_times = 2;
        r.herosid = {1, 2, 3, 0, 0};
    }
    return r;
}

ra_recv_reward_req::res reward(uint32_t error) {
    ra_recv_reward_req::res r;
    r.error = error;
    if (error == 0) {
        r.rt = 3;
        r.rc = 10;
        r.sid = 12;
    }
    return r;
}

// Both values are written whatever the code is, so diamond is a parameter of its own: revived(1,
// 5) gives 01 05.
ad_re_fight_req::res revived(uint32_t err, uint32_t diamond) {
    ad_re_fight_req::res r;
    r.err = err;
    r.diamond = diamond;
    return r;
}

ad_refresh_select_heros_req::res refreshed(uint32_t err) {
    ad_refresh_select_heros_req::res r;
    r.err = err;
    if (err == 0) {
        r.heros_for_rand = {1, 2, 3};
        r.diamond = 100;
    }
    return r;
}

// curtime is either a plain count or a marker at the top of the 32-bit range. A count of 2 is the
// byte 02, while extra_used and tries_full take five bytes, FF FF FF FF 0F and FE FF FF FF 0F.
Protocal::ad_dec_pve_res extra_try(uint32_t curtime) {
    Protocal::ad_dec_pve_res r;
    r.maxcount = 3;
    r.curtime = curtime;
    return r;
}

// Each case gives a name, a record and its body in hex, where the bars only separate groups of
// values for the reader. Numbers are varints, low seven bits first: 300 is 2 * 128 + 44, so AC 02.
// Strings are a length and then their bytes.
std::vector<wire::Case> rank_cases() {
    return {
        layout("pvp_rank_req", one(&pvp_rank_req::version, 300u), "AC 02"),
        layout("pvp_rank_res_unchanged_is_one_value", versus_ranking(1), "01"),
        // Every ranking player carries exactly five heroes, with no count.
        layout("pvp_rank_res", versus_ranking(0),
               "00 | 07 | 02 | AC 02 01 41 01 02 03 04 05 06 07 08 09 0A | 00 00 00 00 00 00 00 00 00 00 00 00"),
        layout("pvp_rank_res_stat_2_goes_on", [] {
            // Only stat 1 ends the body early. Stat 2 still carries the version and the player
            // count, here 0, so pn and players are emptied together.
            auto r = versus_ranking(2);
            r.pn = 0;
            r.players.clear();
            return r;
        }(), "02 | 07 | 00"),
        layout("pve_rank_req", pve_rank_req{}, "00"),
        layout("pve_rank_res_unchanged_is_one_value", coop_ranking(1), "01"),
        layout("pve_rank_res", coop_ranking(0),
               "00 | 03 | 01 | 80 80 80 80 10 05 01 41 01 01 02 01 03 01 04 01 05 01"
               "| 02 06 01 42 00 00 00 00 00 00 00 00 00 00 | 1E | C8 01 | 02 | 11"),
        layout("on_plant_tv_req", [] {
            on_plant_tv_req r;
            r.pageidx = 20;
            return r;
        }(), "14 | 00"),
        layout("on_plant_tv_res", tv_page(0, true),
               "00 | 03 | 09 | 01 | AC 02 01 41 01 02 03 04 05 06 07 08 09 0A"
               "| 01 01 42 00 00 00 00 00 00 00 00 00 00 | 80 80 80 80 10 | 02 | 80 E2 CF AA 06"),
        layout("on_plant_tv_res_error_keeps_page", tv_page(1, false), "01 | 03 | 00 | 00"),
        layout("dashi_range", [] {
            dashi_range r;
            r.ranklist_v = 5;
            return r;
        }(), "05 | 00"),
        layout("dashi_range_rank", ranking<dashi_range::rank>(6, {entry()}), std::string("06 | 01 | ") + kEntry),
        layout("dashi_range_pre_rank_empty", ranking<dashi_range::pre_rank>(2, {}), "02 | 00"),
        layout("dashi_recharge_answer", one(&Protocal::dashi_recharge::error, 1u), "01"),
        layout("dashigethero", one(&dashigethero::sid, 12u), "0C"),
        layout("dashigethero_res_ok", bought(0), "00 | 0C | 05 | AC 02"),
        layout("dashigethero_res_error_stops", bought(1), "01"),
        layout("dashimyscore_res_has_no_code", one(&dashimyscore::res::records, 300u), "AC 02"),
        layout("get_rand_arena_datas_res", arena_state(), "03 | 01 02 00 00 00 | 07 08 09 | 01 | D8 04 | FF 03 | 01"),
        layout("rand_arena_select_hero_req", one(&rand_arena_select_hero_req::idx_selected, 2u), "02"),
        layout("rand_arena_select_hero_res_ok", picked(0), "00 | 04 05 06 | 02 | 01 02 03 00 00"),
        layout("rand_arena_select_hero_res_pick_over_stops", picked(2), "02"),
        layout("ra_recv_reward_req_writes_no_id", one(&ra_recv_reward_req::recv_index, 8u), "08"),
        layout("ra_recv_reward_res_ok", reward(0), "00 | 03 | 0A | 0C"),
        layout("ra_recv_reward_res_claimed_stops", reward(2), "02"),
        layout("ad_re_fight_res_error_keeps_diamond", revived(1, 5), "01 | 05"),
        layout("ad_re_fight_res_ok", revived(0, 0), "00 | 00"),
        layout("ad_refresh_select_heros_res_ok", refreshed(0), "00 | 01 02 03 | 64"),
        layout("ad_refresh_select_heros_res_diamonds_stops", refreshed(1), "01"),
        layout("ps_get_list", ps_get_list{12, 30, 3, 1, 0}, "0C | 1E | 03 | 01 | 00"),
        layout("ps_get_rewards_error_keeps_points", ps_get_rewards{2, 0, 700}, "02 | 00 | BC 05"),
        layout("ad_dec_pve_res_extra_used", extra_try(Protocal::ad_dec_pve_res::extra_used), "03 | FF FF FF FF 0F"),
        layout("ad_dec_pve_res_full", extra_try(Protocal::ad_dec_pve_res::tries_full), "03 | FE FF FF FF 0F"),
        layout("ad_dec_pve_res_count", extra_try(2), "03 | 02"),
    };
}

class RankLayout : public wire::LayoutTest {};
TEST_P(RankLayout, WritesAndReadsTheBody) { check(); }
// Each case becomes a test of its own, named by case_name. GoogleTest takes only unique names made
// of letters, digits and underscores, so a new case should be named that way.
INSTANTIATE_TEST_SUITE_P(Rank, RankLayout, testing::ValuesIn(rank_cases()), wire::case_name);

// The tournament page's read of 588 and 589 against the version it holds.
TEST(TournamentRanking, ReadAgainstTheHeldVersion) {
    struct Case {
        const char* name;
        std::string body;
        int result;            // -1: the read throws
        uint32_t held_after;   // held before: 5
        size_t consumed;       // bytes the read takes
        size_t entries;
    };
    // The read returns 0 for the held version, 2 for a newer empty list and 1 for a newer list
    // with entries. For the held version it stops after one byte and leaves the entry behind it
    // unread. Results 0 and 2 leave the record without entries, although it held two before the
    // call.
    const Case cases[] = {
        {"same version: one value, nothing changes", "05 | 01 | " + std::string(kEntry), 0, 5, 1, 0},
        {"new version, empty list: two values", "06 | 00", 2, 6, 2, 0},
        {"new version with entries", "06 | 01 | " + std::string(kEntry), 1, 6, 18, 1},
        {"new version, entries cut short", "06 | 02 | " + std::string(kEntry), -1, 5, 0, 0},
        {"new version, no size", "06", -1, 5, 0, 0},
        {"new version, oversized size", "06 | FF FF FF FF 0F | 00", -1, 5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto body = wire::hex(c.body);
        ByteStream s = wire::over(body);
        uint32_t held = 5;
        // What the page shows now: the record of an earlier read.
        dashi_range::rank r = ranking<dashi_range::rank>(4, {entry(), entry()});
        const dashi_range::rank before = r;
        if (c.result < 0) {
            // A failed read must leave both the record and the held version as they were. The case
            // announcing two entries but bringing one is the telling one: its first entry parses,
            // so entries stored directly in the record would show up here.
            EXPECT_EQ(wire::fails_cleanly([&] { r.read(s, held); }), "");
            EXPECT_TRUE(r == before) << "the record changed although the read failed";
        } else {
            EXPECT_EQ(r.read(s, held), c.result);
            EXPECT_EQ(static_cast<size_t>(s.mSeek), c.consumed);
            EXPECT_EQ(r.ranks.size(), c.entries);
            if (c.result == 1) {
                EXPECT_TRUE(r.ranks[0] == entry());
            }
        }
        // Checked after both branches: the version moves from 5 to 6 when a newer list was read
        // whole, even an empty one, and stays 5 when the read threw.
        EXPECT_EQ(held, c.held_after);
    }
}

TEST(TournamentRanking, PreviousRankingKeepsItsOwnVersion) {
    // Version 2 equals ranklist_v but not ranklist_pre_v. The read has to compare with the version
    // it is handed, so it reports an empty list and raises that one from 1 to 2.
    auto body = wire::hex("02 | 00");
    ByteStream s = wire::over(body);
    uint32_t ranklist_v = 2;
    uint32_t ranklist_pre_v = 1;
    dashi_range::pre_rank r;
    EXPECT_EQ(r.read(s, ranklist_pre_v), dashi_range::pre_rank::empty_list);
    EXPECT_EQ(ranklist_pre_v, 2u);
    EXPECT_EQ(ranklist_v, 2u);
}

// An unchanged answer written by the server is the version alone.
TEST(TournamentRanking, UnchangedAnswerIsTheVersionAlone) {
    dashi_range::rank r = ranking<dashi_range::rank>(5, {entry()});
    // With the flag set, the entry held by the record must not reach the wire, nor may a count of
    // it.
    r.unchanged = true;
    EXPECT_EQ(wire::to_hex(wire::written(r)), wire::to_hex(wire::hex("05")));
}

// These requests carry no body, whatever their record holds.
TEST(RankRecords, BodilessRequestsWriteNothing) {
    Protocal::dashi_recharge recharge;
    // As an answer this same record carries its code as one byte; the non-zero value shows that
    // the request's write leaves it out.
    recharge.error = 2;
    dashimyscore score;
    ad_re_fight_req revive;
    ad_refresh_select_heros_req refresh;
    get_rand_arena_datas_req state;
    NetSession::Message* requests[] = {&recharge, &score, &revive, &refresh, &state};
    for (auto* m : requests) {
        ByteStream s(64);
        m->write(s);
        EXPECT_EQ(s.mSeek, 0);
    }
}

TEST(RankRecords, OversizedCountsAreRefused) {
    // Each head brings the read up to its count, then announces 4294967295 elements with a single
    // byte behind them. The replay list needs three values in front of the count, the others
    // fewer.
    wire::check_oversized({
        wire::oversized<pvp_rank_req::res>("versus players", "00 | 01 | FF FF FF FF 0F | 00"),
        wire::oversized<pve_rank_req::res>("co-op teams", "00 | 01 | FF FF FF FF 0F | 00"),
        wire::oversized<on_plant_tv_req::res>("replay list", "00 | 00 | 00 | FF FF FF FF 0F | 00"),
        wire::oversized<dashi_range::rank>("tournament entries", "06 | FF FF FF FF 0F | 00"),
    });
}

TEST(RankRecords, Catalogue) {
    // The score query goes out empty under 595, the shop's id, beside dashigethero.
    bool score_query_listed = false;
    wire::check_catalogue([&](auto&& f) {
        for_each_rank_message([&](auto tag, uint32_t id, const char* name, proto::Dir dir) {
            // This entry is checked by hand and held back from the common check. The flag starts
            // false, so the test also fails if the entry disappears from the catalogue.
            if (std::strcmp(name, "dashimyscore") == 0) {
                score_query_listed = id == dashimyscore::sent_as && dir == proto::Dir::to_server;
                return;
            }
            f(tag, id, name, dir);
        });
    });
    EXPECT_TRUE(score_query_listed);
}

}  // namespace
