// The stand-in's battle without sockets: path lengths from the shipped level maps, monsters walking to the
// end of the path, summons and level-ups paid from SP, the end, the restore view, and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "core/data/dbconfig.h"
#include "core/protocol/BattleNoticeMsg.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "server/Battle.h"
#include "server/BattleData.h"
#include "tests/engine/temp_dir.h"

namespace {

using namespace Protocal;
using server::Battle;
using server::BattleData;

// Both the shipped data and the template checks resolve map names against this folder, so a map
// named `pvp_bamboo` is the file `pvp_bamboo.json` in it.
std::filesystem::path levelmaps() { return engine::Resources::default_root() / "prefabs" / "levelmap"; }

// Loaded on the first call and then shared by every test in the process. It is handed out const,
// so a test that needs other rules copies it and calls set_rules on its copy, which leaves the
// next test's data unchanged.
const BattleData& shipped() {
    static const BattleData data(dbconfig::DefaultDir(), levelmaps());
    return data;
}

// What one side received, in order.
struct Frame {
    // The id is the one given to the send callback; it is kept beside the body, which holds only
    // what the message's writer put in the stream.
    uint32_t id;
    std::vector<uint8_t> body;
};

// T must be the record type that belongs to the frame's id, since nothing here checks it. Reading
// must use up the whole body, so a field missing from the reader or added only to the writer shows
// as a failure. The check is an EXPECT because a fatal gtest assertion cannot be used in a
// function that returns a value.
template <typename T>
T decode(const Frame& f) {
    // The stream is built on a mutable copy, so the recorded frame stays untouched and can be
    // decoded again, as several tests do.
    std::vector<uint8_t> copy = f.body;
    ByteStream in(copy);
    T record = proto::read<T>(in);
    EXPECT_EQ(in.mSeek, in.mCapacity) << "message " << f.id << " not read to its end";
    return record;
}

// Builds battles whose send callback appends to `got`, and gives the tests ways to search what was
// sent. The callbacks hold `this`, so a battle must not outlive its fixture; the tests keep theirs
// in local variables. gtest makes a new fixture for each test, but a test that plays several
// battles has to clear `got` itself between them.
class BattleTest : public testing::Test {
protected:
    // Side 0 is played by the test itself and side 1 by a bot unless `bot` is false. The map is
    // chosen from both sides' experience, here 0 and 40. A test that passes its own data declares
    // it before the battle, so the data is destroyed after the battle.
    std::unique_ptr<Battle> make(uint32_t mode = 0, uint64_t seed = 7, bool bot = true, const BattleData& data = shipped()) {
        std::array<Battle::SideSetup, 2> sides;
        sides[0] = {10001, "甲", 0, {{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {7, 3}}}, false};
        sides[1] = {3000000001ull, "乙", 40, {{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}}, bot};
        const std::string map = data.map_of(mode, sides[0].exp, sides[1].exp);
        return std::make_unique<Battle>(data, mode, map, sides, seed,
                                        [this](int side, uint32_t id, const std::function<void(ByteStream&)>& write) {
                                            // The stream is larger than what gets written; after
                                            // the write, mSeek is the number of bytes used, and
                                            // only that many are copied into the frame. Copying
                                            // the full capacity would make decode fail its
                                            // read-to-the-end check.
                                            ByteStream out(20476);
                                            write(out);
                                            got[side].push_back({id, std::vector<uint8_t>(out.mBuff, out.mBuff + out.mSeek)});
                                        });
    }
    // A battle of mostly one hero kind on side 0 (four of the five deck places), with plenty of SP and hearts.
    std::unique_ptr<Battle> one_kind(uint32_t sid, const server::BattlePace& pace = {}) {
        // The edited copy of the shipped data is made once, by a lambda that runs at the first
        // call, and being static it outlives each battle built on it. The SP keeps summons from
        // being refused for cost, and the hearts keep an early loss from cutting a search short.
        static BattleData rich = [] {
            BattleData d = shipped();
            server::BattleRules r = d.rules();
            r.start_sp = 1000000;
            r.hearts = 1000;
            d.set_rules(r);
            return d;
        }();
        std::array<Battle::SideSetup, 2> sides;
        // A second kind, for the skills that change a hero into another kind.
        const uint32_t other = sid == 2 ? 1 : 2;
        // The fifth place always differs from the other four: for kind 5 the deck is 5, 5, 5, 5,
        // 2, and for kind 2 it is 2, 2, 2, 2, 1.
        sides[0] = {10001, "甲", 0, {{{sid, 3}, {sid, 3}, {sid, 3}, {sid, 3}, {other, 3}}}, false};
        sides[1] = {10002, "乙", 0, {{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}}, false};
        return std::make_unique<Battle>(rich, 0, rich.map_of(0, 0, 0), sides, 5,
                                        [this](int side, uint32_t id, const std::function<void(ByteStream&)>& write) {
                                            ByteStream out(20476);
                                            write(out);
                                            got[side].push_back({id, std::vector<uint8_t>(out.mBuff, out.mBuff + out.mSeek)});
                                        },
                                        pace);
    }
    // Steps until the side has received a message with this id; its frame, or nothing after `limit` seconds.
    std::optional<Frame> run_until(Battle& b, int side, uint32_t id, double limit = 120) {
        // Starting from the present count means that only messages sent by the coming steps are
        // found. If one step sends two messages with this id, the first is returned and the next
        // call starts behind the second; `of` still lists both.
        size_t seen = got[side].size();
        // The limit is a reading of the battle's own clock, counted from its start and not from
        // this call. A call with limit 10 on a battle already at 9 seconds searches for about one
        // second.
        while (b.time() < limit && !b.over()) {
            b.step();
            for (; seen < got[side].size(); ++seen)
                if (got[side][seen].id == id) return got[side][seen];
        }
        // Reached when the clock passes the limit or the battle ends first, so callers test the
        // result before they decode it, unless the message is sure to come.
        return std::nullopt;
    }
    // Looks through everything recorded since `got` was last cleared, including frames run_until
    // has already returned or passed over.
    std::vector<Frame> of(int side, uint32_t id) {
        std::vector<Frame> out;
        for (const Frame& f : got[side])
            if (f.id == id) out.push_back(f);
        return out;
    }

    engine::LogCapture log;
    // Keyed by side, 0 or 1. Reading a side that has received nothing creates an empty list, so
    // the tests can ask for its size without checking for the key.
    std::map<int, std::vector<Frame>> got;
};

TEST(BattleData, PathLengthsOfTheLevelMapsAgreeWithTheLevelTable) {
    const BattleData& data = shipped();
    ASSERT_FALSE(data.levels().empty());
    for (const auto& level : data.levels())
        for (uint32_t mode = 0; mode < 4; ++mode) {
            const std::string& map = AccountLvl::MapOf(level, int(mode));
            // Indexed by the mode number: 0 pvp, 1 pve, 2 ra, 3 gpvp. The order must match the one
            // MapOf and path_length use.
            const float table[] = {level.pvp_pathl, level.pve_pathl, level.ra_pathl, level.gpvp_pathl};
            SCOPED_TRACE(map);
            // path_length falls back to the table when there is no template, so without this check
            // a missing map file would compare the table with itself and pass.
            ASSERT_TRUE(std::filesystem::exists(levelmaps() / (map + ".json")));
            for (int side = 0; side < 2; ++side) EXPECT_NEAR(data.path_length(map, mode, side), table[mode], 1e-3);
        }
    // The map follows the larger experience.
    EXPECT_EQ(data.map_of(0, 0, 1900), "pvp_bamboo");
    // The 1900 now stands on the first side instead of the second and still picks bamboo, so the
    // order of the two sides does not matter.
    EXPECT_EQ(data.map_of(1, 1900, 0), "pve_bamboo");
    EXPECT_EQ(data.map_of(2, 0, 0), "ra_garden");
    // Modes run from 0 to 3; a number beyond them gives an empty map name.
    EXPECT_EQ(data.map_of(4, 0, 0), "");
}

TEST(BattleData, ReadsTheWaypointsOfATemplateAndFallsBackToTheTable) {
    engine::LogCapture log;
    engine_test::TempDir dir;
    // Waypoints under a scaled parent, one of them two levels down.
    std::ofstream(dir / "pvp_meadow.json") << R"({"name":"m","components":[{"type":"scenesManager",
        "waypoints1":["p/0","p/1","p/q/2"],"waypoints2":["p/0","p/1"]}],
        "children":[{"name":"p","scale":[2,1,1],"children":[{"name":"0","position":[0,0,0]},
        {"name":"1","position":[3,0,0]},{"name":"q","position":[3,0,0],"children":[{"name":"2","position":[0,0,4]}]}]}]})";
    // A file that is there but cannot be parsed must lead to the table's length as well, not to an
    // exception. Each ofstream is a temporary that closes at the end of its statement, so the
    // files are complete before BattleData is built on the folder.
    std::ofstream(dir / "pve_meadow.json") << "{ not json";
    const BattleData data(dbconfig::DefaultDir(), dir.path());
    // The parent doubles x, so point 1 lies at x = 3 * 2 = 6. The node q lies at the same spot,
    // and its child adds 4 along z, where the scale is 1. The lengths are therefore 6 + 4 = 10;
    // without the parent's scale they would be 3 + 4 = 7.
    EXPECT_NEAR(data.path_length("pvp_meadow", 0, 0), 10.0f, 1e-4);  // 6, then 4
    // Side 1 takes waypoints2, which stops at the second point.
    EXPECT_NEAR(data.path_length("pvp_meadow", 0, 1), 6.0f, 1e-4);
    EXPECT_NEAR(data.path_length("pve_meadow", 1, 0), 36.0f, 1e-4);  // the table's
    EXPECT_NEAR(data.path_length("ra_garden", 2, 0), 30.0f, 1e-4);   // no template: the table's
    EXPECT_NEAR(data.path_length("../pvp_meadow", 0, 0), 36.0f, 1e-4);  // no paths outside the folder
}

TEST_F(BattleTest, MonstersWalkTheWholePathThenCostAHeart) {
    // A copy, because the hearts are changed below and the shipped data is shared with the other
    // tests.
    BattleData data = shipped();
    server::BattleRules rules = data.rules();
    rules.hearts = 1000;  // the monsters of the second kind, faster, must not end the battle first
    data.set_rules(rules);
    auto b = make(0, 7, true, data);
    const auto spawn = run_until(*b, 0, battle_monster_enter::id);
    ASSERT_TRUE(spawn);
    const auto enter = decode<battle_monster_enter>(*spawn);
    // The battle moves in ticks, so the spawn can be seen up to one tick away from the planned
    // moment.
    EXPECT_NEAR(b->time(), b->pace().first_round, Battle::kTick);
    // The other side sees the same monster with the two paths swapped.
    const auto other = decode<battle_monster_enter>(of(1, battle_monster_enter::id).front());
    // The ids are told from the reader's point of view: what side 0 reads as eid, side 1 reads as
    // eid_o.
    EXPECT_EQ(other.eid, enter.eid_o);
    EXPECT_EQ(other.eid_o, enter.eid);
    EXPECT_EQ(other.sid, enter.sid);
    // The first monster of the first round, with the round's HP and speed.
    const RoundSD_Record& first = shipped().rounds(0).at(0);
    EXPECT_EQ(int32_t(enter.sid), first.monsters.at(0));
    EXPECT_EQ(int32_t(enter.hp), first.hp.at(0));
    EXPECT_FLOAT_EQ(enter.mspeed, first.speed.at(0));

    // Nobody defends the own path: the first monster reaches its end when it has walked the path.
    std::optional<battle_monster_toend> end;
    // Other monsters may reach the end first, so notices are read until one names the eid of the
    // first monster. The clock check keeps the loop from running on if that never happens.
    while (!end && b->time() < 120) {
        const auto f = run_until(*b, 0, battle_monster_toend::id);
        ASSERT_TRUE(f);
        const auto e = decode<battle_monster_toend>(*f);
        if (e.eid == enter.eid) end = e;
    }
    ASSERT_TRUE(end);
    // The walk is timed from the planned start of the first round, which the check above tied to
    // the spawn within one tick. At a speed of 2, for example, a path of length 36 takes 18
    // seconds.
    const double walked = (b->time() - b->pace().first_round) * double(enter.mspeed);
    // Arrival is only noticed on a tick, so the product may miss the path length by the distance
    // walked in one tick; the tiny extra term is for floating-point rounding.
    EXPECT_NEAR(walked, b->path_length(0), double(enter.mspeed) * Battle::kTick + 1e-6);
    // Only "fewer than at the start" is asked, not "one fewer", since other monsters may have cost
    // hearts before this one arrived.
    EXPECT_LT(end->lifec, rules.hearts);
    // Every sync before that put it on the path, whole hundredths of the distance.
    for (const Frame& f : of(0, battle_monster_sync_pos::id))
        for (const auto& m : decode<battle_monster_sync_pos>(f).monsters)
            EXPECT_LE(m.idist, uint32_t(std::lround(b->path_length(0) * 100)));
    // The loop above passes when there are no sync messages at all, so their presence is checked
    // separately. In its bound, a path of length 36 allows an idist of up to 3600.
    EXPECT_FALSE(of(0, battle_monster_sync_pos::id).empty());
    // The boss warning came first, then the banner of round 1.
    ASSERT_FALSE(got[0].empty());
    // 82 is the id of the boss warning; the same frame is decoded as battle_boss_warning_nt at the
    // end of this test.
    EXPECT_EQ(got[0][0].id, 82u);
    ASSERT_FALSE(of(0, battle_start_round_nt::id).empty());
    EXPECT_EQ(decode<battle_start_round_nt>(of(0, battle_start_round_nt::id).front()).rounds, 1u);
    EXPECT_GE(decode<battle_boss_warning_nt>(got[0][0]).boss_sid, 3001u);
}

TEST_F(BattleTest, TheBossComesAtTheEndOfItsCountdownAndTheNextOneIsAnnounced) {
    BattleData data = shipped();
    server::BattleRules rules = data.rules();
    rules.hearts = 1000;  // nobody defends: the battle must last until the boss
    data.set_rules(rules);
    auto b = make(0, 7, false, data);
    const auto first = decode<battle_boss_warning_nt>(*run_until(*b, 0, 82, 1));
    const double warned_at = b->time();
    // The boss of the first round that has one.
    const auto& table = shipped().rounds(0);
    // A boss value of 0 in the table means a round without a boss, so this finds the earliest
    // round that has one.
    const auto boss_round = std::find_if(table.begin(), table.end(), [](const RoundSD_Record& r) { return r.boss > 0; });
    ASSERT_NE(boss_round, table.end());
    EXPECT_EQ(int32_t(first.boss_sid), boss_round->boss);
    std::optional<battle_monster_enter> boss;
    // In this mode cd is a time in seconds from the warning. The two extra seconds leave room for
    // the tolerance checked below, and still end the search if the boss stays away.
    const double limit = warned_at + first.cd + 2;
    while (!boss && b->time() < limit) {
        const auto f = run_until(*b, 0, battle_monster_enter::id, limit);
        ASSERT_TRUE(f);
        const auto m = decode<battle_monster_enter>(*f);
        // Ordinary monsters arrive with the same message, so the boss is recognised by the kind
        // that the warning named.
        if (m.sid == first.boss_sid) boss = m;
    }
    ASSERT_TRUE(boss);
    EXPECT_NEAR(b->time(), warned_at + first.cd, 1.0);
    EXPECT_EQ(int32_t(boss->hp), boss_round->boss_hp);
    // Only a lower bound: the battle may have moved on to a later round while the countdown ran,
    // but the boss must not come before its own round.
    EXPECT_GE(b->round(), uint32_t(boss_round->round));
    // The next boss is announced as this one comes.
    ASSERT_EQ(of(0, 82).size(), 2u);
    const auto next = decode<battle_boss_warning_nt>(of(0, 82).back());
    // The search starts one row after the first boss, as it would otherwise find the same round
    // again. That step is valid because boss_round was checked against the end of the table.
    const auto next_round = std::find_if(boss_round + 1, table.end(), [](const RoundSD_Record& r) { return r.boss > 0; });
    ASSERT_NE(next_round, table.end());
    EXPECT_EQ(int32_t(next.boss_sid), next_round->boss);
    EXPECT_GT(next.cd, 0u);
}

TEST_F(BattleTest, TheSideOutOfHeartsLoses) {
    auto b = make();
    while (!b->over() && b->time() < 600) b->step();
    ASSERT_TRUE(b->over());
    EXPECT_EQ(b->outcome().how, Battle::End::hearts);
    // Either side may lose here, since the bot defends only its own path and side 0 does nothing;
    // the checks below hold for both outcomes.
    const int loser = b->outcome().loser;
    ASSERT_TRUE(loser == 0 || loser == 1);
    EXPECT_EQ(b->lives(loser), 0u);
    // The end of the battle clears both paths, the winner's too.
    EXPECT_EQ(b->monsters_on_path(0) + b->monsters_on_path(1), 0u);
    // After the end a step must send nothing, and a summon must bring just its refusal, so the two
    // calls together add one frame.
    const size_t before = got[0].size();
    b->step();
    b->summon(0);
    EXPECT_EQ(got[0].size(), before + 1);  // only the refusal
    EXPECT_EQ(decode<battle_rand_hero_req::res>(got[0].back()).error, 3u);
}

TEST_F(BattleTest, SummonsArePaidFromSpAndGrowInCost) {
    auto b = make(0, 7, false);
    struct Expect {
        uint32_t error, sp, next;
    };
    // The expected results are worked out from the rules instead of written as numbers, so the
    // test follows the shipped rules when their values change.
    const server::BattleRules& r = shipped().rules();
    uint32_t sp = r.start_sp, cost = r.summon_base;
    std::vector<Expect> table;
    // Each summon takes the present cost and then raises it. With 100 SP, a base of 10 and a step
    // of 10, the costs would be 10, 20, 30 and 40, leaving 90, 70, 40 and 0; the next cost, 50,
    // can no longer be paid.
    while (sp >= cost) {
        sp -= cost;
        cost += r.summon_add;
        table.push_back({0, sp, cost});
    }
    // The last row is the refusal for too little SP. Its other two values are not compared,
    // because the loop stops at the error.
    table.push_back({1, 0, 0});
    std::set<std::pair<uint32_t, uint32_t>> places;
    for (const Expect& e : table) {
        b->summon(0);
        // No step runs between the summon and this line, so the last frame of side 0 is the answer
        // to this call.
        const auto res = decode<battle_rand_hero_req::res>(got[0].back());
        ASSERT_EQ(res.error, e.error);
        if (e.error != 0) break;
        EXPECT_EQ(res.pid, 10001u);
        EXPECT_EQ(res.sp, e.sp);
        EXPECT_EQ(res.rand_hero_spneed, e.next);
        // The board has 5 rows of 3 places, and a new hero must get a place that no earlier one
        // took; the insert below fails on a repeated pair.
        EXPECT_LT(res.row, 5u);
        EXPECT_LT(res.col, 3u);
        EXPECT_TRUE(places.insert({res.row, res.col}).second);
        const auto& deck = b->setup(0).deck;
        EXPECT_TRUE(std::any_of(deck.begin(), deck.end(), [&](const auto& h) { return h.sid == res.sid; }));
        // The other side sees the same hero with the summoner's id.
        EXPECT_EQ(decode<battle_rand_hero_req::res>(got[1].back()), res);
    }
    // The refused last row put no hero on the board, hence one fewer than the rows of the table.
    EXPECT_EQ(b->heroes_on_board(0), table.size() - 1);
    EXPECT_EQ(of(1, battle_rand_hero_req::res::id).size(), table.size() - 1);  // refusals go to the asker only
}

TEST_F(BattleTest, LevelUpsCostTheirTableSp) {
    auto b = make(0, 7, false);
    // lvlup_cost is indexed by the level to be reached, so entry 2 is the price of going from
    // level 1 to 2. The start SP must cover it for the second case to succeed.
    ASSERT_GE(b->sp(0), shipped().rules().lvlup_cost[2]);
    struct Case {
        uint32_t sid, error;
    } cases[] = {{99, 3}, {1, 0}, {1, 1}};
    // The cases share one battle and their order matters. Kind 99 is not in the deck and must cost
    // nothing, as the SP check on the next case shows; the last case then asks for kind 1 again
    // from level 2, with only the SP left after the first payment.
    for (const Case& c : cases) {
        b->level_up(0, c.sid);
        const auto res = decode<battle_hero_lvlup_req::res>(got[0].back());
        EXPECT_EQ(res.error, c.error) << c.sid;
        if (res.error != 0) continue;
        EXPECT_EQ(res.lvl, 2u);
        // `who` depends on the reader: 1 for the side that levelled up, 0 for its opponent.
        EXPECT_EQ(res.who, 1u);
        EXPECT_EQ(res.sp, shipped().rules().start_sp - shipped().rules().lvlup_cost[2]);
        const auto seen = decode<battle_hero_lvlup_req::res>(got[1].back());
        EXPECT_EQ(seen.who, 0u);
        EXPECT_EQ(seen.hero_sid, 1u);
    }
}

TEST_F(BattleTest, TwoEqualHeroesMergeIntoOneWithAStarMore) {
    BattleData data = shipped();
    server::BattleRules rules = data.rules();
    rules.start_sp = 100000;
    data.set_rules(rules);
    auto b = make(0, 7, false, data);
    std::vector<battle_rand_hero_req::res> board;
    for (int i = 0; i < 6; ++i) {  // six heroes of five kinds: two of them are alike
        b->summon(0);
        board.push_back(decode<battle_rand_hero_req::res>(got[0].back()));
    }
    std::optional<std::pair<battle_rand_hero_req::res, battle_rand_hero_req::res>> pair;
    std::optional<std::pair<uint32_t, uint32_t>> unlike;
    // Picks the first pair of the same kind, and the first pair of different kinds for the
    // refusal. All six heroes are fresh from a summon, so stars do not come into it.
    for (size_t i = 0; i < board.size(); ++i)
        for (size_t j = i + 1; j < board.size(); ++j) {
            if (board[i].sid == board[j].sid && !pair) pair = {board[i], board[j]};
            if (board[i].sid != board[j].sid && !unlike) unlike = {board[i].eid, board[j].eid};
        }
    ASSERT_TRUE(pair && unlike);
    const size_t other_side = got[1].size();
    // The refused merge comes first and must leave both heroes in place, as one of them may also
    // belong to the equal pair merged next.
    b->merge(0, unlike->first, unlike->second);
    EXPECT_EQ(decode<battle_hero_merge_req::res>(got[0].back()).error, 1u);
    EXPECT_EQ(got[1].size(), other_side);  // refusals go to the asker only
    b->merge(0, pair->first.eid, pair->second.eid);
    const auto res = decode<battle_hero_merge_req::res>(got[0].back());
    ASSERT_EQ(res.error, 0u);
    EXPECT_EQ(res.pid, 10001u);
    EXPECT_EQ(res.stars, 2u);
    EXPECT_EQ(res.from, pair->first.eid);
    EXPECT_EQ(res.to, pair->second.eid);
    // The merged hero stands where the second one stood, so the order of the two ids passed to
    // merge decides the place.
    EXPECT_EQ(res.row, pair->second.row);
    EXPECT_EQ(res.col, pair->second.col);
    EXPECT_EQ(res.mcount_hero_sid, pair->first.sid);
    EXPECT_EQ(res.mcount, 1u);
    EXPECT_EQ(decode<battle_hero_merge_req::res>(got[1].back()), res);
    // Two heroes leave and one arrives: six become five.
    EXPECT_EQ(b->heroes_on_board(0), board.size() - 1);
    b->merge(0, pair->first.eid, res.eid);  // the merged heroes are gone
    EXPECT_EQ(decode<battle_hero_merge_req::res>(got[0].back()).error, 1u);
}

TEST_F(BattleTest, HeroesHitTheLeadingMonsterAndKillsPaySp) {
    auto b = make(0, 7, false);
    b->summon(0);
    b->summon(0);
    // Nothing is spent after this point, so side 0's SP can only grow from this value.
    const uint32_t sp_after_summons = b->sp(0);
    const auto f = run_until(*b, 0, battle_atk::id);
    ASSERT_TRUE(f);
    const auto atk = decode<battle_atk>(*f);
    ASSERT_FALSE(atk.hits.empty());
    EXPECT_GT(atk.hits[0].hurts, 0u);
    // Keep going until a kill: the SP of the kill (the round's) comes with it, to each side its own.
    std::optional<battle_atk> kill;
    while (!kill && b->time() < 60) {
        const auto g = run_until(*b, 0, battle_atk::id, 60);
        ASSERT_TRUE(g);
        const auto a = decode<battle_atk>(*g);
        // A hit that leaves hp at 0 is a kill. One notice can carry several hits, so the whole
        // list is searched.
        if (std::any_of(a.hits.begin(), a.hits.end(), [](const auto& h) { return h.hp == 0; })) kill = a;
    }
    ASSERT_TRUE(kill);
    EXPECT_TRUE(kill->hassp);
    const auto dead = std::find_if(kill->hits.begin(), kill->hits.end(), [](const auto& h) { return h.hp == 0; });
    EXPECT_EQ(int32_t(dead->spAdd), shipped().rounds(0).at(0).spadd);
    // A lower bound, because other SP may come in before this kill: the deck holds kind 4, whose
    // skill gives SP over time.
    EXPECT_GE(kill->sp, sp_after_summons + dead->spAdd);
    // The other side's copy of the notice carries that side's SP.
    const auto copies = of(1, battle_atk::id);
    // The two copies have no common number to match them by, so side 1's copy is found by its
    // equal list of hits.
    const auto seen = std::find_if(copies.begin(), copies.end(), [&](const Frame& f) { return decode<battle_atk>(f).hits == kill->hits; });
    ASSERT_NE(seen, copies.end());
    // This can be compared with the battle's present SP because run_until stopped right after the
    // step that sent the kill.
    EXPECT_EQ(decode<battle_atk>(*seen).sp, b->sp(1));
}

TEST_F(BattleTest, RestoreViewListsTheRequesterFirst) {
    auto b = make(0, 7, false);
    // The sides are made unequal on purpose, one hero against two, so a view that listed them in
    // the wrong order would fail the counts below.
    b->summon(0);
    b->summon(1);
    b->summon(1);
    b->level_up(1, 1);
    const auto warning = decode<battle_boss_warning_nt>(*run_until(*b, 0, 82, 1));
    const double warned_at = b->time();
    // Runs on until positions are being synced, so that the boss countdown has moved since the
    // warning when the view is taken.
    ASSERT_TRUE(run_until(*b, 0, battle_monster_sync_pos::id, 10));
    const auto view = b->restore_view(1);
    EXPECT_EQ(view.result, 2u);
    EXPECT_EQ(view.type, 0u);
    EXPECT_EQ(view.player1.pid, 3000000001ull);
    EXPECT_EQ(view.player2.pid, 10001u);
    EXPECT_EQ(view.player1.hero_entities.size(), 2u);
    EXPECT_EQ(view.player2.hero_entities.size(), 1u);
    EXPECT_EQ(view.player1.heros.size(), 5u);
    EXPECT_EQ(view.player1.sp, b->sp(1));
    EXPECT_EQ(view.player1.rand_hero_need_sp, b->summon_cost(1));
    EXPECT_EQ(view.player1.lifec, b->lives(1));
    EXPECT_EQ(view.player1.nick, "乙");
    EXPECT_EQ(view.player1.monsters.size(), b->monsters_on_path(1));
    EXPECT_EQ(view.warning_boss_sid, warning.boss_sid);
    // The view gives the time left, not the full countdown: a warning of 60 seconds seen 5 seconds
    // ago should read about 55. The tolerance allows for rounding to whole seconds.
    EXPECT_NEAR(double(view.boss_cd), double(warning.cd) - (b->time() - warned_at), 1.0);
    // It survives the wire.
    ByteStream out(20476);
    proto::write(out, view);
    // The reader gets only the written part of the buffer, so it cannot run on into unused bytes.
    ByteStream in(out.mBuff, out.mSeek);
    EXPECT_EQ(proto::read<battle_restore_req::res>(in), view);
}

TEST_F(BattleTest, TheSameSeedPlaysTheSameBattle) {
    auto play = [this](uint64_t seed) {
        // Each run must start from an empty record; otherwise the second would also contain the
        // frames of the first and never compare equal.
        got.clear();
        auto b = make(0, seed);
        for (int i = 0; i < 1200; ++i) {
            // A try every 40 steps makes 30 in the 1200 steps. Refusals are recorded like any
            // other answer, so they must repeat too.
            if (i % 40 == 0) b->summon(0);
            b->step();
        }
        std::vector<uint8_t> all;
        for (const Frame& f : got[0]) {
            // A byte of the id goes before each body, so that messages of different kinds do not
            // look the same just because their bodies agree.
            all.push_back(uint8_t(f.id));
            all.insert(all.end(), f.body.begin(), f.body.end());
        }
        return all;
    };
    const auto first = play(11);
    EXPECT_EQ(play(11), first);
    // Without this, a battle that ignored its seed would pass the comparison above.
    EXPECT_NE(play(12), first);
}

TEST_F(BattleTest, ModesEndTheirOwnWay) {
    {  // leaving loses
        auto b = make(0);
        b->step();
        b->exit(1);
        EXPECT_EQ(b->outcome().how, Battle::End::exit);
        EXPECT_EQ(b->outcome().loser, 1);
    }
    {  // co-op: rounds with their banners; nobody loses alone
        got.clear();
        auto b = make(1);
        const auto round1 = run_until(*b, 0, battle_start_round_nt::id, b->pace().first_round + 1);
        ASSERT_TRUE(round1);
        EXPECT_EQ(decode<battle_start_round_nt>(*round1).rounds, 1u);
        // The co-op warning names the round of the boss.
        const auto& table = shipped().rounds(1);
        const auto boss_round = std::find_if(table.begin(), table.end(), [](const RoundSD_Record& r) { return r.boss > 0; });
        ASSERT_NE(boss_round, table.end());
        // In co-op the cd field holds a round number, while in versus it is a time in seconds.
        EXPECT_EQ(int32_t(decode<battle_boss_warning_nt>(of(0, 82).front()).cd), boss_round->round);
        while (!b->over() && b->time() < 900) b->step();
        ASSERT_TRUE(b->over());
        // A loser of -1 means that no single side lost.
        EXPECT_EQ(b->outcome().loser, -1);
    }
    {  // master tournament: a clock counting its time down
        got.clear();
        auto b = make(3);
        while (!b->over() && b->time() < 900) b->step();
        ASSERT_TRUE(b->over());
        EXPECT_FALSE(of(0, 87).empty());
        // 87 is the id of this clock message. Its first value is the full length of the match in
        // whole seconds, before anything has been counted off.
        EXPECT_EQ(decode<battle_great_pvp_rtime>(of(0, 87).front()).cd, uint32_t(b->pace().master_length));
    }
}

// Every kind of the shipped table attacks by its skill: the notices its skill sends show on the wire.
TEST_F(BattleTest, EachHeroKindShowsItsSkillInItsNotices) {
    struct Case {
        uint32_t sid;
        const char* skill;
        uint32_t msgid;  // a notice the skill sends
        std::function<bool(const Frame&)> shows;  // what that notice must show (null: that it came)
    };
    // Makes a check that passes when at least one hit of the notice has this type. The type is
    // captured by value, because the returned function is called long after this one has ended.
    auto hit_of_type = [](uint32_t atype) {
        return [atype](const Frame& f) {
            const auto a = decode<battle_atk>(f);
            return std::any_of(a.hits.begin(), a.hits.end(), [atype](const auto& h) { return h.atype == atype; });
        };
    };
    const Case cases[] = {
        {1, "crit", battle_atk::id, [](const Frame& f) { const auto a = decode<battle_atk>(f); return a.hurtType == 1 && a.hits[0].atype == 6; }},
        {2, "splash", battle_atk::id, [](const Frame& f) { return decode<battle_atk>(f).hits.size() > 1; }},
        {3, "pierce", battle_atk::id, [](const Frame& f) { return decode<battle_atk>(f).hits.back().atype == 9; }},
        {4, "SP over time", battle_sp_add_nt::id, [](const Frame& f) { return decode<battle_sp_add_nt>(f).number > 0; }},
        {5, "freeze", battle_monster_movespeed_chg_nt::id, [](const Frame& f) { return decode<battle_monster_movespeed_chg_nt>(f).speed == 0; }},
        {6, "trap", battle_trap_atk::id, [](const Frame& f) { return decode<battle_trap_atk>(f).bnum > 0; }},
        {7, "poison tick", battle_buff_hp::id, nullptr},
        {7, "poison ends", battle_atype_rmv::id, [](const Frame& f) { return decode<battle_atype_rmv>(f).atype == 4; }},
        {8, "lightning", battle_atk::id, [](const Frame& f) { const auto a = decode<battle_atk>(f); return a.hits.size() > 1 && a.hits[1].atype == 2; }},
        {9, "knock-back", battle_atk::id, hit_of_type(11)},
        {11, "blast", battle_atk::id, hit_of_type(14)},
        {12, "global slow", battle_global_movespeed::id, [](const Frame& f) { return decode<battle_global_movespeed>(f).scale < 1; }},
        {13, "instant kill", battle_atk::id, hit_of_type(10)},
        {14, "multi-hit", battle_multi_hurt::id, nullptr},
        {16, "armour break", battle_atype_rmv::id, [](const Frame& f) { return decode<battle_atype_rmv>(f).atype == 13; }},
        {20, "replace", battle_hero_replace::id, [](const Frame& f) { return decode<battle_hero_replace>(f).side == 0; }},
        {21, "star up", battle_hero_star_chg::id, [](const Frame& f) { return decode<battle_hero_star_chg>(f).stars == 2; }},
        {43, "morph", battle_hero_morph::id, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skill) + " of hero " + std::to_string(c.sid));
        got.clear();
        auto b = one_kind(c.sid);
        for (int i = 0; i < 6; ++i) b->summon(0);
        bool seen = false;
        // The skill need not show in the first notice with the right id: kind 1 sends ordinary
        // attacks as well as critical ones. Frames that do not show it are passed over until the
        // clock reaches 90 seconds.
        while (!seen && b->time() < 90) {
            const auto f = run_until(*b, 0, c.msgid, 90);
            if (!f) break;
            // With no check given, the arrival of the message is enough; the order of the two
            // operands keeps the empty function from being called.
            seen = !c.shows || c.shows(*f);
        }
        EXPECT_TRUE(seen);
        // The other side reads the same notice (69 is the own side's slow, 70 the other's).
        const uint32_t other_id = c.msgid == battle_global_movespeed::id ? battle_global_movespeed::alt_ids[0] : c.msgid;
        // The SP notice is left out of this check. Side 1 summons nothing in this test, so what it
        // receives here comes from side 0's heroes.
        if (c.msgid != battle_sp_add_nt::id) {
            EXPECT_FALSE(of(1, other_id).empty());
        }
    }
}

// A boss on a defended path goes through its actions; a fireball takes its hero off the board.
TEST_F(BattleTest, BossesAct) {
    auto b = one_kind(1, server::BattlePace::fast());
    // Fifteen summons fill the 5 by 3 board, which gives the boss heroes to act on.
    for (int i = 0; i < 15; ++i) b->summon(0);
    std::set<uint32_t> ids;
    std::optional<battle_boss_doskill> fireball;
    while (b->time() < 120 && !b->over()) {
        // Remembering the count before the step means that each frame is looked at once, and while
        // the battle still stands as that step left it.
        const size_t from = got[0].size();
        b->step();
        for (size_t i = from; i < got[0].size(); ++i) {
            ids.insert(got[0][i].id);
            if (got[0][i].id == battle_boss_doskill::id && !fireball) {
                const auto skill = decode<battle_boss_doskill>(got[0][i]);
                if (skill.type == 0) fireball = skill;
                if (skill.type == 0) {
                    // The view is taken before the next step, so the target must already be gone
                    // when the message reaches the player. A type of 0 marks the fireball.
                    const auto view = b->restore_view(0);
                    EXPECT_TRUE(std::none_of(view.player1.hero_entities.begin(), view.player1.hero_entities.end(),
                                             [&](const auto& h) { return h.eid == skill.target_eid; }));
                }
            }
        }
        // Stops as soon as the rarer actions have been seen; otherwise the loop runs to 120
        // seconds and the checks below name what is missing.
        if (fireball && ids.count(battle_boss_chg_star::id) && ids.count(battle_boss_chg_hero_and_pos::id) &&
            ids.count(battle_monster_summon::id) && ids.count(battle_boss_summon::id))
            break;
    }
    EXPECT_TRUE(fireball);
    for (uint32_t id : {uint32_t(battle_boss_doskill_prepare_id), uint32_t(battle_boss_doskill::id), uint32_t(battle_boss_atk::id),
                        uint32_t(battle_boss_chg_star::id), uint32_t(battle_boss_chg_hero_and_pos::id),
                        uint32_t(battle_boss_summon::id), uint32_t(battle_monster_summon::id)})
        EXPECT_TRUE(ids.count(id)) << "message " << id;
    // A monster summoned by the boss is on the side the message names, in each side's view.
    const auto mine = decode<battle_monster_summon>(of(0, battle_monster_summon::id).front());
    // The first summon in each record is the same event, so the ids agree while `side`, told from
    // the reader's view, must differ.
    const auto theirs = decode<battle_monster_summon>(of(1, battle_monster_summon::id).front());
    EXPECT_EQ(mine.eid, theirs.eid);
    EXPECT_NE(mine.side, theirs.side);
}

// Two bots: each summons, merges equal pairs and levels its kinds up, and one of them wins.
TEST_F(BattleTest, TheBotSummonsMergesAndLevelsUp) {
    BattleData data = shipped();
    server::BattleRules rules = data.rules();
    data.set_rules(rules);
    std::array<Battle::SideSetup, 2> sides;
    sides[0] = {3000000001ull, "甲", 0, {{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}}, true};
    sides[1] = {3000000002ull, "乙", 0, {{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}}, true};
    // Only the ids are kept, as no body is decoded here. The map is declared before the battle
    // whose callback refers to it, so it is destroyed after it.
    std::map<int, std::vector<uint32_t>> ids;
    Battle b(data, 0, data.map_of(0, 0, 0), sides, 9, [&ids](int side, uint32_t id, const std::function<void(ByteStream&)>& write) {
        ByteStream out(20476);
        write(out);
        ids[side].push_back(id);
    });
    while (!b.over() && b.time() < 900) b.step();
    ASSERT_TRUE(b.over());
    EXPECT_EQ(b.outcome().how, Battle::End::hearts) << b.time();
    for (uint32_t id : {battle_rand_hero_req::res::id, battle_hero_merge_req::res::id, battle_hero_lvlup_req::res::id})
        EXPECT_TRUE(std::count(ids[0].begin(), ids[0].end(), id)) << "message " << id;
}

TEST_F(BattleTest, ACoopBotPartnerAnswersAChatLineAfterAMoment) {
    for (const uint32_t mode : {1u, 0u}) {
        auto b = make(mode, 7, true);
        b->step();
        got.clear();
        b->chat(0, "守左边");
        // Counts only chat lines that arrive from the partner (nt). The answer to the player's own
        // line is a res message and is left out.
        const auto lines = [this] {
            std::vector<std::string> out;
            for (const auto& m : got[0])
                if (m.id == battle_conv_req::nt::id) out.push_back(decode<battle_conv_req::nt>(m).content);
            return out;
        };
        EXPECT_TRUE(lines().empty());
        while (b->time() < Battle::kBotReplyDelay + 0.2) b->step();
        // One step ran before the chat, so the 0.2 seconds added to the delay also have to cover
        // that tick.
        if (mode == 1) EXPECT_EQ(lines(), std::vector<std::string>{std::string(Battle::kBotReply)});
        else EXPECT_TRUE(lines().empty()) << "a versus bot says nothing";
    }
}

TEST_F(BattleTest, EmotesAndChatGoToTheOtherSide) {
    auto b = make(1, 7, false);
    b->step();
    // Drops what the battle sent while starting, so the indexes below count from the emote.
    got.clear();
    b->emote(0, 7);
    b->chat(1, "快来帮忙");
    // Each call gives one frame to each side: a res to the sender and an nt to the other. Side 0
    // therefore holds its emote's res and then the chat's nt, and side 1 the emote's nt and then
    // its chat's res.
    ASSERT_EQ(got[0].size(), 2u);
    ASSERT_EQ(got[1].size(), 2u);
    EXPECT_EQ(got[0][0].id, battle_emoji_req::res::id);
    EXPECT_EQ(decode<battle_emoji_req::res>(got[0][0]).emoji_sid, 7u);
    EXPECT_EQ(got[1][0].id, battle_emoji_req::nt::id);
    EXPECT_EQ(decode<battle_emoji_req::nt>(got[1][0]).emoji_sid, 7u);
    EXPECT_EQ(got[1][1].id, battle_conv_req::res::id);
    EXPECT_EQ(decode<battle_conv_req::res>(got[1][1]).content, "快来帮忙");
    EXPECT_EQ(got[0][1].id, battle_conv_req::nt::id);
    EXPECT_EQ(decode<battle_conv_req::nt>(got[0][1]).content, "快来帮忙");
    // After the end only the refusal comes back.
    b->exit(0);
    // Drops what ending the battle sent, leaving only the answer to the emote below.
    got.clear();
    b->emote(0, 7);
    ASSERT_EQ(got[0].size(), 1u);
    EXPECT_EQ(decode<battle_emoji_req::res>(got[0][0]).error, 1u);
    EXPECT_TRUE(got[1].empty());
}

// A bot answers every other emote with one of its own, a moment later; a human opponent gets none.
TEST_F(BattleTest, ABotAnswersEveryOtherEmote) {
    for (const bool bot : {true, false}) {
        auto b = make(0, 7, bot);
        b->step();
        got.clear();
        const auto answers = [this] {
            return std::count_if(got[0].begin(), got[0].end(), [](const auto& m) { return m.id == battle_emoji_req::nt::id; });
        };
        // Of three emotes the bot answers the first and the third, which makes two. No step runs
        // between them, so no answer can be due yet at the next check.
        for (int i = 0; i < 3; ++i) b->emote(0, 7);
        EXPECT_EQ(answers(), 0) << "not at once";
        // Measured from the moment of the emotes, since the delay starts there and not at the
        // start of the battle.
        const double until = b->time() + Battle::kBotEmoteDelay + 0.2;
        while (b->time() < until) b->step();
        EXPECT_EQ(answers(), bot ? 2 : 0) << (bot ? "bot" : "human");
    }
}

// A chat line is 1 to 60 characters (counted as characters, not bytes); others are refused and not passed on.
TEST_F(BattleTest, ChatLinesOutOfLengthAreRefused) {
    struct Case {
        std::string line;
        uint32_t error;
    } cases[] = {{"", 2}, {std::string(60, 'a'), 0}, {std::string(61, 'a'), 2}, {[] {
                                                                                std::string s;
                                                                                // Sixty of these characters take 180 bytes in UTF-8
                                                                                // and must be accepted, while 61 one-byte letters
                                                                                // are refused; a limit counted in bytes would get
                                                                                // this case wrong.
                                                                                for (int i = 0; i < 60; ++i) s += "守";
                                                                                return s;
                                                                            }(),
                                                                            0}};
    for (const Case& c : cases) {
        auto b = make(1, 7, false);
        b->step();
        got.clear();
        b->chat(0, c.line);
        ASSERT_FALSE(got[0].empty());
        EXPECT_EQ(decode<battle_conv_req::res>(got[0][0]).error, c.error) << c.line.size() << " bytes";
        // The partner hears the line exactly when it was accepted. Side 1 is not a bot here and
        // sends nothing of its own.
        EXPECT_EQ(got[1].empty(), c.error != 0);
    }
}

// Kinds with a merge skill merge with any hero of the same stars; others only with their own kind.
TEST_F(BattleTest, MergeSkillsMergeAcrossKinds) {
    struct Case {
        uint32_t dragged;
        uint32_t error;
    } cases[] = {{21, 0}, {22, 0}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.dragged));
        got.clear();
        BattleData data = shipped();
        server::BattleRules rules = data.rules();
        rules.start_sp = 100000;
        data.set_rules(rules);
        std::array<Battle::SideSetup, 2> sides;
        // Only the first place holds the kind under test and the others hold kind 2, so the
        // summons can supply one hero of each.
        sides[0] = {10001, "甲", 0, {{{c.dragged, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}}}, false};
        sides[1] = {10002, "乙", 0, {{{2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}}}, false};
        Battle b(data, 0, data.map_of(0, 0, 0), sides, 3, [this](int side, uint32_t id, const std::function<void(ByteStream&)>& write) {
            ByteStream out(20476);
            write(out);
            got[side].push_back({id, std::vector<uint8_t>(out.mBuff, out.mBuff + out.mSeek)});
        });
        std::optional<uint32_t> dragged, other;
        // Which kind a summon brings is up to the seed, so it is repeated until both are on the
        // board, at most 15 times because the board has 15 places.
        for (int i = 0; i < 15 && !(dragged && other); ++i) {
            b.summon(0);
            const auto res = decode<battle_rand_hero_req::res>(got[0].back());
            ASSERT_EQ(res.error, 0u);
            if (res.sid == c.dragged && !dragged) dragged = res.eid;
            if (res.sid == 2 && !other) other = res.eid;
        }
        ASSERT_TRUE(dragged && other);
        // The order of the ids matters, as the kind of the first hero decides: 21 merged onto 2 is
        // allowed, while 1 onto 2 is refused with error 1.
        b.merge(0, *dragged, *other);
        const auto merged = decode<battle_hero_merge_req::res>(got[0].back());
        EXPECT_EQ(merged.error, c.error);
        if (merged.error == 0) {
            // Both heroes come straight from a summon with one star, so a merge gives two.
            EXPECT_EQ(merged.stars, 2u);
        }
    }
}

}  // namespace
